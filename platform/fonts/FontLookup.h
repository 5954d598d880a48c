#pragma once
// Finds installed font files through fontconfig: a file and the face index inside it (a .ttc
// collection such as Noto CJK holds one face per language, which TTF_OpenFontIndex needs).
// A font that does not serve the request answers nullopt rather than fontconfig's last-resort
// fallback, so a caller can tell "no Korean font" from "Korean font found". Thread-safe.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One face of one font file. A value; keep it as long as you like.
struct FontFace {
    std::filesystem::path file; // absolute path of the font file
    int index = 0;              // face index inside the file (0 for a single-face file)
    std::string family;         // the family fontconfig reports ("DejaVu Sans", "Noto Sans CJK KR")

    bool operator==(const FontFace&) const = default;
};

class FontLookup {
public:
    // Uses the system's fontconfig setup (fonts.conf and the fonts it lists).
    FontLookup();
    // Uses one fontconfig configuration file instead (bundled fonts, or a test's empty setup).
    // An unreadable file leaves a lookup that finds nothing.
    explicit FontLookup(const std::filesystem::path& configFile);
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // The best face for a fontconfig pattern ("sans-serif", "DejaVu Sans:bold",
    // "sans-serif:lang=ko"). Nullopt when the pattern does not parse, when a language is asked
    // for and the best face does not cover it, or when a family other than the generic ones
    // (sans-serif, serif, monospace) is named and the best face is not of that family.
    // Answers are cached per pattern.
    std::optional<FontFace> Find(std::string_view pattern) const;

    // The sans-serif face for a fontconfig language tag: "en" (Latin), "ko", "ja", "zh-cn",
    // "zh-tw"; an empty tag means Latin. Same rules as Find.
    std::optional<FontFace> ForLanguage(std::string_view language) const;

    // The characters of `text` (UTF-8) that the face ForLanguage(language) has no glyph for, in
    // text order, each once; control characters (line breaks) need none. An invalid UTF-8
    // sequence counts as U+FFFD. Every character when the language has no face.
    std::vector<char32_t> MissingCharacters(std::string_view language, std::string_view text) const;

    // The pattern ForLanguage looks up: "sans-serif" or "sans-serif:lang=<language>".
    static std::string PatternForLanguage(std::string_view language);

private:
    struct Config;
    std::unique_ptr<Config> m_config;
    mutable std::mutex m_mutex;
    mutable std::map<std::string, std::optional<FontFace>, std::less<>> m_cache;
};

} // namespace Platform
