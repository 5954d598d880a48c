#pragma once
// Draws the UI toolkit's draw list with an SDL renderer, and measures UI text with the
// backend's SDL_ttf fonts. The window backend owns one SdlTextMeasurer for its fonts' life (it
// installs itself as the UI's measurer while it lives) and calls RenderUi once per frame after
// the cameras. Main thread only.

#include "engine/render/Sprite.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextMeasurer.h"

#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Sdl {

class FontSet;
class TextCache;

// The texture of a sprite description (rasterised on first use), or nullptr when it has none.
using SpriteTextureLookup = std::function<SDL_Texture*(const SpriteDesc&)>;

// Draws `list` in order over what the renderer holds: quads as filled rectangles or stretched
// sprite textures tinted by their colour, text lines from `texts` placed in their boxes, each
// inside its clip rectangle. Leaves the renderer without a clip rectangle.
void RenderUi(SDL_Renderer* renderer, const UI::DrawList& list, TextCache& texts,
              const SpriteTextureLookup& spriteTexture);

// UI text measured with the fonts the labels are drawn with. Installs itself as the UI's
// TextMeasurer when made and puts the fixed-advance one back when destroyed; `fonts` must
// outlive it.
class SdlTextMeasurer final : public UI::TextMeasurer {
public:
    // Installs itself; `fonts` must outlive it.
    explicit SdlTextMeasurer(FontSet& fonts);
    // Puts the fixed-advance measurer back when this one is installed.
    ~SdlTextMeasurer() override;
    SdlTextMeasurer(const SdlTextMeasurer&) = delete;
    SdlTextMeasurer& operator=(const SdlTextMeasurer&) = delete;

    // SDL_ttf's size of the line at pixel size `size`; 0 without a font.
    float Width(std::string_view text, std::string_view language, int size) const override;
    // The font's line skip at pixel size `size`; `size` without a font.
    float LineHeight(std::string_view language, int size) const override;

private:
    FontSet& m_fonts;
    mutable std::string m_line; // the line being measured, terminated for SDL_ttf; storage reused
};

} // namespace Engine::Sdl
