#pragma once
// A fresh world, an in-memory preference store in a scratch data folder, a pinned system
// language and captured development-log lines; and a localiser built over a given table.

#include "support/WorldFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/StringLocalizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LocalizationTest {

using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;

// Key, Korean, English, Simplified, Traditional; CRLF line breaks as the game's tables have.
inline const std::string kTable = "KEY_TEXT,TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN\r\n"
                                  "TXT_START,시작,Start,开始,開始\r\n"
                                  "TXT_TWO_LINES,가\\n나,A\\nB,甲\\n乙,甲\\n乙\r\n"
                                  "TXT_FORMAT_TIME,시간 {0},Time {0},时间 {0},時間 {0}\r\n";

class LocalizerFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        static std::atomic<int> counter{0};
        m_folder = std::filesystem::temp_directory_path() /
                   ("zibber-l10n-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_folder);
        Engine::Application::persistentDataPath(m_folder);
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(std::filesystem::path());
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* value = std::getenv(name))
                m_savedEnv.emplace_back(name, value);
            ::unsetenv(name);
        }
        SystemLanguage("en_US.UTF-8");
        Lines().clear();
        Tolvan::DebugEmpty::SetSink(&Record);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Tolvan::DebugEmpty::SetSink(nullptr);
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
        ::unsetenv("LANG");
        for (const auto& [name, value] : m_savedEnv)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    static void SystemLanguage(const char* locale) { ::setenv("LANG", locale, 1); }

    // A localiser over `table` (and `banned`), with a font for Korean and one for Simplified
    // Chinese only, woken as the scene would wake it.
    static Tolvan::StringLocalizer* MakeLocalizer(std::optional<std::string> table = kTable,
                                                  std::optional<std::string> banned = std::nullopt) {
        Engine::SceneObject* object = Engine::SceneObject::Create("StringLocalizer");
        object->SetActive(false);
        auto* localizer = object->AddComponent<Tolvan::StringLocalizer>();
        localizer->m_textAsset = std::move(table);
        localizer->m_textBannedWord = std::move(banned);
        localizer->m_lstLangOptions = {{LANGUAGE::KOREAN, "ko"}, {LANGUAGE::CHINESE_SIMPLIFIED, "zh-cn"}};
        object->SetActive(true);
        return localizer;
    }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Record(Tolvan::LogLevel, std::string_view line) { Lines().emplace_back(line); }

    std::filesystem::path m_folder;
    std::vector<std::pair<std::string, std::string>> m_savedEnv;
};

} // namespace LocalizationTest
