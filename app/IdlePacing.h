#pragma once
// When a window's loop may rest. While nothing moves on its own (the lobby, the result, a paused
// run) and no input came for a moment, a frame is due only when an event arrives or at a low
// rate, so a screen that waits for the player costs little. During a run, and for a moment after
// input or a change between moving and resting (so that what it set off, a button's fade or a
// screen opening, plays smoothly), every frame runs. Pure logic; main thread only.

namespace Zibber::App {

class IdlePacing {
public:
    // Frames per second while resting; whatever animates still moves, at this rate.
    static constexpr double IDLE_FRAME_RATE = 10.0;
    // Seconds of full rate after the last event or a change between moving and resting.
    static constexpr double LIVELY_SECONDS = 0.5;

    // The longest the loop may wait for an event before the next frame, in seconds; 0 for none.
    // `now` and `lastEvent` (when the backend last read an event, negative for never) are
    // seconds on one clock; `moving` tells whether a run is being played.
    double WaitBefore(double now, bool moving, double lastEvent) {
        if (!m_known || moving != m_moving) {
            m_known = true;
            m_moving = moving;
            m_changedAt = now;
        }
        const bool lively =
            now - m_changedAt < LIVELY_SECONDS || (lastEvent >= 0.0 && now - lastEvent < LIVELY_SECONDS);
        return moving || lively ? 0.0 : 1.0 / IDLE_FRAME_RATE;
    }

private:
    bool m_known = false;
    bool m_moving = false;
    double m_changedAt = 0.0;
};

} // namespace Zibber::App
