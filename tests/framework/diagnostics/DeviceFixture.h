#pragma once
// A fresh world whose real-time clock moves by the step the test sets for each frame, the
// preference store in memory, and a record of the framework's log lines.

#include "support/SteppedClock.h"
#include "support/WorldFixture.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/SecurePrefs.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <memory>
#include <string>
#include <vector>

namespace DeviceTest {

class DeviceFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TestSupport::WorldFixture::SetUp();
        Engine::PlayerPrefs::Open({});
        clock = static_cast<TestSupport::SteppedClock*>(
            Engine::Runtime::SetBackend(std::make_unique<TestSupport::SteppedClock>()));
        Lines().clear();
        Tolvan::DebugEmpty::SetSink(
            [](Tolvan::LogLevel, std::string_view line) { Lines().emplace_back(line); });
    }
    void TearDown() override {
        Tolvan::DebugEmpty::SetSink(nullptr);
        TestSupport::WorldFixture::TearDown();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
    }

    // Runs `count` frames of `seconds` each.
    void Frames(int count, double seconds) {
        clock->step = seconds;
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    TestSupport::SteppedClock* clock = nullptr;
};

} // namespace DeviceTest
