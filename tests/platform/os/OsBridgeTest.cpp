/*
 * Checks how OsBridge opens addresses, finds the pictures folder and writes the clipboard. The
 * opener and the writer are callbacks kept in static state, so a test installs its own, looks at
 * what arrives, and clears it before the locals it captured go away. The pictures folder is worked
 * out from the text and home path passed in.
 */
#include "platform/os/OsBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::OsBridge;

TEST(OsBridge, OnlyWebAndStoreAddressesReachTheOpener) {
    std::vector<std::string> opened;
    OsBridge::SetAddressOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.tolvan.zibber", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.tolvan.zibber", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"rm -rf ~", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; echo", false},
        {"https://", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OsBridge::IsOpenableAddress(c.url), c.openable) << c.url;
        EXPECT_EQ(OsBridge::OpenAddress(c.url), c.openable) << c.url;
    }
    // The opener accepts whatever it gets, so the count shows who refused: three cases are
    // openable, and the other nine were stopped before the callback.
    EXPECT_EQ(opened.size(), 3u);
    OsBridge::SetAddressOpener({});
    EXPECT_FALSE(OsBridge::OpenAddress("https://example.com"));
}

TEST(OsBridge, ThePicturesFolderComesFromTheUserDirsFile) {
    EXPECT_EQ(OsBridge::PicturesFolderOf("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana"), "/home/ana/Bilder");
    // A comment line, another key, leading spaces and a carriage return after the closing quote
    // must not get in the way. A path without $HOME is taken as it stands.
    EXPECT_EQ(OsBridge::PicturesFolderOf("# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                         "  XDG_PICTURES_DIR=\"/data/pics\"\r\n",
                                         "/home/ana"),
              "/data/pics");
    EXPECT_EQ(OsBridge::PicturesFolderOf("XDG_PICTURES_DIR=\"relative/pics\"\n", "/home/ana"), "");
    EXPECT_EQ(OsBridge::PicturesFolderOf("XDG_PICTURES_DIR=$HOME/unquoted\n", "/home/ana"), "");
    EXPECT_EQ(OsBridge::PicturesFolderOf("", "/home/ana"), "");
}

TEST(OsBridge, TheClipboardNeedsAWriter) {
    // This holds only while no earlier test in the process leaves a writer behind.
    EXPECT_FALSE(OsBridge::SetClipboardText("x"));
    std::string kept;
    OsBridge::SetClipboardWriter([&](std::string_view text) {
        kept = text;
        return true;
    });
    EXPECT_TRUE(OsBridge::SetClipboardText("Zibber\nhttps://example.com"));
    EXPECT_EQ(kept, "Zibber\nhttps://example.com");
    OsBridge::SetClipboardWriter({});
}

} // namespace
