#pragma once
// A fresh world for the time manager: engine and framework statics reset, the preference store in
// memory, a headless backend (1/60 s of real time per frame unless a test asks otherwise), and a
// device clock the test sets by hand.

#include "framework/behaviour/StaticReset.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"
#include "framework/time/TimeManager.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace TimeTest {

// The device clock the manager reads: universal ticks and a zone offset, set by the test.
inline std::int64_t& FakeUtcTicks() {
    static std::int64_t ticks = 0;
    return ticks;
}
inline std::int64_t& FakeOffsetTicks() {
    static std::int64_t ticks = 0;
    return ticks;
}

inline Tolvan::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *Tolvan::DateTimeExtensions::FromCivil(Tolvan::CivilTime{year, month, day, hour, minute, second, 0});
}

class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        Engine::PlayerPrefs::Open({});
        FakeUtcTicks() = At(2030, 6, 15, 9, 0, 0).Ticks();
        FakeOffsetTicks() = 0;
        Tolvan::DeviceTime::SetSource([] { return FakeUtcTicks(); }, [](std::int64_t) { return FakeOffsetTicks(); });
    }
    void TearDown() override {
        Fresh();
        Tolvan::DeviceTime::SetSource(nullptr, nullptr);
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
    }
    static void Fresh() {
        Engine::Runtime::Reset();
        Tolvan::ResetBehaviourStatics();
    }

    // A manager on a new object, with no addresses unless given.
    static Tolvan::TimeManager* MakeManager(const std::string& quenby = {}, const std::string& google = {}) {
        Engine::SceneObject* object = Engine::SceneObject::Create("TimeManager");
        Tolvan::TimeManager* manager = object->AddComponent<Tolvan::TimeManager>();
        manager->m_szQuenbyUri = quenby;
        manager->m_szGoogleUri = google;
        manager->m_httpLimits = Platform::HttpLimits{300, 600};
        return manager;
    }

    // Runs frames (the device clock moving with them) until the first fetch has finished or ten
    // seconds of wall time passed; answers the longest frame.
    static std::chrono::steady_clock::duration StepUntilFetched() {
        using Clock = std::chrono::steady_clock;
        Clock::duration longest{};
        const Clock::time_point start = Clock::now();
        while (!Tolvan::TimeManager::isFetchedFinished() && Clock::now() - start < std::chrono::seconds(10)) {
            const Clock::time_point before = Clock::now();
            StepFrame();
            if (Clock::now() - before > longest)
                longest = Clock::now() - before;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return longest;
    }
    // One frame; the device clock advances by the headless step of 1/60 s.
    static void StepFrame() {
        FakeUtcTicks() += Tolvan::DateTime::TicksPerSecond / 60;
        Engine::Runtime::Step();
    }
};

} // namespace TimeTest
