// The byte reader behind both tables: what a spreadsheet export, and a malformed one, loads.
#include <cstring>
#include <string>
#include <vector>

#include "rules/table_file.h"
#include "support/kit_fixture.h"

namespace {

// The row capacity passed to every load; the big-file case writes five rows past it.
constexpr int Rows = 2000;

class TableFileTest : public KitTest {
  protected:
    // Loads text after two header lines into a table of `columns`, prefilled with 99.
    std::vector<int> Load(const std::string& body, int columns, bool tilde = false) {
        // The two header lines are added because the loader skips two lines before row 0.
        WriteTextFile("t.csv", "head\nhead\n" + body);
        // Prefilling with 99 shows which cells a load never reached.
        std::vector<int> table(Rows * columns, 99);
        EXPECT_TRUE(LoadTableFile("t.csv", table.data(), Rows, columns, tilde));
        return table;
    }
    // Row r of a row-major table starts at r × columns, so row 1 of a 3-column table is elements 3
    // to 5.
    static std::vector<int> Row(const std::vector<int>& table, int row, int columns) {
        return std::vector<int>(table.begin() + row * columns, table.begin() + (row + 1) * columns);
    }
};

TEST_F(TableFileTest, RowsAsTheBytesGive) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::vector<int>> rows; // from row 0; 99 is untouched
    };
    // In "1,2,3\n7,8,9,\n" the 3 has no separator, so it is still pending at the line break and
    // the 7 extends it to 37 in row 1, while row 0's third cell keeps 99. In "1 2,A," the space
    // counts as ' ' − '0' = −16, giving 100 − 160 + 2 = −58.
    const Case cases[] = {
        {"comment after the third value", "1,2,3,comment,4,\n5;6;7;\n", {{1, 2, 3}, {5, 6, 7}}},
        {"CR LF in the skipped rest", "1,2,3,\r\n4,5,6,\r\n", {{1, 2, 3}, {4, 5, 6}}},
        {"minus anywhere, quotes ignored", "1-2,\"30\",-0,\n", {{-12, 30, 0}}},
        {"last value without separator joins the next row",
         "1,2,3\n7,8,9,\n",
         {{1, 2, 99}, {37, 8, 9}}},
        {"a sign carries across a line break", "1,-\n5,6,7,\n", {{1, 99, 99}, {-5, 6, 7}}},
        {"each line break byte is a row",
         "\n\r\n1,2,3,\n",
         {{99, 99, 99}, {99, 99, 99}, {99, 99, 99}, {1, 2, 3}}},
        {"a short row keeps what it did not reach", "1,2,\n3,4,5,\n", {{1, 2, 99}, {3, 4, 5}}},
        {"other bytes count as digits",
         "1 2,A,\n",
         {{1 * 100 + (' ' - '0') * 10 + 2, 'A' - '0', 99}}},
        {"too large saturates", "99999999999,-99999999999,1,\n", {{2147483647, -2147483647, 1}}},
        {"a file ending inside the rest of a row", "1,2,3,4", {{1, 2, 3}, {99, 99, 99}}},
    };
    for (const Case& c : cases) {
        const std::vector<int> table = Load(c.body, 3);
        for (size_t r = 0; r < c.rows.size(); r++)
            EXPECT_EQ(Row(table, static_cast<int>(r), 3), c.rows[r]) << c.name << ", row " << r;
    }
}

TEST_F(TableFileTest, TildeSeparatesOnlyWhereAsked) {
    // Without the tilde flag '~' is a digit worth '~' − '0' = 78, so "1~3" reads as 100 + 780 + 3
    // = 883 and fills only two cells.
    EXPECT_EQ(Row(Load("5,1~3,\n", 3, true), 0, 3), (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(Row(Load("5,1~3,\n", 3, false), 0, 3),
              (std::vector<int>{5, 1 * 100 + ('~' - '0') * 10 + 3, 99}));
}

TEST_F(TableFileTest, HeadersShortFilesAndTheLastRow) {
    std::vector<int> table(Rows * 3, 99);
    WriteTextFile("one.csv", "only one header line\n1,2,3,\n");
    // The second header line is the row; the file ends inside the skipped headers.
    ASSERT_TRUE(LoadTableFile("one.csv", table.data(), Rows, 3, false));
    EXPECT_EQ(table[0], 99);
    WriteTextFile("none.csv", "");
    // An empty file still counts as loaded.
    EXPECT_TRUE(LoadTableFile("none.csv", table.data(), Rows, 3, false));
    EXPECT_FALSE(LoadTableFile("missing.csv", table.data(), Rows, 3, false));
    EXPECT_EQ(table[0], 99) << "a missing file leaves the table alone";

    // Rows past the last are never written, whatever follows them.
    std::string body;
    // Each row's first value is its own index, so the last stored row must hold Rows − 1 = 1999.
    for (int r = 0; r < Rows + 5; r++)
        body += std::to_string(r) + ",1,1,\n";
    std::vector<int> big(Rows * 3, 99);
    WriteTextFile("big.csv", "h\nh\n" + body);
    ASSERT_TRUE(LoadTableFile("big.csv", big.data(), Rows, 3, false));
    EXPECT_EQ(big[(Rows - 1) * 3], Rows - 1);
}

// A second load writes only the rows its own file has.
TEST_F(TableFileTest, LoadsOverTheOldRows) {
    std::vector<int> table(Rows * 3, 0);
    WriteTextFile("a.csv", "h\nh\n1,1,1,\n2,2,2,\n");
    WriteTextFile("b.csv", "h\nh\n7,7,7,\n");
    ASSERT_TRUE(LoadTableFile("a.csv", table.data(), Rows, 3, false));
    ASSERT_TRUE(LoadTableFile("b.csv", table.data(), Rows, 3, false));
    EXPECT_EQ(Row(table, 0, 3), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(Row(table, 1, 3), (std::vector<int>{2, 2, 2})) << "the table is not cleared";
}

} // namespace
