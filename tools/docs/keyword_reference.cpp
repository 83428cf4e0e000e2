/*
 * Builds the whole keyword reference as one Markdown string. It starts with a fixed introduction,
 * then a summary table of every help entry sorted by keyword, each linking to an anchor, then one
 * section per group holding each entry's form, text and example. Groups come in the order they
 * first appear in the help table, and entries inside a group keep table order. It ends with the
 * command table's keywords in its row order.
 */
#include "keyword_reference.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "script/command_table.h"
#include "script/keyword_help.h"

namespace {

const char Introduction[] =
    "# Script keywords\n"
    "\n"
    "<!-- Written by funyamo-keyword-docs from src/script/keyword_help.cpp; change that table\n"
    "     and run `cmake --build build --target keywords-md`, never this file. -->\n"
    "\n"
    "Every command of a scene starts with `@@` and a keyword, in small or capital letters\n"
    "alike. A keyword with arguments is followed by one separator byte (a space, as written\n"
    "here) and then its arguments, each ended by `;`. `NN` stands for the two digits of a\n"
    "layer, 00 to 21, written straight after the keyword with no separator. Numbers are\n"
    "whole (`-12;`), except scales and angles, which need their point (`1.0;`, `-0.5;`).\n"
    "Names are file names below the folder the keyword reads from, with `\\` between\n"
    "folders. See [the script language](script.md) for text, line breaks and comments.\n"
    "\n"
    "Every example below plays in the sample game as it stands: a test checks each one with\n"
    "`funyamo-lint` and plays it with `funyamo-replay --scene`.\n"
    "\n";

// The summary's link target and the section's id both come from here, so they always match.
std::string Anchor(std::string_view keyword) {
    return "kw-" + std::string(keyword);
}

// Groups in first-appearance order, duplicates skipped: groups A, B, A give A, B.
std::vector<std::string_view> Groups() {
    std::vector<std::string_view> groups;
    for (int i = 0; i < KeywordHelpCount; i++)
        if (std::find(groups.begin(), groups.end(), keywordHelp[i].group) == groups.end())
            groups.push_back(keywordHelp[i].group);
    return groups;
}

} // namespace

std::string KeywordReferenceMarkdown() {
    std::string out = Introduction;
    out += "| keyword | written | section |\n|---|---|---|\n";
    std::vector<const KeywordHelp*> sorted;
    for (int i = 0; i < KeywordHelpCount; i++)
        sorted.push_back(&keywordHelp[i]);
    // Only the summary is sorted; the sections below walk the help table in its own order.
    std::sort(sorted.begin(), sorted.end(),
              [](const KeywordHelp* a, const KeywordHelp* b) { return a->keyword < b->keyword; });
    for (const KeywordHelp* entry : sorted) {
        out += "| [`" + std::string(entry->keyword) + "`](#" + Anchor(entry->keyword) + ") | `" +
               std::string(entry->form) + "` | " + std::string(entry->group) + " |\n";
    }
    for (std::string_view group : Groups()) {
        out += "\n## " + std::string(group) + "\n";
        for (int i = 0; i < KeywordHelpCount; i++) {
            const KeywordHelp& entry = keywordHelp[i];
            if (entry.group != group)
                continue;
            // The form is indented four spaces so Markdown shows it as a code block; the example
            // is fenced.
            out += "\n<a id=\"" + Anchor(entry.keyword) + "\"></a>\n### `" +
                   std::string(entry.keyword) + "`\n\n    " + std::string(entry.form) + "\n\n" +
                   std::string(entry.text) + "\n\n```\n" + std::string(entry.example) + "\n```\n";
        }
    }
    out += "\n## Order of the keywords\n\n"
           "Commands written back to back without `@@` between them run together only when\n"
           "they follow this order, the order in which the game tests the keywords; write\n"
           "`@@` before every command and the order does not matter.\n\n";
    for (int i = 0; i < CommandRowCount; i++)
        out += (i ? ", `" : "`") + std::string(commandTable[i].keyword) + "`";
    out += "\n";
    return out;
}
