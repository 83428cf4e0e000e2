// What each script keyword does, for authors: the description table kept beside the
// command table (script/commands.cpp). The keyword reference of the author's manual
// (docs/authoring/keywords.md) is written from it by funyamo-keyword-docs, and a test fails
// when a keyword of the command table has no entry here or the Markdown is out of date.
#pragma once

#include <string_view>

struct KeywordHelp {
    // The section of the reference the entry belongs to.
    std::string_view group;
    // The keyword as in the command table ("ch_px_" for the layered forms).
    std::string_view keyword;
    // How it is written in a scene: NN for the two layer digits, capitals for arguments.
    std::string_view form;
    // What it does, in Markdown.
    std::string_view text;
    // A small scene fragment that uses it; the tests check it and play it.
    std::string_view example;
};

extern const KeywordHelp keywordHelp[];
extern const int KeywordHelpCount;

// The entry of a keyword of the command table, or nullptr when it has none.
const KeywordHelp* FindKeywordHelp(std::string_view keyword);
