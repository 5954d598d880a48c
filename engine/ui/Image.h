#pragma once
// A rectangle filled with its colour, or with a sprite description stretched over it and
// tinted by the colour. Main thread only.

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::UI {

class Image : public Graphic {
public:
    // White, no sprite.
    Image() = default;

    // The name of a sprite description in the sprite registry; empty (or unregistered) draws a
    // plain colour.
    const std::string& sprite() const { return m_sprite; }
    void sprite(std::string name) { m_sprite = std::move(name); }

    // Draws one quad, unless its colour is fully transparent or its rectangle empty.
    void Populate(DrawList& out, const Rect& screenRect, const ClipRect& clip, float pixelsPerUnit) override;

private:
    std::string m_sprite;
};

} // namespace Engine::UI
