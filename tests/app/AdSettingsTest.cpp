// The ads' settings in the data folder: a malformed unit or setting is told once, the game plays.
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>

namespace {

// Plays three headless frames of the real binary over a settings file written for each case, then
// checks the exit code and everything printed. The data folder is emptied before and removed after
// the test, and the process id in its name keeps test processes running at once apart. The cases
// share the folder, each overwriting the settings of the one before.
class AdSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("zibber-ads-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    TestSupport::CommandResult PlayWith(const std::string& settings) const {
        // The unnamed stream closes at the end of this statement, so the settings are on disk
        // before the command starts.
        std::ofstream(m_folder / "settings.json") << settings;
        return TestSupport::RunCommand("ZIBBER_DATA_DIR='" + m_folder.string() + "' '" + ZIBBER_BINARY +
                                       "' --headless --frames 3 2>&1");
    }

    std::filesystem::path m_folder;
};

TEST_F(AdSettingsTest, ABadSettingIsToldInOneLineAndTheGamePlays) {
    // An empty text demands no output at all, as for the last case with its 32-digit unit and an
    // interval of 5.
    const struct {
        const char* settings;
        const char* told; // the whole output
    } cases[] = {
        {R"({"adUnits": {"banner": "xyz"}})",
         "ads: the banner ad unit \"xyz\" is not 32 hexadecimal digits; no banner this run\n"},
        {R"({"adUnits": {"interstitial": 7}})", "not an object of texts; playing with the game's own ad units\n"},
        {R"({"adInterstitialInterval": 0})", "is not a whole number from 1 to 1000; an interstitial every 3 run starts\n"},
        {R"({"adUnits": {"rewarded": "00112233445566778899AABBCCDDEEFF"}, "adInterstitialInterval": 5})", ""},
    };
    for (const auto& c : cases) {
        const TestSupport::CommandResult result = PlayWith(c.settings);
        EXPECT_EQ(result.exitCode, 0) << c.settings;
        const std::string told = c.told;
        if (told.empty()) {
            EXPECT_EQ(result.output, "") << c.settings;
        } else {
            EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
            // Only the end of the line is compared. The size test comes first because the unsigned
            // subtraction would wrap for a shorter output.
            EXPECT_TRUE(result.output.size() >= told.size() &&
                        result.output.compare(result.output.size() - told.size(), told.size(), told) == 0)
                << c.settings << "\n" << result.output;
        }
    }
}

} // namespace
