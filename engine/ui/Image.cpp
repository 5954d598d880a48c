/*
 * Emits one tinted, clipped quad for the image's screen rectangle.
 */
#include "engine/ui/Image.h"

namespace Engine::UI {

void Image::Populate(DrawList& out, const Rect& screenRect, const ClipRect& clip, float) {
    const Color tint = drawColor();
    // The tint includes any running fade, so an image faded out to zero alpha adds no quad.
    if (tint.a <= 0.0f || screenRect.width <= 0.0f || screenRect.height <= 0.0f)
        return;
    DrawQuad quad;
    quad.rect = screenRect;
    quad.color = tint;
    quad.sprite = m_sprite.empty() ? nullptr : SpriteRegistry::Find(m_sprite);
    quad.clipped = clip.clipped;
    quad.clip = clip.rect;
    out.Add(quad);
}

} // namespace Engine::UI
