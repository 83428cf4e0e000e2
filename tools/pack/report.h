// The packer's messages: every name in them made safe for a terminal.
#pragma once

#include <string>
#include <vector>

// Text as it may reach a terminal: control characters (C0, DEL and C1) and bytes that are
// not UTF-8 shown as \xNN escapes, so that no name can send a control sequence.
std::string Printable(const std::string& text);

// The path of an archive entry from its Shift-JIS names, '\' between them, printable.
std::string EntryPath(const std::vector<std::string>& names);

// Prints "funyamo-pack: " and the message, made printable, on standard error.
void Complain(const std::string& message);
