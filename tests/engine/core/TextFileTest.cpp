/*
 * Writes small files with and without a UTF-8 byte order mark into a temporary folder and checks
 * the text that comes back. One test reads them straight through TextFile, the other goes through
 * Resources, which takes a name without the .csv ending. The fixture builds the folder before each
 * test and removes it afterwards. It also puts back the resource root, which outlives a single
 * test.
 */
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr const char* kMark = "\xEF\xBB\xBF";

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_folder = std::filesystem::temp_directory_path() / ("zibber-textfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Tables");
        m_previousRoot = Engine::Resources::Root();
    }
    void TearDown() override {
        Engine::Resources::SetRoot(m_previousRoot);
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = m_folder / name;
        // Binary mode writes \r\n and the mark byte for byte. The temporary stream closes at the
        // end of the statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path m_folder;
    std::filesystem::path m_previousRoot;
};

// What a spreadsheet writes for "CSV UTF-8" must read like the same text saved without the mark;
// only the leading mark goes, a later one (or a second one) is content.
TEST_F(TextFileTest, ReadDropsOneLeadingByteOrderMark) {
    struct Case {
        std::string text;
        std::string read;
    };
    const Case cases[] = {
        {std::string(kMark) + "Key,Group\r\n", "Key,Group\r\n"},
        {"Key,Group\r\n", "Key,Group\r\n"},
        {std::string(kMark) + kMark + "x", std::string(kMark) + "x"},
        {std::string("a") + kMark, std::string("a") + kMark},
        {kMark, ""},
        {"\xEF\xBB", "\xEF\xBB"}, // a cut-off mark is not one
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto path = Write("text.csv", c.text);
        EXPECT_EQ(Engine::TextFile::Read(path), std::optional<std::string>(c.read)) << testing::PrintToString(c.text);
    }
    // A missing file gives no value, which differs from the empty string that an empty file or a
    // lone mark gives.
    EXPECT_EQ(Engine::TextFile::Read(m_folder / "missing.csv"), std::nullopt);
}

TEST_F(TextFileTest, ResourceTextsDropTheByteOrderMark) {
    Write("Tables/BulletData.csv", std::string(kMark) + "Key,Group\r\n");
    Engine::Resources::SetRoot(m_folder);
    EXPECT_EQ(Engine::Resources::LoadText("Tables/BulletData"), std::optional<std::string>("Key,Group\r\n"));
}

} // namespace
