#pragma once
// Text for the SDL backend: fonts per language through the fontconfig lookup, and a cache of
// rendered labels keyed by face, pixel size, colour and text, so an unchanged label is
// rasterised once. The least recently drawn labels are dropped past the capacity (a running
// clock makes a new label every frame). The cache makes room for all its labels up front and
// reuses a dropped label's room for the next, so drawing allocates nothing on the heap once the
// fonts are open (SDL_ttf and SDL still allocate for each label rasterised). Main thread only;
// needs SDL_ttf started (TTF_Init).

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
#include <vector>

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
    // life. `faceKey`, when given, receives a text naming the face (file and index), valid for
    // the set's life.
    TTF_Font* Get(std::string_view language, int pixelSize, std::string_view* faceKey = nullptr);

private:
    using FontsBySize = std::map<int, TTF_Font*>;
    // What a language draws with: its face (none: text is not drawn), the face's key and the
    // face's open fonts, shared by every language on that face.
    struct LanguageFace {
        std::optional<Platform::FontFace> face;
        std::string key;              // file and index; empty without a face
        FontsBySize* fonts = nullptr; // an entry of m_fonts; none without a face
    };
    LanguageFace& FaceOf(std::string_view language);

    const Platform::FontLookup& m_lookup;
    std::map<std::string, LanguageFace, std::less<>> m_faces; // by language
    std::map<std::string, FontsBySize> m_fonts;               // by face key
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
    using Entries = std::list<Entry>;
    using Index = std::unordered_map<std::string_view, Entries::iterator>; // views of Entry::key

    // Room for a new label: a spare entry, or the least recently used one, its texture gone;
    // with the index node that goes with it. The entry is first in m_entries afterwards.
    Index::node_type TakeEntry();

    SDL_Renderer* m_renderer;
    FontSet& m_fonts;
    std::size_t m_capacity;
    std::size_t m_rasterized = 0;
    Entries m_entries; // most recently used first
    Entries m_spare;   // made up front; m_entries.size() + m_spare.size() == m_capacity
    Index m_index;
    std::vector<Index::node_type> m_spareNodes; // one per spare entry
    std::string m_key; // the key of the label being looked up, reused from call to call
};

} // namespace Engine::Sdl
