#pragma once
// The window the screenshot options of the zibber commands draw in: the software renderer at a
// fixed 1/60 s step in a window of the size asked for (any display, else SDL's dummy driver
// offscreen), and the capture of its next frame.

#include "engine/core/Runtime.h"

#include <string>

namespace Zibber::App {

inline constexpr double kScreenshotStep = 1.0 / 60.0;
inline constexpr int kMaxScreenshotPoints = 16384; // the largest window side asked for, points

// Installs the window as the runtime's backend; nullptr, with the reason on standard error after
// `command` ("zibber controller"), when none can be made.
Engine::Backend* InstallScreenshotWindow(int width, int height, const std::string& command);
// Draws one more frame and saves it as a PNG at `path`; false (said on standard error) when the
// backend is no window or the file was not written.
bool CaptureNextFrame(Engine::Backend* backend, const std::string& path, const std::string& command);

} // namespace Zibber::App
