/*
 * Opens fonts on demand and keeps finished labels as textures, dropping the one unused for longest
 * when full. TextCache::Get asks FontSet for a font, builds a key from face, size, colour and
 * text, and either returns the stored texture or renders a new one. The list m_entries runs from
 * most to least recently used, and m_index finds entries in it through views of their own key
 * strings. Entries and index nodes are made up front and reused, so a key must not change while
 * the index holds it.
 */
#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/SpriteRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace Engine::Sdl {

FontSet::FontSet(const Platform::FontLookup& lookup) : m_lookup(lookup) {}

// Fonts must be closed before SDL_ttf shuts down, so the set has to go first.
FontSet::~FontSet() {
    for (auto& [key, sizes] : m_fonts)
        for (auto& [size, font] : sizes)
            TTF_CloseFont(font);
}

// Remembers the answer for each language, a failed one included, so the lookup and its message
// happen once per language.
FontSet::LanguageFace& FontSet::FaceOf(std::string_view language) {
    if (auto known = m_faces.find(language); known != m_faces.end())
        return known->second;
    std::optional<Platform::FontFace> found = m_lookup.ForLanguage(language);
    if (!found && !language.empty()) {
        found = m_lookup.ForLanguage({});
        std::fprintf(stderr, "zibber: no font for language '%.*s'; using %s\n",
                     static_cast<int>(language.size()), language.data(),
                     found ? found->family.c_str() : "nothing (text is not drawn)");
    } else if (!found) {
        std::fprintf(stderr, "zibber: no Latin font found; text is not drawn\n");
    }
    LanguageFace entry;
    if (found) {
        entry.key = found->file.string() + "#" + std::to_string(found->index);
        // Languages that lead to the same file and index share one table of sizes, so a font is
        // opened once for all of them. The kept pointer needs the table to stay in place as others
        // are added.
        entry.fonts = &m_fonts[entry.key];
    }
    entry.face = std::move(found);
    return m_faces.emplace(std::string(language), std::move(entry)).first->second;
}

TTF_Font* FontSet::Get(std::string_view language, int pixelSize, std::string_view* faceKey) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (language == "en")
        language = {};
    LanguageFace& face = FaceOf(language);
    if (!face.face)
        return nullptr;
    // Set before the font is opened, so it may be filled even when the result is null. It views a
    // string owned by this set.
    if (faceKey)
        *faceKey = face.key;
    if (auto open = face.fonts->find(pixelSize); open != face.fonts->end())
        return open->second;
    TTF_Font* font = TTF_OpenFontIndex(face.face->file.string().c_str(), pixelSize, face.face->index);
    // Warns once per face, whatever the size. A failure is not stored, so the next call tries to
    // open the font again.
    if (!font && m_warned.insert(face.key).second)
        std::fprintf(stderr, "zibber: cannot open font %s: %s\n", face.key.c_str(), TTF_GetError());
    if (font)
        face.fonts->emplace(pixelSize, font);
    return font;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, std::size_t capacity)
    : m_renderer(renderer), m_fonts(fonts), m_capacity(std::max<std::size_t>(capacity, 1)) {
    // Keys are a font file's path and the text: room for a typical one in every entry.
    constexpr std::size_t kKeyRoom = 128;
    m_index.reserve(m_capacity);
    m_spareNodes.reserve(m_capacity);
    m_key.reserve(kKeyRoom);
    for (std::size_t i = 0; i < m_capacity; ++i) {
        Entry& entry = m_spare.emplace_back();
        entry.key.reserve(kKeyRoom);
        // An index node is made by inserting a key, here one no label has, and taking it out.
        entry.key.assign(std::to_string(i));
        // Spare entries and spare nodes are made in equal number and later taken in pairs.
        m_spareNodes.push_back(m_index.extract(m_index.emplace(entry.key, std::prev(m_spare.end())).first));
        entry.key.clear();
    }
}

// Only entries in use own a texture. They must be destroyed while the renderer still exists.
TextCache::~TextCache() {
    for (Entry& entry : m_entries)
        SDL_DestroyTexture(entry.value.texture);
}

// The result belongs to the cache and holds until a later miss evicts it, so use it before asking
// for many more labels.
const TextTexture* TextCache::Get(std::string_view text, std::string_view language, int pixelSize, Color color) {
    if (text.empty())
        return nullptr;
    std::string_view face;
    TTF_Font* font = m_fonts.Get(language, pixelSize, &face);
    if (!font)
        return nullptr;
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Clamped as FontSet::Get clamps it, so requests for 600 and 512 share one label.
    const int size = std::clamp(pixelSize, 1, 512);
    // Built in place: once it has grown to the longest key, a lookup allocates nothing.
    m_key.assign(face);
    m_key += '\x1f';
    // Size and colour take six bytes in all, so one that happens to equal the separator cannot
    // shift where the text starts. Size 300 is stored as 2C 01.
    m_key.append({static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)});
    m_key.append(
        {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)});
    m_key += '\x1f';
    m_key += text;

    if (auto hit = m_index.find(m_key); hit != m_index.end()) {
        // Moving the list node keeps its iterator and key string valid, so the index needs no
        // update.
        m_entries.splice(m_entries.begin(), m_entries, hit->second);
        return &hit->second->value;
    }

    const std::string utf8(text); // SDL_ttf wants a terminated string
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), c);
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++m_rasterized;

    // Taken only once the texture exists: a failed render evicts nothing.
    Index::node_type node = TakeEntry();
    Entry& entry = m_entries.front();
    entry.key.assign(m_key);
    entry.value = {texture, width, height};
    // The node's old key is stale, so it is pointed at the entry's string after that has its new
    // text and before the node is inserted.
    node.key() = entry.key;
    node.mapped() = m_entries.begin();
    m_index.insert(std::move(node));
    return &entry.value;
}

// Leaves a free entry at the front of m_entries and returns a node outside the index; the caller
// must fill both and insert the node.
TextCache::Index::node_type TextCache::TakeEntry() {
    if (!m_spare.empty()) {
        m_entries.splice(m_entries.begin(), m_spare, m_spare.begin());
        Index::node_type node = std::move(m_spareNodes.back());
        m_spareNodes.pop_back();
        return node;
    }
    // With no spares left, all entries are in use, and the capacity of at least 1 ensures there is
    // a last one. At capacity 2, using A, B, A and then C evicts B.
    const Entries::iterator last = std::prev(m_entries.end());
    SDL_DestroyTexture(last->value.texture);
    last->value = {};
    // Extracted while the old key is intact, since the lookup compares against it.
    Index::node_type node = m_index.extract(std::string_view(last->key));
    m_entries.splice(m_entries.begin(), m_entries, last);
    return node;
}

} // namespace Engine::Sdl
