// The keyword reference of the author's manual, written from the command table and the
// description table beside it.
#pragma once

#include <string>

// The whole of docs/authoring/keywords.md.
std::string KeywordReferenceMarkdown();
