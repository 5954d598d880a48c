/*
 * Checks the small text helpers, which are number shortening, texts in two languages and day and
 * language names, and then the widgets that show localised text. The helpers are called directly
 * and need no scene. The widget cases build their objects by hand, fill in the component's fields
 * and step one frame, in which the component takes them up. Later changes of language act on the
 * widgets without another step.
 */
#include "LocalizerFixture.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/DayNames.h"
#include "framework/ui/TextFormat.h"
#include "framework/ui/TextLanguage.h"
#include "framework/ui/UIButtonLanguage.h"
#include "framework/ui/UILocalizedText.h"
#include "framework/ui/UITextResize.h"
#include "framework/ui/UITextVersion.h"
#include "platform/culture/Culture.h"

namespace LocalizationTest {
namespace {

using Tolvan::StringLocalizer;
using Tolvan::TextFormat;

// Switches the current culture for the length of a block, so that expected number formats do not
// depend on the machine. Scopes nest: the inner one puts back the outer one's culture, and the
// outer one what was there before.
class CultureScope {
public:
    // The initialiser runs before the body, so the old name is saved before it is replaced.
    explicit CultureScope(std::string_view name) : m_saved(Platform::Culture::CurrentName()) {
        Platform::Culture::SetCurrent(name);
    }
    ~CultureScope() { Platform::Culture::SetCurrent(m_saved); }

private:
    std::string m_saved;
};

TEST(TextFormatTest, ShortensByTheLargestUnitInTheCurrentCulture) {
    CultureScope culture("en-US");
    // A value is divided by the largest unit it reaches, then cut to the format's decimals:
    // 1234567 / 1000000 = 1.234567 gives 1.23M. In the Korean format 12345 / 10000 = 1.2345 gives
    // 1.2만. A value below the smallest unit, such as 999, is written plainly.
    const struct {
        const TextFormat& format;
        double value;
        const char* text;
    } cases[] = {
        {TextFormat::EnglishShort(), 1234567, "1.23M"},
        {TextFormat::EnglishShort(), 999, "999"},
        {TextFormat::EnglishShort(), 1000, "1K"},
        {TextFormat::EnglishShort(), 1999, "1.99K"}, // cut, not rounded
        {TextFormat::EnglishShort(), 2.5e15, "2.5Quadrillion"},
        {TextFormat::EnglishShort(), -5000, "-5,000"}, // negative numbers take no suffix
        {TextFormat::English(), 5e9, "5,000M"},
        {TextFormat::EnglishNoFloat(), 1.5e6, "1M"},
        {TextFormat::Korean(), 123456789, "1.2억"},
        {TextFormat::Korean(), 12345, "1.2만"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format.ToString(c.value), c.text) << c.value;
    // 1210 / 1000 = 1.21, and with one decimal the true argument lifts it to 1.3 where cutting
    // would give 1.2.
    EXPECT_EQ(TextFormat({{1000, "K"}}, 1, true).ToString(1210), "1.3K") << "rounding up";
    // 50.125 reaches the unit 1 but not 100, so it is written without a suffix. Such a plain
    // number is rounded, not cut, to its two decimals.
    EXPECT_EQ(TextFormat({{1, "x"}, {100, "H"}}, 2).ToString(50.125), "50.13") << "a unit of 1 adds nothing";
    // The second argument is an upper limit on the decimals: trailing zeros are dropped, so 1.999
    // rounds to 2.00 and is written "2".
    EXPECT_EQ(TextFormat::ToStringWithComma(1.5, 2), "1.5");
    EXPECT_EQ(TextFormat::ToStringWithComma(1234, 2), "1,234");
    EXPECT_EQ(TextFormat::ToStringWithComma(1.999, 2), "2");

    // Lives inside the en-US scope until the end of the test. The same value now takes a comma as
    // its decimal mark.
    CultureScope german("de-DE");
    EXPECT_EQ(TextFormat::EnglishShort().ToString(1234567), "1,23M");
    EXPECT_EQ(TextFormat::ToStringWithComma(1.999, 2), "2") << "no decimal mark is left behind";
}

TEST(TextLanguageTest, KoreanReadsKorAndEveryOtherLanguageEng) {
    const Tolvan::TextLanguage text{"안녕", "Hello"};
    EXPECT_EQ(text.GetText(LANGUAGE::KOREAN), "안녕");
    EXPECT_EQ(text.GetText(LANGUAGE::JAPANESE), "Hello");
    const std::string json = R"({"kor": "안녕", "eng": "Hello"})";
    EXPECT_EQ(Tolvan::TextLanguage::GetText(LANGUAGE::KOREAN, json), "안녕");
    EXPECT_EQ(Tolvan::TextLanguage::GetText(LANGUAGE::CHINESE_SIMPLIFIED, json), "Hello");
    // JSON without the wanted entry gives no text at all, not the other language's. A string that
    // does not parse as JSON is taken to be the text itself, as the next line shows.
    EXPECT_EQ(Tolvan::TextLanguage::GetText(LANGUAGE::ENGLISH, R"({"kor": "x"})"), std::nullopt);
    EXPECT_EQ(Tolvan::TextLanguage::GetText(LANGUAGE::ENGLISH, "plain {text"), "plain {text");
}

// The results are keys for the localiser, not texts to show. An index outside 0 to 6 gives an
// empty string, so a caller need not check the range first.
TEST(DayNamesTest, SundayToSaturdayAndNothingElse) {
    EXPECT_EQ(Tolvan::Constants::Text::GetDayShort(0), "TXT_SUN");
    EXPECT_EQ(Tolvan::Constants::Text::GetDay(6), "TXT_SATURDAY");
    EXPECT_EQ(Tolvan::Constants::Text::GetDay(7), "");
    EXPECT_EQ(Tolvan::Constants::Text::GetDayShort(-1), "");
}

TEST(LanguageNamesTest, TableRowsAndNothingOutsideThem) {
    EXPECT_EQ(StringLocalizer::GetLanguageName(LANGUAGE::CHINESE_TRADITIONAL), "繁體中文");
    EXPECT_EQ(StringLocalizer::GetLanguageTag(LANGUAGE::JAPANESE), "ja-JP");
    EXPECT_EQ(StringLocalizer::GetLanguageName(LANGUAGE::NONE), "");
    EXPECT_EQ(StringLocalizer::GetLanguageTag(static_cast<LANGUAGE>(5)), "");
    // Names and tags are empty for a value outside the table, but the column name falls back to
    // TEXT_ENG, so a table can still be read.
    EXPECT_STREQ(StringLocalizer::ColName(LANGUAGE::JAPANESE), "TEXT_ENG");
    EXPECT_STREQ(StringLocalizer::ColName(static_cast<LANGUAGE>(7)), "TEXT_ENG");
    EXPECT_STREQ(StringLocalizer::ColName(LANGUAGE::CHINESE_SIMPLIFIED), "TEXT_CHI_CAN");
}

using LanguageWidgetsTest = LocalizerFixture;

TEST_F(LanguageWidgetsTest, ALanguageButtonSwitchesAndShowsWhichIsSelected) {
    MakeLocalizer();
    Engine::SceneObject* object = Engine::UI::CreateUIObject("KoreanButton");
    auto* background = object->AddComponent<Engine::UI::Image>();
    object->AddComponent<Engine::UI::Button>();
    auto* name = Engine::UI::CreateUIObject("Name", object->transform())->AddComponent<Engine::UI::Text>();
    Engine::SceneObject* marker = Engine::SceneObject::Create("Selected");
    auto* button = object->AddComponent<Tolvan::UIButtonLanguage>();
    // The fields have to be filled before the first frame, when the button writes the language's
    // own name and takes its colour from the language in use, here ENGLISH.
    button->m_language = LANGUAGE::KOREAN;
    button->m_txtLanguage = name;
    button->m_imgBackground = background;
    button->m_objSelected = marker;
    Engine::Runtime::Step();
    EXPECT_EQ(name->text(), "한국어");
    EXPECT_EQ(background->color(), button->m_colNormal);
    EXPECT_FALSE(marker->activeSelf());

    // Raises the click event directly, with no touch or layout involved. Colour and marker change
    // within the call.
    object->GetComponent<Engine::UI::Button>()->onClick().Invoke();
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::KOREAN);
    EXPECT_EQ(background->color(), button->m_colSelected);
    EXPECT_TRUE(marker->activeSelf());

    // The change comes from elsewhere this time, so the button has to follow the language and not
    // just its own clicks.
    StringLocalizer::currentLanguage(LANGUAGE::ENGLISH);
    EXPECT_EQ(background->color(), button->m_colNormal);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(LanguageWidgetsTest, AResizingLabelKeepsItsBackgroundsMargin) {
    MakeLocalizer();
    Engine::SceneObject* panel = Engine::UI::CreateUIObject("Panel");
    // The label starts out 100 wide, so this width leaves the margin of 20 that has to survive
    // each resize.
    panel->GetComponent<Engine::UI::RectTransform>()->sizeDelta({120.0f, 50.0f});
    Engine::SceneObject* object = Engine::UI::CreateUIObject("Label", panel->transform());
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->text("TXT_START");
    label->resizeTextForBestFit(true);
    auto* resize = object->AddComponent<Tolvan::UITextResize>();
    resize->m_trResizeBackground = panel->GetComponent<Engine::UI::RectTransform>();
    auto* binding = object->AddComponent<Tolvan::UILocalizedText>();
    // Ties the two components together: the binding has the label resized after writing a new
    // text.
    binding->m_bResize = true;
    Engine::Runtime::Step();

    // The fixed-advance measurer: half the size per character, one size per line; size 14.
    EXPECT_EQ(label->text(), "Start");
    // Best fit would adapt the letters to the box, while here the box adapts to the letters, so it
    // is switched off and the text may overflow.
    EXPECT_FALSE(label->resizeTextForBestFit());
    EXPECT_EQ(label->horizontalOverflow(), Engine::UI::HorizontalWrapMode::Overflow);
    EXPECT_EQ(object->GetComponent<Engine::UI::RectTransform>()->rect().width, 35.0f);
    EXPECT_EQ(object->GetComponent<Engine::UI::RectTransform>()->rect().height, 14.0f);
    EXPECT_EQ(panel->GetComponent<Engine::UI::RectTransform>()->rect().width, 55.0f) << "35 + the 20 it had";
    EXPECT_EQ(panel->GetComponent<Engine::UI::RectTransform>()->rect().height, 50.0f);

    StringLocalizer::currentLanguage(LANGUAGE::KOREAN); // "시작": two characters
    EXPECT_EQ(object->GetComponent<Engine::UI::RectTransform>()->rect().width, 14.0f);
    // 2 * 7 = 14, plus the same 20. The margin must not be taken anew from sizes already changed,
    // or it could drift from one language to the next.
    EXPECT_EQ(panel->GetComponent<Engine::UI::RectTransform>()->rect().width, 34.0f);
}

// Runs without a localiser, as the label is made of a fixed word and the application's version.
TEST_F(LanguageWidgetsTest, TheVersionLabelShowsTheApplicationsVersion) {
    auto* label = Engine::SceneObject::Create("Version")->AddComponent<Engine::UI::Text>();
    label->sceneObject()->AddComponent<Tolvan::UITextVersion>();
    Engine::Runtime::Step();
    EXPECT_EQ(label->text(), "Version " + std::string(Engine::Application::version()));
}

} // namespace
} // namespace LocalizationTest
