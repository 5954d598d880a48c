/*
 * Checks which duration format each language gets and what text that format produces. The format
 * is first compared by address, then used to write a whole and a fractional number of seconds. The
 * fixture pins the process-wide number culture for each test and puts the earlier one back. The
 * last test passes no language, so the localiser's current one decides.
 */
#include "LocalizerFixture.h"

#include "framework/time/DurationText.h"
#include "framework/ui/LocalizedTimeFormat.h"
#include "platform/culture/Culture.h"

namespace LocalizationTest {
namespace {

using Tolvan::LocalizedTimeFormat;
using Tolvan::StringLocalizer;
using Tolvan::TimeFormat;

// The decimals are written with a point: the number culture is pinned to one that uses it.
class LocalizedTimeFormatTest : public LocalizerFixture {
protected:
    void SetUp() override {
        LocalizerFixture::SetUp();
        // Read before the change; afterwards it would give en-US and TearDown could not restore
        // the culture found.
        m_szCulture = Platform::Culture::CurrentName();
        ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    }
    // GoogleTest calls this even when the assertion in SetUp fails; the name is already saved by
    // then.
    void TearDown() override {
        Platform::Culture::SetCurrent(m_szCulture);
        LocalizerFixture::TearDown();
    }

private:
    std::string m_szCulture;
};

TEST_F(LocalizedTimeFormatTest, EachLanguageWritesDurationsInItsOwnWords) {
    struct Case {
        LANGUAGE language;
        // Held by reference because the test compares addresses, which a copy would never match.
        const TimeFormat& full;
        const TimeFormat& milli;
        const char* text;      // 1 day 1 h 1 min 1 s
        const char* textMilli; // 62.5 s
    };
    const Case cases[] = {
        {LANGUAGE::KOREAN, TimeFormat::KoreanFullText(), TimeFormat::KoreanFullTextMilli(), "1일 1시간 1분 1초",
         "1분2.5초"},
        {LANGUAGE::ENGLISH, TimeFormat::EnglishFullText(), TimeFormat::EnglishFullTextMilli(), "1d 1h 1m 1s",
         " 1m 2.5s"},
        {LANGUAGE::CHINESE_SIMPLIFIED, TimeFormat::ChineseFullText(), TimeFormat::ChineseFullTextMilli(),
         "1天 1小时 1分钟 1秒", " 1分钟 2.5秒"},
        // Traditional Chinese, Japanese and no language write English.
        {LANGUAGE::CHINESE_TRADITIONAL, TimeFormat::EnglishFullText(), TimeFormat::EnglishFullTextMilli(),
         "1d 1h 1m 1s", " 1m 2.5s"},
        {LANGUAGE::JAPANESE, TimeFormat::EnglishFullText(), TimeFormat::EnglishFullTextMilli(), "1d 1h 1m 1s",
         " 1m 2.5s"},
        {LANGUAGE::NONE, TimeFormat::EnglishFullText(), TimeFormat::EnglishFullTextMilli(), "1d 1h 1m 1s",
         " 1m 2.5s"},
    };
    for (const Case& c : cases) {
        const int value = static_cast<int>(c.language);
        EXPECT_EQ(&LocalizedTimeFormat::GetFullFormat(c.language), &c.full) << value;
        EXPECT_EQ(&LocalizedTimeFormat::GetFullFormatMilli(c.language), &c.milli) << value;
        // 90061 is 86400 + 3600 + 60 + 1, one of each unit, and a float holds it exactly.
        EXPECT_EQ(Tolvan::FloatExtensions::RemainSecondsToText(90061.0f, LocalizedTimeFormat::GetFullFormat(c.language)),
                  c.text)
            << value;
        EXPECT_EQ(Tolvan::FloatExtensions::RemainSecondsToText(62.5f, LocalizedTimeFormat::GetFullFormatMilli(c.language)),
                  c.textMilli)
            << value;
    }
}

TEST_F(LocalizedTimeFormatTest, WithoutALanguageTheLocalisersCurrentOneCounts) {
    EXPECT_EQ(&LocalizedTimeFormat::GetFullFormat(), &TimeFormat::EnglishFullText()); // English device
    MakeLocalizer();
    // The getters are called again after each change of language, so a format remembered from an
    // earlier call would fail here.
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    EXPECT_EQ(&LocalizedTimeFormat::GetFullFormat(), &TimeFormat::KoreanFullText());
    EXPECT_EQ(&LocalizedTimeFormat::GetFullFormatMilli(), &TimeFormat::KoreanFullTextMilli());
    StringLocalizer::currentLanguage(LANGUAGE::CHINESE_SIMPLIFIED);
    EXPECT_EQ(&LocalizedTimeFormat::GetFullFormat(), &TimeFormat::ChineseFullText());
    EXPECT_EQ(&LocalizedTimeFormat::GetFullFormatMilli(), &TimeFormat::ChineseFullTextMilli());
}

} // namespace
} // namespace LocalizationTest
