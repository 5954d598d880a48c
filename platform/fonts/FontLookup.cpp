/*
 * Answers two questions through fontconfig: which face fits a pattern, and which characters of a
 * text the face for a language lacks. fontconfig tends to return some face even when nothing fits,
 * so Find notes the languages and families asked for, lets fontconfig match, and accepts the
 * result only if it has them. The work on the configuration and on the cache of answers runs under
 * m_mutex. If no configuration could be loaded, the object stays usable and Find simply gives no
 * face.
 */
#include "platform/fonts/FontLookup.h"

#include "platform/fonts/Utf8Characters.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <system_error>
#include <vector>

namespace Platform {

namespace {

// Families that name a style rather than a font: any face fontconfig picks for them is right.
constexpr std::array<std::string_view, 9> kGenericFamilies = {
    "sans-serif", "sans", "serif", "monospace", "mono", "system-ui", "emoji", "cursive", "fantasy"};

// Compares through a std::string because fontconfig needs a terminated text, which a string_view
// does not promise.
bool IsGeneric(const FcChar8* family) {
    for (std::string_view generic : kGenericFamilies) {
        if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(std::string(generic).c_str())) == 0)
            return true;
    }
    return false;
}

// Owns one FcPattern.
struct PatternPtr {
    // May be null, when a fontconfig call failed or was not made; users test it first.
    FcPattern* p = nullptr;
    explicit PatternPtr(FcPattern* pattern) : p(pattern) {}
    ~PatternPtr() {
        if (p)
            FcPatternDestroy(p);
    }
    // A copy would destroy the same pattern twice.
    PatternPtr(const PatternPtr&) = delete;
    PatternPtr& operator=(const PatternPtr&) = delete;
};

// Reads values by index until one is absent or not a string. The pattern owns the text it hands
// out, so each value is copied and the result outlives the pattern.
std::vector<std::string> Strings(FcPattern* pattern, const char* object) {
    std::vector<std::string> out;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        out.emplace_back(reinterpret_cast<const char*>(value));
    return out;
}

// The languages a parsed pattern asks for (fontconfig may hold them as strings or a set).
std::vector<std::string> RequestedLanguages(FcPattern* pattern) {
    std::vector<std::string> out = Strings(pattern, FC_LANG);
    // The pattern keeps ownership of this set, while the string set made from it below and its
    // iterator have to be released here.
    FcLangSet* set = nullptr;
    for (int i = 0; FcPatternGetLangSet(pattern, FC_LANG, i, &set) == FcResultMatch; ++i) {
        FcStrSet* langs = FcLangSetGetLangs(set);
        FcStrList* list = FcStrListCreate(langs);
        while (FcChar8* lang = FcStrListNext(list))
            out.emplace_back(reinterpret_cast<const char*>(lang));
        FcStrListDone(list);
        FcStrSetDestroy(langs);
    }
    return out;
}

bool CoversLanguages(FcPattern* match, const std::vector<std::string>& languages) {
    if (languages.empty())
        return true;
    FcLangSet* covered = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &covered) != FcResultMatch)
        return false;
    for (const std::string& lang : languages) {
        // Only a different language fails; the same language with another territory counts as
        // covered. One uncovered language is enough to reject the face.
        if (FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(lang.c_str())) == FcLangDifferentLang)
            return false;
    }
    return true;
}

// Tells a real hit from a substitute. For the families "Foo" and "sans-serif" only "Foo" is named,
// so a face of another family is refused even though a generic one was listed as well. With
// several names, one match is enough.
bool HasNamedFamily(FcPattern* match, const std::vector<std::string>& requested) {
    std::vector<std::string> named;
    for (const std::string& family : requested) {
        if (!IsGeneric(reinterpret_cast<const FcChar8*>(family.c_str())))
            named.push_back(family);
    }
    if (named.empty())
        return true;
    // A face can carry several family names, for instance in different languages, so each of them
    // is compared.
    for (const std::string& have : Strings(match, FC_FAMILY)) {
        for (const std::string& want : named) {
            if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(have.c_str()),
                                   reinterpret_cast<const FcChar8*>(want.c_str())) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

struct FontLookup::Config {
    FcConfig* config = nullptr;
    ~Config() {
        if (config)
            FcConfigDestroy(config);
    }
};

// The configuration is null if loading fails, which Find and MissingCharacters check for.
FontLookup::FontLookup() : m_config(std::make_unique<Config>()) {
    m_config->config = FcInitLoadConfigAndFonts();
}

FontLookup::FontLookup(const std::filesystem::path& configFile) : m_config(std::make_unique<Config>()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(configFile, error))
        return; // fontconfig would complain on stderr; an absent setup simply finds nothing
    // Starts empty, so the fonts known are those that configFile leads to and not the system's
    // default setup.
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    const std::string file = configFile.string();
    // The fonts can be built only after the file has been parsed. If either step fails, the
    // half-made configuration is destroyed and m_config->config stays null.
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return;
    }
    m_config->config = config;
}

// Defined here, where Config is a complete type, as deleting it requires.
FontLookup::~FontLookup() = default;

// Lists each missing character once, in order of first appearance. Without a face or its coverage
// data, charset stays null and everything but control characters is reported.
std::vector<char32_t> FontLookup::MissingCharacters(std::string_view language, std::string_view text) const {
    std::vector<char32_t> missing;
    // Find locks m_mutex itself, so a lookup that ends in it has to come before the lock taken
    // below.
    const std::optional<FontFace> face = ForLanguage(language);
    FcCharSet* charset = nullptr;
    std::lock_guard lock(m_mutex);
    // The face's own coverage, asked of fontconfig by its file and index.
    PatternPtr query(face ? FcPatternBuild(nullptr, FC_FILE, FcTypeString,
                                           reinterpret_cast<const FcChar8*>(face->file.c_str()), FC_INDEX,
                                           FcTypeInteger, face->index, static_cast<char*>(nullptr))
                          : nullptr);
    // Declared outside the block because charset points into this pattern and is still read in the
    // loop at the end.
    PatternPtr properties(nullptr);
    if (query.p && m_config->config) {
        // The cast null ends the variadic list; it must be passed as a pointer, not as an integer.
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, static_cast<char*>(nullptr));
        FcFontSet* fonts = FcFontList(m_config->config, query.p, objects);
        FcObjectSetDestroy(objects);
        // The font set takes its patterns with it when destroyed, so the first one is duplicated
        // beforehand.
        if (fonts && fonts->nfont > 0)
            properties.p = FcPatternDuplicate(fonts->fonts[0]);
        if (fonts)
            FcFontSetDestroy(fonts);
        if (properties.p)
            FcPatternGetCharSet(properties.p, FC_CHARSET, 0, &charset);
    }
    for (char32_t c : DecodeUtf8(text)) {
        if (c < 0x20 || c == 0x7F)
            continue;
        if (charset != nullptr && FcCharSetHasChar(charset, static_cast<FcChar32>(c)))
            continue;
        bool seen = false;
        for (char32_t m : missing)
            seen = seen || m == c;
        if (!seen)
            missing.push_back(c);
    }
    return missing;
}

std::optional<FontFace> FontLookup::Find(std::string_view patternText) const {
    std::lock_guard lock(m_mutex);
    // A cached empty answer is returned as well, so a pattern that found nothing is not matched
    // again.
    if (auto cached = m_cache.find(patternText); cached != m_cache.end())
        return cached->second;

    std::optional<FontFace> found;
    const std::string text(patternText);
    PatternPtr pattern(m_config->config ? FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str())) : nullptr);
    if (pattern.p) {
        // Read what was asked for before substitution adds the locale's language and aliases.
        const std::vector<std::string> languages = RequestedLanguages(pattern.p);
        const std::vector<std::string> families = Strings(pattern.p, FC_FAMILY);
        // fontconfig expects both substitutions, in this order, before a match. They add families
        // and languages to the pattern, so the checks below use the lists read earlier.
        FcConfigSubstitute(m_config->config, pattern.p, FcMatchPattern);
        FcDefaultSubstitute(pattern.p);
        FcResult result = FcResultNoMatch;
        PatternPtr match(FcFontMatch(m_config->config, pattern.p, &result));
        FcChar8* file = nullptr;
        if (match.p && FcPatternGetString(match.p, FC_FILE, 0, &file) == FcResultMatch &&
            CoversLanguages(match.p, languages) && HasNamedFamily(match.p, families)) {
            FontFace face;
            face.file = reinterpret_cast<const char*>(file);
            // One file can hold several faces, as font collections do; the index tells which one
            // was matched.
            int index = 0;
            if (FcPatternGetInteger(match.p, FC_INDEX, 0, &index) == FcResultMatch)
                face.index = index;
            const std::vector<std::string> names = Strings(match.p, FC_FAMILY);
            if (!names.empty())
                face.family = names.front();
            // fontconfig may still list a font whose file has since gone; such a face counts as
            // not found.
            std::error_code error;
            if (std::filesystem::is_regular_file(face.file, error))
                found = std::move(face);
        }
    }
    m_cache.emplace(text, found);
    return found;
}

} // namespace Platform
