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

// Whole texts, line breaks included: the scanner must split them as the reference does, which
// cuts the text at every LF before it looks for cells.
void ExpectSameAsRegex(const std::string& text) {
    ASSERT_EQ(ScanLines(text), CsvRegexReference::SplitPieces(text)) << testing::PrintToString(text);
}

// Every text of up to seven characters over the characters that steer the grammar.
TEST(CsvScanner, MatchesTheRegexOnEveryShortText) {
    const char alphabet[] = {'a', ',', '"', '\r', '\n'};
    constexpr int kLetters = static_cast<int>(sizeof alphabet);
    std::string text;
    std::vector<int> digits;
    for (std::size_t length = 0; length <= 7; ++length) {
        digits.assign(length, 0);
        while (true) {
            text.clear();
            for (int digit : digits)
                text.push_back(alphabet[digit]);
            ExpectSameAsRegex(text);
            if (testing::Test::HasFatalFailure())
                return;
            std::size_t i = 0;
            while (i < length && ++digits[i] == kLetters)
                digits[i++] = 0;
            if (i == length)
                break;
        }
    }
}

// Longer random texts of several lines with spaces, digits and UTF-8 bytes, weighted towards
// quotes and commas.
TEST(CsvScanner, MatchesTheRegexOnLongRandomTexts) {
    const std::string alphabet = "ab 1.\xC3\xA9,,,\"\"\"\"\r\n";
    std::mt19937 random(20261223u);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(8, 120);
    for (int n = 0; n < 5000; ++n) {
        std::string text(length(random), ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        ExpectSameAsRegex(text);
        if (HasFatalFailure())
            return;
    }
}

TEST(CsvScanner, AQuoteNeverCarriesACellIntoTheNextLine) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        // a stray quote costs only its own line; the lines after it keep their cells
        {"1,\"abc\n2,x\"\n3,y", {{"1", "\"abc"}, {"2", "x\""}, {"3", "y"}}},
        // a quoted text over a CRLF break is two lines, each read on its own
        {"1,\"two\r\nlines\",x\r\n", {{"1", "\"two", ""}, {"lines\"", "x", ""}, {}}},
        {"\"a\nb\"", {{"\"a"}, {"b\""}}},
        // doubled quotes inside a closed cell stay raw for the grid to fold
        {"\"say \"\"hi\"\"\",x\n", {{"say \"\"hi\"\"", "x"}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

} // namespace
