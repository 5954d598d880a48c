/*
 * Replays a UI draw list on an SDL renderer and measures text for layout. RenderUi walks the
 * commands in order, sets the clip for each item and passes it to DrawQuad or DrawLine, which flip
 * the engine's bottom-up coordinates with the output height. The clip and a texture's tint persist
 * in SDL between items, so they are set anew for each one that needs them. SdlTextMeasurer answers
 * from a FontSet and registers itself for as long as it lives.
 */
#include "engine/backend/sdl/UiRenderer.h"

#include "engine/backend/sdl/SpriteRaster.h"
#include "engine/backend/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>

namespace Engine::Sdl {

namespace {

// SDL counts rows from the top; the engine's pixels from the bottom.
SDL_Rect ToSdlRect(const Rect& r, int outputHeight) {
    // Edges round outwards so a partly covered pixel stays inside the clip: x from 10.2 to 20.5
    // becomes 10 to 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(r.xMin()));
    const int x1 = static_cast<int>(std::ceil(r.xMax()));
    const int top = static_cast<int>(std::floor(static_cast<float>(outputHeight) - r.yMax()));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(outputHeight) - r.yMin()));
    return SDL_Rect{x0, top, x1 - x0, bottom - top};
}

SDL_FRect ToSdlFRect(const Rect& r, int outputHeight) {
    // The top edge in SDL is the engine's yMax: in an output 100 high, y 10 with height 30 starts
    // at row 60.
    return SDL_FRect{r.x, static_cast<float>(outputHeight) - r.yMax(), r.width, r.height};
}

// Sets the clip for one item; answers false when nothing of it can show.
bool SetClip(SDL_Renderer* renderer, bool clipped, const Rect& clip, int outputHeight) {
    // An unclipped item must remove the clip left by the item before it.
    if (!clipped) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return true;
    }
    // The old clip stays set here, which is harmless because the caller then skips the item.
    if (clip.width <= 0.0f || clip.height <= 0.0f)
        return false;
    const SDL_Rect rect = ToSdlRect(clip, outputHeight);
    SDL_RenderSetClipRect(renderer, &rect);
    return true;
}

void DrawQuad(SDL_Renderer* renderer, const UI::DrawQuad& quad, int outputHeight,
              const SpriteTextureLookup& spriteTexture) {
    const SDL_FRect dst = ToSdlFRect(quad.rect, outputHeight);
    // An empty lookup is tested first, as calling an empty std::function throws. Without a texture
    // the quad becomes a plain filled rectangle.
    SDL_Texture* texture = quad.sprite != nullptr && spriteTexture ? spriteTexture(*quad.sprite) : nullptr;
    if (texture != nullptr) {
        // Colour and alpha stay on the texture, so quads sharing one would inherit the last tint
        // if either were skipped.
        SDL_SetTextureColorMod(texture, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b));
        SDL_SetTextureAlphaMod(texture, ToByte(quad.color.a));
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        return;
    }
    // Without blending, the fill would overwrite the target and ignore the quad's alpha.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b),
                           ToByte(quad.color.a));
    SDL_RenderFillRectF(renderer, &dst);
}

void DrawLine(SDL_Renderer* renderer, const UI::DrawText& line, int outputHeight, TextCache& texts) {
    // The colour is already in the rasterised label, so no tint is set. The entry is drawn at once
    // because the next Get may drop it.
    const TextTexture* text = texts.Get(line.text, line.language, line.pixelSize, line.color);
    if (text == nullptr || text->texture == nullptr)
        return;
    const auto width = static_cast<float>(text->width);
    const auto height = static_cast<float>(text->height);
    float left = line.box.x;
    if (line.align == UI::HorizontalAlign::Center)
        left = line.box.center().x - width * 0.5f;
    else if (line.align == UI::HorizontalAlign::Right)
        left = line.box.xMax() - width;
    // Worked out bottom-up, then flipped: a box at y 100 with height 40 and text 20 high give
    // bottom 110, and row 470 in an output 600 high. Rounding to whole pixels keeps the unscaled
    // glyphs sharp.
    const float bottom = line.box.center().y - height * 0.5f;
    const SDL_FRect dst{std::round(left), std::round(static_cast<float>(outputHeight) - bottom - height),
                        width, height};
    SDL_RenderCopyF(renderer, text->texture, nullptr, &dst);
}

} // namespace

void RenderUi(SDL_Renderer* renderer, const UI::DrawList& list, TextCache& texts,
              const SpriteTextureLookup& spriteTexture) {
    if (renderer == nullptr)
        return;
    int outputWidth = 0;
    int outputHeight = 0;
    // Every position depends on the output height, so nothing is drawn without it.
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0)
        return;
    for (const UI::DrawCommand& command : list.commands()) {
        if (command.kind == UI::DrawKind::Quad) {
            // The index counts within the list of the command's own kind, so `kind` must be
            // checked first.
            const UI::DrawQuad& quad = list.quads()[command.index];
            if (SetClip(renderer, quad.clipped, quad.clip, outputHeight))
                DrawQuad(renderer, quad, outputHeight, spriteTexture);
        } else {
            const UI::DrawText& line = list.texts()[command.index];
            if (SetClip(renderer, line.clipped, line.clip, outputHeight))
                DrawLine(renderer, line, outputHeight, texts);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

SdlTextMeasurer::SdlTextMeasurer(FontSet& fonts) : m_fonts(fonts) {
    UI::TextMeasurer::Install(this);
}

SdlTextMeasurer::~SdlTextMeasurer() {
    // A measurer installed after this one stays in place.
    if (&UI::TextMeasurer::Current() == this)
        UI::TextMeasurer::Install(nullptr);
}

float SdlTextMeasurer::Width(std::string_view text, std::string_view language, int size) const {
    // FontSet clamps sizes to at least 1, so a size of 0 would otherwise be measured as 1.
    if (text.empty() || size <= 0)
        return 0.0f;
    TTF_Font* font = m_fonts.Get(language, size);
    if (font == nullptr)
        return 0.0f;
    m_line.assign(text); // SDL_ttf wants a terminated string
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, m_line.c_str(), &width, &height) != 0)
        return 0.0f;
    return static_cast<float>(width);
}

float SdlTextMeasurer::LineHeight(std::string_view language, int size) const {
    if (size <= 0)
        return 0.0f;
    TTF_Font* font = m_fonts.Get(language, size);
    // Falling back to the size keeps lines apart even when no font opens.
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(size);
}

} // namespace Engine::Sdl
