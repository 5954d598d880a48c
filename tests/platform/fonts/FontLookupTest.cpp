/*
 * Checks which font file and face a lookup picks for a language or a fontconfig pattern, and that
 * a request no font serves gets none. Some tests share one lookup over the machine's fonts, so
 * DejaVu Sans and Noto Sans CJK must be installed. The restricted tests write a configuration into
 * a temporary folder and open their own lookup on it.
 */
#include "platform/fonts/FontLookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>
#include <unistd.h>

namespace {

using Platform::FontFace;
using Platform::FontLookup;
namespace fs = std::filesystem;

// Built on first use and shared from then on, so an answer cached in one test is still there in
// the next.
FontLookup& System() {
    static FontLookup lookup;
    return lookup;
}

TEST(FontLookup, LatinIsDejaVuSans) {
    for (std::string_view language : {"", "en"}) {
        const auto face = System().ForLanguage(language);
        ASSERT_TRUE(face) << language;
        EXPECT_EQ(face->family, "DejaVu Sans");
        EXPECT_EQ(face->index, 0);
        EXPECT_TRUE(fs::is_regular_file(face->file));
    }
}

// Each CJK language gets its own face of the one Noto CJK collection.
TEST(FontLookup, CjkLanguagesPickTheirFaceOfTheCollection) {
    struct Case {
        const char* language;
        const char* family;
    };
    const Case cases[] = {{"ko", "Noto Sans CJK KR"},
                          {"ja", "Noto Sans CJK JP"},
                          {"zh-cn", "Noto Sans CJK SC"},
                          {"zh-tw", "Noto Sans CJK TC"}};
    // Sets drop duplicates: one path means that the four languages share a file, and four indices
    // mean that no two share a face.
    std::set<fs::path> files;
    std::set<int> indices;
    for (const Case& c : cases) {
        const auto face = System().ForLanguage(c.language);
        ASSERT_TRUE(face) << c.language;
        EXPECT_EQ(face->family, c.family) << c.language;
        EXPECT_EQ(face->file.extension(), ".ttc") << c.language;
        files.insert(face->file);
        indices.insert(face->index);
    }
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(indices.size(), 4u) << "every language needs its own face index";
}

// The table check names the characters a language's face cannot draw.
TEST(FontLookup, MissingCharactersAreTheOnesTheLanguagesFaceLacks) {
    // The line break draws nothing and must not be reported as missing.
    EXPECT_EQ(System().MissingCharacters("ko", "시작 Start\n"), std::vector<char32_t>{});
    EXPECT_EQ(System().MissingCharacters("zh-tw", "開始"), std::vector<char32_t>{});
    // 시 stands twice in the text but is reported once.
    EXPECT_EQ(System().MissingCharacters("en", "Start 시작 시"), (std::vector<char32_t>{U'시', U'작'}));
    // \xC3 needs a continuation byte and meets '(' instead; \xE4\xB8 lacks its third byte.
    EXPECT_EQ(System().MissingCharacters("en", "\xC3(\xE4\xB8"), std::vector<char32_t>{})
        << "broken sequences are the replacement character, which DejaVu draws";
    EXPECT_EQ(System().MissingCharacters("tlh", "ab"), (std::vector<char32_t>{U'a', U'b'}))
        << "no face: nothing is drawn";
}

// fontconfig always offers a last-resort face; a face that does not serve the request is none.
TEST(FontLookup, UnservedRequestsAnswerNone) {
    EXPECT_FALSE(System().Find("No Such Family Anywhere"));
    EXPECT_FALSE(System().Find("sans-serif:lang=tlh")); // no installed font covers Klingon
    EXPECT_TRUE(System().Find("DejaVu Sans:bold"));
    // Repeated answers come from the cache and stay the same.
    EXPECT_EQ(System().Find("sans-serif"), System().Find("sans-serif"));
}

// Gives each test an empty font folder and a configuration that names no other, so a lookup opened
// on it sees only what the test copies in.
class RestrictedFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. Remains under the same name
        // are cleared before use.
        m_root = fs::temp_directory_path() /
                 ("zibber-fonts-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "fonts");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path WriteConfig() const {
        const fs::path file = m_root / "fonts.conf";
        // The stream closes when the function returns, so the text is written out before a lookup
        // reads the file.
        std::ofstream out(file);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            << "  <dir>" << (m_root / "fonts").string() << "</dir>\n"
            << "  <cachedir>" << (m_root / "cache").string() << "</cachedir>\n"
            << "</fontconfig>\n";
        return file;
    }

    fs::path m_root;
};

// A device with only a Latin font: Latin is found, CJK answers none instead of the Latin face.
TEST_F(RestrictedFonts, LatinOnlySetupHasNoCjkFace) {
    const auto latin = System().ForLanguage("en");
    ASSERT_TRUE(latin);
    // The font goes in before the lookup is built, so it is already there when fontconfig scans
    // the folder.
    fs::copy_file(latin->file, m_root / "fonts" / latin->file.filename());
    FontLookup lookup(WriteConfig());

    const auto found = lookup.ForLanguage("en");
    ASSERT_TRUE(found);
    // The path shows that the copy was found and not the system's own file.
    EXPECT_EQ(found->file, m_root / "fonts" / latin->file.filename());
    for (const char* language : {"ko", "ja", "zh-cn", "zh-tw"})
        EXPECT_FALSE(lookup.ForLanguage(language)) << language;
}

TEST_F(RestrictedFonts, NoFontsOrNoConfigFindsNothing) {
    FontLookup empty(WriteConfig());
    EXPECT_FALSE(empty.Find("sans-serif"));
    // A configuration that does not exist must not fall back to the system's fonts.
    FontLookup missing(m_root / "absent.conf");
    EXPECT_FALSE(missing.Find("sans-serif"));
}

} // namespace
