// Where the game finds its back end: `--services`, or the settings file in the data folder.
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test an empty data folder of its own, so the only settings file the game can find
// there is the one the test wrote.
class ServicesSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("zibber-services-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before Play
    // starts the game. Opening truncates, so each call replaces the earlier text.
    void WriteSettings(const std::string& text) const { std::ofstream(m_folder / "settings.json") << text; }
    // A short headless game in the scratch data folder; standard error joins the output.
    TestSupport::CommandResult Play(const std::string& extra = {}) const {
        // The folder and binary are quoted for the shell, but extra goes in as it is: it may hold
        // several words and must bring its own quotes.
        return TestSupport::RunCommand("ZIBBER_DATA_DIR='" + m_folder.string() + "' '" + ZIBBER_BINARY +
                                       "' --headless --frames 3 " + extra + " 2>&1");
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        // Searching on from at + 1 also counts overlapping matches: "aa" is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::filesystem::path m_folder;
};

TEST_F(ServicesSettingTest, ASettingsFileThatDoesNotReadIsToldOnceAndTheGamePlays) {
    // Three ways to fail: text that is not JSON, JSON that is not an object, and an object whose
    // "services" is a number.
    for (const char* text : {"not json", "[1]", R"({"services": 8787})"}) {
        WriteSettings(text);
        const TestSupport::CommandResult result = Play();
        // A bad file must not stop the game: it still plays its three frames and exits with 0.
        EXPECT_EQ(result.exitCode, 0) << text << "\n" << result.output;
        EXPECT_EQ(Count(result.output, "settings.json is not a JSON object with a text \"services\""), 1u)
            << text << "\n" << result.output;
    }
}

TEST_F(ServicesSettingTest, TheSettingsAddressIsUsedAndTheCommandLineWins) {
    // The bracket is never closed, so the address cannot parse. The error quotes the address in
    // use, which shows where it came from without any server.
    WriteSettings(R"({"services": "http://[unparsable"})");
    const TestSupport::CommandResult fromFile = Play();
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.output;
    EXPECT_EQ(Count(fromFile.output, "\"http://[unparsable/getTime\" does not parse"), 1u) << fromFile.output;

    // The settings file is still in place, so both sources offer an address here and the error
    // tells which one was taken.
    const TestSupport::CommandResult fromLine = Play("--services 'http://[other'");
    EXPECT_EQ(fromLine.exitCode, 0) << fromLine.output;
    EXPECT_EQ(Count(fromLine.output, "\"http://[other/getTime\" does not parse"), 1u) << fromLine.output;
    // The file's address must not appear at all, not even as a second attempt after the command
    // line's one fails.
    EXPECT_EQ(Count(fromLine.output, "unparsable"), 0u) << fromLine.output;
}

} // namespace
