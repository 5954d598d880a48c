/*
 * Tries an ordinary window first and, if that fails, a hidden one on SDL's "dummy" driver, which
 * needs no display; the description is reused, so size, renderer and step stay the same.
 */
#include "app/CaptureWindow.h"

namespace Zibber::App {

std::unique_ptr<Engine::Sdl::SdlBackend> CreateCaptureWindow(int width, int height, std::string& why) {
    Engine::Sdl::BackendDesc desc;
    desc.width = width;
    desc.height = height;
    desc.softwareRenderer = true;
    desc.vsync = false;
    desc.audio = false;
    desc.fixedStep = 1.0 / 60.0;
    auto window = Engine::Sdl::SdlBackend::Create(desc, &why);
    if (!window) { // no display: the same frame, drawn offscreen
        desc.videoDriver = "dummy";
        desc.hidden = true;
        window = Engine::Sdl::SdlBackend::Create(desc, &why);
    }
    return window;
}

} // namespace Zibber::App
