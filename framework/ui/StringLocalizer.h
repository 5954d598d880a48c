#pragma once
// The game's language and its texts. One localiser (a single-instance component) holds the
// current language, remembered in the protected preference store, loads that language's column of
// the text table, chooses the language's label font and masks banned words in player text. Labels
// follow `onLanguage` (see UILocalizedText). A font here is the label font tag of the UI toolkit
// (Engine::UI::Text::language(): "" Latin, "ko", "ja", "zh-cn", "zh-tw"), which the backend turns
// into a face of that language. Main thread only.

#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/events/EventEx.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

class CSVData;

class StringLocalizer : public SingletonBehaviour<StringLocalizer> {
public:
    enum class LANGUAGE : std::int32_t {
        NONE = -1,
        KOREAN = 0,
        ENGLISH = 1,
        CHINESE_SIMPLIFIED = 2,
        CHINESE_TRADITIONAL = 3,
        JAPANESE = 4,
    };
    static constexpr int LANGUAGE_COUNT = 5;

    // A language that draws with its own font. Scene setting.
    struct Option {
        LANGUAGE m_eLanguage = LANGUAGE::NONE;
        std::string m_font; // label font tag
        LANGUAGE language() const { return m_eLanguage; }
        const std::string& font() const { return m_font; }
    };

    static constexpr const char* PREFS_KEY_LANGUAGE = "PREFS_KEY_LANGUAGE";
    static constexpr char SUBSTITION_CHAR = '*';
    static constexpr const char* KEY_COL_NAME = "KEY_TEXT";
    static constexpr const char* KOREAN_COL_NAME = "TEXT_KOR";
    static constexpr const char* ENGLISH_COL_NAME = "TEXT_ENG";
    static constexpr const char* CHINESE_SIMPLIFIED_COL_NAME = "TEXT_CHI_CAN";
    static constexpr const char* CHINESE_TRADITIONAL_COL_NAME = "TEXT_CHI_BUN";
    // What "\n" written in a table cell becomes.
    static constexpr const char* LINE_SEPARATOR = "\n";

    // Display names, tags and cultures, indexed by the language's value.
    static const std::array<const char*, LANGUAGE_COUNT> LANGUAGE_NAMES;
    static const std::array<const char*, LANGUAGE_COUNT> LANGUAGE_TAG;

    // Scene settings: the text table and the optional banned-word table (CSV texts), and the
    // fonts of the languages that need their own.
    std::optional<std::string> m_textAsset;
    std::optional<std::string> m_textBannedWord;
    std::vector<Option> m_lstLangOptions;

    // Raised after a language has been loaded, with that language.
    static EventEx::Type<LANGUAGE>& onLanguage();

    // The stored language. When none is stored: Korean on a Korean system, English otherwise,
    // stored at once. A stored number that names no language is told once on standard error and
    // replaced the same way.
    static LANGUAGE currentLanguage();
    // Stores `value` and raises onLanguage, only when it differs from the stored language, an
    // instance exists and it loads. Otherwise nothing changes.
    static void currentLanguage(LANGUAGE value);
    // The culture of the current language ("ko-KR"), "" for none.
    static std::string currentCultureInfo() { return GetLanguageCultureInfo(currentLanguage()); }
    // The font of the loaded language; none when its language has no option.
    static const std::optional<std::string>& currentDefaultFont();

    // The rows of the language table; "" outside 0..4.
    static std::string GetLanguageName(LANGUAGE language);
    static std::string GetLanguageTag(LANGUAGE language);
    static std::string GetLanguageCultureInfo(LANGUAGE language);
    // The text column of the language; Japanese and anything outside 0..3 read English.
    static const char* ColName(LANGUAGE language);

    // "" for an empty identifier; the loaded text of the identifier; otherwise the identifier.
    static std::string GetLocalizedString(std::string_view szTextID);

    // Loads the language's texts, font and banned words. False, with only the text map touched,
    // when there is no text table or it does not parse.
    bool LoadLocalString(LANGUAGE language);
    // The first option of the language, or nullptr. Transient.
    const Option* GetOption(LANGUAGE language) const;

    // Replaces the loaded texts with the language's column of `szCSV`.
    static bool ParseTable(std::optional<std::string_view> szCSV, LANGUAGE eLang);
    // Replaces `outdata` with identifier -> text of column `szColName`; false when the CSV does
    // not parse (outdata is then empty). Rows that fail are logged and skipped.
    static bool ParseTable(std::optional<std::string_view> szTableData,
                           std::map<std::string, std::string, std::less<>>& outdata,
                           std::string_view szColName);
    // Replaces the banned words with the language's column of `szCSV`.
    static bool ParseBannedWord(std::optional<std::string_view> szCSV, LANGUAGE eLang);
    static bool ParseBannedWord(std::optional<std::string_view> szTableData,
                                std::vector<std::string>& outdata, std::string_view szColName);
    // Backslash-n replaced by LINE_SEPARATOR.
    static std::string ParseEscape(std::string_view text);

    // `length` masking characters.
    static std::string GetReplaceWord(std::size_t length);
    // The text with every banned word masked, found ignoring case in the current culture; a word
    // is masked by one '*' per character.
    static std::string FilterBannedWord(std::string_view text);
    // Whether the text holds a banned word exactly as listed (case-sensitive).
    static bool IsContainBannedWord(std::string_view text);
    // The loaded banned words, in table order.
    static const std::vector<std::string>& bannedWords();

protected:
    // Loads the current language and announces it.
    void OnAwake() override;
};

} // namespace Tolvan
