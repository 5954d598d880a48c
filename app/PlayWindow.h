#pragma once
// The play path of the zibber command: picks the backend (a window, an offscreen software
// renderer for a headless capture, or the fixed-step headless backend), loads the game scene with
// the window's view on top, runs the frames and saves the last one as a PNG when asked. A window
// outside a run rests between frames until input comes (IdlePacing). Without a window it plays
// only when asked to (headless), for a given number of frames held to real time.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <optional>

namespace Zibber::App {

// How the command was asked to play.
struct PlayOptions {
    bool headless = false;            // no window: fixed steps of 1/60 s, one per 1/60 s of
                                      // real time
    int frames = 0;                   // frames to run; 0 runs until quit or interrupted (a
                                      // window only: main refuses it headless)
    std::filesystem::path screenshot; // PNG of the last frame (needs frames > 0); headless
                                      // captures render offscreen with the software renderer
    bool startRun = false;            // start a run at once, as the start control would
    bool fullScreen = false;          // open the window full screen
    int width = 450;                  // window size in screen points
    int height = 800;
    std::array<int, 4> safeInsets{}; // emulated cut-outs: left, top, right, bottom, in points
    // Seed of the engine's random source; unset, every run differs.
    std::optional<std::int32_t> seed;
    // When set, one line on stderr tells how long after `started` the first frame was shown.
    bool reportFirstFrame = false;
    // Base address of the back end (`zibber serve`); empty: the settings file's, else none.
    std::string services;
    // Draw the frames per second in the upper left corner.
    bool showFrameRate = false;
    // The local ad SDK's consent question, banner and interstitials (ad units from the settings
    // file); off, no ads at all.
    bool ads = true;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Plays as asked. The exit code: 0, or 1 when a requested capture was not written or the
// backend could not start (a window that cannot open says why in one line).
int RunPlay(const PlayOptions& options);

} // namespace Zibber::App
