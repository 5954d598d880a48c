// The browser form of FontLookup: no fontconfig, only the faces the page's data package carries
// (subset by scripts/subset-fonts.py to the characters the game shows), one file per language in
// a fonts folder: latin.ttf, ko.ttf, ja.ttf, zh-cn.ttf, zh-tw.ttf. Glyph coverage is read from the
// files through FreeType.
#include "platform/fonts/FontLookup.h"
#include "platform/fonts/Utf8Characters.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <system_error>

namespace Platform {

namespace {

// The views point at string literals, so the table can be built at compile time. A language here
// must be in lower case, because FaceFor compares it with a lowered tag.
struct Face {
    std::string_view language; // "" for Latin
    std::string_view file;
    std::string_view family;
};

// What each packaged file is a subset of, with the family the native lookup reports for it.
constexpr std::array<Face, 5> kFaces = {{
    {"", "latin.ttf", "DejaVu Sans"},
    {"ko", "ko.ttf", "Noto Sans CJK KR"},
    {"ja", "ja.ttf", "Noto Sans CJK JP"},
    {"zh-cn", "zh-cn.ttf", "Noto Sans CJK SC"},
    {"zh-tw", "zh-tw.ttf", "Noto Sans CJK TC"},
}};

// Names that fit whichever face the language picked: "serif:lang=ko" is answered with ko.ttf. They
// are compared with a lowered family, so they must be in lower case too.
constexpr std::array<std::string_view, 6> kGenericFamilies = {"sans-serif", "sans", "serif",
                                                              "monospace", "mono", "system-ui"};

// Lowers ASCII letters only, independent of the locale; bytes of longer UTF-8 sequences pass
// through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Tries Latin first, then an exact table entry, then the Chinese aliases. "en-GB" gives the Latin
// face and "zh-HK" the zh-tw one, while an unlisted tag such as "fr" gives null, which Find turns
// into nullopt.
const Face* FaceFor(std::string_view language) {
    const std::string tag = Lower(language);
    if (tag.empty() || tag == "en" || tag.rfind("en-", 0) == 0)
        return &kFaces[0];
    for (const Face& face : kFaces)
        if (!face.language.empty() && face.language == tag)
            return &face;
    // This index and the one below rely on the order of kFaces: 3 is zh-cn and 4 is zh-tw.
    if (tag == "zh" || tag == "zh-hans" || tag == "zh-sg")
        return &kFaces[3];
    if (tag == "zh-hant" || tag == "zh-hk" || tag == "zh-mo")
        return &kFaces[4];
    return nullptr;
}

} // namespace

struct FontLookup::Config {
    std::filesystem::path folder;
    FT_Library library = nullptr;

    ~Config() {
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

FontLookup::FontLookup() : m_config(std::make_unique<Config>()) { m_config->folder = "/fonts"; }

// Only the folder of the path matters here; the configuration file itself is never opened.
FontLookup::FontLookup(const std::filesystem::path& configFile) : m_config(std::make_unique<Config>()) {
    m_config->folder = configFile.parent_path();
}

// Defined where Config is complete, since destroying the unique_ptr needs the whole type.
FontLookup::~FontLookup() = default;

std::optional<FontFace> FontLookup::Find(std::string_view pattern) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A cached nullopt is an answer as well, so a face file that appears after the first miss is
    // not noticed by this object.
    if (auto it = m_cache.find(pattern); it != m_cache.end())
        return it->second;
    std::optional<FontFace> answer;
    const std::size_t colon = pattern.find(':');
    // Without a colon substr(0, npos) takes the whole pattern as the family.
    const std::string family = Lower(pattern.substr(0, colon));
    std::string language;
    if (colon != std::string_view::npos) {
        const std::string_view rest = pattern.substr(colon + 1);
        // Only a language that directly follows the first colon is read; in "DejaVu Sans:bold" the
        // language stays empty, which means Latin.
        if (rest.rfind("lang=", 0) == 0)
            language = std::string(rest.substr(5));
    }
    if (const Face* face = FaceFor(language)) {
        bool familyFits = family.empty() || Lower(face->family) == family;
        for (std::string_view generic : kGenericFamilies)
            familyFits = familyFits || family == generic;
        // With an error code, exists does not throw; a failed check counts as an absent file.
        std::error_code error;
        const std::filesystem::path file = m_config->folder / std::string(face->file);
        if (familyFits && std::filesystem::exists(file, error))
            answer = FontFace{file, 0, std::string(face->family)};
    }
    m_cache.emplace(std::string(pattern), answer);
    return answer;
}

std::vector<char32_t> FontLookup::MissingCharacters(std::string_view language, std::string_view text) const {
    std::vector<char32_t> characters;
    for (char32_t c : DecodeUtf8(text)) {
        if (c < 0x20 || c == 0x7F)
            continue;
        bool seen = false;
        for (char32_t known : characters)
            seen = seen || known == c;
        if (!seen)
            characters.push_back(c);
    }
    // ForLanguage ends in Find, which takes m_mutex itself. The lock below must therefore come
    // after this call, as a std::mutex cannot be locked twice by one thread.
    const std::optional<FontFace> face = ForLanguage(language);
    if (!face)
        return characters;
    std::lock_guard<std::mutex> lock(m_mutex);
    // FreeType starts on first need, under the lock, and then serves later calls until Config is
    // destroyed. If it or the face cannot be opened, every character counts as missing.
    if (m_config->library == nullptr && FT_Init_FreeType(&m_config->library) != 0)
        return characters;
    FT_Face opened = nullptr;
    if (FT_New_Face(m_config->library, face->file.c_str(), face->index, &opened) != 0)
        return characters;
    std::vector<char32_t> missing;
    // FreeType answers glyph index 0 for a character that the face's character map lacks.
    for (char32_t c : characters)
        if (FT_Get_Char_Index(opened, c) == 0)
            missing.push_back(c);
    FT_Done_Face(opened);
    return missing;
}

} // namespace Platform
