#include "game/screens/PlayView.h"

#include "game/texts/GameTexts.h"
#include "game/run/RunPause.h"
#include "game/screens/ScreenStyle.h"

#include "framework/ads/AdOverlay.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"


#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/PointerEventData.h"


#include <string_view>

namespace Zibber {

namespace {

using Engine::Input;
using Engine::KeyCode;
using Direction = Player::MOVE_DIRECTION;

// The keys of each direction, indexed by MOVE_DIRECTION: an arrow key and its WASD twin.
constexpr std::array<std::array<KeyCode, 2>, 4> kSteeringKeys = {{
    {KeyCode::LeftArrow, KeyCode::A},
    {KeyCode::RightArrow, KeyCode::D},
    {KeyCode::UpArrow, KeyCode::W},
    {KeyCode::DownArrow, KeyCode::S},
}};

const Engine::Color kPromptColor{0.80f, 0.86f, 0.95f, 1.0f};

// Whether the pointer is on a control of the UI (a controller button, the switch), which takes
// the press for itself.
bool OverUi(int pointerId) {
    const Engine::UI::EventSystem* events = Engine::UI::EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(pointerId);
}

// A start key: the keyboard's way to the screens' start buttons.
bool StartKeyPressed() {
    return Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return);
}

// A start key, or a click or touch on the field rather than on a control.
bool ContinuePressed() {
    if (StartKeyPressed())
        return true;
    if (Input::GetMouseButtonDown(0) && !OverUi(Engine::UI::PointerEventData::MousePointerId))
        return true;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Engine::Touch touch = Input::GetTouch(i);
        if (touch.phase == Engine::TouchPhase::Began && !OverUi(touch.fingerId))
            return true;
    }
    return false;
}

} // namespace

void PlayView::RegisterSprites() {
    Engine::SpriteDesc hero;
    hero.name = HERO_SPRITE;
    hero.shape = Engine::SpriteShape::Circle;
    // The one green of the palette with a white edge: no bullet shares either.
    hero.fill = ScreenStyle::HERO;
    hero.outline = ScreenStyle::HERO_EDGE;
    hero.thickness = 0.28f;
    hero.pixelWidth = hero.pixelHeight = 96;
    Engine::SpriteRegistry::Register(hero);
}

bool PlayView::IsSteering(Player::MOVE_DIRECTION direction) const {
    const int index = static_cast<int>(direction);
    return index >= 0 && index < kDirections && m_held[static_cast<std::size_t>(index)];
}

void PlayView::Start() {
    Tolvan::StringLocalizer::onLanguage().Add(Tolvan::EventEx::Bind<&PlayView::OnLanguage>(this));
}

void PlayView::OnDestroy() {
    Tolvan::StringLocalizer::onLanguage().Delete(Tolvan::EventEx::Bind<&PlayView::OnLanguage>(this));
    CachedBehaviour::OnDestroy();
}

void PlayView::OnLanguage(Tolvan::StringLocalizer::LANGUAGE) {
    m_bTextsDirty = true;
}

void PlayView::Update() {
    // An ad's consent question or full-screen page takes the screen and the start keys.
    const bool covered = Tolvan::AdOverlay::coversScreen();
    // Before and after the start controls: a run may have ended in the physics step, and the
    // controls may start one.
    NoteStatus(PlayManager::playStatus().value());
    if (!covered)
        HandleStartControls(m_lastStatus);
    NoteStatus(PlayManager::playStatus().value());
    UpdateSteering();
    BuildLabels(m_lastStatus);
    if (!covered)
        DrawLabels();
}

void PlayView::DrawLabels() const {
    // The texts draw after every canvas, so they give way while a message box is open over them.
    for (const Tolvan::UIPopupBase* box : {static_cast<const Tolvan::UIPopupBase*>(Tolvan::UIPopupOk::instance()),
                                           static_cast<const Tolvan::UIPopupBase*>(Tolvan::UIPopupYesNo::instance())})
        if (box != nullptr && box->isOpend())
            return;
    const Engine::Rect safe = Engine::Screen::safeArea();
    const std::string font = GameTexts::Font(); // a short tag: no allocation
    for (const PlayLabel& label : labels()) {
        const Engine::Vector2 at{safe.x + label.anchor.x * safe.width, safe.y + label.anchor.y * safe.height};
        // Heights follow the screen's height, but a narrow portrait screen still fits the lines.
        const float reference = std::min(safe.height, safe.width * 1.6f);
        const int pixels = std::max(1, static_cast<int>(std::lround(label.height * reference)));
        Engine::UI::ImmediateLabel::Draw(label.text, at, pixels, label.color, {0.5f, 0.5f}, font);
    }
}

void PlayView::NoteStatus(PLAY_STATUS status) {
    if (status == m_lastStatus)
        return;
    if (status == PLAY_STATUS::PLAYING)
        m_held.fill(false); // the run's start made the hero forget its input: tell it again
    if (status == PLAY_STATUS::RESULT)
        m_fResultShownAt = Engine::Time::unscaledTime();
    m_lastStatus = status;
}

void PlayView::HandleStartControls(PLAY_STATUS status) {
    switch (status) {
    case PLAY_STATUS::NONE:
    case PLAY_STATUS::FINISHED:
        if (StartKeyPressed())
            PlayManager::ReqStartPlay();
        break;
    case PLAY_STATUS::RESULT:
        if (Engine::Time::unscaledTime() - m_fResultShownAt >= m_fRestartDelay && StartKeyPressed())
            PlayManager::ReqStartPlay();
        break;
    case PLAY_STATUS::PLAYING:
        // A run held while the player was away goes on only when the player says so.
        if (RunPause* pause = RunPause::currentInstance(); pause != nullptr && pause->isHolding() && ContinuePressed())
            pause->Continue();
        break;
    }
}

void PlayView::UpdateSteering() {
    for (int i = 0; i < kDirections; ++i) {
        const auto& keys = kSteeringKeys[static_cast<std::size_t>(i)];
        const bool down = Input::GetKey(keys[0]) || Input::GetKey(keys[1]);
        bool& held = m_held[static_cast<std::size_t>(i)];
        if (down == held)
            continue;
        held = down;
        // Either key of a direction holds it; it is released when both are up.
        if (down)
            Player::ReqAddMove(static_cast<Direction>(i));
        else
            Player::ReqDelMove(static_cast<Direction>(i));
    }
}

std::string& PlayView::AddLabel(Engine::Vector2 anchor, float height, Engine::Color color) {
    if (m_labelCount == m_labels.size())
        m_labels.emplace_back();
    PlayLabel& label = m_labels[m_labelCount++];
    label.text.clear(); // keeps its storage for this frame's text
    label.anchor = anchor;
    label.height = height;
    label.color = color;
    return label.text;
}

void PlayView::BuildLabels(PLAY_STATUS status) {
    if (m_bTextsDirty) { // a held run shows these every frame: looked up once per language
        m_szPaused = GameTexts::Text("TXT_PAUSED");
        m_szPauseContinue = GameTexts::Text("TXT_PAUSE_CONTINUE");
        m_bTextsDirty = false;
    }
    m_labelCount = 0;
    if (status != PLAY_STATUS::PLAYING)
        return;
    if (const RunPause* pause = RunPause::currentInstance(); pause != nullptr && pause->isHolding()) {
        AddLabel({0.5f, 0.60f}, 0.07f, Engine::Color::white()) = m_szPaused;
        AddLabel({0.5f, 0.53f}, 0.032f, kPromptColor) = m_szPauseContinue;
    }
}

} // namespace Zibber
