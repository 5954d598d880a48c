#pragma once
// Text for the SDL backend: fonts per language through the fontconfig lookup, and a cache of
// rendered labels keyed by face, pixel size, colour and text, so an unchanged label is
// rasterised once. The least recently drawn labels are dropped past the capacity (a running
// clock makes a new label every frame). Main thread only; needs SDL_ttf started (TTF_Init).

#include "engine/math/Math.h"
#include "platform/fonts/FontLookup.h"

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine::Sdl {

// Open fonts per language and pixel size. A language without its own font uses the Latin face
// and says so once per language on stderr; with no Latin face either, text is not drawn (also
// said once).
class FontSet {
public:
    // `lookup` must outlive this set.
    explicit FontSet(const Platform::FontLookup& lookup);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // An open font for a fontconfig language tag ("" or "en" Latin, "ko", "ja", "zh-cn",
    // "zh-tw") at `pixelSize` (clamped to 1..512), or nullptr. Owned by the set; valid for its
    // life. `faceKey`, when given, receives a text naming the face (file and index).
    TTF_Font* Get(std::string_view language, int pixelSize, std::string* faceKey = nullptr);

private:
    const Platform::FontLookup& m_lookup;
    std::map<std::string, std::optional<Platform::FontFace>, std::less<>> m_faces; // by language
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;                       // by face key, size
    std::set<std::string, std::less<>> m_warned;
};

// One rendered label.
struct TextTexture {
    SDL_Texture* texture = nullptr; // owned by the cache; valid until evicted or the cache dies
    int width = 0;                  // pixels
    int height = 0;
};

class TextCache {
public:
    // `renderer` and `fonts` must outlive the cache. `capacity` is the number of labels kept (at
    // least 1).
    TextCache(SDL_Renderer* renderer, FontSet& fonts, std::size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` (UTF-8) in `language`'s font at `pixelSize` and `color`; rasterised
    // on the first request and cached. Nullptr for empty text or when no font is available.
    // Transient: valid until the next Get.
    const TextTexture* Get(std::string_view text, std::string_view language, int pixelSize, Color color);

    // Labels rasterised since the cache was made (cache misses).
    std::size_t rasterizedCount() const { return m_rasterized; }
    // Labels held now.
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string key;
        TextTexture value;
    };
    SDL_Renderer* m_renderer;
    FontSet& m_fonts;
    std::size_t m_capacity;
    std::size_t m_rasterized = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

} // namespace Engine::Sdl
