#include "game/PlayView.h"

#include "game/GameTexts.h"
#include "game/RunPause.h"
#include "game/SpawnManager.h"
#include "game/UserManager.h"

#include "framework/ads/AdOverlay.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/time/DurationText.h"
#include "framework/ui/LocalizedTimeFormat.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"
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
const Engine::Color kTimeColor{1.0f, 0.92f, 0.35f, 1.0f};

// Whether the pointer is on a control of the UI (a controller button, the switch), which takes
// the press for itself.
bool OverUi(int pointerId) {
    const Engine::UI::EventSystem* events = Engine::UI::EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(pointerId);
}

// A start key, or a click or touch on the field rather than on a control.
bool StartPressed() {
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return))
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

// The running time: whole minutes and a colon (hours folded in), then seconds with two decimals;
// no unit shows for a count of 0.
const Tolvan::TimeFormat& PlayTimeFormat() {
    static const Tolvan::TimeFormat format("0D", "0:", "0:", "0.00", Tolvan::TimeFormat::Unit::MINUTE,
                                           Tolvan::TimeFormat::Unit::NONE, false);
    return format;
}

} // namespace

void PlayView::RegisterSprites() {
    Engine::SpriteDesc hero;
    hero.name = HERO_SPRITE;
    hero.shape = Engine::SpriteShape::Circle;
    hero.fill = Engine::Color{0.35f, 0.85f, 1.0f, 1.0f};
    hero.outline = Engine::Color::white();
    hero.thickness = 0.2f;
    hero.pixelWidth = hero.pixelHeight = 96;
    Engine::SpriteRegistry::Register(hero);
}

std::string PlayView::FormatPlayTime(float seconds) {
    std::string text;
    AppendPlayTime(seconds, text);
    return text;
}

std::string PlayView::FormatRecord(float seconds, const Tolvan::TimeFormat& format) {
    std::string text;
    AppendRecord(seconds, format, text);
    return text;
}

void PlayView::AppendPlayTime(float seconds, std::string& out) {
    Tolvan::FloatExtensions::AppendRemainSeconds(seconds, PlayTimeFormat(), out);
}

void PlayView::AppendRecord(float seconds, const Tolvan::TimeFormat& format, std::string& out) {
    if (!(seconds > 0.0f)) {
        out += "0.00"; // no time yet reads as a zero time, not as nothing
        return;
    }
    Tolvan::FloatExtensions::AppendRemainSeconds(seconds, format, out);
}

bool PlayView::IsSteering(Player::MOVE_DIRECTION direction) const {
    const int index = static_cast<int>(direction);
    return index >= 0 && index < kDirections && m_held[static_cast<std::size_t>(index)];
}

void PlayView::Start() {
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&PlayView::OnPlayStarted>(this));
    SpawnManager::onTimelineEnd().Add(Tolvan::EventEx::Bind<&PlayView::OnTimelineEnd>(this));
    Tolvan::StringLocalizer::onLanguage().Add(Tolvan::EventEx::Bind<&PlayView::OnLanguage>(this));
}

void PlayView::OnDestroy() {
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&PlayView::OnPlayStarted>(this));
    SpawnManager::onTimelineEnd().Delete(Tolvan::EventEx::Bind<&PlayView::OnTimelineEnd>(this));
    Tolvan::StringLocalizer::onLanguage().Delete(Tolvan::EventEx::Bind<&PlayView::OnLanguage>(this));
    CachedBehaviour::OnDestroy();
}

void PlayView::OnLanguage(Tolvan::StringLocalizer::LANGUAGE) {
    m_bTextsDirty = true;
}

void PlayView::OnPlayStarted() {
    m_bTableEnded = false;
}

void PlayView::OnTimelineEnd() {
    // The spawner says so every frame until the exit; only the end of a run that is still
    // playing is the run's end.
    if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING)
        m_bTableEnded = true;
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
    if (status == PLAY_STATUS::RESULT) {
        m_fResultShownAt = Engine::Time::unscaledTime();
        m_fLastRecord = static_cast<float>(PlayManager::playTime());
    }
    m_lastStatus = status;
}

void PlayView::HandleStartControls(PLAY_STATUS status) {
    switch (status) {
    case PLAY_STATUS::NONE:
    case PLAY_STATUS::FINISHED:
        if (Input::GetKeyDown(KeyCode::Escape))
            Engine::Application::Quit();
        else if (StartPressed())
            PlayManager::ReqStartPlay();
        break;
    case PLAY_STATUS::RESULT:
        if (Input::GetKeyDown(KeyCode::Escape))
            PlayManager::ReqExitPlay();
        else if (Engine::Time::unscaledTime() - m_fResultShownAt >= m_fRestartDelay && StartPressed())
            PlayManager::ReqStartPlay();
        break;
    case PLAY_STATUS::PLAYING:
        // A run held while the player was away goes on only when the player says so.
        if (RunPause* pause = RunPause::currentInstance(); pause != nullptr && pause->isHolding() && StartPressed())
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
    // The lobby's and the result's texts change only with the screen, the run and the language:
    // looking them up again every frame would allocate.
    const LabelInputs inputs{status, m_fLastRecord, m_bTableEnded, UserManager::bestRecord().Value()};
    if (status != PLAY_STATUS::PLAYING && !m_bTextsDirty && inputs == m_builtFor)
        return;
    if (m_bTextsDirty) { // a paused run shows these every frame: looked up once per language
        m_szPaused = GameTexts::Text("TXT_PAUSED");
        m_szPauseContinue = GameTexts::Text("TXT_PAUSE_CONTINUE");
        m_pRecordFormat = &Tolvan::LocalizedTimeFormat::GetFullFormatMilli();
    }
    m_builtFor = inputs;
    m_bTextsDirty = false;
    m_labelCount = 0;
    switch (status) {
    case PLAY_STATUS::PLAYING:
        AppendPlayTime(static_cast<float>(PlayManager::playTime()),
                       AddLabel({0.5f, 0.92f}, 0.06f, kTimeColor));
        if (m_labels[m_labelCount - 1].text.empty())
            --m_labelCount; // a time of 0 shows nothing
        if (const RunPause* pause = RunPause::currentInstance(); pause != nullptr && pause->isHolding()) {
            AddLabel({0.5f, 0.60f}, 0.07f, Engine::Color::white()) = m_szPaused;
            AddLabel({0.5f, 0.53f}, 0.032f, kPromptColor) = m_szPauseContinue;
        }
        break;
    case PLAY_STATUS::RESULT:
        AddLabel({0.5f, 0.80f}, 0.07f, Engine::Color::white()) =
            GameTexts::Text(m_bTableEnded ? "TXT_LEVEL_END" : "TXT_HIT");
        AddLabel({0.5f, 0.72f}, 0.06f, kTimeColor) =
            Tolvan::FormatIndexed(GameTexts::Text("TXT_RESULT_TIME"), FormatRecord(m_fLastRecord, *m_pRecordFormat));
        AddLabel({0.5f, 0.67f}, 0.04f, kTimeColor) =
            Tolvan::FormatIndexed(GameTexts::Text("TXT_BEST_TIME"), FormatRecord(inputs.best, *m_pRecordFormat));
        AddLabel({0.5f, 0.62f}, 0.032f, kPromptColor) = GameTexts::Text("TXT_PROMPT_AGAIN");
        AddLabel({0.5f, 0.58f}, 0.032f, kPromptColor) = GameTexts::Text("TXT_PROMPT_LOBBY");
        break;
    case PLAY_STATUS::NONE:
    case PLAY_STATUS::FINISHED:
        AddLabel({0.5f, 0.78f}, 0.09f, Engine::Color::white()) = GameTexts::Text("TXT_TITLE");
        if (status == PLAY_STATUS::FINISHED)
            AddLabel({0.5f, 0.71f}, 0.04f, kTimeColor) =
                Tolvan::FormatIndexed(GameTexts::Text("TXT_LAST_RUN"), FormatRecord(m_fLastRecord, *m_pRecordFormat));
        if (inputs.best > 0.0f) // a best time kept from earlier games, under the last run's
            AddLabel({0.5f, status == PLAY_STATUS::FINISHED ? 0.675f : 0.71f}, 0.035f, kTimeColor) =
                Tolvan::FormatIndexed(GameTexts::Text("TXT_BEST_TIME"), FormatRecord(inputs.best, *m_pRecordFormat));
        AddLabel({0.5f, 0.64f}, 0.032f, kPromptColor) = GameTexts::Text("TXT_PROMPT_START");
        AddLabel({0.5f, 0.60f}, 0.032f, kPromptColor) = GameTexts::Text("TXT_PROMPT_STEER");
        break;
    }
}

} // namespace Zibber
