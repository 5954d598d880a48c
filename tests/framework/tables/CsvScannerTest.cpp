#include "framework/tables/CsvScanner.h"

#include "framework/tables/CsvRegexReference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The scanner's raw cells for a text, one list per line.
std::vector<std::vector<std::string>> ScanLines(std::string_view text) {
    std::vector<std::vector<std::string>> lines(1);
    Tolvan::CsvScanner::Scan(
        text, [&](std::string_view cell) { lines.back().emplace_back(cell); }, [&] { lines.emplace_back(); });
    lines.pop_back(); // the list opened after the last line end
    return lines;
}

void ExpectSameAsRegex(const std::string& line) {
    const auto scanned = ScanLines(line);
    ASSERT_EQ(scanned.size(), 1u);
    ASSERT_EQ(scanned[0], CsvRegexReference::SplitLine(line)) << testing::PrintToString(line);
}

// Every line of up to seven characters over the characters that steer the grammar.
TEST(CsvScanner, MatchesTheRegexOnEveryShortLine) {
    const char alphabet[] = {'a', ',', '"', '\r'};
    std::string line;
    std::vector<int> digits;
    for (std::size_t length = 0; length <= 7; ++length) {
        digits.assign(length, 0);
        while (true) {
            line.clear();
            for (int digit : digits)
                line.push_back(alphabet[digit]);
            ExpectSameAsRegex(line);
            if (testing::Test::HasFatalFailure())
                return;
            std::size_t i = 0;
            while (i < length && ++digits[i] == 4)
                digits[i++] = 0;
            if (i == length)
                break;
        }
    }
}

// Longer random lines with spaces, digits and UTF-8 bytes, weighted towards quotes and commas.
TEST(CsvScanner, MatchesTheRegexOnLongRandomLines) {
    const std::string alphabet = "ab 1.\xC3\xA9,,,\"\"\"\"\r";
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(8, 60);
    for (int n = 0; n < 5000; ++n) {
        std::string line(length(random), ' ');
        for (char& c : line)
            c = alphabet[pick(random)];
        ExpectSameAsRegex(line);
        if (HasFatalFailure())
            return;
    }
}

TEST(CsvScanner, KeepsLineBreaksOfAWellFormedQuotedCellOnly) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        // closed, then a comma: one cell over two lines
        {"1,\"two\r\nlines\",x\r\n", {{"1", "two\r\nlines", "x", ""}, {}}},
        // closed at the end of the text
        {"\"a\nb\"", {{"a\nb"}}},
        // doubled quotes inside stay raw for the grid to fold
        {"\"say \"\"hi\"\"\nnow\"\n", {{"say \"\"hi\"\"\nnow"}, {}}},
        // never closed: each line follows the single-line rule
        {"1,\"open\r\n2,x\r\n", {{"1", "\"open", ""}, {"2", "x", ""}, {}}},
        // closed but followed by text: not a field, single-line rule again
        {"1,\"a\r\n2,b\"c\r\n", {{"1", "\"a", ""}, {"2", "b\"c", ""}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

} // namespace
