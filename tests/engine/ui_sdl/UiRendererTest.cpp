/*
 * Renders UI draw lists with SDL's software renderer into a small in-memory surface and checks the
 * resulting pixels, the font measurer and the text cache. Tests fill a DrawList by hand, pass it
 * to Render, then read the surface through At, which flips y because the engine counts from the
 * bottom and SDL from the top. The font set and text cache are built on the renderer and SDL_ttf,
 * so they are created after them and released before them. Tests that need glyphs are skipped when
 * no Latin font is found.
 */
#include "engine/backend/sdl/UiRenderer.h"
#include "engine/backend/sdl/TextCache.h"
#include "platform/fonts/FontLookup.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Engine;

constexpr int kSize = 100;

// Leaves the clip fields at their defaults; a test that wants clipping sets them on the result.
UI::DrawQuad Quad(Rect rect, Color color, const SpriteDesc* sprite = nullptr) {
    UI::DrawQuad quad;
    quad.rect = rect;
    quad.color = color;
    quad.sprite = sprite;
    return quad;
}

// A software renderer drawing into a 100 x 100 surface, read back pixel by pixel.
class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // Opaque black is the background, so an untouched pixel reads 0x000000FF and not zero.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        fonts = std::make_unique<Sdl::FontSet>(lookup);
        texts = std::make_unique<Sdl::TextCache>(renderer, *fonts);
    }
    // Releases in reverse order of creation: the cache uses the fonts and the renderer, fonts must
    // be closed before TTF_Quit, and the renderer draws into the surface. GoogleTest runs this
    // even when an assertion in SetUp fails, hence the null checks.
    void TearDown() override {
        texts.reset();
        fonts.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
        TTF_Quit();
    }
    // The pixel at engine coordinates (x, y from the bottom), packed 0xRRGGBBAA.
    std::uint32_t At(int x, int y) const {
        // Row 0 is the top in SDL, so y = 15 reads row 84. Rows are pitch bytes apart, which can
        // exceed the width times four.
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + (kSize - 1 - y) * surface->pitch;
        const std::uint8_t* p = row + x * 4;
        // RGBA32 fixes the byte order in memory as R, G, B, A on any platform, so packing byte by
        // byte gives the same value everywhere. Each byte is widened first, as shifting 0xFF by 24
        // would not fit a signed int.
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
    void Render(const UI::DrawList& list, const Sdl::SpriteTextureLookup& sprites = {}) {
        Sdl::RenderUi(renderer, list, *texts, sprites);
        // SDL may queue drawing until the frame is presented, so this must come before the surface
        // is read.
        SDL_RenderPresent(renderer);
    }

    Platform::FontLookup lookup;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Sdl::FontSet> fonts;
    std::unique_ptr<Sdl::TextCache> texts;
};

TEST_F(UiRendererTest, QuadsFillTheirRectangleFromTheBottomInsideTheirClip) {
    UI::DrawList list;
    list.Add(Quad(Rect{10.0f, 10.0f, 20.0f, 20.0f}, Color::red()));
    UI::DrawQuad clipped = Quad(Rect{0.0f, 60.0f, 100.0f, 20.0f}, Color::blue());
    clipped.clipped = true;
    clipped.clip = Rect{50.0f, 0.0f, 50.0f, 100.0f};
    list.Add(clipped);
    Render(list);
    EXPECT_EQ(At(15, 15), 0xFF0000FFu);
    // Without the flip the red square would cover the rows 10 to 30 from the top, and this pixel
    // lies on row 14.
    EXPECT_EQ(At(15, 85), 0x000000FFu) << "bottom-left origin: nothing near the top";
    EXPECT_EQ(At(75, 70), 0x0000FFFFu);
    EXPECT_EQ(At(25, 70), 0x000000FFu) << "outside the clip";
}

TEST_F(UiRendererTest, SpriteQuadsUseTheLookedUpTextureTinted) {
    SDL_Texture* white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const std::uint32_t pixel = 0xFFFFFFFFu;
    // The last argument is the pitch: one pixel of four bytes.
    SDL_UpdateTexture(white, nullptr, &pixel, 4);
    // The quad keeps a pointer to the description, so it must outlive the Render call.
    const SpriteDesc desc{"Dot"};
    UI::DrawList list;
    list.Add(Quad(Rect{0.0f, 0.0f, 50.0f, 50.0f}, Color::green(), &desc));
    int asked = 0;
    Render(list, [&](const SpriteDesc& wanted) {
        ++asked;
        EXPECT_EQ(wanted.name, "Dot");
        return white;
    });
    EXPECT_EQ(asked, 1);
    // White multiplied by the tint gives the tint itself, so pure green shows that the colour was
    // applied.
    EXPECT_EQ(At(25, 25), 0x00FF00FFu);
    SDL_DestroyTexture(white);
}

TEST_F(UiRendererTest, TextIsMeasuredAndDrawnWithTheBackendsFonts) {
    if (!lookup.ForLanguage("en"))
        GTEST_SKIP() << "no Latin font installed";
    {
        // The measurer is the current one only while it lives; the end of this block brings the
        // fixed-advance one back, as the check after it shows.
        const Sdl::SdlTextMeasurer measurer(*fonts);
        EXPECT_EQ(&UI::TextMeasurer::Current(), &measurer);
        const float narrow = measurer.Width("ii", "", 20);
        const float wide = measurer.Width("WW", "", 20);
        EXPECT_GT(narrow, 0.0f);
        EXPECT_GT(wide, narrow) << "a proportional font, unlike the fixed-advance measurer";
        EXPECT_GE(measurer.LineHeight("", 20), 20.0f);
    }
    EXPECT_FLOAT_EQ(UI::TextMeasurer::Current().Width("ab", "", 10), 10.0f) << "fixed advance again";

    UI::DrawList list;
    UI::DrawText line;
    line.text = "HH";
    line.pixelSize = 20;
    line.color = Color::white();
    line.box = Rect{60.0f, 10.0f, 40.0f, 30.0f};
    line.align = UI::HorizontalAlign::Right;
    list.Add(line);
    Render(list);
    int lit = 0;
    int litOutside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The shift drops the alpha byte, which is 0xFF on the background too, so any colour
            // at all counts as lit.
            const bool on = (At(x, y) >> 8) != 0;
            // The box spans x 60..100 and y 10..40; glyphs may stray up to 5 pixels beyond it. Its
            // right edge is the surface's edge, so x needs no upper bound.
            const bool inside = x >= 55 && y >= 5 && y < 45;
            (inside ? lit : litOutside) += on ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOutside, 0);
}

// Past its capacity the cache drops the least recently drawn label and reuses its room: every
// label it still holds answers its own texture, and only a dropped one is rasterised again.
TEST_F(UiRendererTest, TheTextCacheReusesTheRoomOfTheLeastRecentlyDrawnLabel) {
    if (!lookup.ForLanguage("en"))
        GTEST_SKIP() << "no Latin font installed";
    // A separate cache with room for three labels, so that a fourth forces one out. Being local,
    // it is gone before TearDown destroys the renderer.
    Sdl::TextCache cache(renderer, *fonts, 3);
    const auto width = [&](const char* text) {
        const Sdl::TextTexture* texture = cache.Get(text, "", 20, Color::white());
        return texture != nullptr ? texture->width : -1;
    };
    // The strings differ in length, so an entry that was reused but kept its old texture would
    // give itself away by its width.
    const int one = width("1");
    const int wide = width("WWWW");
    width("22");
    EXPECT_EQ(cache.rasterizedCount(), 3u);
    EXPECT_EQ(width("1"), one) << "a hit moves the label to the front";
    width("333"); // drops "WWWW", the least recently drawn
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.rasterizedCount(), 4u);
    EXPECT_EQ(width("1"), one);
    EXPECT_EQ(width("22"), width("22"));
    // The count stays at 4, so the lookups of "1" and "22" were hits and "WWWW" was the label
    // dropped.
    EXPECT_EQ(cache.rasterizedCount(), 4u);
    EXPECT_EQ(width("WWWW"), wide) << "rasterised again into a reused entry";
    EXPECT_EQ(cache.rasterizedCount(), 5u);
    cache.Get("HH", "", 20, Color::red());
    cache.Get("HH", "", 20, Color::white());
    cache.Get("HH", "", 21, Color::white());
    // Red at 20, white at 20 and white at 21 are three misses on the same text: 5 + 3 = 8.
    EXPECT_EQ(cache.rasterizedCount(), 8u) << "the colour and the size are part of the key";
}

} // namespace
