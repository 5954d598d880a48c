#include "game/screens/PlayScreens.h"

#include "game/screens/SafeAreaRect.h"
#include "game/screens/ScreenCanvas.h"
#include "game/screens/ScreenStyle.h"
#include "game/screens/UIButtonStartPlay.h"
#include "game/screens/UIScreenRotateActivator.h"

#include "framework/online/UIButtonLeaderboard.h"
#include "framework/online/UIButtonShare.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/ui/RectLayout.h"
#include "framework/ui/UIFocusObject.h"
#include "framework/ui/UILocalizedText.h"
#include "framework/ui/UIMessageBoxBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Zibber {

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;
using Tolvan::RectLayout::Place;
using Tolvan::RectLayout::Stretch;
namespace Style = ScreenStyle;

constexpr const char* BUTTON_SPRITE = "ScreenButton";

void RegisterSprites() {
    if (Engine::SpriteRegistry::Find(BUTTON_SPRITE) != nullptr)
        return;
    Engine::SpriteDesc desc;
    desc.name = BUTTON_SPRITE;
    desc.shape = Engine::SpriteShape::RoundedBox;
    desc.cornerRadius = 0.5f;
    desc.pixelWidth = 256;
    desc.pixelHeight = 96;
    Engine::SpriteRegistry::Register(desc);
}

RectTransform* RectOf(Engine::SceneObject* object) {
    return object->GetComponent<RectTransform>();
}

// A backdrop or panel image; it takes the touches meant for what lies below.
Engine::SceneObject* Fill(const char* name, Engine::Transform* parent, const std::string& sprite, Engine::Color color) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->sprite(sprite);
    image->color(color);
    return object;
}

// A label of `size` canvas units at `anchor`, `offset` from it; an identifier shows in the
// current language when `textID` is given, else the text is written by code.
Engine::UI::Text* Label(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 offset, Vector2 box,
                        int size, Engine::Color color, const char* textID = nullptr) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    Place(RectOf(object), anchor, offset, box);
    auto* text = object->AddComponent<Engine::UI::Text>();
    text->fontSize(size);
    text->color(color);
    text->alignment(Engine::UI::TextAnchor::MiddleCenter);
    text->raycastTarget(false);
    if (textID != nullptr) {
        text->text(textID);
        object->AddComponent<Tolvan::UILocalizedText>();
    }
    return text;
}

// A label of one line that shows whatever its face: the CJK faces' lines (about 1.45 times the
// size) are taller than some boxes, and truncating to the lines that fit would drop the only one.
Engine::UI::Text* OneLine(Engine::UI::Text* text) {
    text->verticalOverflow(Engine::UI::VerticalWrapMode::Overflow);
    return text;
}

// A rounded button with a localised label; a click calls `onClick` when given.
Engine::UI::Button* MakeButton(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                               Engine::Color fill, Engine::Color labelColor, const char* textID,
                               std::function<void()> onClick = {}) {
    Engine::SceneObject* object = Fill(name, parent, BUTTON_SPRITE, fill);
    Place(RectOf(object), anchor, offset, size);
    auto* button = object->AddComponent<Engine::UI::Button>();
    button->targetGraphic(object->GetComponent<Engine::UI::Image>());
    if (onClick)
        button->onClick().AddListener(std::move(onClick));
    Label("Label", object->transform(), {0.5f, 0.5f}, Vector2::zero(), size, Style::BUTTON, labelColor, textID);
    return button;
}

// A popup of class T under `parent`: a holder that stays active and a hidden root filling it.
template <class T> T* MakePopup(const char* name, Engine::Transform* parent, Engine::SceneObject*& rootOut) {
    Engine::SceneObject* holder = Engine::UI::CreateUIObject(name, parent);
    Stretch(RectOf(holder));
    holder->SetActive(false); // the creation step waits until the root is set
    T* popup = holder->AddComponent<T>();
    Engine::SceneObject* root = Engine::UI::CreateUIObject("Root", holder->transform());
    Stretch(RectOf(root));
    popup->m_objRoot = root;
    holder->SetActive(true);
    rootOut = root;
    return popup;
}

// The part of a full-screen root inside the safe area, where its content goes; the backdrop
// covers the cut-outs too.
Engine::Transform* SafePart(Engine::SceneObject* root) {
    Engine::SceneObject* safe = Engine::UI::CreateUIObject("SafeArea", root->transform());
    safe->AddComponent<SafeAreaRect>();
    return safe->transform();
}

// The root's back-key action.
template <class T, void (T::*F)()> void BindBackKey(Engine::SceneObject* root, T* popup) {
    auto* focus = root->AddComponent<Tolvan::UIFocusObject>();
    focus->AddOnEscape(Tolvan::EventEx::Bind<F>(popup));
}

// Shows the lobby's options button only while something opens the options.
class OptionsButtonShow : public Tolvan::CachedBehaviour {
public:
    Engine::Ref<Engine::SceneObject> m_objButton;

protected:
    void Update() override {
        Engine::SceneObject* button = m_objButton.Get();
        const bool bound = !PlayScreens::onOpenOptions().isEmpty();
        if (button != nullptr && button->activeSelf() != bound)
            button->SetActive(bound);
    }
};

// The lobby's column: the whole width in portrait, where the texts stand above the hero and the
// start button below it; the left part in landscape, clear of the field on the right.
class LobbyColumn : public Tolvan::CachedBehaviour {
protected:
    void Update() override {
        auto* rect = GetComponent<RectTransform>();
        const bool landscape = Engine::Screen::width() > Engine::Screen::height();
        const Vector2 max = landscape ? Vector2{0.42f, 1.0f} : Vector2::one();
        if (rect != nullptr && rect->anchorMax() != max)
            Stretch(rect, Vector2::zero(), max);
    }
};

void BuildLobby(Engine::Transform* parent, PlayScreens::Built& built) {
    Engine::SceneObject* root = nullptr;
    UILobby* lobby = MakePopup<UILobby>("UILobby", parent, root);
    Engine::SceneObject* backdrop = Fill("Backdrop", root->transform(), {}, Style::LOBBY_BACKDROP);
    Stretch(RectOf(backdrop));
    Engine::Transform* safe = SafePart(root);
    Engine::SceneObject* columnObject = Engine::UI::CreateUIObject("Column", safe);
    Stretch(RectOf(columnObject));
    columnObject->AddComponent<LobbyColumn>();
    Engine::Transform* column = columnObject->transform();
    OneLine(Label("Title", column, {0.5f, 0.86f}, Vector2::zero(), {560.0f, 140.0f}, Style::DISPLAY, Style::TEXT,
                  "TXT_TITLE"));
    Label("BestCaption", column, {0.5f, 0.86f}, {0.0f, -110.0f}, {500.0f, 50.0f}, Style::BODY, Style::TEXT_MUTED,
          "TXT_BEST");
    lobby->m_txtBestRecord =
        OneLine(Label("Best", column, {0.5f, 0.86f}, {0.0f, -160.0f}, {500.0f, 70.0f}, Style::TITLE, Style::TIME));
    // Below the hero, above the controls, and large enough for any finger.
    Engine::UI::Button* start = MakeButton("Start", column, {0.5f, 0.46f}, Vector2::zero(), {420.0f, 132.0f},
                                           Style::ACCENT, Style::ACCENT_TEXT, "TXT_START");
    start->sceneObject()->AddComponent<UIButtonStartPlay>();
    built.startButton = start;
    Label("Hint", column, {0.5f, 0.46f}, {0.0f, -110.0f}, {560.0f, 50.0f}, Style::CAPTION, Style::TEXT_MUTED,
          "TXT_PROMPT_STEER");
    Engine::UI::Button* options =
        MakeButton("Options", safe, {1.0f, 1.0f}, {-120.0f, -70.0f}, {200.0f, 84.0f}, Style::SECONDARY,
                   Style::TEXT, "TXT_OPTIONS", [] { PlayScreens::onOpenOptions().Call(); });
    built.optionsButton = options;
    // The game services' leaderboard (signing in first when needed), beside the options and clear
    // of the video offer in the other corner.
    Engine::UI::Button* leaderboard =
        MakeButton("Leaderboard", safe, {1.0f, 1.0f}, {-340.0f, -70.0f}, {200.0f, 84.0f}, Style::SECONDARY,
                   Style::TEXT, "TXT_LEADERBOARD_BUTTON");
    leaderboard->sceneObject()->AddComponent<Tolvan::UIButtonLeaderboard>();
    options->sceneObject()->SetActive(false); // shown once the options popup is bound
    root->AddComponent<OptionsButtonShow>()->m_objButton = options->sceneObject();
    BindBackKey<UILobby, &UILobby::AskQuit>(root, lobby);
    built.lobby = lobby;
}

// One layout of the result: texts and buttons on a panel, placed for one orientation.
void BuildResultLayout(UIResult* result, Engine::Transform* root, bool bLandscape, PlayScreens::Built& built) {
    Engine::SceneObject* layout = Engine::UI::CreateUIObject(bLandscape ? "Landscape" : "Portrait", root);
    Stretch(RectOf(layout));
    auto* activator = layout->AddComponent<UIScreenRotateActivator>();
    activator->m_eActiveOrientation =
        bLandscape ? Engine::ScreenOrientation::LANDSCAPE_LEFT : Engine::ScreenOrientation::PORTRAIT;
    Engine::SceneObject* panel = Fill("Panel", layout->transform(), Tolvan::UIMessageBoxSprites::PANEL, Style::PANEL);
    // Portrait: one column in the middle. Landscape: texts on the left, buttons on the right.
    const Vector2 panelSize = bLandscape ? Vector2{1040.0f, 520.0f} : Vector2{620.0f, 900.0f};
    Place(RectOf(panel), {0.5f, 0.5f}, Vector2::zero(), panelSize);
    Engine::Transform* p = panel->transform();
    const float textX = bLandscape ? -250.0f : 0.0f;
    const float top = bLandscape ? 190.0f : 370.0f;
    const Vector2 box{500.0f, 70.0f};
    result->m_txtTitle.emplace_back(
        Label("Title", p, {0.5f, 0.5f}, {textX, top}, {560.0f, 90.0f}, Style::HEADLINE, Style::TEXT));
    Label("TimeCaption", p, {0.5f, 0.5f}, {textX, top - 100.0f}, box, Style::BODY, Style::TEXT_MUTED, "TXT_TIME");
    result->m_txtRecord.emplace_back(
        OneLine(Label("Time", p, {0.5f, 0.5f}, {textX, top - 155.0f}, box, Style::HEADLINE, Style::TIME)));
    Label("BestCaption", p, {0.5f, 0.5f}, {textX, top - 240.0f}, box, Style::BODY, Style::TEXT_MUTED, "TXT_BEST");
    result->m_txtBestRecord.emplace_back(
        OneLine(Label("Best", p, {0.5f, 0.5f}, {textX, top - 295.0f}, box, Style::TITLE, Style::TIME)));

    const Engine::Ref<UIResult> ref(result);
    const Vector2 again = bLandscape ? Vector2{260.0f, 70.0f} : Vector2{0.0f, -190.0f};
    const Vector2 back = bLandscape ? Vector2{260.0f, -90.0f} : Vector2{-120.0f, -330.0f};
    const Vector2 share = bLandscape ? Vector2{260.0f, -200.0f} : Vector2{120.0f, -330.0f};
    Engine::UI::Button* playAgain = MakeButton("PlayAgain", p, {0.5f, 0.5f}, again, {420.0f, 120.0f}, Style::ACCENT,
                                               Style::ACCENT_TEXT, "TXT_PLAY_AGAIN");
    playAgain->sceneObject()->AddComponent<UIButtonStartPlay>();
    Engine::UI::Button* toLobby =
        MakeButton("Lobby", p, {0.5f, 0.5f}, back, {bLandscape ? 320.0f : 220.0f, 96.0f}, Style::SECONDARY,
                   Style::TEXT, "TXT_TO_LOBBY", [ref] {
            if (UIResult* live = ref.Get())
                live->OnClickClose();
        });
    // Sharing the game: on a desktop the text and link go to the clipboard with a short notice.
    Engine::UI::Button* shareButton = MakeButton("Share", p, {0.5f, 0.5f}, share, {bLandscape ? 320.0f : 220.0f, 96.0f},
                                                 Style::SECONDARY, Style::TEXT, "TXT_SHARE");
    shareButton->sceneObject()->AddComponent<Tolvan::UIButtonShare>()->Initialize(
        "TXT_SHARE_MESSAGE", "TXT_TITLE", "TXT_SHARE", PlayScreens::STORE_URL);
    const std::size_t index = bLandscape ? 1 : 0;
    built.playAgainButtons[index] = playAgain;
    built.lobbyButtons[index] = toLobby;
}

void BuildResult(Engine::Transform* parent, PlayScreens::Built& built) {
    Engine::SceneObject* root = nullptr;
    UIResult* result = MakePopup<UIResult>("UIResult", parent, root);
    // Dark enough that the frozen bullets do not read through the texts.
    Engine::SceneObject* backdrop = Fill("Backdrop", root->transform(), {}, Style::BACKDROP);
    Stretch(RectOf(backdrop));
    Engine::Transform* safe = SafePart(root);
    BuildResultLayout(result, safe, false, built);
    BuildResultLayout(result, safe, true, built);
    BindBackKey<UIResult, &UIResult::OnClickClose>(root, result);
    built.result = result;
}

} // namespace

namespace {
PlayScreens::Built& LastBuilt() {
    static auto* built = [] {
        Tolvan::RegisterStaticReset([] { LastBuilt() = PlayScreens::Built{}; });
        return new PlayScreens::Built();
    }();
    return *built;
}
} // namespace

const PlayScreens::Built& PlayScreens::objects() {
    return LastBuilt();
}

Tolvan::EventEx::Type<>& PlayScreens::onOpenOptions() {
    static auto* event = [] {
        Tolvan::RegisterStaticReset([] { onOpenOptions() = Tolvan::EventEx::Type<>{}; });
        return new Tolvan::EventEx::Type<>();
    }();
    return *event;
}

PlayScreens::Built PlayScreens::Build(Engine::Camera* camera) {
    RegisterSprites();
    Built built;
    Engine::UI::Canvas* canvas = ScreenCanvas::Create("ScreensCanvas", SORTING_ORDER);
    Engine::SceneObject* object = canvas->sceneObject();
    canvas->worldCamera(camera);
    built.canvas = canvas;
    // On the UI's root canvas, so its camera is the canvas's.
    built.uiEvents = object->AddComponent<Tolvan::UIEventManager>();

    Engine::SceneObject* safe = Engine::UI::CreateUIObject("SafeArea", canvas->transform());
    safe->AddComponent<SafeAreaRect>();
    Engine::Transform* area = safe->transform();

    Engine::UI::Text* time =
        Label("PlayTime", area, {0.5f, 1.0f}, {0.0f, -60.0f}, {500.0f, 90.0f}, Style::HEADLINE, Style::TIME);
    auto* playTime = time->sceneObject()->AddComponent<UIPlayTime>();
    playTime->m_txtPlayTime = time;
    built.playTime = playTime;

    BuildLobby(canvas->transform(), built);
    BuildResult(canvas->transform(), built);
    // The whole screen, cut-outs too.
    Engine::SceneObject* flash = Fill("HitFlash", canvas->transform(), {}, Engine::Color::clear());
    Stretch(RectOf(flash));
    flash->GetComponent<Engine::UI::Image>()->raycastTarget(false);
    built.flash = flash->GetComponent<Engine::UI::Image>();
    LastBuilt() = built;
    return built;
}

} // namespace Zibber
