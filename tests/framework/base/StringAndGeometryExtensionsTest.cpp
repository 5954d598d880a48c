/*
 * Exercises helpers for joining text, extracting file names from URLs, building vectors and
 * rectangles, and looking up currency symbols. The URL test also watches the diagnostics sink,
 * because an input that is not a full URL must both return an empty name and log an error, whereas
 * a valid URL without a file name returns empty silently.
 */
#include "framework/base/CurrencyCodeMapper.h"
#include "framework/base/GeometryExtensions.h"
#include "framework/base/StringExtensions.h"
#include "framework/diagnostics/DebugEmpty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tolvan;

TEST(StringExtensions, AttachSkipsEmptySides) {
    EXPECT_EQ(StringExtensions::Attach("", "b", ", "), "b");
    EXPECT_EQ(StringExtensions::Attach("a", "", ", "), "a");
    EXPECT_EQ(StringExtensions::Attach("a", "b", ", "), "a, b");
    EXPECT_EQ(StringExtensions::Attach("", "", ", "), "");
}

// The sink is a plain function that cannot capture a local list, so it writes to this global,
// which the test clears before use.
std::vector<std::string> g_errors;
void RecordErrors(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error)
        g_errors.emplace_back(line);
}

TEST(StringExtensions, FileNameFromUrlTakesTheLastPathSegment) {
    struct Case {
        const char* url;
        const char* expected;
    };
    // Query and fragment are cut off, and a trailing slash, a bare host or a final ".." gives no
    // name. Backslashes separate segments like slashes, but %2F is not decoded, so the escaped
    // segment comes back whole.
    const Case cases[] = {
        {"https://cdn.example.com/games/icon.png", "icon.png"},
        {"https://cdn.example.com/a/b.png?v=2#top", "b.png"},
        {"https://cdn.example.com/dir/", ""},
        {"https://cdn.example.com", ""},
        {"https://cdn.example.com/a/..", ""},
        {"https://cdn.example.com/a/..%2F..%2Fetc%2Fpasswd", "..%2F..%2Fetc%2Fpasswd"},
        {"https://cdn.example.com/a\\..\\b.png", "b.png"},
        {"file:///tmp/x.txt", "x.txt"},
    };
    g_errors.clear();
    DebugEmpty::SetSink(&RecordErrors);
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::GetFileNameFromUrl(c.url), c.expected) << c.url;
    EXPECT_TRUE(g_errors.empty());

    EXPECT_EQ(StringExtensions::GetFileNameFromUrl("images/icon.png"), "");
    EXPECT_EQ(StringExtensions::GetFileNameFromUrl("C:\\images\\icon.png"), "");
    // The sink is removed before the ASSERT below, which would otherwise leave it installed for
    // later tests when it fails.
    DebugEmpty::SetSink(nullptr);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[0], "StringExtensions.GetFileNameFromUrl(images/icon.png) is failed!");
}

TEST(Vector3Extensions, CopiesWithOneComponentChanged) {
    const Engine::Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::NewSetY(v, 9), (Engine::Vector3{1, 9, 3}));
    EXPECT_EQ(Vector3Extensions::NewAddZ(v, 1), (Engine::Vector3{1, 2, 4}));
    EXPECT_EQ(Vector3Extensions::MakeMinAngle({270, -270, 180}), (Engine::Vector3{-90, 90, 180}));
}

// Offers only GetWorldCorners, which is all GetWorldRect needs. The corners span x 1..4 and y
// 2..6, giving position (1, 2) and size (3, 4).
struct FakeUIRect {
    void GetWorldCorners(Engine::Vector3 (&corners)[4]) const {
        corners[0] = {1, 2, 0};
        corners[1] = {1, 6, 0};
        corners[2] = {4, 6, 0};
        corners[3] = {4, 2, 0};
    }
};

TEST(RectExtensions, SpansExtendsAndWorldRects) {
    // The two points may come in either order: the smaller coordinates become the position.
    EXPECT_EQ(RectExtensions::GetRect(Engine::Vector2{4, 6}, Engine::Vector2{1, 2}), (Engine::Rect{1, 2, 3, 4}));
    // With a point and a number, the point is the centre and the number the full side length.
    EXPECT_EQ(RectExtensions::GetRect(Engine::Vector2{0, 0}, 2.0f), (Engine::Rect{-1, -1, 2, 2}));
    // The union spans x 0..3 and y -1..1.
    EXPECT_EQ(RectExtensions::Extends(Engine::Rect{0, 0, 1, 1}, Engine::Rect{2, -1, 1, 1}),
              (Engine::Rect{0, -1, 3, 2}));
    const Engine::Rect grown = RectExtensions::Extends(Engine::Rect{0, 0, 2, 2}, Engine::Vector2{1, 0.5f});
    EXPECT_EQ(grown, (Engine::Rect{-1, -0.5f, 3, 2.5f}));
    EXPECT_EQ(grown.xMax(), 2.0f); // the maximum corner stays
    EXPECT_EQ(RectExtensions::Extends(Engine::Rect{0, 0, 2, 2}, 1.0f), (Engine::Rect{-1, -1, 3, 3}));

    const FakeUIRect ui;
    const FakeUIRect* absent = nullptr;
    EXPECT_EQ(RectExtensions::GetWorldRect(&ui), (Engine::Rect{1, 2, 3, 4}));
    // A null object gives a default rectangle.
    EXPECT_EQ(RectExtensions::GetWorldRect(absent), Engine::Rect{});
}

TEST(CurrencyCodeMapper, SymbolsFromRegionalData) {
    EXPECT_EQ(CurrencyCodeMapper::GetCurrencySymbolByCode("KRW"), "₩");
    EXPECT_EQ(CurrencyCodeMapper::GetCurrencySymbolByCode("KRW"), "₩"); // from the cache
    // A code with no regional data gives no value rather than the code itself.
    EXPECT_EQ(CurrencyCodeMapper::GetCurrencySymbolByCode("QQQ"), std::nullopt);
}

} // namespace
