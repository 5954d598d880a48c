// The zibber command. Headless runs drive the engine loop without a window; the window backend
// and the game scene are wired in as they land.
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Runs `frames` frames (0: until interrupted) of the empty scene on the headless backend.
int RunHeadless(int frames) {
    Engine::SceneManager::RegisterScene(0, "Empty", [] {});
    Engine::HeadlessBackend* backend = Engine::HeadlessBackend::Install();
    Engine::SceneManager::LoadScene(0);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    int ran = 0;
    while ((frames == 0 || ran < frames) && !backend->ShouldQuit()) {
        if (g_interrupted)
            backend->RequestQuit();
        else
            ran += Engine::Runtime::Run(1);
    }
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
    CLI11_PARSE(app, argc, argv);
    if (headless)
        return RunHeadless(frames);
    std::fprintf(stderr, "zibber: the window backend is not wired in yet\n");
    return 0;
}
