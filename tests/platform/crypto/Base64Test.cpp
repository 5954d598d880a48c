/*
 * Pins down a strict Base64 codec: a text that decodes gives its bytes, a refused one gives
 * std::nullopt. Known texts and a table of malformed ones fix what is accepted, a sweep puts every
 * byte value into a valid text, and random buffers check that decoding undoes encoding.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

using Platform::Base64Decode;
using Platform::Base64Encode;

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, DecodesOnlyPaddedTextsOfTheStandardAlphabet) {
    EXPECT_EQ(Base64Decode(""), std::vector<std::uint8_t>());
    EXPECT_EQ(Base64Decode("Zm9vYmFy"), BytesOf("foobar"));
    EXPECT_EQ(Base64Decode("Zm9vYg=="), BytesOf("foob"));
    EXPECT_EQ(Base64Decode("Zm9vYmE="), BytesOf("fooba"));
    EXPECT_EQ(Base64Decode("+/+/"), (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));

    // In "Zm9vYh==" the letter h is 33, binary 100001: its first two bits finish the byte and the
    // other four, 0001, would have to be zero, as they are in g, which is 32.
    const char* refused[] = {
        "Zm9vYg",    // padding missing
        "Zm9vYg=",   // padding cut short
        "Zm9v Yg==", // white space
        "Zm9vYg==\n",
        "Zm9=vYg=",  // padding inside
        "Zm9vY===",  // too much padding
        "====",
        "Zm9vYh==",  // bits after the last byte are not zero
        "Zm9vYmF=",
        "-_-_",      // the URL-safe alphabet
    };
    for (const char* text : refused)
        EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
}

TEST(Base64, EveryByteOutsideTheAlphabetIsRefusedWhereverItStands) {
    const std::string valid = "QUJD+/8=";
    ASSERT_TRUE(Base64Decode(valid));
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // The range check keeps bytes from 0x80 up out of the alphabet whatever the locale tells
        // isalnum. Alphabet characters are skipped below because some replacements leave the text
        // valid, such as Q put back at 0.
        const bool inAlphabet = (byte < 0x80 && std::isalnum(byte) != 0) || c == '+' || c == '/' || c == '=';
        for (std::size_t at = 0; at + 1 < valid.size(); ++at) {
            std::string changed = valid;
            changed[at] = c;
            if (!inAlphabet) {
                EXPECT_EQ(Base64Decode(changed), std::nullopt) << "byte " << byte << " at " << at;
            }
        }
    }
}

TEST(Base64, RandomBytesRoundTrip) {
    std::mt19937 random(11);
    for (std::size_t size = 0; size < 70; ++size) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        const std::string text = Base64Encode(bytes);
        // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8, and none give 0.
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), bytes) << size;
    }
}

} // namespace
