/*
 * Compares the screen with the last seen orientation and size, raises the static events for what
 * differs and then applies the portrait match. Start and the engine's layout callback both go
 * through Refresh, which may therefore run often and must stay quiet when nothing changed.
 */
#include "framework/ui/UIWideScreenScaler.h"

#include "framework/ui/UIStatic.h"

namespace Tolvan {

namespace {
struct WideScreenEvents {
    EventEx::Type<> orientation;
    EventEx::Type<> resolution;
};

WideScreenEvents& Events() { return UIStatic<UIWideScreenScaler, WideScreenEvents>(); }
} // namespace

EventEx::Type<>& UIWideScreenScaler::onChangedOrientation() { return Events().orientation; }
EventEx::Type<>& UIWideScreenScaler::onChangedResolution() { return Events().resolution; }

void UIWideScreenScaler::Start() { Refresh(); }

void UIWideScreenScaler::OnRectTransformDimensionsChange() { Refresh(); }

void UIWideScreenScaler::Refresh() {
    bool bTurned = false;
    const Engine::ScreenOrientation orientation = Engine::Screen::orientation();
    // An UNKNOWN reading is passed over, so the last known orientation stays.
    if (orientation != Engine::ScreenOrientation::UNKNOWN && orientation != m_curOrientation) {
        // Stored before the event, so a listener reads the new orientation and a nested Refresh
        // doesn't raise it again; currentResolution is still the old one at that moment.
        m_curOrientation = orientation;
        bTurned = true;
        onChangedOrientation().Call();
    }
    const Engine::Vector2 screen(static_cast<float>(Engine::Screen::width()),
                                 static_cast<float>(Engine::Screen::height()));
    // Swapped sides count as the same size: going from 1280x720 to 720x1280 raises no resolution
    // event and leaves the stored value at 1280x720.
    const bool bSame = m_curResolution == screen || m_curResolution == Engine::Vector2(screen.y, screen.x);
    if (bSame) {
        if (bTurned)
            ScalePortraitScreen();
        return;
    }
    m_curResolution = screen;
    onChangedResolution().Call();
    ScalePortraitScreen();
}

void UIWideScreenScaler::SetMatch(float match) {
    for (const auto& ref : m_arrCanvasScaler)
        if (Engine::UI::CanvasScaler* scaler = ref.Get())
            scaler->matchWidthOrHeight(match);
}

void UIWideScreenScaler::ScalePortraitScreen() {
    if (Engine::Screen::height() >= Engine::Screen::width())
        SetMatch(portraitMatch);
}

void UIWideScreenScaler::ScaleWideScreen() {
    const float screenAspect = Engine::Screen::width() > 0
                                   ? static_cast<float>(Engine::Screen::height()) / static_cast<float>(Engine::Screen::width())
                                   : 0.0f;
    // The default design gives 720 / 1280 = 0.5625. A 2000x800 screen gives 0.4, so the match
    // becomes 1; a 1024x768 one gives 0.75 and changes nothing.
    if (defaultWidth > 0.0f && defaultHeight / defaultWidth > screenAspect)
        SetMatch(1.0f);
}

} // namespace Tolvan
