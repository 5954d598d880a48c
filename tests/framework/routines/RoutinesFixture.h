#pragma once
// A fresh world driven by a clock the test sets frame by frame, a record of the framework's log
// lines, and failures of routines and lifecycle steps collected instead of printed.

#include "support/SteppedClock.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/diagnostics/DebugEmpty.h"

#include <memory>
#include <string>
#include <vector>

namespace RoutinesTest {

using TestSupport::SteppedClock;

class RoutinesTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        TestSupport::WorldFixture::SetUp();
        clock = static_cast<SteppedClock*>(Engine::Runtime::SetBackend(std::make_unique<SteppedClock>()));
        Lines().clear();
        Failures().clear();
        Tolvan::DebugEmpty::SetSink(
            [](Tolvan::LogLevel, std::string_view line) { Lines().emplace_back(line); });
        Engine::Runtime::SetFailureHandler(
            [](const char* step, std::exception_ptr) { Failures().emplace_back(step); });
    }
    void TearDown() override {
        Tolvan::DebugEmpty::SetSink(nullptr);
        Engine::Runtime::SetFailureHandler({});
        TestSupport::WorldFixture::TearDown();
    }

    // Runs `count` frames.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<std::string>& Failures() {
        static std::vector<std::string> failures;
        return failures;
    }

    SteppedClock* clock = nullptr;
};

} // namespace RoutinesTest
