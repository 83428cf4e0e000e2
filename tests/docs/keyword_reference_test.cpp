// The keyword reference of the author's manual: an entry for every keyword of the command
// table and none besides, and the committed Markdown as the generator writes it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keyword_reference.h"
#include "script/command_table.h"
#include "script/keyword_help.h"
#include "support/game_folder.h"

// Each keyword of the command table must have a help entry whose form begins with "@@" and the
// keyword (rfind from position 0 tests only the prefix) and whose example uses it somewhere.
TEST(KeywordReference, EveryKeywordHasOneEntryWithAnExampleThatUsesIt) {
    std::set<std::string_view> keywords;
    for (int i = 0; i < CommandRowCount; i++) {
        const CommandRow& row = commandTable[i];
        keywords.insert(row.keyword);
        const KeywordHelp* entry = FindKeywordHelp(row.keyword);
        ASSERT_NE(entry, nullptr) << "the keyword \"" << row.keyword
                                  << "\" has no entry in src/script/keyword_help.cpp";
        EXPECT_FALSE(entry->text.empty()) << row.keyword;
        EXPECT_EQ(entry->form.rfind("@@" + std::string(row.keyword), 0), 0u) << row.keyword;
        EXPECT_NE(entry->example.find("@@" + std::string(row.keyword)), std::string::npos)
            << "the example of \"" << row.keyword << "\" does not use it";
    }
    // The reverse check: every help entry must name a real keyword, and the set's insert returning
    // false marks an entry described twice.
    std::set<std::string_view> described;
    for (int i = 0; i < KeywordHelpCount; i++) {
        EXPECT_TRUE(keywords.count(keywordHelp[i].keyword))
            << "\"" << keywordHelp[i].keyword << "\" is described but is no keyword";
        EXPECT_TRUE(described.insert(keywordHelp[i].keyword).second)
            << "\"" << keywordHelp[i].keyword << "\" is described twice";
    }
}

TEST(KeywordReference, CommittedMarkdownIsTheGeneratorsOutput) {
    const std::string committed = ReadFileText(FUNYAMO_SOURCE_DIR "/docs/authoring/keywords.md");
    // The whole file is compared as text; EXPECT_TRUE on == reports only the hint to regenerate,
    // not both documents.
    EXPECT_TRUE(committed == KeywordReferenceMarkdown())
        << "docs/authoring/keywords.md is out of date: run "
           "`cmake --build build --target keywords-md` and commit it";
}
