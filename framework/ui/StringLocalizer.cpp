/*
 * Keeps the texts, banned words, font and stored language in one process-wide state, which the
 * static methods read without needing an instance. The tables and font options belong to the
 * component, so loading needs one: OnAwake loads the stored language, and the currentLanguage
 * setter loads a new one before storing and announcing it. Both tables run through ForEachCell,
 * which hands each usable row to a callback that decides what to keep. Lookups and filtering then
 * work on whatever was loaded last.
 */
#include "framework/ui/StringLocalizer.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/tables/CSVData.h"
#include "framework/ui/TellOnce.h"

#include "engine/device/Application.h"
#include "platform/culture/Culture.h"

#include <algorithm>

namespace Tolvan {

namespace {

using LANGUAGE = StringLocalizer::LANGUAGE;
using TextMap = std::map<std::string, std::string, std::less<>>;

struct LocalizerState {
    EventEx::Type<LANGUAGE> onLanguage;
    TextMap localStrings;
    std::vector<std::string> bannedWords;
    std::optional<std::string> currentDefaultFont;
    PrefsInt language{StringLocalizer::PREFS_KEY_LANGUAGE, static_cast<std::int32_t>(LANGUAGE::NONE)};
};

// The state is allocated once and not deleted. A static reset assigns a fresh value into the same
// object, so references given out by onLanguage() or bannedWords() still point at live members,
// though their contents are replaced.
LocalizerState& Localization() {
    static auto* state = [] {
        RegisterStaticReset([] { Localization() = LocalizerState{}; });
        return new LocalizerState();
    }();
    return *state;
}

// Guards the casts and array lookups: 0 to 4 pass, while NONE (-1) and a stored 5 do not.
bool IsLanguage(std::int32_t value) {
    return value >= 0 && value < StringLocalizer::LANGUAGE_COUNT;
}

// A Chinese or Japanese system also starts in English; only Korean is detected.
LANGUAGE SystemDefault() {
    return Engine::Application::systemLanguage() == Engine::SystemLanguage::KOREAN ? LANGUAGE::KOREAN
                                                                                   : LANGUAGE::ENGLISH;
}

// `table` receives the whole CSV text rather than a name, so a log entry contains the full table.
void LogRowFailure(std::string_view table, int line, std::string_view error) {
    DebugEmpty::LogError(
        FormatIndexed("load row failed. table = [{0}], row = [{1}]\nerror = {2}", table, line, error));
}

// Runs `row(line, cell)` for every data line of the table's `szColName` column, with the cell's
// escaped text. A missing column fails every row: that is logged once, told once on standard
// error (every label would show its key), and no row is read.
template <class Row>
bool ForEachCell(std::optional<std::string_view> szTableData, std::string_view szColName, const Row& row) {
    CSVData table;
    if (!table.ParseCSV(szTableData))
        return false;
    int keyIndex = -1;
    int textIndex = -1;
    const bool hasKey = table.TryParseColumnIndex(StringLocalizer::KEY_COL_NAME, keyIndex);
    const bool hasText = table.TryParseColumnIndex(szColName, textIndex);
    if (!hasKey || !hasText) {
        // When both columns are missing, the key column is the one reported.
        const std::string missing(hasKey ? szColName : std::string_view(StringLocalizer::KEY_COL_NAME));
        if (table.GetLineCount() > 1)
            LogRowFailure(*szTableData, 1, "no column " + missing);
        TellOnce("a text table has no column \"" + missing + "\"; its texts are not shown");
        // Still true, because the CSV itself parsed: the caller carries on with an empty result
        // instead of treating the load as failed.
        return true;
    }
    for (int line = 1; line < table.GetLineCount(); ++line) {
        const std::optional<std::string>& key = table.GetString(line, keyIndex);
        const std::optional<std::string>& cell = table.GetString(line, textIndex);
        if (!key || !cell) {
            LogRowFailure(*szTableData, line, "the line has too few cells");
            continue;
        }
        row(*key, StringLocalizer::ParseEscape(*cell));
    }
    return true;
}

} // namespace

// Both arrays are indexed by the enum's value, so their order must follow it: 2 gives "简体中文" here
// and "zh-CN" below.
const std::array<const char*, StringLocalizer::LANGUAGE_COUNT> StringLocalizer::LANGUAGE_NAMES = {
    "한국어", "ENGLISH", "简体中文", "繁體中文", "日本語"};
const std::array<const char*, StringLocalizer::LANGUAGE_COUNT> StringLocalizer::LANGUAGE_TAG = {
    "ko-KR", "en-US", "zh-CN", "zh-TW", "ja-JP"};

EventEx::Type<LANGUAGE>& StringLocalizer::onLanguage() {
    return Localization().onLanguage;
}

const std::optional<std::string>& StringLocalizer::currentDefaultFont() {
    return Localization().currentDefaultFont;
}

LANGUAGE StringLocalizer::currentLanguage() {
    PrefsInt& stored = Localization().language;
    const std::int32_t value = stored.Value();
    if (IsLanguage(value))
        return static_cast<LANGUAGE>(value);
    const LANGUAGE chosen = SystemDefault();
    // NONE (-1) just means nothing was chosen yet and passes silently; another bad number, such as
    // 7, is reported.
    if (value != static_cast<std::int32_t>(LANGUAGE::NONE)) {
        DebugEmpty::LogWarning(
            FormatIndexed("StringLocalizer.currentLanguage - unknown language {0}, using {1}", value,
                          GetLanguageName(chosen)));
        TellOnce("the stored language " + std::to_string(value) + " is unknown; using " +
                 GetLanguageName(chosen));
    }
    // Storing the choice makes later calls return at the range check above, so the warning is not
    // repeated.
    stored.Value(static_cast<std::int32_t>(chosen));
    return chosen;
}

void StringLocalizer::currentLanguage(LANGUAGE value) {
    // Reading the current language may itself store the system default, even when `value` is then
    // rejected.
    if (value == currentLanguage() || !IsLanguage(static_cast<std::int32_t>(value)))
        return;
    StringLocalizer* instance = IsInstantiated() ? Instance() : nullptr;
    if (instance == nullptr || !instance->LoadLocalString(value))
        return;
    // Stored before the event is raised, so a handler that calls currentLanguage() already sees
    // the new language.
    Localization().language.Value(static_cast<std::int32_t>(value));
    onLanguage().Call(value);
}

std::string StringLocalizer::GetLanguageName(LANGUAGE language) {
    const auto index = static_cast<std::int32_t>(language);
    return IsLanguage(index) ? LANGUAGE_NAMES[static_cast<std::size_t>(index)] : "";
}

std::string StringLocalizer::GetLanguageTag(LANGUAGE language) {
    const auto index = static_cast<std::int32_t>(language);
    return IsLanguage(index) ? LANGUAGE_TAG[static_cast<std::size_t>(index)] : "";
}

std::string StringLocalizer::GetLanguageCultureInfo(LANGUAGE language) {
    return GetLanguageTag(language);
}

const char* StringLocalizer::ColName(LANGUAGE language) {
    switch (language) {
    case LANGUAGE::KOREAN:
        return KOREAN_COL_NAME;
    case LANGUAGE::CHINESE_SIMPLIFIED:
        return CHINESE_SIMPLIFIED_COL_NAME;
    case LANGUAGE::CHINESE_TRADITIONAL:
        return CHINESE_TRADITIONAL_COL_NAME;
    default:
        return ENGLISH_COL_NAME;
    }
}

std::string StringLocalizer::GetLocalizedString(std::string_view szTextID) {
    if (szTextID.empty())
        return {};
    const TextMap& texts = Localization().localStrings;
    // The map's transparent std::less<> lets find take the string_view directly, without building
    // a std::string per lookup.
    if (auto found = texts.find(szTextID); found != texts.end())
        return found->second;
    return std::string(szTextID);
}

bool StringLocalizer::LoadLocalString(LANGUAGE language) {
    if (!m_textAsset) {
        DebugEmpty::LogError("StringLocalizer.LoadLocalString - no text table");
        TellOnce("no text table is loaded; labels show their keys");
        return false;
    }
    // Texts go first: if they fail to parse, the font and the banned words stay as they were.
    if (!ParseTable(*m_textAsset, language))
        return false;
    const Option* option = GetOption(language);
    // Assigned even when no option exists, so the previous language's font does not carry over.
    Localization().currentDefaultFont =
        option != nullptr ? std::optional<std::string>(option->font()) : std::nullopt;
    // The result is not checked: a failing banned-word table does not stop the language from
    // loading.
    if (m_textBannedWord)
        ParseBannedWord(*m_textBannedWord, language);
    return true;
}

const StringLocalizer::Option* StringLocalizer::GetOption(LANGUAGE language) const {
    for (const Option& option : m_lstLangOptions) {
        if (option.language() == language)
            return &option;
    }
    return nullptr;
}

bool StringLocalizer::ParseTable(std::optional<std::string_view> szCSV, LANGUAGE eLang) {
    return ParseTable(szCSV, Localization().localStrings, ColName(eLang));
}

bool StringLocalizer::ParseTable(std::optional<std::string_view> szTableData, TextMap& outdata,
                                 std::string_view szColName) {
    // Emptied first: a table that fails leaves no texts of another language behind.
    outdata = TextMap{};
    return ForEachCell(szTableData, szColName, [&outdata](const std::string& key, std::string text) {
        // The first stored row of a key wins: after k = A, a later k = B is skipped. A row whose
        // text equals its unescaped key is not stored, so it does not block a later row of that
        // key.
        if (key.empty() || outdata.count(key) != 0)
            return;
        std::string id = ParseEscape(key);
        // An empty cell stands for the key itself, and so is not stored either.
        if (text.empty())
            text = id;
        if (text != id)
            outdata.emplace(key, std::move(text));
    });
}

bool StringLocalizer::ParseBannedWord(std::optional<std::string_view> szCSV, LANGUAGE eLang) {
    return ParseBannedWord(szCSV, Localization().bannedWords, ColName(eLang));
}

bool StringLocalizer::ParseBannedWord(std::optional<std::string_view> szTableData,
                                      std::vector<std::string>& outdata, std::string_view szColName) {
    // Cleared before parsing, so a failing table leaves no words rather than those of the previous
    // language.
    outdata.clear();
    return ForEachCell(szTableData, szColName, [&outdata](const std::string&, std::string word) {
        // A word of masking characters alone would be found again in its own mask forever; one
        // that is not UTF-8 would match every broken sequence of a text and mask it away.
        if (word.find_first_not_of(SUBSTITION_CHAR) != std::string::npos && Platform::Culture::IsValidUtf8(word))
            outdata.push_back(std::move(word));
    });
}

std::string StringLocalizer::ParseEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by n is replaced, so the four characters a\nb become three. A
        // backslash at the end of the text, or before another character, is copied as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += LINE_SEPARATOR;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string StringLocalizer::GetReplaceWord(std::size_t length) {
    return std::string(length, SUBSTITION_CHAR);
}

std::string StringLocalizer::FilterBannedWord(std::string_view text) {
    std::string out(text);
    // Words are applied in table order to the already masked text, so an earlier word can hide a
    // later one that overlaps it. The loop relies on ParseBannedWord having dropped empty words,
    // as a zero-length match would not move `from` forward.
    for (const std::string& word : Localization().bannedWords) {
        std::size_t from = 0;
        while (auto match = Platform::Culture::FindIgnoreCase(out, word, from)) {
            // One '*' per character of the word (the match has as many characters).
            const std::size_t characters =
                static_cast<std::size_t>(std::count_if(word.begin(), word.end(), [](char c) {
                    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "한국" has
                    // 6 bytes but 2 lead bytes, so its mask is "**".
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                }));
            // The match's own byte length is replaced, not the word's, since text equal under case
            // folding can differ in size. The mask is one byte per character, so the search
            // resumes at offset + characters.
            out.replace(match->offset, match->length, GetReplaceWord(characters));
            // Text before the match has no occurrence; one may start inside the new mask only
            // when the word itself holds masking characters.
            from = word.find(SUBSTITION_CHAR) == std::string::npos ? match->offset + characters : 0;
        }
    }
    return out;
}

bool StringLocalizer::IsContainBannedWord(std::string_view text) {
    for (const std::string& word : Localization().bannedWords) {
        // An empty word would be found in every text, hence the check.
        if (!word.empty() && text.find(word) != std::string_view::npos)
            return true;
    }
    return false;
}

const std::vector<std::string>& StringLocalizer::bannedWords() {
    return Localization().bannedWords;
}

void StringLocalizer::OnAwake() {
    const LANGUAGE language = currentLanguage();
    // The setter ignores a language that is already current, so the first load has to raise the
    // event itself. Nothing is announced when loading fails.
    if (LoadLocalString(language))
        onLanguage().Call(language);
}

} // namespace Tolvan
