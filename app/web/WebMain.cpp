// The zibber page: the game in a browser canvas, one frame per animation frame of the page
// (emscripten_set_main_loop, no blocking anywhere). The page's script (shell.html) starts it
// once the data folder is loaded from IndexedDB, feeds it tilt and visibility, and reads its
// state for the page's test. Query options of the page pick a mode:
//   (none)       the game, in the lobby until the player starts a run
//   ?sim=SEED    no window: one seeded headless run with the dodging bot, as
//                `zibber sim --seed SEED --runs 1 --bot dodge --json` plays it
//   ?bullets=N   a run with an invincible hero and about N bullets kept in flight, stepped by 1/60 s
//                a frame and timed per frame (no ads)
//   ?ads=0       the game without ads, as `zibber --no-ads`
#include "app/web/WebPage.h"
#include "app/IdlePacing.h"

#include "game/scene/GameScene.h"
#include "game/sound/GameSounds.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"
#include "game/bullets/Bullet.h"
#include "game/controllers/ControllerPanels.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/tools/Simulation.h"
#include "game/controllers/UIController.h"
#include "game/scene/WindowScene.h"

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlOsBridge.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"

#include "framework/diagnostics/device/NetworkStatus.h"
#include "framework/ads/AdManager.h"

#include "platform/os/OsBridge.h"
#include "platform/storage/DurableWrites.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Zibber;

struct PageState {
    Engine::Sdl::SdlBackend* window = nullptr;
    long long frames = 0;
    App::IdlePacing idle;   // a page that waits for the player draws at a low rate, as a window does
    double lastRun = -1.0; // window->Now() at the last frame run
    bool tiltSeen = false;
    std::string stateText;                 // the last answer of zibber_web_state, kept for the page
    std::vector<double> frameMilliseconds; // ?bullets=N: the time of each frame's work
};

PageState g_page;

void Frame() {
    // Every animation frame during a run; while the page waits for the player, only at the idle
    // rate or as soon as input comes (taken in here, shown by the frame it starts).
    Engine::Sdl::SdlBackend& window = *g_page.window;
    const bool moving = PlayManager::playStatus().value() == PLAY_STATUS::PLAYING && Engine::Time::timeScale() > 0.0f;
    const double wait = g_page.idle.WaitBefore(window.Now(), moving, window.lastEventTime());
    if (WebPage::Options().bullets == 0 && wait > 0.0 && g_page.lastRun >= 0.0 && window.Now() - g_page.lastRun < wait &&
        !window.WaitForEvent(0.0))
        return;
    g_page.lastRun = window.Now();
    const double started = emscripten_get_now();
    Engine::Runtime::Run(1);
    ++g_page.frames;
    if (WebPage::Options().bullets > 0 && g_page.frameMilliseconds.size() < 100000)
        g_page.frameMilliseconds.push_back(emscripten_get_now() - started);
}

// A level that keeps about `inFlight` bullets up: a volley every frame, each bullet living 100
// frames and flying a random way from anywhere in the field.
void LoadSteadyLevel(int inFlight) {
    constexpr int kFramesOfLife = 100;
    const int volley = std::max(1, inFlight / kFramesOfLife);
    const std::string lifeTime = std::to_string(kFramesOfLife / 60.0 - 1.0 / 120.0);
    std::string bullets = "Key,Group,isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,"
                          "PosRandomY_Max,MoveSpeed,RandomSpeed,MoveDirection,RandomDirection,LifeTime,"
                          "BulletResource\r\n";
    for (int key = 1; key <= volley; ++key)
        bullets += std::to_string(key) + ",1,0,0,0,-2.7,2.7,-4.9,4.9,1,0.5,0,180," + lifeTime +
                   ",Templates/Bullets/Small\r\n";
    BulletData::LoadTable(bullets);
    BulletSpawnData::LoadTable(std::string("key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,"
                                           "RandomGroupID\r\n1,1,0,0.01,0,7,\r\n"));
}

void StartGame() {
    const WebPage::PageOptions& options = WebPage::Options();
    Engine::Sdl::BackendDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.hostPaced = true; // the page's animation frames pace the loop
    // Timed runs step the game by 1/60 s a frame, so the level holds its bullet count whatever
    // rate the page draws at.
    if (options.bullets > 0)
        desc.fixedStep = 1.0 / 60.0;
    std::string why;
    auto window = Engine::Sdl::SdlBackend::Create(desc, &why);
    if (!window) {
        std::fprintf(stderr, "zibber: the page cannot draw: %s\n", why.c_str());
        return;
    }
    g_page.window = window.get();
    Engine::Runtime::SetBackend(std::move(window));
    // Addresses, the clipboard, picture decoding and screenshots, as the desktop window has them.
    Engine::Sdl::InstallOsBridge();
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    if (Engine::Sdl::SdlAudio* audio = g_page.window->audio())
        GameSounds::Build([audio](std::string name, const Engine::Synth::PcmBuffer& pcm) {
            return audio->Load(std::move(name), pcm);
        });
    else
        GameSounds::Build();
    WindowSceneDesc scene;
    scene.servicesUrl = options.servicesUrl;
    // The ads, as the desktop window has them.
    scene.ads = options.ads && options.bullets == 0; // a timed run measures the game alone
    scene.adsDesc.sdk.consentFile = std::string(WebPage::kDataFolder) + "/ad_consent.txt";
    if (options.bullets > 0) {
        GameSceneDesc game = WindowScene::Desc(scene);
        game.heroInvincible = true;
        GameScene::Register(game);
    } else {
        WindowScene::Register(scene);
    }
    Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    if (options.bullets > 0) {
        LoadSteadyLevel(options.bullets);
        Engine::Runtime::Run(1);
        PlayManager::ReqStartPlay();
    }
    EM_ASM({ Module.zibberPage.gameStarted = true; });
    emscripten_set_main_loop(&Frame, 0, 0);
}

// ?sim=SEED: the seeded run, its JSON lines kept for the page (Module.zibberSim).
void RunSimulation(std::uint32_t seed) {
    Simulation::Options options;
    options.seed = seed;
    options.runs = 1;
    options.bot = Simulation::BOT::DODGE;
    options.json = true;
    options.progress = false;
    std::ostringstream out;
    std::ostringstream err;
    const int code = Simulation::Run(options, out, err);
    EM_ASM({ Module.zibberSim = ({code: $0, out: UTF8ToString($1), err: UTF8ToString($2)}); }, code,
           out.str().c_str(), err.str().c_str());
}

void OnDataFolderReady() {
    const WebPage::PageOptions& options = WebPage::Options();
    if (options.simSeed) {
        RunSimulation(*options.simSeed);
        return;
    }
    StartGame();
}

} // namespace

extern "C" {

// Tilt from the page's device-orientation events, as the gravity the device feels in units of
// standard gravity (-z lying face up), as the engine's accelerometer reads it.
EMSCRIPTEN_KEEPALIVE void zibber_web_tilt(float x, float y, float z) {
    g_page.tiltSeen = true;
    Engine::InputFeed::Acceleration(Engine::Vector3{x, y, z});
}

// What the page learnt of tilt after "tap to start": 0 when the browser has no motion sensor or
// the player refused it, so the tilt panel says so and the arrows steer.
EMSCRIPTEN_KEEPALIVE void zibber_web_tilt_status(int available) {
    if (available != 0)
        return;
    if (ControllerPanels* panels = Engine::FindObjectOfType<ControllerPanels>())
        panels->ShowTiltUnavailable();
}

// Frames run so far (the page's first-frame time waits for 1).
EMSCRIPTEN_KEEPALIVE int zibber_web_frames() { return static_cast<int>(g_page.frames); }

// The page was hidden (1) or shown again (0): a hidden page is the application in the background,
// which holds a run; showing it again does not resume the run by itself.
EMSCRIPTEN_KEEPALIVE void zibber_web_visibility(int hidden) { Engine::Application::SetPaused(hidden != 0); }

// Starts a run, as the start control does (the page's test and "tap to start" use it).
EMSCRIPTEN_KEEPALIVE void zibber_web_start_run() {
    if (g_page.window != nullptr)
        PlayManager::ReqStartPlay();
}

// Chooses a controller as its switch button does (0 arrows, 1 pad, 2 tilt); stored at once.
EMSCRIPTEN_KEEPALIVE void zibber_web_choose_controller(int type) {
    if (g_page.window == nullptr)
        return; // the saves are not loaded yet
    if (auto chosen = ControllerTypeFromInt(type))
        UIController::controllerType().Value(*chosen);
}

// Puts `text` on the clipboard as the share button does; 1 when the browser took it.
EMSCRIPTEN_KEEPALIVE int zibber_web_copy(const char* text) {
    return Platform::OsBridge::SetClipboardText(text) ? 1 : 0;
}

// Decodes `length` bytes as the cross promotion's pictures are: {"width":..,"height":..} or
// {"error":".."}; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zibber_web_decode(const char* bytes, int length) {
    std::string why;
    const auto picture = Engine::TextureCodec::Decode(std::string_view(bytes, length > 0 ? length : 0), why);
    nlohmann::json answer;
    if (picture) {
        answer["width"] = picture->width;
        answer["height"] = picture->height;
    } else {
        answer["error"] = why;
    }
    g_page.stateText = answer.dump();
    return g_page.stateText.c_str();
}

// What the page's test checks, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zibber_web_state() {
    nlohmann::json state;
    if (g_page.window == nullptr) {
        // Nothing may reach the saves before the data folder is loaded: it would read them empty.
        state["frames"] = 0;
        state["loading"] = true;
        g_page.stateText = state.dump();
        return g_page.stateText.c_str();
    }
    state["frames"] = g_page.frames;
    state["status"] = static_cast<int>(PlayManager::playStatus().value());
    state["playTime"] = PlayManager::playTime().Value();
    const Engine::Vector3 hero = Player::position();
    state["hero"] = {hero.x, hero.y};
    state["bullets"] = Bullet::flyingBullets().size();
    state["controller"] = static_cast<int>(UIController::controllerType().Value());
    state["paused"] = Engine::Application::isPaused();
    state["tiltSeen"] = g_page.tiltSeen;
    state["touches"] = Engine::Input::touchCount();
    state["network"] = static_cast<int>(Tolvan::NetworkStatus::ReadReachability());
    state["picturesFolder"] = Platform::OsBridge::PicturesFolder().string();
    state["adsInitialized"] = Tolvan::AdManager::isInitialized();
    if (ControllerPanels* panels = Engine::FindObjectOfType<ControllerPanels>())
        if (Tolvan::UILocalizedText* hint = panels->built().tiltHintText.Get())
            state["tiltHint"] = hint->textID();
    std::vector<double> times = g_page.frameMilliseconds;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state["frameMsMedian"] = times[times.size() / 2];
        state["frameMsP90"] = times[times.size() * 9 / 10];
        state["framesTimed"] = times.size();
    }
    g_page.stateText = state.dump();
    return g_page.stateText.c_str();
}

// Clears the frame times of ?bullets=N, so that a measurement starts once the level is full.
EMSCRIPTEN_KEEPALIVE void zibber_web_reset_timing() { g_page.frameMilliseconds.clear(); }

} // extern "C"

int main() {
    WebPage::ReadOptions();
    Engine::Resources::SetRoot("/resources");
    Engine::Application::persistentDataPath(WebPage::kDataFolder);
    if (!Platform::DurableWrites::MountDataFolder(WebPage::kDataFolder, &OnDataFolderReady))
        std::fprintf(stderr, "zibber: no browser storage; what is saved lasts only until the page closes\n");
    return 0;
}
