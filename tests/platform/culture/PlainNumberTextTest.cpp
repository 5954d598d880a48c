// The browser's number texts are held to ICU's: for each culture the page may start in, every
// format of a table of values must read exactly as the native Culture writes it.
#include "platform/culture/Culture.h"
#include "platform/culture/PlainNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Platform::Culture;
namespace Plain = Platform::PlainNumberText;

// Each parameter is a culture name. SetUp makes it current for the native side and looks up the
// marks for the plain side, so both format by the same culture in the test body.
class PlainNumberTextTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Saved before the first ASSERT: TearDown runs even when SetUp fails, and would otherwise
        // set the empty name, which is the invariant culture.
        m_saved = Culture::CurrentName();
        ASSERT_TRUE(Culture::SetCurrent(GetParam()));
        const auto marks = Plain::MarksFor(GetParam());
        // Ends SetUp before the dereference below if there are no marks; the test body is then not
        // run.
        ASSERT_TRUE(marks.has_value()) << GetParam();
        m_marks = *marks;
    }
    void TearDown() override { Culture::SetCurrent(m_saved); }
    std::string m_saved;
    Platform::NumberMarks m_marks;
};

TEST_P(PlainNumberTextTest, WritesEveryFormatAsIcuDoes) {
    EXPECT_EQ(m_marks.decimal, Culture::DecimalSeparator());
    const std::int64_t integers[] = {0, 7, -999, 1000, 1234567, -1234567, std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t value : integers)
        for (bool grouping : {true, false})
            EXPECT_EQ(Plain::Integer(value, m_marks, grouping), Culture::FormatInteger(value, grouping)) << value;

    // Values where two ways of rounding can part. 1.005 is stored slightly below its text, so at
    // two digits the binary value gives 1.00 while its decimal text gives 1.01. 999.9996 at three
    // digits carries to 1000 and so gains a group mark.
    const double values[] = {0.0,     -0.0,   0.5,    -0.5,      1.005,  1.125,    2.5,   -2.345,  0.005,
                             -0.0004, 9.995,  99.5,   999.9996,  1234.5, 1e-7,     0.1,   1.0 / 3, 123456789.987654,
                             1e15,    4.35,   -1e21,  57.616668701171875, std::nan(""),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : values)
        for (int digits : {0, 1, 2, 3, 6, 15})
            for (bool grouping : {true, false}) {
                EXPECT_EQ(Plain::Fixed(value, digits, m_marks, grouping), Culture::FormatFixed(value, digits, grouping))
                    << value << " fixed " << digits;
                EXPECT_EQ(Plain::UpTo(value, digits, m_marks, grouping), Culture::FormatUpTo(value, digits, grouping))
                    << value << " up to " << digits;
            }

    // Both sides answer with an optional, so a text must be refused by both or read the same from
    // both. The long number has more digits than a double can hold.
    const char* decimals[] = {"0", "-0", "1.50", "-12345.125", "007", "3e5", "1.5e1", "1.25e-1", "+5", ".5", "5.",
                              "12345678901234567890.5", "abc", "", "1.2.3", "1e", "--1", "1e+2"};
    for (const char* text : decimals)
        for (bool grouping : {true, false})
            EXPECT_EQ(Plain::Decimal(text, m_marks, grouping), Culture::FormatDecimal(text, grouping)) << text;
}

// The game's five languages, the invariant culture and the comma-decimal ones it knows.
INSTANTIATE_TEST_SUITE_P(Cultures, PlainNumberTextTest,
                         ::testing::Values("en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW", "", "de-DE", "es-ES", "it-IT",
                                           "nl-NL", "id-ID"));

// A culture without known marks gets none instead of guessed ones, while a bare language such as
// ko needs no region.
TEST(PlainNumberTextMarks, KnowsNoMarksForALanguageItCannotVouchFor) {
    EXPECT_EQ(Plain::MarksFor("fr-FR"), std::nullopt);
    EXPECT_EQ(Plain::MarksFor("ko")->group, ",");
}

} // namespace
