#pragma once
// Sprite copies for the software renderer, done by the backend itself: a sprite's pixels kept
// premultiplied with the transparent margin of each row trimmed, blended straight into the
// window's 32-bit pixels. SDL's own blended copy costs about 4 ns a pixel there; this one about
// 1. Pure computation; no SDL.

#include <cstdint>
#include <vector>

namespace Engine::Sdl {

// A sprite ready to blend. Owns its pixels.
struct BlendImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB premultiplied, rows top to bottom
    std::vector<std::uint16_t> first;  // per row: first pixel that is not fully transparent
    std::vector<std::uint16_t> end;    // per row: one past the last such pixel (first == end: none)

    // From straight-alpha R, G, B, A bytes (SpriteImage's layout).
    static BlendImage FromRgba(int width, int height, const std::vector<std::uint8_t>& rgba);
};

// Where to blend: 32-bit pixels 0x..RRGGBB (ARGB8888 or XRGB8888), `pitch` bytes a row, and
// the clip rectangle (columns clipX..clipX+clipW-1, rows counted from the top).
struct BlendTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int clipX = 0;
    int clipY = 0;
    int clipW = 0;
    int clipH = 0;
};

// Blends `image` with its top-left pixel at column x, row y (from the top) over `target`,
// source-over like SDL's blend mode: colour = src + dst x (255 - srcA) / 255, the same for alpha.
void BlendOnto(const BlendTarget& target, const BlendImage& image, int x, int y);

} // namespace Engine::Sdl
