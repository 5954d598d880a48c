/*
 * Sets up a software-rendered backend for a command and later takes one picture from it. The
 * caller runs its own frames between the two calls and hands the same backend back for the
 * capture.
 */
#include "app/ScreenshotWindow.h"

#include "engine/backend/sdl/SdlBackend.h"

#include <iostream>
#include <memory>

namespace Zibber::App {

Engine::Backend* InstallScreenshotWindow(int width, int height, const std::string& command) {
    Engine::Sdl::BackendDesc desc;
    desc.width = width;
    desc.height = height;
    desc.softwareRenderer = true;
    desc.vsync = false;
    desc.audio = false;
    desc.fixedStep = kScreenshotStep;
    std::string why;
    auto window = Engine::Sdl::SdlBackend::Create(desc, &why);
    if (!window) { // no display: the same frame, drawn offscreen
        // Only the driver and the visibility change here; size, step and renderer carry over from
        // the first attempt.
        desc.videoDriver = "dummy";
        desc.hidden = true;
        window = Engine::Sdl::SdlBackend::Create(desc, &why);
    }
    if (!window) {
        std::cerr << command << ": no window for the screenshot: " << why << "\n";
        return nullptr;
    }
    return Engine::Runtime::SetBackend(std::move(window));
}

bool CaptureNextFrame(Engine::Backend* backend, const std::string& path, const std::string& command) {
    auto* window = dynamic_cast<Engine::Sdl::SdlBackend*>(backend);
    bool captured = false;
    if (window != nullptr) {
        // The request precedes the frame because Run(1) draws what gets saved; `captured` stays
        // false unless the callback reports a written file.
        window->RequestCapture(path, [&captured](bool written) { captured = written; });
        Engine::Runtime::Run(1);
    }
    if (!captured)
        std::cerr << command << ": the screenshot was not written\n";
    return captured;
}

} // namespace Zibber::App
