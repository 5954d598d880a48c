#pragma once
// The window backend for drawn-frame benchmarks: SDL's dummy video driver and the software
// renderer, hidden, silent, unpaced, with a fixed 60 Hz step, so frames are drawn for real and
// repeatably with no display.

#include "engine/backend/sdl/SdlBackend.h"

namespace BenchSupport {

inline Engine::Sdl::BackendDesc OffscreenDesc() {
    Engine::Sdl::BackendDesc desc;
    desc.videoDriver = "dummy";
    desc.softwareRenderer = true;
    desc.hidden = true;
    desc.vsync = false;
    desc.audio = false;
    desc.fixedStep = 1.0 / 60.0;
    return desc;
}

} // namespace BenchSupport
