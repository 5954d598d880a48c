/*
 * Feeds JSON text to the static sprite registry and checks both the returned report (loaded count
 * and error strings) and the descriptions that can then be looked up by name. A bad entry costs
 * one error and leaves its neighbours registered, while a text that holds no sprite list gives a
 * single error. The registry is shared by the whole process, so both tests clear it before and
 * after use.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color;
using Engine::SpriteRegistry;
using Engine::SpriteShape;

TEST(SpriteJson, RegistersEveryValidEntryAndNamesTheOnesItSkips) {
    SpriteRegistry::Clear();
    const auto result = SpriteRegistry::LoadJson(R"({"sprites": [
        {"name": "Bullet", "shape": "circle", "fill": "#FF8000", "outline": [1, 1, 1, 0.5],
         "thickness": 0.2, "pixels": [32, 48]},
        {"name": "Panel", "shape": "RoundedBox", "cornerRadius": 0.25},
        {"name": "Bad", "shape": "hexagon"},
        {"shape": "box"},
        {"name": "BadColour", "shape": "box", "fill": "#12345"},
        {"name": "BadPixels", "shape": "box", "pixels": [1]},
        {"name": "HugePixels", "shape": "box", "pixels": [1e300, 8]},
        7
    ]})");
    EXPECT_EQ(result.loaded, 2);
    // Entries 2 to 7 fail with one error apiece, in list order, so errors[i] speaks of sprites[i +
    // 2]: errors[4] belongs to HugePixels at index 6. The fatal assertion guards the indexing
    // below.
    ASSERT_EQ(result.errors.size(), 6u);
    EXPECT_NE(result.errors[4].find("\"pixels\" 1e+300 does not fit"), std::string::npos) << result.errors[4];
    EXPECT_NE(result.errors[0].find("sprites[2]"), std::string::npos) << result.errors[0];
    EXPECT_NE(result.errors[0].find("hexagon"), std::string::npos) << result.errors[0];

    const Engine::SpriteDesc* bullet = SpriteRegistry::Find("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->shape, SpriteShape::Circle);
    // 0x80 is 128, hence 128 / 255 for green; six hex digits carry no alpha, which then becomes 1.
    EXPECT_EQ(bullet->fill, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(bullet->outline, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_FLOAT_EQ(bullet->thickness, 0.2f);
    EXPECT_EQ(bullet->pixelWidth, 32);
    EXPECT_EQ(bullet->pixelHeight, 48);
    const Engine::SpriteDesc* panel = SpriteRegistry::Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shape, SpriteShape::RoundedBox);
    EXPECT_EQ(panel->fill, Color::white()) << "defaults for what an entry leaves out";
    EXPECT_EQ(SpriteRegistry::count(), 2u);
    SpriteRegistry::Clear();
}

TEST(SpriteJson, RejectsTextsThatAreNoSpriteList) {
    SpriteRegistry::Clear();
    for (const char* text : {"", "{not json", R"({"other": []})", "42"}) {
        const auto result = SpriteRegistry::LoadJson(text);
        EXPECT_EQ(result.loaded, 0) << text;
        EXPECT_EQ(result.errors.size(), 1u) << text;
    }
    EXPECT_EQ(SpriteRegistry::LoadJson(R"([{"name": "Dot", "shape": "glow"}])").loaded, 1) << "a bare array";
    EXPECT_EQ(SpriteRegistry::LoadResource("../outside").errors.size(), 1u);
    SpriteRegistry::Clear();
}

} // namespace
