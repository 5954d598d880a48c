/*
 * Runs the localization table check on small CSV texts with planted faults and on the table that
 * ships with the game. The helper flattens the reported problems into "line: message" strings, so
 * one comparison covers wording, line numbers, order and the absence of extra reports. Both tests
 * share one font lookup, which the check uses to find letters a face cannot draw.
 */
#include "game/tools/LocalizationCheck.h"

#include "platform/fonts/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Zibber::LocalizationCheck;
using Zibber::TableCheck;

// Built on the first call and then kept, so the tests share a single lookup.
const Platform::FontLookup& Fonts() {
    static const Platform::FontLookup lookup;
    return lookup;
}

std::vector<std::string> Problems(const std::string& text) {
    TableCheck::Report report;
    LocalizationCheck::CheckText(text, "L.csv", Fonts(), report);
    std::vector<std::string> lines;
    for (const TableCheck::Problem& problem : report.problems)
        lines.push_back(std::to_string(problem.line) + ": " + problem.message);
    return lines;
}

TEST(LocalizationCheck, NamesEachFaultWithItsLine) {
    const std::string header = "KEY_TEXT,TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN\r\n";
    EXPECT_EQ(Problems(header + "A,가,A,甲,甲\r\n"
                                "B,나,,乙,乙\r\n"
                                "A,다,C,丙,丙\r\n"
                                "F,시간 {0},Time,时间 {0},時間 {0}{1}\r\n"
                                "G,가ก,Aא 가,戊,戊\r\n"
                                "H,가,Other,丁,丁\r\n" // a Korean copy of A's text
                                "I,라,A,甲,甲\r\n"    // the same English, so the same texts are fine
                                ",,,,\r\n"),
              (std::vector<std::string>{
                  "3: B has no TEXT_ENG text; the label shows the key",
                  "4: A repeats the key of line 2, whose texts are the ones shown",
                  "5: F TEXT_ENG has placeholders none but TEXT_KOR has {0}",
                  "5: F TEXT_CHI_BUN has placeholders {0} {1} but TEXT_KOR has {0}",
                  "6: G TEXT_KOR: the \"ko\" face (Noto Sans CJK KR) has no glyph for U+0E01",
                  "6: G TEXT_ENG: the \"en\" face (DejaVu Sans) has no glyph for U+AC00",
                  "6: G TEXT_ENG: the \"ja\" face (Noto Sans CJK JP) has no glyph for U+05D0",
                  "7: H TEXT_KOR \"가\" is also the text of A (line 2), though their TEXT_ENG texts differ",
              }));
    EXPECT_EQ(Problems("KEY_TEXT,TEXT_KOR,TEXT_ENG\r\nA,가,A\r\n"),
              (std::vector<std::string>{"1: no column TEXT_CHI_CAN; its languages show every key",
                                        "1: no column TEXT_CHI_BUN; its languages show every key"}));
    EXPECT_EQ(Problems(""),
              (std::vector<std::string>{
                  "0: does not parse as a table (empty, or a header with a repeated or empty name)"}));
}

TEST(LocalizationCheck, TheShippedTablePasses) {
    TableCheck::Report report;
    LocalizationCheck::Check(std::filesystem::path(ZIBBER_RESOURCES_DIR) / "Tables", Fonts(), report);
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on the
    // empty problem list of a passing table.
    EXPECT_TRUE(report.ok()) << report.problems.front().line << ": " << report.problems.front().message;
    // An ASSERT, because the next line calls front() on the notes.
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes.front().find("texts"), std::string::npos);
}

} // namespace
