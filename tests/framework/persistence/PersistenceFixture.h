#pragma once
// A scratch data folder per test: the persistent data path points at it, the engine's store is
// opened in it (on disk, or in memory for speed), the protected store forgets its key and cache,
// and DebugEmpty lines are captured. Everything is undone afterwards.

#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/SecurePrefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace PersistenceTest {

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("zibber-persistence-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Engine::Application::persistentDataPath(m_folder);
        OpenStore();
        Lines().clear();
        Tolvan::DebugEmpty::SetSink(&RecordLine);
    }
    void TearDown() override {
        Tolvan::DebugEmpty::SetSink(nullptr);
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Opens the engine's store (in memory unless OnDisk() says otherwise) with a fresh protected
    // store over it, as a new process would.
    void OpenStore() {
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(OnDisk() ? m_folder / "prefs.db" : std::filesystem::path());
    }
    virtual bool OnDisk() const { return false; }

    // The raw text the engine's store holds for a protected key ("" when none).
    static std::string Stored(std::string_view key) {
        return Engine::PlayerPrefs::GetString(Tolvan::SecurePrefs::StoredKey(key));
    }
    static bool StoredAtAll(std::string_view key) {
        return Engine::PlayerPrefs::HasKey(Tolvan::SecurePrefs::StoredKey(key));
    }

    static std::size_t LogCount(std::string_view part) {
        std::size_t count = 0;
        for (const std::string& line : Lines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    const std::filesystem::path& folder() const { return m_folder; }

private:
    static void RecordLine(Tolvan::LogLevel, std::string_view line) { Lines().emplace_back(line); }

    std::filesystem::path m_folder;
};

} // namespace PersistenceTest
