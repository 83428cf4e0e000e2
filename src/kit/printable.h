// Text made safe for a terminal.
#pragma once

#include <string>

// Text as it may reach a terminal: control characters (C0, DEL and C1) and bytes that are
// not UTF-8 shown as \xNN escapes, so that no name can send a control sequence.
std::string Printable(const std::string& text);
