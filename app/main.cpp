// The zibber command: the engine loop in a window, or headless with a fixed step. The game scene
// is wired in as it lands; until then both run an empty scene.
#include "app/CommandRegistry.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Runs `frames` frames (0: until quit or interrupted) of the empty scene on `backend`, which the
// runtime owns from here on.
int RunLoop(Engine::Backend* backend, int frames) {
    Engine::SceneManager::RegisterScene(0, "Empty", [] {});
    Engine::SceneManager::LoadScene(0);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    int ran = 0;
    while ((frames == 0 || ran < frames) && !backend->ShouldQuit() && !g_interrupted)
        ran += Engine::Runtime::Run(1);
    Engine::Runtime::SendApplicationQuit();
    Engine::Runtime::Reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zibber: dodge the bullets for as long as you can"};
    bool headless = false;
    int frames = 0;
    app.add_flag("--headless", headless, "Run without a window or audio device");
    app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    std::vector<Zibber::App::CommandEntry> commands;
    for (Zibber::App::CommandFactory factory : Zibber::App::RegisteredCommands())
        commands.push_back(factory(app));
    CLI11_PARSE(app, argc, argv);
    for (const Zibber::App::CommandEntry& entry : commands)
        if (entry.command != nullptr && entry.command->parsed())
            return entry.run();
    if (headless)
        return RunLoop(Engine::HeadlessBackend::Install(), frames);
    auto window = Engine::Sdl::SdlBackend::Create();
    if (!window)
        return 1; // the backend said why on standard error
    return RunLoop(Engine::Runtime::SetBackend(std::move(window)), frames);
}
