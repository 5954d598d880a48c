// `zibber online`: one of the online panels over a plain lobby backdrop, in a window (or offscreen
// without a display), until it shows; then the frame is saved as a PNG. It stands in for the
// play screens' buttons until they exist: --show cross (the cross-promotion popup, from the back
// end given by --services), screenshot (the screenshot panel), leaderboard (the view, with the
// scores of a local stand-in for the game services), review (the store-review prompt) or share
// (the share button's notice).
#include "app/ScreenshotWindow.h"
#include "app/CommandRegistry.h"

#include "game/texts/GameTexts.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlOsBridge.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/online/CrossPromotion.h"
#include "framework/online/OnlinePanelsBuilder.h"
#include "framework/online/UIButtonLeaderboard.h"
#include "framework/online/UIButtonShare.h"
#include "framework/online/UIRequestReview.h"
#include "framework/ui/RectLayout.h"
#include "framework/ui/UIMessageBoxBuilder.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace Zibber::App {

namespace {

// The defaults are what a bare `zibber online` runs with. An empty `screenshot` means that no
// picture is asked for, and an empty `services` that there is no back end.
struct OnlineDemoOptions {
    std::string show = "cross";
    std::string services;
    std::string screenshot;
    int width = 360;
    int height = 640;
    int frames = 600; // the most frames to wait for the panel
};

// The game services as the leaderboard view needs them, answering at the next frame: signed out
// until a sign-in, and a few made-up scores.
class StandInScores final : public Platform::GameServices {
public:
    std::string displayName() const override { return "stand-in"; }
    void SetEvents(Platform::GameServicesEvents) override {}
    void Initialize(bool, bool, bool) override {}
    bool isSignedIn() const override { return m_signedIn; }
    // Only queues the answer, so `done` runs from a later Poll() and not inside this call. The
    // flag is set before `done`, so a callback that asks isSignedIn() already gets true.
    void SignIn(std::function<void(bool)> done) override {
        m_pending.push_back([this, done] {
            m_signedIn = true;
            done(true);
        });
    }
    // There are no cloud variables here, so a caller gets a null pointer whatever it asks for.
    std::shared_ptr<Platform::CloudVariable> CreateVariable(const std::string&, Platform::CloudPolicy,
                                                            const Platform::CloudScalar&,
                                                            const Platform::CloudScalar&) override {
        return nullptr;
    }
    void Save() override {}
    void Load() override {}
    // Answers false at once, inside the call, unlike SignIn() and LoadScores(), which go through
    // the queue.
    void SubmitScore(const std::string&, std::int64_t, std::function<void(bool)> done) override { done(false); }
    void LoadScores(const std::string&, int count,
                    std::function<void(bool, const Platform::LeaderboardPage&)> done) override {
        // `count` and `done` are captured by value because the call that passed them has returned
        // by the time this runs.
        m_pending.push_back([count, done] {
            Platform::LeaderboardPage page;
            const char* names[] = {"Mira", "Jun", "Ola", "Teo", "Sana", "Ilse", "Kai", "Noor", "Remy", "Bea", "Zed"};
            std::int64_t score = 93410;
            // The limit of 11 is the length of `names`; a larger count gives 11 rows, and zero or
            // less gives none. `i` goes up before the subtraction, so the gaps widen from 6600:
            // 93410, 86810, 79780, and so on down to 8060 in the last row.
            for (int i = 0; i < count && i < 11; ++i, score -= 6170 + 430 * i)
                page.top.push_back({names[i], score, i + 1});
            page.player = {"You", 41870, 14};
            // The page is a local handed over by reference, so a receiver that wants it after the
            // callback has to copy it.
            done(true, page);
        });
    }
    // Empties the queue before running it, because a callback may queue more, as when a finished
    // sign-in asks for scores. Adding to the vector while looping over it would invalidate the
    // loop; this way the new call waits for the next Poll(). The clear() is there because a
    // moved-from vector has no promised content.
    void Poll() override {
        auto now = std::move(m_pending);
        m_pending.clear();
        for (auto& call : now)
            call();
    }

private:
    bool m_signedIn = false;
    // Answers waiting for the next Poll(), in the order they were asked for.
    std::vector<std::function<void()>> m_pending;
};

Engine::Backend* InstallWindow(const OnlineDemoOptions& options) {
    return InstallScreenshotWindow(options.width, options.height, "zibber online");
}

// Adds an event system only when none is current, so a second one is never made beside it.
Engine::UI::Canvas* MakeCanvas() {
    if (Engine::UI::EventSystem::current() == nullptr)
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* object = Engine::SceneObject::Create("OnlineCanvas");
    auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The default window of 360 by 640 is exactly half of this in both directions, so the layout
    // keeps its proportions there.
    scaler->referenceResolution({720.0f, 1280.0f});
    scaler->matchWidthOrHeight(0.5f);
    return object->AddComponent<Engine::UI::Canvas>();
}

// A lobby-like backdrop: the night sky, the title, a few bullets and a screenshot button (which
// the screenshot panel hides while it captures).
Engine::SceneObject* MakeBackdrop(Engine::Transform* canvas) {
    using Tolvan::RectLayout::Place;
    using Tolvan::RectLayout::Stretch;
    Engine::SpriteDesc dot;
    dot.name = "OnlineDemoDot";
    dot.shape = Engine::SpriteShape::Glow;
    // Registered before the images below, which refer to the sprite by its name.
    Engine::SpriteRegistry::Register(dot);
    Engine::SceneObject* sky = Engine::UI::CreateUIObject("Sky", canvas);
    Stretch(sky->GetComponent<Engine::UI::RectTransform>());
    sky->AddComponent<Engine::UI::Image>()->color({0.04f, 0.05f, 0.12f, 1.0f});
    // Each row is x, y and one side length used for both width and height: {-220, 300, 60} is a 60
    // by 60 spot at (-220, 300) from the middle.
    const float spots[][3] = {{-220, 300, 60}, {180, 420, 40}, {240, -120, 70}, {-160, -380, 50}, {20, 120, 90}};
    for (const auto& spot : spots) {
        Engine::SceneObject* bullet = Engine::UI::CreateUIObject("Bullet", sky->transform());
        Place(bullet->GetComponent<Engine::UI::RectTransform>(), {0.5f, 0.5f}, {spot[0], spot[1]}, {spot[2], spot[2]});
        auto* image = bullet->AddComponent<Engine::UI::Image>();
        image->sprite(dot.name);
        image->color({1.0f, 0.45f, 0.35f, 1.0f});
    }
    Engine::SceneObject* title = Engine::UI::CreateUIObject("Title", sky->transform());
    Place(title->GetComponent<Engine::UI::RectTransform>(), {0.5f, 1.0f}, {0.0f, -200.0f}, {600.0f, 140.0f});
    auto* label = title->AddComponent<Engine::UI::Text>();
    label->text("ZIBBER");
    label->fontSize(96);
    label->color({1.0f, 0.92f, 0.35f, 1.0f});
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    // Returned to the caller, which hands it to the screenshot panel. Like the rest of the
    // backdrop it hangs under the sky object.
    Engine::SceneObject* button = Engine::UI::CreateUIObject("ScreenshotButton", sky->transform());
    Place(button->GetComponent<Engine::UI::RectTransform>(), {1.0f, 0.0f}, {-110.0f, 90.0f}, {160.0f, 90.0f});
    button->AddComponent<Engine::UI::Image>()->color({0.22f, 0.42f, 0.80f, 1.0f});
    Engine::SceneObject* caption = Engine::UI::CreateUIObject("Caption", button->transform());
    Stretch(caption->GetComponent<Engine::UI::RectTransform>());
    auto* text = caption->AddComponent<Engine::UI::Text>();
    text->text("SHOT");
    text->fontSize(34);
    text->color(Engine::Color::white());
    text->alignment(Engine::UI::TextAnchor::MiddleCenter);
    return button;
}

// Runs frames until `shown` (with a short real pause, for the network) or the frame limit.
bool RunUntil(const std::function<bool()>& shown, int frames) {
    // The test comes before each frame, so a panel that already shows costs no frame. If it never
    // shows, the default 600 frames add at least 1.2 seconds of pauses.
    for (int i = 0; i < frames; ++i) {
        if (shown())
            return true;
        Engine::Runtime::Run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Tested once more, since the last frame of the loop may be the one that brought the panel up.
    return shown();
}

// Each branch builds one panel, sets it going and leaves in `shown` a test for its being visible;
// waiting, capturing and reporting are then the same for all. Returns 0 when the panel showed and
// any picture asked for was written, 1 when something failed and 2 for an unknown panel name.
int RunOnlineDemo(const OnlineDemoOptions& options) {
    Engine::Backend* backend = InstallWindow(options);
    if (backend == nullptr)
        return 1;
    Engine::Sdl::InstallOsBridge();
    GameTexts::EnsureLocalizer();
    Engine::UI::Canvas* canvas = MakeCanvas();
    Engine::SceneObject* shotButton = MakeBackdrop(canvas->transform());
    auto services = std::make_shared<StandInScores>();
    // Without this hook no queued answer would ever be given. It holds its own share of the
    // services, and every frame run below, in the branches as well as in RunUntil(), drives it.
    Engine::Runtime::AddHook(Engine::FramePhase::Input, [services] { services->Poll(); });
    std::function<bool()> shown;

    if (options.show == "cross") {
        // The path is added only to a base that was given; otherwise the address stays empty
        // instead of becoming a bare "/cross/games.json".
        Tolvan::CrossPromotion::CONFIG_URL(options.services.empty() ? "" : options.services + "/cross/games.json");
        Tolvan::CrossPromotion* cross = Tolvan::OnlinePanelsBuilder::BuildCrossPromotion(canvas->transform());
        // The test holds a Ref and checks it before each use, so a panel that has been destroyed
        // counts as not shown. The other branches do the same.
        shown = [ref = Engine::Ref<Tolvan::CrossPromotion>(cross)] {
            return ref && ref->m_objPopup.Get()->activeSelf();
        };
    } else if (options.show == "screenshot") {
        Tolvan::UIScreenShot* tool =
            Tolvan::OnlinePanelsBuilder::BuildScreenShot(canvas->transform(), {shotButton->ref()});
        Engine::Runtime::Run(3);
        tool->OpenScreenShot();
        shown = [ref = Engine::Ref<Tolvan::UIScreenShot>(tool)] {
            return ref && ref->m_uiHandle.isOpenedScreenShot();
        };
    } else if (options.show == "leaderboard") {
        // Set before the click below, which starts the sign-in.
        Tolvan::UILeaderboardView::services(services);
        Tolvan::UILeaderboardView* view = Tolvan::OnlinePanelsBuilder::BuildLeaderboard(canvas->transform());
        Engine::SceneObject* holder = Engine::SceneObject::Create("LeaderboardButton");
        holder->AddComponent<Engine::UI::Button>();
        auto* button = holder->AddComponent<Tolvan::UIButtonLeaderboard>();
        Engine::Runtime::Run(2);
        button->OnButtonClicked(); // signs in first, then opens the view
        // An open view is not enough: the scores are answered by a later Poll(), so the rows must
        // have text too, or the picture could show an empty table.
        shown = [ref = Engine::Ref<Tolvan::UILeaderboardView>(view)] {
            return ref && ref->isOpened() && !ref->m_txtRows.Get()->text().empty();
        };
    } else if (options.show == "review") {
        Tolvan::UIPopupYesNo* box = Tolvan::UIMessageBoxBuilder::BuildYesNo(canvas->transform());
        auto* review = Engine::SceneObject::Create("Review")->AddComponent<Tolvan::UIRequestReview>();
        review->m_szUrlGooglePlay = "https://play.google.com/store/apps/details?id=com.tolvan.zibber";
        review->m_iRepeatInterval = 1;
        Engine::Runtime::Run(2);
        // The request is a static call that is passed neither the review component nor the box, so
        // both are built and given two frames before it.
        Tolvan::UIRequestReview::RequestStoreReview();
        shown = [ref = Engine::Ref<Tolvan::UIPopupYesNo>(box)] { return ref && ref->isOpend(); };
    } else if (options.show == "share") {
        Tolvan::UIShareNotice* notice = Tolvan::OnlinePanelsBuilder::BuildShareNotice(canvas->transform());
        auto* share = Engine::SceneObject::Create("Share")->AddComponent<Tolvan::UIButtonShare>();
        share->Initialize("TXT_SHARE_MESSAGE", "TXT_TITLE", "TXT_SHARE",
                          "https://play.google.com/store/apps/details?id=com.tolvan.zibber");
        Engine::Runtime::Run(2);
        share->OnClickShare();
        shown = [ref = Engine::Ref<Tolvan::UIShareNotice>(notice)] {
            return ref && ref->m_objNotice.Get()->activeSelf();
        };
    } else {
        std::cerr << "zibber online: unknown panel \"" << options.show
                  << "\" (cross, screenshot, leaderboard, review or share)\n";
        // The window and the hook already exist when an unknown name is found, so this way out has
        // to reset the runtime as well.
        Engine::Runtime::Reset();
        return 2;
    }

    const bool appeared = RunUntil(shown, options.frames);
    Engine::Runtime::Run(2); // the panel's first frames drawn
    // Starts as true when no picture was asked for, so that the exit code then depends on the
    // panel alone.
    bool captured = options.screenshot.empty();
    // Only an SDL window can capture; with another backend `captured` stays false and the command
    // fails. The frame is saved even if the panel did not appear, which shows what was there
    // instead.
    if (auto* window = dynamic_cast<Engine::Sdl::SdlBackend*>(backend); window && !captured) {
        // The callback writes to a local by reference, so it must not run after this function
        // returns. The frame run next is the one that gets captured.
        window->RequestCapture(options.screenshot, [&captured](bool written) { captured = written; });
        Engine::Runtime::Run(1);
    }
    Engine::Runtime::Reset();
    std::cout << "online: " << options.show << (appeared ? " shown" : " not shown") << "\n";
    if (!captured)
        std::cerr << "zibber online: the screenshot was not written\n";
    return appeared && captured ? 0 : 1;
}

CommandEntry DeclareOnlineDemo(CLI::App& parent) {
    auto options = std::make_shared<OnlineDemoOptions>();
    CLI::App* command = parent.add_subcommand("online", "Show one online panel over a lobby backdrop and save the frame");
    // The name is not checked while parsing; RunOnlineDemo() refuses an unknown one with exit code
    // 2.
    command->add_option("--show", options->show, "cross, screenshot, leaderboard, review or share");
    command->add_option("--services", options->services, "Base address of the back end (zibber serve)");
    command->add_option("--screenshot", options->screenshot, "Save the frame once the panel shows (PNG)");
    command->add_option("--width", options->width, "Window width, points")->check(CLI::Range(1, 16384));
    command->add_option("--height", options->height, "Window height, points")->check(CLI::Range(1, 16384));
    // At least one frame, so RunUntil() gets to run the panel before it gives up.
    command->add_option("--frames", options->frames, "The most frames to wait for the panel")->check(CLI::Range(1, 100000));
    return {command, [options] { return RunOnlineDemo(*options); }};
}

const CommandRegistration kOnlineDemo(&DeclareOnlineDemo);

} // namespace

} // namespace Zibber::App
