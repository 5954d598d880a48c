// Runs the real backend without a display: SDL's dummy (or offscreen) video driver and the
// dummy audio driver, chosen here unless the environment already picked one.
#include "engine/backend/sdl/SdlBackend.h"

#include "PngPicture.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ImmediateLabel.h"
#include "platform/fonts/FontLookup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace Engine;
using Engine::Sdl::SdlBackend;
using namespace SdlTest;
namespace fs = std::filesystem;

const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0); // offscreen works too, but its EGL leaks under ASan
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

constexpr std::uint32_t kBlue = 0x0000FFFFu;
constexpr std::uint32_t kRed = 0xFF0000FFu;

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
        SpriteRegistry::Clear();
        InputFeed::Reset();
        m_dir =
            fs::temp_directory_path() /
            ("zibber-sdl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        Runtime::Reset(); // destroys the backend
        SpriteRegistry::Clear();
        Screen::Reset();
        fs::remove_all(m_dir);
    }

    SdlBackend* Start(Sdl::BackendDesc desc = {}) {
        desc.hidden = true;
        desc.vsync = false;
        auto backend = SdlBackend::Create(desc);
        if (!backend)
            return nullptr;
        return static_cast<SdlBackend*>(Runtime::SetBackend(std::move(backend)));
    }

    // A camera at the origin looking into the scene: 10 units tall on screen, blue behind.
    static void AddCamera() {
        SceneObject* object = SceneObject::Create("Camera");
        object->transform()->position({0.0f, 0.0f, -10.0f});
        object->AddComponent<Camera>()->backgroundColor(Color::blue());
    }

    static void AddSprite(const std::string& name, SpriteShape shape, Vector3 at, Vector2 size) {
        SpriteDesc desc;
        desc.name = name;
        desc.shape = shape;
        desc.fill = Color::red();
        desc.thickness = 0.25f;
        SpriteRegistry::Register(desc);
        SceneObject* object = SceneObject::Create(name);
        object->transform()->position(at);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite(name);
        renderer->size(size);
    }

    Picture CaptureFrame(SdlBackend* backend) {
        const fs::path file = m_dir / "frame.png";
        bool written = false;
        backend->RequestCapture(file, [&](bool ok) { written = ok; });
        Runtime::Step();
        EXPECT_TRUE(written);
        return LoadPng(file);
    }

    fs::path m_dir;
};

TEST_F(SdlBackendTest, OpensPortraitAndReportsTheScreen) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->ScreenWidth(), 450);
    EXPECT_EQ(backend->ScreenHeight(), 800);
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::height(), 800);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::PORTRAIT);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FALSE(backend->rendererName().empty());
    const double t0 = backend->Now();
    EXPECT_GE(backend->Now(), t0);
}

// A red circle two units wide at the centre (80 px per unit on an 800 px tall screen) and a
// ring above it, over the camera's blue, read back from the captured PNG.
TEST_F(SdlBackendTest, CapturedFrameShowsSpritesWhereTheyAre) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    AddCamera();
    AddSprite("dot", SpriteShape::Circle, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    AddSprite("ring", SpriteShape::Ring, {0.0f, 3.0f, 0.0f}, {2.0f, 2.0f});
    const Picture frame = CaptureFrame(backend);
    ASSERT_EQ(frame.width, 450);
    ASSERT_EQ(frame.height, 800);

    EXPECT_TRUE(Near(frame.AtEngine(225, 400), kRed));       // circle centre
    EXPECT_TRUE(Near(frame.AtEngine(225 + 70, 400), kRed));  // inside its 80 px radius
    EXPECT_TRUE(Near(frame.AtEngine(225 + 90, 400), kBlue)); // just outside
    EXPECT_TRUE(Near(frame.AtEngine(225, 400 + 70), kRed));
    EXPECT_TRUE(Near(frame.AtEngine(225 + 60, 400 + 60), kBlue)); // beyond the rim diagonally
    EXPECT_TRUE(Near(frame.AtEngine(5, 5), kBlue));
    EXPECT_TRUE(Near(frame.AtEngine(225, 640), kBlue));     // the ring's hollow centre
    EXPECT_TRUE(Near(frame.AtEngine(225 + 75, 640), kRed)); // its band (80 px radius, 20 px band)
    EXPECT_TRUE(Near(frame.AtEngine(225, 640 - 75), kRed));
}

TEST_F(SdlBackendTest, LabelsAreDrawnOverSpritesAndCached) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    AddCamera();
    const auto label = [&](Color color) {
        Sdl::TextDrawItem item;
        item.text = "HELLO";
        item.pixelSize = 48;
        item.color = color;
        item.position = {225.0f, 700.0f};
        backend->DrawText(item);
    };
    label(Color::white());
    const Picture frame = CaptureFrame(backend);
    ASSERT_EQ(frame.width, 450);
    EXPECT_GT(CountNear(frame, {150, 680, 300, 720}, 0xFFFFFFFFu, 16), 100) << "the label's strokes";
    for (int y = 600; y < 650; ++y)
        for (int x = 0; x < 450; x += 3)
            ASSERT_TRUE(Near(frame.AtEngine(x, y), kBlue))
                << "nothing drawn below the label, " << x << "," << y;
    // Labels and sprites are rasterised once while they stay the same.
    EXPECT_EQ(backend->textRasterizeCount(), 1u);
    label(Color::white());
    Runtime::Step();
    EXPECT_EQ(backend->textRasterizeCount(), 1u);
    label(Color::yellow());
    Runtime::Step();
    EXPECT_EQ(backend->textRasterizeCount(), 2u);
}

// The UI (canvases and immediate labels) is drawn over the cameras' sprites.
TEST_F(SdlBackendTest, UiLabelsAreDrawnOverTheSprites) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    AddCamera();
    AddSprite("dot", SpriteShape::Box, {0.0f, 3.75f, 0.0f}, {4.0f, 1.0f}); // red under the label
    // Queued during the frame, as game code does.
    Runtime::AddHook(FramePhase::Physics, [] {
        UI::ImmediateLabel::Draw("HELLO", {225.0f, 700.0f}, 48, Color::white(), {0.5f, 0.5f});
    });
    const Picture frame = CaptureFrame(backend);
    ASSERT_EQ(frame.width, 450);
    EXPECT_GT(CountNear(frame, {150, 680, 300, 720}, 0xFFFFFFFFu, 16), 100)
        << "the label's strokes, over the red box";
    EXPECT_TRUE(Near(frame.AtEngine(225 - 150, 700), kRed)) << "the box beside the label";
}

TEST_F(SdlBackendTest, SpriteTexturesSurviveUnrelatedRegistryChanges) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    AddCamera();
    AddSprite("dot", SpriteShape::Circle, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(backend->spriteRasterizeCount(), 1u);
    AddSprite("box", SpriteShape::Box, {0.0f, -3.0f, 0.0f}, {1.0f, 1.0f});
    Runtime::Step();
    EXPECT_EQ(backend->spriteRasterizeCount(), 2u) << "only the new sprite";
    SpriteDesc changed = *SpriteRegistry::Find("dot");
    changed.fill = Color::green();
    SpriteRegistry::Register(changed);
    const Picture frame = CaptureFrame(backend);
    EXPECT_EQ(backend->spriteRasterizeCount(), 3u) << "the changed sprite again";
    EXPECT_TRUE(Near(frame.AtEngine(225, 400), 0x00FF00FFu));
}

// On the software renderer a sprite gets a texture at each size it is drawn (a same-size copy is
// ten times cheaper than a scaled one there), kept while the size stays, up to a bound per sprite.
TEST_F(SdlBackendTest, SoftwareRendererRasterisesSpritesAtTheirDrawnSize) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    if (!backend->isSoftwareRenderer())
        GTEST_SKIP() << "only the software renderer sizes its textures";
    AddCamera();
    AddSprite("dot", SpriteShape::Circle, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(backend->spriteRasterizeCount(), 1u);
    const Picture frame = CaptureFrame(backend);
    EXPECT_TRUE(Near(frame.AtEngine(225 + 78, 400), kRed, 40)) << "the rim of the 160 px disc";
    EXPECT_TRUE(Near(frame.AtEngine(225 + 82, 400), kBlue)) << "just outside it";

    auto* renderer = FindObjectOfType<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    for (int i = 1; i <= 30; ++i) { // a growing sprite: one texture per size, then the bound
        renderer->size({0.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
        Runtime::Step();
    }
    EXPECT_EQ(backend->spriteRasterizeCount(), 17u) << "16 sizes and the described one";
    const Picture grown = CaptureFrame(backend);
    EXPECT_TRUE(Near(grown.AtEngine(225 + 100, 400), kRed))
        << "past the bound the described texture is scaled";
}

// A device without CJK fonts: the Korean label falls back to the Latin face, said once.
TEST_F(SdlBackendTest, MissingCjkFontDegradesWithOneLine) {
    const auto latin = Platform::FontLookup().ForLanguage("en");
    ASSERT_TRUE(latin) << "the system needs a Latin font";
    Sdl::BackendDesc desc;
    fs::create_directories(m_dir / "fonts");
    fs::copy_file(latin->file, m_dir / "fonts" / latin->file.filename());
    {
        std::ofstream conf(m_dir / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (m_dir / "fonts").string()
             << "</dir><cachedir>" << (m_dir / "cache").string() << "</cachedir></fontconfig>\n";
    }
    desc.fontConfigFile = m_dir / "fonts.conf";
    SdlBackend* backend = Start(desc);
    ASSERT_NE(backend, nullptr);
    AddCamera();
    Sdl::TextDrawItem item;
    item.text = "\xEC\x8B\x9C\xEC\x9E\x91"; // "시작" (start) in Korean
    item.language = "ko";
    ::testing::internal::CaptureStderr();
    backend->DrawText(item);
    Runtime::Step();
    backend->DrawText(item);
    Runtime::Step();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("'ko'"), std::string::npos) << err;
    EXPECT_EQ(backend->textRasterizeCount(), 1u) << "drawn with the Latin face, once";
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void PushMouseButton(Uint32 which, int x, int y, Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Window coordinates (top-left origin) arrive in screen pixels with a bottom-left origin; a touch
// is one pointer, not also a mouse click; the phone's back key is Escape.
TEST_F(SdlBackendTest, EventsReachInput) {
    ASSERT_NE(Start(), nullptr);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushMouseButton(0, 10, 20);
    PushFinger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f);
    PushMouseButton(SDL_TOUCH_MOUSEID, 300, 300); // SDL's mouse copy of a touch
    Runtime::Step();

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10.0f, 780.0f, 0.0f));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(225.0f, 600.0f));

    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushFinger(SDL_FINGERUP, 987654321, 0.5f, 0.25f);
    Runtime::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    PushFinger(SDL_FINGERDOWN, 42, 0.0f, 1.0f); // a new finger takes the freed small id
    Runtime::Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.0f, 0.0f));
}

TEST_F(SdlBackendTest, ResizeAndFullScreenReachTheScreen) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    backend->SetWindowSize(800, 450);
    Runtime::Step();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LANDSCAPE_LEFT);

    // F11 asks for full screen; the window and the flag agree afterwards, whatever the driver allows.
    PushKey(SDL_KEYDOWN, SDLK_F11);
    Runtime::Step();
    EXPECT_EQ(Screen::fullScreen(), backend->isFullScreen());
    const bool afterF11 = backend->isFullScreen();
    Screen::fullScreen(!afterF11);
    Runtime::Step();
    EXPECT_EQ(Screen::fullScreen(), backend->isFullScreen());
}

// Emulated cut-outs (window points from each edge) become Screen's safe area in bottom-left
// pixels, survive a resize, and overlapping insets leave an empty area, never a negative one.
TEST_F(SdlBackendTest, SafeInsetsBecomeTheSafeArea) {
    Sdl::BackendDesc desc;
    desc.safeInsets = {10, 20, 30, 40};
    SdlBackend* backend = Start(desc);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(Screen::safeArea(), Rect(10.0f, 40.0f, 410.0f, 740.0f));
    backend->SetWindowSize(800, 450);
    Runtime::Step();
    EXPECT_EQ(Screen::safeArea(), Rect(10.0f, 40.0f, 760.0f, 390.0f));
    backend->SetSafeInsets({500, 0, 500, 0});
    EXPECT_EQ(Screen::safeArea().width, 0.0f);
    EXPECT_EQ(Screen::safeArea().height, 450.0f);
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

TEST_F(SdlBackendTest, TypedTextAndBackspaceReachInput) {
    ASSERT_NE(Start(), nullptr);
    PushText("a\xC3\xA9"); // "aé"
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushText("z");
    Runtime::Step();
    EXPECT_EQ(Input::inputString(), "a\xC3\xA9\bz");
    Runtime::Step();
    EXPECT_EQ(Input::inputString(), "");
}

// A fixed step makes the clock count frames, whatever the wall clock does.
TEST_F(SdlBackendTest, FixedStepClockCountsFrames) {
    Sdl::BackendDesc desc;
    desc.fixedStep = 0.25;
    SdlBackend* backend = Start(desc);
    ASSERT_NE(backend, nullptr);
    const double start = backend->Now();
    Runtime::Run(4);
    EXPECT_DOUBLE_EQ(backend->Now() - start, 1.0);
}

// Without vertical sync the loop keeps to the target frame rate instead of spinning. Only a lower
// bound is checked: a busy machine may be slower, never faster.
TEST_F(SdlBackendTest, TargetFrameRatePacesFramesWithoutVsync) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    Application::targetFrameRate(20);
    Runtime::Step();
    const Uint64 begin = SDL_GetTicks64();
    Runtime::Run(3);
    EXPECT_GE(SDL_GetTicks64() - begin, 145u) << "three frames of 50 ms";
    Application::targetFrameRate(-1);
}

// A loop at rest sleeps until an event comes, and the next frame has that event's input.
TEST_F(SdlBackendTest, WaitingForAnEventEndsWithItsInputInTheNextFrame) {
    SdlBackend* backend = Start();
    ASSERT_NE(backend, nullptr);
    Runtime::Step(); // the window's own start-up events
    const double before = backend->lastEventTime();
    const Uint64 begin = SDL_GetTicks64();
    EXPECT_FALSE(backend->WaitForEvent(0.05));
    EXPECT_GE(SDL_GetTicks64() - begin, 45u) << "it waited when nothing came";

    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_TRUE(backend->WaitForEvent(60.0));
    Runtime::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "the event was not lost";
    EXPECT_GT(backend->lastEventTime(), before);

    // A quick click: the wait takes its press, the frame's poll its release; both reach that frame.
    PushMouseButton(0, 10, 20);
    PushMouseButton(0, 10, 20, SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(backend->WaitForEvent(60.0));
    Runtime::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlBackendTest, QuitEventEndsTheLoop) {
    ASSERT_NE(Start(), nullptr);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(Runtime::Run(100), 1);
}

TEST(SdlOpenUrl, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/game?id=1", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.tolvan.zibber", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:team@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--x", false},
        {"https://", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlBackend::IsOpenableURL(c.url), c.ok) << c.url;
    EXPECT_FALSE(SdlBackend::OpenURL("file:///etc/passwd"));
}

} // namespace
