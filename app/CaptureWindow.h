#pragma once
// A window for commands that save a frame: software rendering at fixed steps of 1/60 s without
// audio, shown on a display when there is one and drawn offscreen otherwise.

#include "engine/backend/sdl/SdlBackend.h"

#include <memory>
#include <string>

namespace Zibber::App {

// Nullptr (with the reason in `why`) when neither can be made.
std::unique_ptr<Engine::Sdl::SdlBackend> CreateCaptureWindow(int width, int height, std::string& why);

} // namespace Zibber::App
