/*
 * Checks the two steps that turn outside text into a cache file name. GetFileNameFromUrl takes the
 * last path segment of a web address, still percent-encoded, and MakeSafe turns a name into one
 * that can only be a plain file inside a folder, or into an empty string when nothing usable
 * remains. Both are pure functions checked against tables.
 */
#include "framework/online/CacheFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tolvan::CacheFileName;

// Leading dots go first and separators then become underscores: "../../etc/passwd" loses its first
// "..", and the rest turns into "_.._etc_passwd". A device name counts only as the whole part
// before the extension, so "nul.png" gets a prefix while "com1_Standard.txt" stays as it is.
TEST(CacheFileName, EveryDangerousFormIsReducedOrRefused) {
    const struct {
        const char* what;
        // A std::string rather than a char pointer, so that the case with a NUL inside can give
        // its length of 8 and keep the bytes after the NUL.
        std::string name;
        std::string safe; // "" = refused
    } cases[] = {
        {"a plain name", "Plinko_Standard", "Plinko_Standard"},
        {"a climb out of the folder", "../../etc/passwd", "_.._etc_passwd"},
        {"a Windows climb", "..\\..\\boot.ini", "_.._boot.ini"},
        {"an absolute path", "/etc/passwd", "_etc_passwd"},
        {"a drive path", "C:\\Windows\\win.ini", "C__Windows_win.ini"},
        {"the empty name", "", ""},
        {"the folder itself", ".", ""},
        {"the parent folder", "..", ""},
        {"dots and spaces only", " . .. ", ""},
        {"a hidden file", ".bashrc", "bashrc"},
        {"a NUL inside", std::string("pic\0.png", 8), "pic_.png"},
        {"control characters", "a\nb\tc\x7f", "a_b_c_"},
        {"characters Windows forbids", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"a reserved device", "CON", "_CON"},
        {"a reserved device with an extension", "nul.png", "_nul.png"},
        {"a numbered port", "com1_Standard.txt", "com1_Standard.txt"},
        {"a numbered port alone", "LPT9.jpg", "_LPT9.jpg"},
        {"trailing dots and spaces", "pic.png. . ", "pic.png"},
        {"text of any language", "지버_Standard", "지버_Standard"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheFileName::MakeSafe(c.name), c.safe) << c.what;
}

TEST(CacheFileName, AnOverLongNameIsCutAtACharacterAndMarked) {
    const std::string korean = "지"; // three bytes
    std::string longName;
    // Ends at 402 bytes, or 134 characters, as 400 is not a multiple of three.
    while (longName.size() < 400)
        longName += korean;
    const std::string safe = CacheFileName::MakeSafe(longName);
    EXPECT_LE(safe.size(), CacheFileName::kMaxLength);
    // 90 bytes are exactly 30 characters of three bytes, so the cut splits none.
    EXPECT_EQ(safe.substr(0, 90), longName.substr(0, 90)); // whole characters
    EXPECT_EQ(safe[90], '-');
    // The two names differ only far behind the cut, so what follows the dash has to depend on the
    // whole name.
    EXPECT_NE(CacheFileName::MakeSafe(longName + "a"), safe); // two long names stay apart
    // A name of exactly the maximum length is still returned unchanged.
    EXPECT_EQ(CacheFileName::MakeSafe(std::string(CacheFileName::kMaxLength, 'a')),
              std::string(CacheFileName::kMaxLength, 'a'));
}

// Query and fragment are dropped; an address without a host, without a scheme or with the file
// scheme gives an empty name.
TEST(CacheFileName, TheFileNameOfAnAddressIsItsLastPathSegment) {
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://cdn.example.com/games/plinko/banner.png?v=3#top", "banner.png"},
        {"http://example.com/a/b/", ""},
        {"http://example.com", ""},
        {"https://example.com/..%2F..%2Fetc", "..%2F..%2Fetc"}, // left encoded; MakeSafe does the rest
        {"file:///etc/passwd", ""},
        {"banner.png", ""},
        {"https:///nohost.png", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheFileName::GetFileNameFromUrl(c.url), c.name) << c.url;
}

} // namespace
