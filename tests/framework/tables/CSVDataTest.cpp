#include "framework/tables/CSVData.h"

#include "framework/tables/CsvRegexReference.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using Tolvan::CSVData;
using Cell = std::optional<std::string>;

CSVData Parsed(std::string_view text) {
    CSVData csv;
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns one.
    EXPECT_TRUE(csv.ParseCSV(text)) << testing::PrintToString(std::string(text));
    return csv;
}

// Every cell of the grid must equal what the regex reference makes of the text.
void ExpectGridMatchesReference(const CSVData& csv, std::string_view text) {
    const auto reference = CsvRegexReference::SplitTable(text);
    // Stops on a different line count, since the loop would otherwise index past the reference.
    // ASSERT leaves this helper, and the calling test carries on.
    ASSERT_EQ(csv.gridLineCount(), static_cast<int>(reference.size()));
    for (int line = 0; line < csv.gridLineCount(); ++line) {
        for (int column = 0; column < csv.columnCount(); ++column) {
            const auto& expected = reference[static_cast<std::size_t>(line)];
            // A reference line holds just the cells found in it, so a column past its end must
            // read as nullopt, not as an empty string.
            const Cell want = column < static_cast<int>(expected.size()) ? Cell(expected[static_cast<std::size_t>(column)])
                                                                          : std::nullopt;
            EXPECT_EQ(csv.GetString(line, column), want) << "line " << line << ", column " << column;
        }
    }
}

TEST(CSVData, CrlfTableNamesEveryColumnAndLeavesTheCrColumnUnnamed) {
    const std::string text = "Name,Value\r\nA,1\r\nB,\"x,y\"\r\n";
    LogCapture log;
    const CSVData csv = Parsed(text);
    // The header gives "Name", "Value" and the CR cell, hence three columns. Three LFs cut the
    // text into four pieces; the empty last piece counts for gridLineCount but not for
    // GetLineCount.
    EXPECT_EQ(csv.columnCount(), 3);
    EXPECT_EQ(csv.gridLineCount(), 4);
    EXPECT_EQ(csv.GetLineCount(), 3);
    EXPECT_EQ(csv.GetColumnIndex("Name"), 0);
    EXPECT_EQ(csv.GetColumnIndex("Value"), 1);
    EXPECT_EQ(csv.GetString(2, "Value"), Cell("x,y"));
    EXPECT_EQ(csv.GetString(1, 2), Cell(""));        // the CR of the line
    EXPECT_EQ(csv.GetString(3, 0), std::nullopt);    // the empty text after the final line break
    EXPECT_FALSE(csv.dataPath().has_value());
    EXPECT_TRUE(log.lines().empty());
    ExpectGridMatchesReference(csv, text);
}

TEST(CSVData, LfTableLeavesItsLastHeaderNameUnindexed) {
    const std::string text = "Name,Value\nA,1\nB,\"x,y\"\n";
    LogCapture log;
    const CSVData csv = Parsed(text);
    EXPECT_EQ(csv.columnCount(), 2);
    EXPECT_EQ(csv.GetColumnIndex("Name"), 0);
    // Without a CR the header has two cells, so Value is the last column and stays unnamed. Its
    // cells can still be read by number.
    EXPECT_EQ(csv.GetColumnIndex("Value"), -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "CSVData GetColumnIndex failed. table = [], ColName = [Value]");
    // Starts at 5, so the -1 below must have been written by the failing call.
    int index = 5;
    EXPECT_FALSE(csv.TryParseColumnIndex("Value", index));
    EXPECT_EQ(index, -1);
    ExpectGridMatchesReference(csv, text);
}

TEST(CSVData, CellsFollowTheGrammar) {
    // header "h,i" then one data line; the cells of that line
    struct Case {
        const char* line;
        std::vector<Cell> cells; // columns 0..2 of line 1
    };
    // A quoted cell needs something between its quotes, so two quotes alone are plain text that
    // folds to one. The CR matters too: "1," has one cell, but "1," followed by a CR has two.
    const Case cases[] = {
        {"\"a\"\"b\",c\r", {"a\"b", "c", ""}},
        {"\"\",c\r", {"\"", "c", ""}}, // two quotes alone are no quoted cell
        {",\r", {"", "", std::nullopt}}, // the CR cell doubles as the empty last field
        {"1,\r", {"1", "", std::nullopt}},
        {"1,", {"1", std::nullopt, std::nullopt}}, // a final comma without CR adds nothing
        {"", {std::nullopt, std::nullopt, std::nullopt}},
        {" x , y \r", {" x ", " y ", ""}}, // nothing is trimmed
    };
    for (const Case& c : cases) {
        const std::string text = std::string("h,i\r\n") + c.line + "\n";
        const CSVData csv = Parsed(text);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(csv.GetString(1, column), c.cells[static_cast<std::size_t>(column)])
                << testing::PrintToString(std::string(c.line)) << " column " << column;
        ExpectGridMatchesReference(csv, text);
    }
}

TEST(CSVData, AStrayQuoteCostsOnlyItsOwnRow) {
    const std::string text = "Key,Text\r\n1,\"abc\r\n2,x\"\r\n3,y\r\n";
    const CSVData csv = Parsed(text);
    EXPECT_EQ(csv.GetLineCount(), 4);
    EXPECT_EQ(csv.GetString(1, "Text"), Cell("\"abc"));
    EXPECT_EQ(csv.GetInt(2, "Key"), 2);
    EXPECT_EQ(csv.GetString(2, "Text"), Cell("x\""));
    EXPECT_EQ(csv.GetInt(3, "Key"), 3);
    EXPECT_EQ(csv.GetString(3, "Text"), Cell("y"));
    ExpectGridMatchesReference(csv, text);
}

// The grid keeps only the cells each line has: one wide line among many short ones must not cost
// the wide line's width for every line (for this 92 KB text that would be about 85 GB).
TEST(CSVData, AWideLineAmongManyLinesCostsOnlyItsCells) {
    // The header is k, 45,999 empty cells and the CR cell, so 46,001 columns, and the text has
    // 46,002 lines. A full grid would hold about 2.1 billion cells.
    const std::size_t n = 46000;
    const std::string text = "k" + std::string(n, ',') + "\r\n" + std::string(n, '\n');
    LogCapture log;
    CSVData csv;
    // Starts as true, so the check below also fails if ParseCSV throws before assigning.
    bool parsed = true;
    EXPECT_NO_THROW(parsed = csv.ParseCSV(text));
    EXPECT_FALSE(parsed); // the header repeats the empty name
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind at position 0 is a prefix test. Column 1 takes the empty name, and column 2 is the
    // first to repeat it.
    EXPECT_EQ(log.lines()[0].rfind("CSVData ParseCSV failed. table = [], ColName = [], ColIndex = [2]", 0), 0u)
        << log.lines()[0];

    // The same shape with a header that names every column parses, and short lines stay short.
    std::string header;
    for (int column = 0; column < 200; ++column)
        header += "c" + std::to_string(column) + ",";
    const CSVData wide = Parsed(header + "\r\n1\r\n" + std::string(1000, '\n'));
    EXPECT_EQ(wide.columnCount(), 201);
    EXPECT_EQ(wide.gridLineCount(), 1003);
    // The CR cell is column 200, so c199 is not the last column and has a name.
    EXPECT_EQ(wide.GetColumnIndex("c199"), 199);
    EXPECT_EQ(wide.GetString(0, 200), Cell(""));
    EXPECT_EQ(wide.GetString(1, 0), Cell("1"));
    // This is the CR cell of the line "1". Columns from 2 on have no cell there, although the grid
    // is 201 columns wide.
    EXPECT_EQ(wide.GetString(1, 1), Cell(""));
    EXPECT_EQ(wide.GetString(1, 2), std::nullopt);
    EXPECT_EQ(wide.GetString(1002, 199), std::nullopt);
}

TEST(CSVData, LastLineWithoutLineBreakIsStillARow) {
    struct Case {
        const char* text;
        int lineCount;
    };
    // The text after the last LF is a row if it holds a cell with text. A lone CR or comma yields
    // just an empty cell, so it is not counted.
    const Case cases[] = {
        {"k,v\r\n1,a\r\n2,b\r\n", 3},
        {"k,v\r\n1,a\r\n2,b", 3},   // last row kept
        {"k,v\r\n1,a\r\n\r", 2},    // a bare CR is no row
        {"k,v\r\n1,a\r\n,", 2},     // nor an empty field
        {"k,v\r\n", 1},
        {"k,v", 1},
    };
    for (const Case& c : cases) {
        const CSVData csv = Parsed(c.text);
        EXPECT_EQ(csv.GetLineCount(), c.lineCount) << testing::PrintToString(std::string(c.text));
    }
    EXPECT_EQ(Parsed("k,v\r\n1,a\r\n2,b").GetString(2, "v"), Cell("b"));
}

TEST(CSVData, HeaderThatCannotBeIndexedFailsTheParse) {
    struct Case {
        const char* text;
        const char* expectedLog;
    };
    // In the second case the data line makes four columns with its CR, while the header has "a"
    // and its CR cell. Column 2 is therefore the first one without a header cell.
    const Case cases[] = {
        {"a,b,a\r\n1,2,3\r\n", "CSVData ParseCSV failed. table = [], ColName = [a], ColIndex = [2]"},
        // a data line wider than the header leaves header cells absent
        {"a\r\n1,2,3\r\n", "CSVData ParseCSV failed. table = [], ColName = [null], ColIndex = [2]"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CSVData csv;
        EXPECT_FALSE(csv.ParseCSV(c.text));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind(c.expectedLog, 0), 0u) << log.lines()[0];
        // A failed parse leaves an empty table, not the part read before the failure.
        EXPECT_EQ(csv.columnCount(), 0);
        EXPECT_EQ(csv.GetLineCount(), 0);
    }
    CSVData csv;
    EXPECT_FALSE(csv.ParseCSV(std::nullopt));
    EXPECT_FALSE(csv.ParseCSV(""));
}

TEST(CSVData, ParsingAgainReplacesTheTable) {
    CSVData csv = Parsed("a,b\r\n1,2\r\n");
    // Column a moves from 0 to 1 and the line count from 2 to 3, so anything kept from the first
    // parse would show.
    ASSERT_TRUE(csv.ParseCSV("b,a\r\n3,4\r\n5,6\r\n"));
    EXPECT_EQ(csv.GetColumnIndex("a"), 1);
    EXPECT_EQ(csv.GetLineCount(), 3);
}

TEST(CSVData, AccessOutsideTheGridThrows) {
    LogCapture log;
    const CSVData csv = Parsed("a,b\r\n1,2\r\n");
    // The grid is 3 x 3, counting the CR cell and the piece after the last LF, so 3 is the first
    // index outside it either way.
    EXPECT_THROW(csv.GetString(0, 3), std::out_of_range);
    EXPECT_THROW(csv.GetString(3, 0), std::out_of_range);
    EXPECT_THROW(csv.GetString(-1, 0), std::out_of_range);
    // The unknown name logs once and becomes -1, which lies outside the grid, so the call throws
    // instead of returning a default.
    EXPECT_THROW(csv.GetInt(1, "missing"), std::out_of_range);
    EXPECT_EQ(log.CountStartingWith("CSVData GetColumnIndex failed."), 1u);
}

// Header "n" and one data line holding the cell; column 0 of line 1 is read.
CSVData OneCell(const std::string& cell) { return Parsed("n,\r\n" + cell + ",\r\n"); }

TEST(CSVData, IntegerCells) {
    struct Case {
        const char* cell;
        // An empty cell gives the default either way; this decides whether it is also logged.
        // Malformed text is logged even when it is true.
        bool passEmpty;
        std::optional<std::int64_t> value; // nullopt: the default, with a log line
    };
    // Blanks around a number are skipped, even a tab or CR inside quotes, but not between digits.
    // 2147483648 is one above the largest int and is refused rather than wrapped.
    const Case cases[] = {
        {"12", true, 12},
        {" -7 ", true, -7},
        {"+3", false, 3},
        {"\"\t5\r\"", false, 5},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"", false, std::nullopt},
        {"1.5", true, std::nullopt},
        {"2147483648", true, std::nullopt},
        {"1 2", true, std::nullopt},
        {"-", true, std::nullopt},
        {"0x10", true, std::nullopt},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const CSVData csv = OneCell(c.cell);
        const int read = csv.GetInt(1, 0, -99, c.passEmpty);
        EXPECT_EQ(read, c.value ? static_cast<int>(*c.value) : -99) << c.cell;
        EXPECT_EQ(log.lines().size(), c.value ? 0u : 1u) << c.cell;
    }
    LogCapture log;
    EXPECT_EQ(OneCell("").GetInt(1, 0, -99, true), -99);
    EXPECT_EQ(Parsed("n,m\r\n1\r\n").GetInt(1, "m", -99, true), -99); // absent cell
    EXPECT_TRUE(log.lines().empty());
    // Both ends of the 64-bit range are read exactly, and one above the top gives the default 4.
    // The message shows the column name because the caller passed a name.
    EXPECT_EQ(OneCell("9223372036854775807").GetLong(1, 0, 0, false), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(OneCell("-9223372036854775808").GetLong(1, 0, 0, false), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(OneCell("9223372036854775808").GetLong(1, "n", 4, false), 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "CSVData GetLong failed. table = [], ColIndex = [n], LineIndex = [1]");
}

TEST(CSVData, FloatingCells) {
    struct Case {
        const char* cell;
        std::optional<double> value; // nullopt: the default, with a log line
    };
    // The accepted values have exact binary forms, so they can be compared with EXPECT_EQ. Among
    // the refused ones are inf, nan and hex forms that strtod would take.
    const Case cases[] = {
        {"1.5", 1.5}, {" -0.25 ", -0.25}, {"1e3", 1000.0}, {"+2.5E-1", 0.25}, {".5", 0.5}, {"5.", 5.0},
        {"abc", std::nullopt}, {"\"1,5\"", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt},
        {"1e400", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x1p3", std::nullopt},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const CSVData csv = OneCell(c.cell);
        EXPECT_EQ(csv.GetDouble(1, 0, -99.0, true), c.value.value_or(-99.0)) << c.cell;
        EXPECT_EQ(csv.GetFloat(1, 0, -99.0f, true), static_cast<float>(c.value.value_or(-99.0))) << c.cell;
        // GetDouble and GetFloat each log their own failure, hence two lines.
        EXPECT_EQ(log.lines().size(), c.value ? 0u : 2u) << c.cell;
        if (!c.value && !log.lines().empty()) {
            EXPECT_EQ(log.lines()[0], "CSVData GetDouble failed. table = [], ColIndex = [0], LineIndex = [1]");
        }
    }
    LogCapture log;
    // The largest float is about 3.4e38, so 1e39 gives the default instead of infinity.
    EXPECT_EQ(OneCell("1e39").GetFloat(1, 0, 2.0f, true), 2.0f); // beyond float
    EXPECT_EQ(log.CountStartingWith("CSVData GetFloat failed."), 1u);
}

// A global C++ locale whose decimal separator is a comma, as a German device would have.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the number 3, not the digit, and asks for groups of three.
    std::string do_grouping() const override { return "\3"; }
};

TEST(CSVData, NumbersIgnoreTheDeviceNumberFormat) {
    // The locale owns the facet and deletes it, so no delete is needed.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const char* cLocale = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the returned string.
    const std::string previousC = cLocale != nullptr ? cLocale : "C";
    // A comma-decimal C locale, when the machine has one installed.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    // Under comma rules "1,5" would be 1.5 and "1.000" would be 1000. Both must be refused, and
    // 1.5 must still read with its dot.
    const CSVData csv = Parsed("a,b,c\r\n1.5,\"1,5\",\"1.000\"\r\n");
    const double half = csv.GetDouble(1, "a", 0.0, true);
    const float halfFloat = csv.GetFloat(1, "a", 0.0f, true);
    const double comma = csv.GetDouble(1, "b", -1.0, true);
    const int grouped = csv.GetInt(1, "c", -1, true);
    // Both locales are process-wide, so they are put back before the checks, which use the values
    // saved above.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
    EXPECT_EQ(half, 1.5);
    EXPECT_EQ(halfFloat, 1.5f);
    EXPECT_EQ(comma, -1.0);
    EXPECT_EQ(grouped, -1);
}

TEST(CSVData, TruthCells) {
    LogCapture log;
    const CSVData csv = Parsed("b,i,\r\nTrue,0,\r\n false ,,\r\nTRUE,-3,\r\nyes,2,\r\n,\" 4 \",\r\n");
    EXPECT_TRUE(csv.GetBool(1, "b"));
    EXPECT_FALSE(csv.GetBool(2, "b"));
    EXPECT_TRUE(csv.GetBool(3, "b"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(csv.GetBool(4, "b"));
    EXPECT_FALSE(csv.GetBool(5, "b"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "CSVData GetBool failed. table = [], ColName = [b], LineIndex = [4]");

    // Values above 0 are true, so -3 is false where a plain non-zero test would say true.
    const bool expected[] = {false, false, false, true, true}; // "0", "", "-3", "2", " 4 "
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(csv.GetBoolFromInt(line, 1), expected[line - 1]) << line;
}

// Gives each test a directory of its own, so CSVData can be built from real files.
class CSVDataFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the fixture's
        // address keeps fixtures within one process apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("csvdata_test_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = (m_dir / name).string();
        // Binary mode keeps CR LF and the byte order mark as given. The temporary stream closes at
        // the end of the statement, so the file is complete before it is read.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(CSVDataFile, ReadsAFileAndNamesItInMessages) {
    const std::string path = Write("Bullets.csv", "Key,Speed\r\n1,fast\r\n");
    LogCapture log;
    const CSVData csv(path);
    EXPECT_EQ(csv.dataPath(), Cell(path));
    // "fast" is no number, so the default 3 comes back, and the message names the path instead of
    // [].
    EXPECT_EQ(csv.GetInt(1, "Speed", 3, true), 3);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "CSVData GetInt failed. table = [" + path + "], ColIndex = [Speed], LineIndex = [1]");
}

TEST_F(CSVDataFile, AByteOrderMarkBeforeTheHeaderIsDropped) {
    // K is no hex digit, so the escape ends before it; a header starting with A to F would be
    // drawn into the escape.
    const std::string path = Write("Saved.csv", "\xEF\xBB\xBFKey,Speed\r\n1,2\r\n");
    LogCapture log;
    const CSVData csv(path);
    EXPECT_EQ(csv.dataPath(), Cell(path));
    EXPECT_EQ(csv.GetColumnIndex("Key"), 0);
    EXPECT_EQ(csv.GetInt(1, "Key"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CSVDataFile, FailuresAreLoggedAndLeaveNoPath) {
    const std::string missing = (m_dir / "missing.csv").string();
    const std::string repeated = Write("Repeated.csv", "a,a,b\r\n");
    const std::string empty = Write("Empty.csv", "");
    {
        LogCapture log;
        const CSVData csv(missing);
        EXPECT_FALSE(csv.dataPath().has_value());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("Error :" + missing + ", ", 0), 0u) << log.lines()[0];
    }
    for (const std::string& path : {repeated, empty}) {
        LogCapture log;
        const CSVData csv(path);
        EXPECT_FALSE(csv.dataPath().has_value());
        ASSERT_FALSE(log.lines().empty());
        // The repeated header logs its own parse message first, so the constructor's line is
        // looked for at the end.
        EXPECT_EQ(log.lines().back(), "Error :" + path);
    }
}

} // namespace
