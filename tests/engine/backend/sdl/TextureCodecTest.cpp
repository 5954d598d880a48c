// Pictures from memory: PNG round trip, refusals of what is not a picture or is too large, and
// a texture sprite rasterised from its pixels.
#include "engine/backend/sdl/SpriteRaster.h"
#include "engine/backend/sdl/StoredPng.h"
#include "engine/backend/sdl/TextureCodec.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Texture2D;

// Red, green, then blue and half-transparent white: four different pixels expose flipped rows or
// swapped channels, and the 128 alpha exposes colour that was multiplied by alpha.
Texture2D TwoByTwo() {
    Texture2D texture;
    texture.width = 2;
    texture.height = 2;
    texture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    return texture;
}

TEST(TextureCodec, APngDecodesToTheSamePixels) {
    const std::string png = Engine::Sdl::EncodePng(TwoByTwo());
    ASSERT_FALSE(png.empty());
    std::string error;
    const auto decoded = Engine::Sdl::DecodeTexture(png, {}, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->width, 2);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, TwoByTwo().rgba);
}

// The page's writer, read back by SDL_image: one stored block, and a picture whose rows need two.
TEST(TextureCodec, AnUncompressedPngReadsBackToTheSamePixels) {
    Texture2D wide;
    wide.width = 200;
    wide.height = 90; // 90 rows of 801 bytes: past one stored block of 65535
    // i * 7 alone repeats every 256 bytes; i / 801 moves the pattern on by one every 801 bytes, so
    // data displaced by 256 bytes does not match throughout.
    for (int i = 0; i < wide.width * wide.height * 4; ++i)
        wide.rgba.push_back(static_cast<std::uint8_t>(i * 7 + i / 801));
    for (const Texture2D& picture : {TwoByTwo(), wide}) {
        const std::string png = Engine::Sdl::WriteStoredPng(picture);
        std::string error;
        const auto decoded = Engine::Sdl::DecodeTexture(png, {}, error);
        ASSERT_NE(decoded, nullptr) << picture.width << ": " << error;
        EXPECT_EQ(decoded->width, picture.width);
        EXPECT_EQ(decoded->height, picture.height);
        EXPECT_EQ(decoded->rgba, picture.rgba);
    }
    Texture2D mismatched = TwoByTwo();
    // 15 bytes where 2 x 2 needs 16: the writer answers with an empty string.
    mismatched.rgba.pop_back();
    EXPECT_EQ(Engine::Sdl::WriteStoredPng(mismatched), "");
    EXPECT_EQ(Engine::Sdl::WriteStoredPng(Texture2D{}), "");
}

TEST(TextureCodec, WhatIsNoPictureOrTooLargeIsRefused) {
    // With no decoder set, Decode also returns null with an error, and every refusal below would
    // pass for the wrong reason.
    Engine::Sdl::InstallTextureDecoder();
    const std::string png = Engine::Sdl::EncodePng(TwoByTwo());
    std::string tall = png; // the header claims 70000 pixels of height
    // Bytes 20 to 23 of a PNG hold the height, high byte first: 0x00011170 is 70000.
    tall[20] = 0;
    tall[21] = 0x01;
    tall[22] = 0x11;
    tall[23] = 0x70;
    struct Case {
        const char* what;
        std::string bytes;
        Engine::TextureLimits limits;
    };
    // Limits are the byte count, then the longest side. Each limit case breaks just one: a byte
    // count one short of the file, or a side of 1 for a picture 2 wide. The truncated PNG stops
    // inside its header chunk, which ends at byte 33.
    const Case cases[] = {
        {"an HTML page", "<!DOCTYPE html><html><body>Not Found</body></html>", {}},
        {"plain text", std::string(300, 'x'), {}},
        {"nothing", "", {}},
        {"a truncated PNG", png.substr(0, 30), {}},
        {"more bytes than the limit", png, {png.size() - 1, 2048}},
        {"wider than the limit", png, {4u << 20, 1}},
        {"a header claiming a huge picture", tall, {}},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier message cannot stand in for a missing one.
        std::string error;
        EXPECT_EQ(Engine::TextureCodec::Decode(c.bytes, error, c.limits), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The same bytes pass under the default limits, so the limit cases above were refused for
    // their limits.
    EXPECT_NE(Engine::TextureCodec::Decode(png, error), nullptr) << error;
    // The decoder is shared by the whole process and stays unset after this test; a test that goes
    // through TextureCodec::Decode has to install it first.
    Engine::TextureCodec::SetDecoder({});
    EXPECT_EQ(Engine::TextureCodec::Decode(png, error), nullptr);
    EXPECT_EQ(error, "no picture decoder");
}

TEST(TextureCodec, ATextureSpriteRastersItsPixelsScaled) {
    ASSERT_TRUE(Engine::SpriteRegistry::RegisterTexture("Cross", std::make_shared<Texture2D>(TwoByTwo())));
    const Engine::SpriteDesc* desc = Engine::SpriteRegistry::Find("Cross");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->shape, Engine::SpriteShape::Texture);
    // Find gives a const pointer to the registered description, so the size is changed on a copy.
    Engine::SpriteDesc doubled = *desc;
    doubled.pixelWidth = 4;
    doubled.pixelHeight = 4;
    const Engine::Sdl::SpriteImage image = Engine::Sdl::RasterizeSprite(doubled);
    EXPECT_EQ(image.At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.At(3, 0), 0x00FF00FFu);
    EXPECT_EQ(image.At(0, 3), 0x0000FFFFu);
    // The alpha of 128 arrives as 0x80 with the white still at full strength: colour is not
    // multiplied by alpha.
    EXPECT_EQ(image.At(3, 3), 0xFFFFFF80u);
    // The registry outlives the test, so the name is taken out again, and its texture must go with
    // it.
    EXPECT_TRUE(Engine::SpriteRegistry::Remove("Cross"));
    EXPECT_EQ(Engine::SpriteRegistry::FindTexture("Cross"), nullptr);
}

} // namespace
