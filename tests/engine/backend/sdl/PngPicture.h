#pragma once
// PNG frames read back for pixel checks: decoding through SDL_image, colour comparison with a
// tolerance, and counting matching pixels in a box. Test helpers only.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace SdlTest {

// A decoded PNG, RGBA.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBBAA, rows top to bottom

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // At with y counted from the bottom, like the engine's screen coordinates.
    std::uint32_t AtEngine(int x, int y) const { return At(x, height - 1 - y); }
};

inline Picture LoadPng(const std::filesystem::path& file) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        picture.pixels.insert(picture.pixels.end(), row, row + rgba->w);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

inline bool Near(std::uint32_t pixel, std::uint32_t want, int tolerance = 8) {
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// A box of pixels in engine coordinates (bottom-left origin): columns x0..x1-1, rows y0..y1-1.
struct PixelBox {
    int x0, y0, x1, y1;
};

// Pixels in `box` within `tolerance` of `want` (outside the picture counts nothing).
inline int CountNear(const Picture& picture, PixelBox box, std::uint32_t want, int tolerance = 8) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
                count += Near(picture.AtEngine(x, y), want, tolerance);
    return count;
}

} // namespace SdlTest
