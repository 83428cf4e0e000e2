// funyamo-lint --facts: the table rows it gives are the rows the game's own loader reads,
// blank lines, CR LF line ends and short rows included.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "facts.h"
#include "lint.h"
#include "rules/parameter_table.h"
#include "rules/table_file.h"
#include "support/game_folder.h"

namespace {

// The rows as the game loads them over an empty table, in the listing's format, up to the
// last that holds a value.
std::string GameRows(const char* path, int rows, int columns, bool tildeSeparates) {
    std::vector<int> table(static_cast<size_t>(rows) * columns, 0);
    EXPECT_TRUE(LoadTableFile(path, table.data(), rows, columns, tildeSeparates));
    int last = rows;
    while (last > 0 &&
           std::vector<int>(table.begin() + (last - 1) * columns, table.begin() + last * columns) ==
               std::vector<int>(columns, 0))
        last--;
    std::string out;
    for (int row = 0; row < last; row++) {
        out += out.empty() ? "\n    [" : ",\n    [";
        for (int c = 0; c < columns; c++)
            out += (c ? ", " : "") + std::to_string(table[row * columns + c]);
        out += "]";
    }
    return out;
}

TEST(LintFactsTest, TableRowsAreTheGamesReading) {
    TempGameFolder folder;
    // A row, a blank CR LF line the game reads as a row, a short row whose CR LF ends it
    // early, a value run into the next line, and a row with a comment after it.
    const std::string parameters = "1,2,3,4,5,6,7,\r\n\r\n8,9,\r\n10,11,12,13,14,15,16\n"
                                   "17,18,19,20,21,22,23, comment\r\n";
    WriteRuleTables("", parameters, "5,60,1~5,0~9999,0~9999,0~9999,0~9999,100,0,0,0,0,\n");
    UseGameFileLayer();
    bool tablesRead = false;
    const std::string facts = GameFactsJson(&tablesRead);
    EXPECT_TRUE(tablesRead);
    const std::string rows =
        GameRows(ParameterTableFiles[0], ParameterRows, ParameterColumns, false);
    ASSERT_NE(rows.find("[8, 9,"), std::string::npos) << rows; // the fixture reads as meant
    EXPECT_NE(facts.find("\"parameters\": {\"file\": \"KEMU\\\\par\\\\par_pafu.csv\", \"rows\": [" +
                         rows + "\n  ]}"),
              std::string::npos)
        << facts.substr(0, 3000);
}

TEST(LintFactsTest, MissingTableIsReported) {
    TempGameFolder folder;
    WriteRuleTables("", "1,0,0,0,0,0,0,\n", "");
    std::remove("KEMU/par/ev_popuru.csv");
    UseGameFileLayer();
    bool tablesRead = true;
    const std::string facts = GameFactsJson(&tablesRead);
    EXPECT_FALSE(tablesRead);
    EXPECT_NE(facts.find("\"file\": \"KEMU\\\\par\\\\ev_popuru.csv\", \"rows\": []"),
              std::string::npos);
}

} // namespace
