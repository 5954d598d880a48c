/*
 * Follows a language choice through the localiser: picking and storing it, reading its column from
 * the text and banned-word tables, announcing it, and rendering the bound labels again. The cases
 * share static localiser state, the stored preference and the captured log, so the order of steps
 * matters: what the localiser should find at its start is put in place before MakeLocalizer().
 * After that, a call to currentLanguage() with a new value loads, stores and announces before it
 * returns. Output to stderr is captured separately, as it is meant to be told once while the log
 * may repeat.
 */
#include "LocalizerFixture.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/ui/TextEx.h"
#include "framework/ui/UILocalizedText.h"
#include "platform/culture/Culture.h"

#include <algorithm>
#include <map>

namespace LocalizationTest {
namespace {

using Tolvan::StringLocalizer;

// Gives the cases a view of the stored number and the log, and a listener that notes announced
// languages in order, repeats included. The listener hears nothing until a case adds it to
// onLanguage().
class StringLocalizerTest : public LocalizerFixture {
protected:
    // Reads the preference itself, past any value the localiser has cached. The default of -99
    // matches no language, so a missing entry cannot pass for a stored choice.
    static std::int32_t Stored() {
        return Tolvan::PrefsInt(StringLocalizer::PREFS_KEY_LANGUAGE, -99).Value();
    }
    // Counts lines, not occurrences: a line that holds the piece twice counts once.
    static std::size_t LinesWith(std::string_view piece) {
        return static_cast<std::size_t>(
            std::count_if(Lines().begin(), Lines().end(), [piece](const std::string& line) {
                return line.find(piece) != std::string::npos;
            }));
    }
    // Writes past the localiser, which would not notice once it has cached a language. Call it
    // before the first read or MakeLocalizer().
    static void Store(std::int32_t value) {
        Tolvan::PrefsInt(StringLocalizer::PREFS_KEY_LANGUAGE, -1).Value(value);
    }

    std::vector<LANGUAGE> m_events;
    Tolvan::EventEx::On<LANGUAGE> m_onLanguage{[this](LANGUAGE language) { m_events.push_back(language); }};
};

TEST_F(StringLocalizerTest, FirstRunStoresTheSystemsLanguageAndLaterRunsKeepIt) {
    const struct {
        const char* locale;
        LANGUAGE expected;
    } cases[] = {{"ko_KR.UTF-8", LANGUAGE::KOREAN},
                 {"en_GB.UTF-8", LANGUAGE::ENGLISH},
                 {"ja_JP.UTF-8", LANGUAGE::ENGLISH},
                 {"zh_TW.UTF-8", LANGUAGE::ENGLISH},
                 {"C", LANGUAGE::ENGLISH}};
    // The locale must be set before currentLanguage() is read, because that read picks the
    // language and stores it. Without the two resets the second row would still get KOREAN from
    // the first.
    for (const auto& c : cases) {
        Engine::PlayerPrefs::DeleteAll();
        Tolvan::ResetBehaviourStatics(); // a new first run: the localiser forgets its cached value
        SystemLanguage(c.locale);
        EXPECT_EQ(StringLocalizer::currentLanguage(), c.expected) << c.locale;
        EXPECT_EQ(Stored(), static_cast<std::int32_t>(c.expected)) << c.locale;
    }
    // The last row left ENGLISH behind, while this locale would give KOREAN on a first run, so the
    // answer tells the two apart.
    SystemLanguage("ko_KR.UTF-8");
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::ENGLISH)
        << "the stored choice outlives a new system language";
}

TEST_F(StringLocalizerTest, StartLoadsTheStoredLanguageAndAnnouncesIt) {
    Store(static_cast<std::int32_t>(LANGUAGE::KOREAN));
    // The listener has to be added before the localiser starts. In the next case it is added
    // afterwards and misses the start's announcement.
    StringLocalizer::onLanguage().Add(m_onLanguage);
    MakeLocalizer();
    EXPECT_EQ(m_events, (std::vector<LANGUAGE>{LANGUAGE::KOREAN}));
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_START"), "시작");
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_TWO_LINES"), "가\n나");
    // A key without a text is shown as it is, so a gap in the table is visible on the label.
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_MISSING"), "TXT_MISSING");
    EXPECT_EQ(StringLocalizer::GetLocalizedString(""), "");
    EXPECT_EQ(StringLocalizer::currentDefaultFont(), std::optional<std::string>("ko"));
    EXPECT_EQ(StringLocalizer::currentCultureInfo(), "ko-KR");
}

TEST_F(StringLocalizerTest, ChoosingALanguageLoadsItsColumnStoresItAndAnnouncesIt) {
    MakeLocalizer();
    StringLocalizer::onLanguage().Add(m_onLanguage);

    StringLocalizer::currentLanguage(LANGUAGE::ENGLISH); // already stored: nothing at all
    EXPECT_TRUE(m_events.empty());

    StringLocalizer::currentLanguage(LANGUAGE::CHINESE_TRADITIONAL);
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_START"), "開始");
    EXPECT_EQ(StringLocalizer::currentDefaultFont(), std::nullopt) << "no option: labels keep their own font";

    // The fallback concerns the texts alone: JAPANESE itself is what gets stored, as 4, and
    // announced.
    StringLocalizer::currentLanguage(LANGUAGE::JAPANESE);
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_START"), "Start")
        << "Japanese reads the English column";
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(m_events, (std::vector<LANGUAGE>{LANGUAGE::CHINESE_TRADITIONAL, LANGUAGE::JAPANESE}));

    StringLocalizer::currentLanguage(static_cast<LANGUAGE>(9)); // names no language
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(m_events.size(), 2u);
}

TEST_F(StringLocalizerTest, WithoutAnInstanceOrATableTheLanguageStays) {
    StringLocalizer::onLanguage().Add(m_onLanguage);
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN); // no localiser yet
    EXPECT_EQ(Stored(), 1);

    StringLocalizer* localizer = MakeLocalizer(std::string("KEY_TEXT,TEXT_KOR\r\nA,B,\r\n"));
    // Drops what the localiser's own start announced, so that the list shows the failed change
    // alone.
    m_events.clear();
    // Two columns of the same name make the whole parse fail, and the language then stays as it
    // was. A column that is merely missing does not stop the change, as a later case shows.
    localizer->m_textAsset = std::string("KEY_TEXT,KEY_TEXT\r\n"); // a header that cannot be indexed
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(StringLocalizer::GetLocalizedString("A"), "A") << "a failed parse leaves no texts behind";

    localizer->m_textAsset.reset();
    // Capturing begins here, so the exact comparison below covers these two loads and nothing
    // earlier. Both fail, yet a single line is written.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(localizer->LoadLocalString(LANGUAGE::KOREAN));
    EXPECT_FALSE(localizer->LoadLocalString(LANGUAGE::KOREAN));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "zibber: no text table is loaded; labels show their keys\n") << "told once";
}

TEST_F(StringLocalizerTest, TableRowsFollowTheirRules) {
    std::map<std::string, std::string, std::less<>> texts;
    // The third cell is the one read. A keeps its first text, the row without a key is dropped,
    // and SAME and EMPTY are left out because their text equals the key or is empty; looking up
    // either shows the key. SHORT has no third cell and is logged. In B the backslash and the n,
    // two characters in the table, become one line break.
    ASSERT_TRUE(StringLocalizer::ParseTable("KEY_TEXT,TEXT_KOR,TEXT_ENG\r\n"
                                            "A,,first\r\n"
                                            ",,no key\r\n"
                                            "A,,second\r\n"
                                            "SAME,,SAME\r\n"
                                            "EMPTY,,\r\n"
                                            "SHORT\r\n"
                                            "B,,x\\ny\r\n",
                                            texts, "TEXT_ENG"));
    EXPECT_EQ(texts, (std::map<std::string, std::string, std::less<>>{{"A", "first"}, {"B", "x\ny"}}));
    EXPECT_EQ(LinesWith("load row failed"), 1u) << "the short row is logged";
    // The map still holds A and B from the call above; a failed parse empties it and does not
    // leave old texts standing.
    EXPECT_FALSE(StringLocalizer::ParseTable(std::nullopt, texts, "TEXT_ENG"));
    EXPECT_TRUE(texts.empty());
}

TEST_F(StringLocalizerTest, AMissingLanguageColumnShowsKeysAndIsToldOnce) {
    const std::string table = "KEY_TEXT,TEXT_ENG\r\nTXT_START,Start\r\nTXT_END,End\r\n";
    StringLocalizer* localizer = MakeLocalizer(table);
    // Start output is cleared so that the counts below cover two loads: the one made by the
    // language change and the direct one. With two rows in the table, a line per row would give 4
    // and not 2.
    Lines().clear();
    testing::internal::CaptureStderr();
    StringLocalizer::currentLanguage(LANGUAGE::CHINESE_SIMPLIFIED);
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_START"), "TXT_START");
    EXPECT_EQ(Stored(), 2) << "the game goes on in the chosen language";
    localizer->LoadLocalString(LANGUAGE::CHINESE_SIMPLIFIED);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesWith("load row failed"), 2u) << "one line per load, not per row";
    EXPECT_EQ(LinesWith("no column TEXT_CHI_CAN"), 2u);
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("TEXT_CHI_CAN"), std::string::npos) << told;
}

TEST_F(StringLocalizerTest, AnUnknownStoredLanguageFallsBackOnceAndTheGameGoesOn) {
    Store(7);
    SystemLanguage("ko_KR.UTF-8");
    // Capturing has to begin before MakeLocalizer(), whose start already reads the stored 7. The
    // two reads afterwards check that the fallback is not reported again once 0 has replaced it.
    testing::internal::CaptureStderr();
    MakeLocalizer();
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::KOREAN);
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::KOREAN);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Stored(), 0) << "the stored number is replaced";
    EXPECT_EQ(StringLocalizer::GetLocalizedString("TXT_START"), "시작");
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("7"), std::string::npos) << told;
    EXPECT_EQ(LinesWith("unknown language 7"), 1u);
}

TEST_F(StringLocalizerTest, BannedWordsAreMaskedIgnoringCaseButFoundExactly) {
    Platform::Culture::SetCurrent("en-US");
    // The language is ENGLISH at this point, so the third column supplies the words and the Korean
    // one stays out until the switch below.
    MakeLocalizer(kTable, std::string("KEY_TEXT,TEXT_KOR,TEXT_ENG\r\n"
                                      "1,바보,bad\r\n"
                                      "2,,***\r\n"
                                      "3,,ß\r\n"
                                      "4,,a*\r\n"));
    EXPECT_EQ(StringLocalizer::bannedWords(), (std::vector<std::string>{"bad", "ß", "a*"}))
        << "empty cells and words of masks alone are left out";
    // Matches are found inside longer words too, so "badge" loses its first three letters and
    // keeps "ge".
    EXPECT_EQ(StringLocalizer::FilterBannedWord("Bad badge"), "*** ***ge");
    EXPECT_EQ(StringLocalizer::FilterBannedWord("BADBAD ok"), "****** ok");
    EXPECT_EQ(StringLocalizer::FilterBannedWord("Weiß ẞ"), "Wei* *");
    // The text is searched again after a replacement: "aa*" has a match at its end and becomes
    // "a**", whose first two characters match once more, giving "***".
    EXPECT_EQ(StringLocalizer::FilterBannedWord("aa*"), "***")
        << "a mask may complete a word with a mask in it";
    EXPECT_TRUE(StringLocalizer::IsContainBannedWord("so bad"));
    // The check respects case while the filter does not, so a text that contains no banned word by
    // this call may still be changed by FilterBannedWord().
    EXPECT_FALSE(StringLocalizer::IsContainBannedWord("BAD"));

    // Changing the language replaces the word list instead of adding to it, so "bad" passes
    // afterwards. The two Korean characters give two masks, although each takes three bytes in
    // UTF-8.
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    EXPECT_EQ(StringLocalizer::bannedWords(), (std::vector<std::string>{"바보"}));
    EXPECT_EQ(StringLocalizer::FilterBannedWord("너 바보야 bad"), "너 **야 bad") << "one mask per character";
}

// A word that is not UTF-8 would match every broken sequence of a text and mask it away to
// nothing, joining what stood around it into another banned word.
TEST_F(StringLocalizerTest, BannedWordsThatAreNotUtf8AreLeftOut) {
    Platform::Culture::SetCurrent("en-US");
    StringLocalizer::ParseBannedWord(std::string("KEY_TEXT,TEXT_ENG\r\n1,7@\r\n2,\x89\r\n"), LANGUAGE::ENGLISH);
    EXPECT_EQ(StringLocalizer::bannedWords(), (std::vector<std::string>{"7@"}));
    // The stray byte keeps 7 and @ apart, so the first group is returned byte for byte and the
    // second alone is masked.
    EXPECT_EQ(StringLocalizer::FilterBannedWord("7\xff@ 7@"), "7\xff@ **");
}

class LocalizedLabelTest : public StringLocalizerTest {
protected:
    // The font goes into the label's language tag. It is the value that must come back when the
    // current language brings no font of its own.
    static Engine::UI::Text* MakeLabel(const std::string& text, const std::string& font = "") {
        auto* label = Engine::SceneObject::Create("Label")->AddComponent<Engine::UI::Text>();
        label->text(text);
        label->language(font);
        return label;
    }
};

TEST_F(LocalizedLabelTest, ALabelIsRenderedAgainInEachNewLanguageWithItsFont) {
    MakeLocalizer();
    // Three ways to bind a label: the first takes the key from its own designed text, the second
    // puts the looked-up text into a localised format, and the third removes the line break, so
    // "A" and "B" join without a space.
    Engine::UI::Text* designed = MakeLabel("TXT_START", "ja");
    designed->sceneObject()->AddComponent<Tolvan::UILocalizedText>();
    Engine::UI::Text* coded = MakeLabel("");
    Tolvan::TextEx::SetLocalizedTextFormat(*coded, "TXT_START", "TXT_FORMAT_TIME");
    Engine::UI::Text* oneLine = MakeLabel("");
    Tolvan::TextEx::SetLocalizedTextOneLine(*oneLine, "TXT_TWO_LINES");
    EXPECT_EQ(designed->text(), "TXT_START") << "nothing is rendered before the first frame";

    Engine::Runtime::Step();
    EXPECT_EQ(designed->text(), "Start");
    EXPECT_EQ(coded->text(), "Time Start");
    EXPECT_EQ(oneLine->text(), "AB");
    EXPECT_EQ(designed->language(), "ja");

    // No frame is stepped after the change: the labels are rendered within this call, by way of
    // the announcement.
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    EXPECT_EQ(designed->text(), "시작");
    EXPECT_EQ(coded->text(), "시간 시작");
    EXPECT_EQ(oneLine->text(), "가나");
    EXPECT_EQ(designed->language(), "ko");

    StringLocalizer::currentLanguage(LANGUAGE::CHINESE_TRADITIONAL);
    EXPECT_EQ(designed->text(), "開始");
    EXPECT_EQ(designed->language(), "ja") << "a language without its own font puts the label's own back";
    EXPECT_EQ(Tolvan::TextEx::GetTextID(*coded), "TXT_START");

    // Clearing has to end the binding as well as empty the text, or the next change of language
    // would write the old text back.
    Tolvan::TextEx::ClearText(*coded);
    EXPECT_EQ(coded->text(), "");
    StringLocalizer::currentLanguage(LANGUAGE::ENGLISH);
    EXPECT_EQ(coded->text(), "") << "a cleared binding stays empty";

    Engine::Destroy(designed->sceneObject());
    // The frame lets the destruction finish before the language changes. The surviving label still
    // has to follow.
    Engine::Runtime::Step();
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN); // the destroyed label is no longer called
    EXPECT_EQ(oneLine->text(), "가나");
}

} // namespace
} // namespace LocalizationTest

