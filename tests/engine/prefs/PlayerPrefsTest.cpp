/*
 * Checks a process-wide preference store kept in a file: typed values, persistence across close
 * and reopen, the location used when nothing was opened, and calls that race a reopen. Access goes
 * through static functions, so the open store is state the tests share; the fixture opens it in a
 * temporary folder before each test and closes it afterwards. A second temporary folder serves as
 * the application's data folder, which lets a test tell the explicitly opened store from one
 * opened on demand.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/device/Application.h"
#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using Engine::PlayerPrefs;
using PrefsTest::TempFolder;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // A lazy open must never reach the real data folder of the user running the tests.
    void SetUp() override {
        Engine::Application::persistentDataPath(m_data.path());
        PlayerPrefs::Open(m_folder / "prefs.db");
    }
    void TearDown() override {
        // The folder members outlive TearDown, so the store is closed while both folders still
        // exist.
        PlayerPrefs::Close();
        Engine::Application::persistentDataPath({});
    }

    TempFolder m_folder;
    TempFolder m_data;
};

TEST_F(PlayerPrefsTest, EachTypeReadsBackAndAGetOfAnotherTypeAnswersItsDefault) {
    EXPECT_TRUE(PlayerPrefs::SetInt("int", 5));
    EXPECT_TRUE(PlayerPrefs::SetFloat("float", std::numeric_limits<float>::quiet_NaN()));
    // 2^40 needs more than 32 bits; cut down to an int it would read back as 0.
    EXPECT_TRUE(PlayerPrefs::SetLong("long", std::int64_t{1} << 40));
    // The explicit length keeps the embedded zero byte. Built from the literal alone, the string
    // would end after "a".
    EXPECT_TRUE(PlayerPrefs::SetString("text", std::string("a\0b", 3)));

    // Each key asked as every type, with defaults -1, -1.5, -2 and "fallback".
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* key;
        std::int32_t i;
        float f;
        std::int64_t l;
        std::string s;
    };
    const Row rows[] = {
        {"int", 5, -1.5f, -2, "fallback"},
        {"float", -1, nan, -2, "fallback"},
        {"long", -1, -1.5f, std::int64_t{1} << 40, "fallback"},
        {"text", -1, -1.5f, -2, std::string("a\0b", 3)},
        {"absent", -1, -1.5f, -2, "fallback"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1), row.i);
        const float f = PlayerPrefs::GetFloat(row.key, -1.5f);
        // NaN compares unequal even to itself, so the row holding it needs its own check.
        EXPECT_TRUE(std::isnan(row.f) ? std::isnan(f) : f == row.f) << f;
        EXPECT_EQ(PlayerPrefs::GetLong(row.key, -2), row.l);
        EXPECT_EQ(PlayerPrefs::GetString(row.key, "fallback"), row.s);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");

    // A key holds one value of one type: writing text replaces the int, so GetInt falls back to
    // its default while the key still exists.
    EXPECT_TRUE(PlayerPrefs::SetString("int", "now text"));
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("int"));
}

TEST_F(PlayerPrefsTest, ValuesAndDeletionsOutliveCloseAndReopen) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("deleted", 2);
    EXPECT_TRUE(PlayerPrefs::DeleteKey("deleted"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    PlayerPrefs::Open(m_folder / "prefs.db");
    EXPECT_EQ(PlayerPrefs::path(), m_folder / "prefs.db");
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));

    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    // Opens over a store that was not closed first, and without a Save after DeleteAll; the
    // deletion must still hold.
    PlayerPrefs::Open(m_folder / "prefs.db");
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

TEST_F(PlayerPrefsTest, WithoutOpenTheStoreLivesInTheApplicationDataFolder) {
    PlayerPrefs::SetInt("lazy", 1);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::DefaultPath(), m_data / "prefs.db");
    EXPECT_FALSE(PlayerPrefs::HasKey("lazy")); // opens the default store, not the one closed
    EXPECT_TRUE(PlayerPrefs::SetInt("lazy", 3));
    EXPECT_EQ(PlayerPrefs::path(), m_data / "prefs.db");
    EXPECT_TRUE(std::filesystem::exists(m_data / "prefs.db"));
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 3);
}

TEST_F(PlayerPrefsTest, CallsRacingAReopenOnAnotherThreadAreThreadSafe) {
    PlayerPrefs::SetInt("shared", 9);
    // The only local both threads touch, hence atomic; the two counters stay on the test's thread.
    std::atomic<bool> bDone{false};
    std::thread reopener([&] {
        for (int i = 0; i < 20; ++i)
            PlayerPrefs::Open(m_folder / "prefs.db"); // destroys the store other calls are using
        bDone = true;
    });
    int reads = 0;
    int wrong = 0;
    while (!bDone) {
        // Every call reaches a whole store: the old one or the reopened one, both holding the value.
        wrong += PlayerPrefs::GetInt("shared") != 9;
        ++reads;
    }
    reopener.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(reads, 0);
}

} // namespace
