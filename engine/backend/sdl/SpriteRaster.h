#pragma once
// Turns a sprite description into pixels: anti-aliased shapes in straight (not premultiplied)
// alpha, 4 bytes per pixel in R, G, B, A order, rows top to bottom. Pure computation; no SDL.

#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Engine::Sdl {

// A rasterised sprite. Owns its pixels.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    // The pixel at column x, row y (0, 0 is the top-left), packed 0xRRGGBBAA; 0 outside.
    std::uint32_t At(int x, int y) const;
};

// A colour channel 0..1 as a byte, rounded.
std::uint8_t ToByte(float channel);

// Rasterises `desc` at its pixel size (clamped to 1..4096 on each side).
SpriteImage RasterizeSprite(const SpriteDesc& desc);

} // namespace Engine::Sdl
