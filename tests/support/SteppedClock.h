#pragma once
// A backend whose clock moves only by the step the test gives each frame (binary fractions of
// a second keep every sum of steps exact).

#include "engine/core/Runtime.h"

namespace TestSupport {

class SteppedClock final : public Engine::Backend {
public:
    double step = 0.125; // seconds added at each frame's poll
    void PollEvents() override { m_now += step; }
    void Render() override {}
    void Present() override {}
    double Now() override { return m_now; }
    bool ShouldQuit() override { return false; }
    int ScreenWidth() const override { return 720; }
    int ScreenHeight() const override { return 1280; }

private:
    double m_now = 0.0;
};

} // namespace TestSupport
