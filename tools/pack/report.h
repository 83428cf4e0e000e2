// The packer's messages: every name in them made safe for a terminal.
#pragma once

#include <string>
#include <vector>

// The path of an archive entry from its Shift-JIS names, '\' between them, printable.
std::string EntryPath(const std::vector<std::string>& names);

// Prints "funyamo-pack: " and the message, made printable, on standard error.
void Complain(const std::string& message);
