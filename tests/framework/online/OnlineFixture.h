#pragma once
// A fresh world for the online components: a data folder of its own (pictures, preferences in
// memory), a settable clock, the SDL texture decoder, and a loopback server the test fills.

#include "support/TestHttpServer.h"
#include "support/WorldFixture.h"

#include "engine/backend/sdl/TextureCodec.h"
#include "engine/core/Runtime.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace OnlineTest {

inline std::int64_t& ClockTicks() {
    static std::int64_t ticks = 0;
    return ticks;
}

class OnlineFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TestSupport::WorldFixture::SetUp();
        // The data folder sits in a folder of the test's own, so a file that escaped it lands there.
        m_root = std::filesystem::temp_directory_path() /
                 ("zibber-online-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(m_root);
        m_data = m_root / "data";
        Engine::Application::persistentDataPath(m_data);
        Engine::PlayerPrefs::Open({}); // in memory: each test starts with nothing stored
        SetDate(2026, 5, 14, 9);
        Tolvan::DeviceTime::SetSource([] { return ClockTicks(); }, [](std::int64_t) { return std::int64_t{0}; });
        Engine::Sdl::InstallTextureDecoder();
    }
    void TearDown() override {
        m_server.Stop();
        TestSupport::WorldFixture::TearDown();
        Tolvan::DeviceTime::SetSource(nullptr, nullptr);
        Engine::TextureCodec::SetDecoder({});
        Engine::PlayerPrefs::Close();
        Engine::Application::persistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    static void SetDate(int year, int month, int day, int hour = 0) {
        Tolvan::CivilTime civil;
        civil.year = year;
        civil.month = month;
        civil.day = day;
        civil.hour = hour;
        ClockTicks() = Tolvan::DateTimeExtensions::FromCivil(civil)->Ticks();
    }

    // Runs frames (with a short real pause each, for the loopback server) until `done` or 5 s.
    static bool StepUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
                return false;
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    TestSupport::TestHttpServer m_server;
    std::filesystem::path m_root;
    std::filesystem::path m_data;
    static inline int s_count = 0;
};

} // namespace OnlineTest
