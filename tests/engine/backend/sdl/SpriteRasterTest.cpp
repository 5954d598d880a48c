/*
 * Rasterises small sprite descriptions in memory and checks single pixels of the result. Each test
 * starts from the same red 64 x 64 description, changes a field or two, and reads the image back
 * through its bounds-checked pixel accessor. Solid pixels are compared as whole colours and empty
 * ones by alpha alone, so a probe must stay clear of the anti-aliased edge. No state is shared
 * between tests.
 */
#include "engine/backend/sdl/SpriteRaster.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Engine::Sdl::RasterizeSprite;

// Pixels read as 0xRRGGBBAA, with alpha in the lowest byte.
constexpr std::uint32_t kRed = 0xFF0000FFu;

std::uint32_t Alpha(std::uint32_t pixel) {
    return pixel & 0xFFu;
}

SpriteDesc Shape(SpriteShape shape, int w = 64, int h = 64) {
    SpriteDesc d;
    d.name = "s";
    d.shape = shape;
    d.fill = Color::red();
    d.pixelWidth = w;
    d.pixelHeight = h;
    return d;
}

// Where each shape must be solid and where it must be empty (pixel columns and rows, 64 x 64).
TEST(SpriteRaster, ShapesCoverWhatTheyShould) {
    struct Probe {
        int x;
        int y;
        bool solid;
    };
    struct Case {
        const char* name;
        SpriteDesc desc;
        std::vector<Probe> probes;
    };
    SpriteDesc ring = Shape(SpriteShape::Ring);
    ring.thickness = 0.25f; // an 8-pixel band inside the edge
    SpriteDesc rounded = Shape(SpriteShape::RoundedBox);
    rounded.cornerRadius = 0.5f;
    // Solid probes need full coverage. The ring's band is 8 pixels deep, so row 3 is solid and row
    // 16 already in the hole. The wide circle must be an ellipse: pixel (8, 2) lies at about
    // (-0.87, -0.84) of the half sizes, outside it, though a bar with round ends would cover it.
    const Case cases[] = {
        {"circle", Shape(SpriteShape::Circle), {{32, 32, true}, {1, 32, true}, {0, 0, false}, {5, 5, false}}},
        {"ring", ring, {{32, 32, false}, {32, 3, true}, {3, 32, true}, {32, 16, false}, {0, 0, false}}},
        {"box", Shape(SpriteShape::Box), {{0, 0, true}, {63, 63, true}, {32, 32, true}}},
        {"rounded box",
         rounded,
         {{32, 32, true}, {32, 0, true}, {0, 32, true}, {1, 1, false}, {62, 62, false}}},
        {"triangle",
         Shape(SpriteShape::Triangle),
         {{32, 2, true}, {2, 62, true}, {61, 62, true}, {4, 4, false}, {59, 4, false}}},
        {"arrow",
         Shape(SpriteShape::Arrow),
         {{61, 32, true}, {33, 2, true}, {4, 32, true}, {4, 4, false}, {60, 4, false}}},
        {"wide circle",
         Shape(SpriteShape::Circle, 128, 32),
         {{2, 16, true}, {125, 16, true}, {64, 1, true}, {8, 2, false}}},
    };
    for (const Case& c : cases) {
        const Sdl::SpriteImage image = RasterizeSprite(c.desc);
        // Four bytes a pixel; a wrong size ends the test before any probe is read.
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4)) << c.name;
        for (const Probe& p : c.probes) {
            const std::uint32_t pixel = image.At(p.x, p.y);
            if (p.solid)
                EXPECT_EQ(pixel, kRed) << c.name << " at " << p.x << "," << p.y;
            else
                EXPECT_EQ(Alpha(pixel), 0u) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// Edges are anti-aliased: some pixels are partly covered, none outside.
TEST(SpriteRaster, CircleEdgesArePartlyCovered) {
    const Sdl::SpriteImage image = RasterizeSprite(Shape(SpriteShape::Circle));
    int partial = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            partial += Alpha(image.At(x, y)) > 0 && Alpha(image.At(x, y)) < 255;
    // A hard-edged circle would count 0; the rim is about 200 pixels long, so 50 leaves room for
    // changes in the edge filter.
    EXPECT_GT(partial, 50);
}

TEST(SpriteRaster, GlowFadesFromCentreToEdge) {
    const Sdl::SpriteImage image = RasterizeSprite(Shape(SpriteShape::Glow));
    // One above the highest alpha, so the first sample passes; after that a flat step fails as
    // well as a rising one.
    std::uint32_t previous = 256;
    for (int x = 32; x < 64; x += 4) {
        const std::uint32_t alpha = Alpha(image.At(x, 32));
        EXPECT_LT(alpha, previous) << x;
        previous = alpha;
    }
    EXPECT_GT(Alpha(image.At(32, 32)), 230u);
    EXPECT_LT(Alpha(image.At(63, 32)), 3u);
}

TEST(SpriteRaster, OutlineBandsTheEdge) {
    SpriteDesc box = Shape(SpriteShape::Box);
    box.outline = Color::white();
    box.thickness = 0.25f; // 8 pixels of a 32-pixel half side
    const Sdl::SpriteImage image = RasterizeSprite(box);
    EXPECT_EQ(image.At(2, 32), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(32, 61), 0xFFFFFFFFu);
    // The band replaces the fill only within 8 pixels of the edge: column 2 is white, column 12 is
    // red again.
    EXPECT_EQ(image.At(32, 32), kRed);
    EXPECT_EQ(image.At(12, 32), kRed);
}

TEST(SpriteRaster, SizesAreClampedAndOutsideReadsZero) {
    const Sdl::SpriteImage tiny = RasterizeSprite(Shape(SpriteShape::Box, 0, -5));
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
    EXPECT_EQ(tiny.At(0, 0), kRed);
    // One past the last column, then a negative row: both read as transparent zero.
    EXPECT_EQ(tiny.At(1, 0), 0u);
    EXPECT_EQ(tiny.At(0, -1), 0u);
}

} // namespace
