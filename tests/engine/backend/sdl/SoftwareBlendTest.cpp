// The backend's own blended copy: exact source-over arithmetic in the vector and the scalar
// paths, trimmed transparent margins, and clipping at every edge.
#include "engine/backend/sdl/SoftwareBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Engine::Sdl::BlendImage;
using Engine::Sdl::BlendOnto;
using Engine::Sdl::BlendTarget;

std::uint32_t Round255(std::uint32_t numerator) {
    return (numerator + 127) / 255;
}

// Source-over of straight-alpha `rgba` on 0xAARRGGBB `dst`, computed the slow, obvious way.
std::uint32_t Expected(const std::uint8_t rgba[4], std::uint32_t dst) {
    const std::uint32_t a = rgba[3];
    const std::uint32_t src[4] = {Round255(rgba[2] * a), Round255(rgba[1] * a), Round255(rgba[0] * a),
                                  a}; // B G R A
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t d = (dst >> (8 * c)) & 0xFF;
        out |= (src[c] + Round255(d * (255 - a))) << (8 * c);
    }
    return out;
}

TEST(SoftwareBlend, SourceOverIsExactInBothPaths) {
    const std::uint8_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    const std::uint8_t channels[] = {0, 1, 77, 128, 255};
    const std::uint32_t backgrounds[] = {0x00000000u, 0xFF000000u, 0xFF102030u, 0x80FFFFFFu, 0xFFFFFFFFu};
    // Seven pixels a row: one run of four through the vector path, three through the scalar one.
    for (std::uint8_t a : alphas) {
        for (std::uint8_t c : channels) {
            for (std::uint32_t background : backgrounds) {
                const std::uint8_t pixel[4] = {c, static_cast<std::uint8_t>(255 - c),
                                               static_cast<std::uint8_t>(c / 2), a};
                std::vector<std::uint8_t> rgba;
                for (int i = 0; i < 7; ++i)
                    rgba.insert(rgba.end(), pixel, pixel + 4);
                const BlendImage image = BlendImage::FromRgba(7, 1, rgba);
                std::vector<std::uint32_t> target(7, background);
                BlendOnto(BlendTarget{target.data(), 7 * 4, 0, 0, 7, 1}, image, 0, 0);
                for (int i = 0; i < 7; ++i)
                    ASSERT_EQ(target[static_cast<std::size_t>(i)], Expected(pixel, background))
                        << "a=" << int(a) << " c=" << int(c) << " bg=" << std::hex << background << " px "
                        << i;
            }
        }
    }
}

// Four different pixels in one run of the vector path: each is blended by its own alpha.
TEST(SoftwareBlend, EachPixelOfAVectorRunTakesItsOwnAlpha) {
    const std::uint8_t pixels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 10}, {0, 0, 255, 128}, {90, 180, 30, 0}};
    const std::uint32_t backgrounds[4] = {0xFF204060u, 0xFFFFFFFFu, 0x00000000u, 0xFF808080u};
    std::vector<std::uint8_t> rgba;
    for (const auto& pixel : pixels)
        rgba.insert(rgba.end(), pixel, pixel + 4);
    // Transparent ends would be trimmed off the run: a transparent pixel sits inside it.
    std::swap_ranges(rgba.begin() + 8, rgba.begin() + 12, rgba.begin() + 12);
    const BlendImage image = BlendImage::FromRgba(4, 1, rgba);
    std::vector<std::uint32_t> target(backgrounds, backgrounds + 4);
    BlendOnto(BlendTarget{target.data(), 4 * 4, 0, 0, 4, 1}, image, 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target[static_cast<std::size_t>(i)],
                  Expected(&rgba[static_cast<std::size_t>(i) * 4], backgrounds[static_cast<std::size_t>(i)]))
            << "px " << i;
}

TEST(SoftwareBlend, TransparentMarginsAreTrimmed) {
    // Row 0: clear, opaque, clear; row 1: all clear; row 2: opaque at both ends.
    std::vector<std::uint8_t> rgba(3 * 3 * 4, 0);
    const auto set = [&](int x, int y) { rgba[static_cast<std::size_t>((y * 3 + x) * 4 + 3)] = 255; };
    set(1, 0);
    set(0, 2);
    set(2, 2);
    const BlendImage image = BlendImage::FromRgba(3, 3, rgba);
    EXPECT_EQ(image.first, (std::vector<std::uint16_t>{1, 0, 0}));
    EXPECT_EQ(image.end, (std::vector<std::uint16_t>{2, 0, 3}));
    EXPECT_TRUE(BlendImage::FromRgba(2, 2, {}).pixels.empty()) << "too few bytes: nothing to draw";
}

// An opaque 4 x 4 image placed over each edge of a clip rectangle inside a larger buffer changes
// exactly the pixels inside both.
TEST(SoftwareBlend, ClipsToTheTargetRectangle) {
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const BlendImage image = BlendImage::FromRgba(4, 4, white);
    const int placements[][2] = {{-2, -2}, {4, -1}, {-1, 5}, {5, 5}, {2, 2}, {20, 20}};
    for (const auto& at : placements) {
        std::vector<std::uint32_t> buffer(10 * 10, 0xFF000000u);
        BlendOnto(BlendTarget{buffer.data(), 10 * 4, 1, 1, 6, 6}, image, at[0],
                  at[1]); // clip: 1..6 both ways
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inImage = x >= at[0] && x < at[0] + 4 && y >= at[1] && y < at[1] + 4;
                const bool inClip = x >= 1 && x < 7 && y >= 1 && y < 7;
                ASSERT_EQ(buffer[static_cast<std::size_t>(y * 10 + x)],
                          inImage && inClip ? 0xFFFFFFFFu : 0xFF000000u)
                    << "image at " << at[0] << "," << at[1] << ", pixel " << x << "," << y;
            }
        }
    }
}

} // namespace
