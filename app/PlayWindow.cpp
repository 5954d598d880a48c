#include "app/PlayWindow.h"
#include "app/AdSettings.h"
#include "app/ServicesSetting.h"

#include "app/IdlePacing.h"

#include "game/sound/GameSounds.h"
#include "game/run/PlayManager.h"
#include "game/scene/WindowScene.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlOsBridge.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Random.h"

#include "framework/online/CrossPromotion.h"
#include "platform/clock/FramePacer.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace Zibber::App {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

constexpr double kFixedStep = 1.0 / 60.0;

// An offscreen software renderer on SDL's dummy video driver: the frames are drawn and can be
// captured, but nothing is shown and no display is needed.
std::unique_ptr<Engine::Sdl::SdlBackend> CreateOffscreen(const PlayOptions& options, std::string* whyNot) {
    Engine::Sdl::BackendDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.videoDriver = "dummy";
    desc.softwareRenderer = true;
    desc.hidden = true;
    desc.vsync = false;
    desc.audio = false;
    desc.fixedStep = kFixedStep;
    desc.safeInsets = {options.safeInsets[0], options.safeInsets[1], options.safeInsets[2],
                       options.safeInsets[3]};
    return Engine::Sdl::SdlBackend::Create(desc, whyNot);
}

// Installs the backend the options ask for; nullptr (after one line) when none can run.
Engine::Backend* InstallBackend(const PlayOptions& options) {
    std::string why;
    if (!options.headless) {
        Engine::Sdl::BackendDesc desc;
        desc.width = options.width;
        desc.height = options.height;
        desc.fullScreen = options.fullScreen;
        desc.safeInsets = {options.safeInsets[0], options.safeInsets[1], options.safeInsets[2],
                           options.safeInsets[3]};
        if (auto window = Engine::Sdl::SdlBackend::Create(desc, &why)) {
            if (!window->hasAccelerometer())
                std::fprintf(stderr, "zibber: no accelerometer; tilt steering stays still\n");
            return Engine::Runtime::SetBackend(std::move(window));
        }
        std::fprintf(stderr, "zibber: cannot open a window: %s; --headless --frames N plays without one\n",
                     why.c_str());
        return nullptr;
    }
    if (options.screenshot.empty())
        return Engine::HeadlessBackend::Install(
            Engine::HeadlessDesc{kFixedStep, options.width, options.height});
    if (auto offscreen = CreateOffscreen(options, &why))
        return Engine::Runtime::SetBackend(std::move(offscreen));
    std::fprintf(stderr, "zibber: cannot render offscreen for the screenshot: %s\n", why.c_str());
    return nullptr;
}

} // namespace

int RunPlay(const PlayOptions& options) {
    Engine::Backend* backend = InstallBackend(options);
    if (!backend)
        return 1;
    Engine::Sdl::InstallOsBridge();
    auto* window = dynamic_cast<Engine::Sdl::SdlBackend*>(backend);
    // Without a display nothing paces the frames (no vertical sync, no window to wait for): the
    // fixed steps are held to real time instead of taking every core there is.
    std::optional<Platform::FramePacer> pacer;
    if (options.headless)
        pacer.emplace(kFixedStep);

    if (options.seed)
        Engine::Random::InitState(*options.seed);
    // The bank renders its clips into the window's audio device; without one (headless, or no
    // device at all) clips carry their length only and the run is silent.
    if (Engine::Sdl::SdlAudio* audio = window ? window->audio() : nullptr)
        GameSounds::Build([audio](std::string name, const Engine::Synth::PcmBuffer& pcm) {
            return audio->Load(std::move(name), pcm);
        });
    else
        GameSounds::Build();
    WindowSceneDesc scene;
    scene.fullScreen = options.fullScreen;
    scene.servicesUrl = ServicesUrl(options.services);
    scene.showFrameRate = options.showFrameRate;
    // Without a back end there is no list, and cross promotion shows nothing.
    Tolvan::CrossPromotion::CONFIG_URL(scene.servicesUrl.empty() ? "" : scene.servicesUrl + "/cross/games.json");
    scene.ads = options.ads;
    if (options.ads) {
        scene.adsDesc = AdsFromSettings(scene.adsDesc);
        scene.adsDesc.sdk.consentFile = Engine::Application::persistentDataPath() / "ad_consent.txt";
    }
    WindowScene::Register(scene);
    Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    bool captured = options.screenshot.empty();
    int ran = 0;
    IdlePacing idle;
    while ((options.frames == 0 || ran < options.frames) && !backend->ShouldQuit() &&
           !Engine::Application::isQuitRequested() && !g_interrupted) {
        if (window && !options.headless) { // a screen that waits for the player costs little
            const bool moving =
                PlayManager::playStatus().value() == PLAY_STATUS::PLAYING && Engine::Time::timeScale() > 0.0f;
            if (const double wait = idle.WaitBefore(window->Now(), moving, window->lastEventTime());
                wait > 0.0)
                window->WaitForEvent(wait);
        }
        if (ran == 1 && options.startRun)
            PlayManager::ReqStartPlay(); // once the scene's components have started
        if (window && !options.screenshot.empty() && ran == options.frames - 1)
            window->RequestCapture(options.screenshot, [&captured](bool ok) { captured = ok; });
        ran += Engine::Runtime::Run(1);
        if (pacer)
            pacer->Wait();
        if (ran == 1 && options.reportFirstFrame) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - options.started;
            std::fprintf(stderr, "zibber: first frame shown %.1f ms after start\n", took.count());
        }
    }
    if (!captured && ran < options.frames)
        std::fprintf(stderr, "zibber: stopped after %d of %d frames; no screenshot\n", ran, options.frames);
    Engine::Runtime::SendApplicationQuit();
    GameSounds::Clear(); // the bank's loader goes with the audio device, in the reset
    Engine::Runtime::Reset();
    return captured ? 0 : 1;
}

} // namespace Zibber::App
