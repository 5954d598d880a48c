#include "game/PlayView.h"
#include "game/RunPause.h"

#include "game/SpawnManager.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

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

// `value` with `decimals` decimals (rounded), then, when `trimZeros`, without trailing zeros
// and a bare decimal point.
std::string Fixed(double value, int decimals, bool trimZeros) {
    // Halves round away from zero (15.25 shows as 15.3), not to the even digit as printf would.
    const double scale = std::pow(10.0, decimals);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::round(value * scale) / scale);
    std::string text = buffer;
    if (trimZeros && text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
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
    if (!(seconds > 0.0f))
        return {};
    // Minutes only once past a whole minute; hours are folded into the minutes.
    double rest = seconds;
    long minutes = 0;
    if (rest > 60.0) {
        minutes = static_cast<long>(rest / 60.0);
        rest -= static_cast<double>(minutes) * 60.0;
    }
    std::string text = minutes > 0 ? std::to_string(minutes) + ":" : std::string();
    if (rest > 0.0)
        text += Fixed(rest, 2, false);
    return text;
}

std::string PlayView::FormatRecord(float seconds) {
    if (!(seconds > 0.0f))
        return "0.00";
    double rest = seconds;
    std::string text;
    // Each unit shows only when the time exceeds it; the strict tests keep 60 s as seconds.
    const auto unit = [&](double size, const char* prefix, const char* suffix) {
        if (rest <= size)
            return;
        const long count = static_cast<long>(rest / size);
        rest -= static_cast<double>(count) * size;
        text.append(prefix).append(std::to_string(count)).append(suffix);
    };
    unit(86400.0, "", "d");
    unit(3600.0, " ", "h");
    unit(60.0, " ", "m");
    if (rest > 0.0)
        text.append(" ").append(Fixed(rest, 1, true)).append("s");
    return text;
}

bool PlayView::IsSteering(Player::MOVE_DIRECTION direction) const {
    const int index = static_cast<int>(direction);
    return index >= 0 && index < kDirections && m_held[static_cast<std::size_t>(index)];
}

void PlayView::Start() {
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&PlayView::OnPlayStarted>(this));
    SpawnManager::onTimelineEnd().Add(Tolvan::EventEx::Bind<&PlayView::OnTimelineEnd>(this));
}

void PlayView::OnDestroy() {
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&PlayView::OnPlayStarted>(this));
    SpawnManager::onTimelineEnd().Delete(Tolvan::EventEx::Bind<&PlayView::OnTimelineEnd>(this));
    CachedBehaviour::OnDestroy();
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
    // Before and after the start controls: a run may have ended in the physics step, and the
    // controls may start one.
    NoteStatus(PlayManager::playStatus().value());
    HandleStartControls(m_lastStatus);
    NoteStatus(PlayManager::playStatus().value());
    UpdateSteering();
    BuildLabels(m_lastStatus);
    DrawLabels();
}

void PlayView::DrawLabels() const {
    const Engine::Rect safe = Engine::Screen::safeArea();
    for (const PlayLabel& label : m_labels) {
        const Engine::Vector2 at{safe.x + label.anchor.x * safe.width, safe.y + label.anchor.y * safe.height};
        // Heights follow the screen's height, but a narrow portrait screen still fits the lines.
        const float reference = std::min(safe.height, safe.width * 1.6f);
        const int pixels = std::max(1, static_cast<int>(std::lround(label.height * reference)));
        Engine::UI::ImmediateLabel::Draw(label.text, at, pixels, label.color, {0.5f, 0.5f});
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

void PlayView::BuildLabels(PLAY_STATUS status) {
    m_labels.clear();
    const auto add = [this](std::string text, Engine::Vector2 anchor, float height, Engine::Color color) {
        if (!text.empty())
            m_labels.push_back(PlayLabel{std::move(text), anchor, height, color});
    };
    switch (status) {
    case PLAY_STATUS::PLAYING:
        add(FormatPlayTime(static_cast<float>(PlayManager::playTime())), {0.5f, 0.92f}, 0.06f, kTimeColor);
        if (const RunPause* pause = RunPause::currentInstance(); pause != nullptr && pause->isHolding()) {
            add("Paused", {0.5f, 0.60f}, 0.07f, Engine::Color::white());
            add("Press to continue", {0.5f, 0.53f}, 0.032f, kPromptColor);
        }
        break;
    case PLAY_STATUS::RESULT:
        add(m_bTableEnded ? "End of the level" : "Hit!", {0.5f, 0.80f}, 0.07f, Engine::Color::white());
        add("Time" + FormatRecord(m_fLastRecord), {0.5f, 0.72f}, 0.06f, kTimeColor);
        add("Space, Enter or click: play again", {0.5f, 0.66f}, 0.032f, kPromptColor);
        add("Esc: back to the lobby", {0.5f, 0.62f}, 0.032f, kPromptColor);
        break;
    case PLAY_STATUS::NONE:
    case PLAY_STATUS::FINISHED:
        add("ZIBBER", {0.5f, 0.78f}, 0.09f, Engine::Color::white());
        if (status == PLAY_STATUS::FINISHED)
            add("Last run" + FormatRecord(m_fLastRecord), {0.5f, 0.71f}, 0.04f, kTimeColor);
        add("Space, Enter or click to start", {0.5f, 0.64f}, 0.032f, kPromptColor);
        add("Arrows or WASD steer, Esc quits", {0.5f, 0.60f}, 0.032f, kPromptColor);
        break;
    }
}

} // namespace Zibber
