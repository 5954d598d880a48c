#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/SpriteRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace Engine::Sdl {

FontSet::FontSet(const Platform::FontLookup& lookup) : m_lookup(lookup) {}

FontSet::~FontSet() {
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
}

TTF_Font* FontSet::Get(std::string_view language, int pixelSize, std::string* faceKey) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (language == "en")
        language = {};
    auto face = m_faces.find(language);
    if (face == m_faces.end()) {
        std::optional<Platform::FontFace> found = m_lookup.ForLanguage(language);
        if (!found && !language.empty()) {
            found = m_lookup.ForLanguage({});
            std::fprintf(stderr, "zibber: no font for language '%.*s'; using %s\n",
                         static_cast<int>(language.size()), language.data(),
                         found ? found->family.c_str() : "nothing (text is not drawn)");
        } else if (!found) {
            std::fprintf(stderr, "zibber: no Latin font found; text is not drawn\n");
        }
        face = m_faces.emplace(std::string(language), std::move(found)).first;
    }
    if (!face->second)
        return nullptr;

    const std::string key = face->second->file.string() + "#" + std::to_string(face->second->index);
    if (faceKey)
        *faceKey = key;
    auto open = m_fonts.find({key, pixelSize});
    if (open != m_fonts.end())
        return open->second;
    TTF_Font* font = TTF_OpenFontIndex(face->second->file.string().c_str(), pixelSize, face->second->index);
    if (!font && m_warned.insert(key).second)
        std::fprintf(stderr, "zibber: cannot open font %s: %s\n", key.c_str(), TTF_GetError());
    if (font)
        m_fonts.emplace(std::make_pair(key, pixelSize), font);
    return font;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, std::size_t capacity)
    : m_renderer(renderer), m_fonts(fonts), m_capacity(std::max<std::size_t>(capacity, 1)) {}

TextCache::~TextCache() {
    for (Entry& entry : m_entries)
        SDL_DestroyTexture(entry.value.texture);
}

const TextTexture* TextCache::Get(std::string_view text, std::string_view language, int pixelSize, Color color) {
    if (text.empty())
        return nullptr;
    std::string face;
    TTF_Font* font = m_fonts.Get(language, pixelSize, &face);
    if (!font)
        return nullptr;
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::string key = face;
    key += '\x1f';
    key += std::to_string(std::clamp(pixelSize, 1, 512));
    key += '\x1f';
    key.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)});
    key += '\x1f';
    key += text;

    if (auto hit = m_index.find(key); hit != m_index.end()) {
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

    while (m_entries.size() >= m_capacity) {
        SDL_DestroyTexture(m_entries.back().value.texture);
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
    m_entries.push_front({std::move(key), {texture, width, height}});
    m_index.emplace(m_entries.front().key, m_entries.begin());
    return &m_entries.front().value;
}

} // namespace Engine::Sdl
