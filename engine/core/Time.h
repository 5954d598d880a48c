#pragma once
// The engine's clocks. Game time is scaled and sampled once at the start of each frame; real
// time is read live from the backend's clock. All values are seconds. Main thread only.

namespace Engine {

class Time {
public:
    // Seconds of game time since start-up, sampled at the start of the current frame.
    static float time();
    static double timeAsDouble();
    // Scaled seconds the current frame advanced game time by (0 while the time scale is 0).
    static float deltaTime();
    // Seconds of real time between the start of the previous frame and of this one.
    static float unscaledDeltaTime();
    // Seconds of real time since start-up, sampled at the start of the current frame.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Seconds of real time since start-up, read now from the backend's clock.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Game seconds per real second; 0 stops game time. Negative or non-finite values are ignored.
    static float timeScale();
    static void timeScale(float value);
    // Upper bound, in real seconds, of one frame's step of game time (a stalled window does not
    // make the world jump). Default 1/3 s; values <= 0 are ignored.
    static float maximumDeltaTime();
    static void maximumDeltaTime(float seconds);
    // Frames begun since start-up (1 during the first frame).
    static int frameCount();
    // Frames per second the window backend aims for; -1 means the platform default.
    static int targetFrameRate();
    static void targetFrameRate(int framesPerSecond);
    // Vertical blanks to wait per presented frame (0: no vertical sync), for the window backend.
    static int vSyncCount();
    static void vSyncCount(int count);
};

} // namespace Engine
