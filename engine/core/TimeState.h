#pragma once
// Internal: the clock values behind Engine::Time, advanced by the frame loop.

#include <functional>

namespace Engine::detail {

struct TimeState {
    double time = 0.0;           // game seconds at the start of this frame
    double unscaledTime = 0.0;   // real seconds at the start of this frame
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double startClock = 0.0;     // clock reading at start-up
    double lastClock = 0.0;      // clock reading at the start of this frame
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::function<double()> clock; // the backend's clock

    static TimeState& Get();
    // Starts the clocks at 0 from the current reading of `clockSource`.
    void Restart(std::function<double()> clockSource);
    // Samples the clock at the start of a frame.
    void BeginFrame();
};

} // namespace Engine::detail
