/*
 * Spaces out the returns of Wait by sleeping on the steady clock, so setting the device's wall
 * clock does not disturb the pace.
 */
#include "platform/clock/FramePacer.h"

#include <thread>

namespace Platform {

FramePacer::FramePacer(double frameSeconds)
    : m_frame(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(frameSeconds > 0.0 ? frameSeconds : 0.0))) {}

void FramePacer::framesPerSecond(int framesPerSecond) {
    m_frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0));
}

void FramePacer::Wait() {
    const auto now = std::chrono::steady_clock::now();
    if (m_started && now < m_last + m_frame)
        std::this_thread::sleep_until(m_last + m_frame);
    m_started = true;
    // Read again after the sleep, so lateness shifts the next deadline: with 20 ms frames, a
    // return at 23 ms makes it 43 ms.
    m_last = std::chrono::steady_clock::now();
}

} // namespace Platform
