#pragma once
// Holds a loop that has no display to wait for (no vertical sync, no window) to a fixed number
// of frames per second of real time, by putting the calling thread to sleep between frames.

#include <chrono>

namespace Platform {

class FramePacer {
public:
    // `frameSeconds` of real time per frame; 0 or less does not wait at all.
    explicit FramePacer(double frameSeconds);

    // Paces to `framesPerSecond` from the next wait on (0 or less: no waiting), as a frame-rate
    // choice asks.
    void framesPerSecond(int framesPerSecond);

    // Sleeps until one frame has passed since the previous call returned (at once on the first
    // call). A frame that took longer than its share is not made up by shorter ones after it.
    void Wait();

private:
    std::chrono::steady_clock::duration m_frame;
    std::chrono::steady_clock::time_point m_last;
    bool m_started = false;
};

} // namespace Platform
