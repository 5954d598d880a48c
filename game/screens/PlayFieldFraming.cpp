/*
 * Compares the screen, the free area and the padded range with the last fit each frame, and refits
 * only on a difference. Refit remembers those inputs, gets a camera setting from Frame, stores it
 * in the play camera for the current orientation and applies it at once. Frame itself keeps no
 * state.
 */
#include "game/screens/PlayFieldFraming.h"

#include "game/screens/SafeAreaRect.h"

#include "framework/ui/UIEventManager.h"

#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Zibber {

CameraSetting PlayFieldFraming::Frame(Engine::Rect free, Engine::Vector2 screen, float radius, float minSize,
                                      float z) {
    CameraSetting setting;
    const float shorter = std::min(free.width, free.height);
    // Keeps a zero side out of the divisions below; the size falls back to at least 1.
    if (shorter < 1.0f || screen.y < 1.0f || radius <= 0.0f) {
        setting.m_posCamera = {0.0f, 0.0f, z};
        setting.m_fSize = std::max(minSize, 1.0f);
        return setting;
    }
    // Half-height h shows screen.y / (2 h) pixels per world unit; the circle's diameter must fit
    // the free part's shorter side.
    const float size = std::max(minSize, screen.y * radius / shorter);
    // On a 720 x 1280 screen with free {0, 320, 720, 960}, radius 4.5 and minSize 5, size is 1280
    // * 4.5 / 720 = 8, so 80 pixels per unit. The free centre lies 160 pixels above the middle, so
    // the camera goes down to y = -2.
    const float pixelsPerUnit = screen.y / (2.0f * size);
    const Engine::Vector2 centre = free.center();
    setting.m_posCamera = {-(centre.x - screen.x * 0.5f) / pixelsPerUnit, -(centre.y - screen.y * 0.5f) / pixelsPerUnit,
                           z};
    setting.m_fSize = size;
    return setting;
}

Engine::Rect PlayFieldFraming::FreeRect() const {
    if (const ControllerPanels* controls = m_controls.Get())
        return controls->FreeScreenRect(m_fTopReserve);
    Engine::Rect free = SafeAreaRect::UsableArea();
    free.height -= std::min(m_fTopReserve, free.height * 0.25f);
    return free;
}

void PlayFieldFraming::Refit() {
    PlayCamera* placement = m_playCamera.Get();
    const Player* hero = m_hero.Get();
    // Returns before anything is remembered, so Update tries again next frame.
    if (placement == nullptr || hero == nullptr)
        return;
    const Engine::Vector2 screen{static_cast<float>(Engine::Screen::width()),
                                 static_cast<float>(Engine::Screen::height())};
    const Engine::Rect free = FreeRect();
    const float radius = hero->adjustMoveRange() + m_fMargin;
    m_fittedFree = free;
    m_fittedScreen = screen;
    m_fFittedRadius = radius;
    const bool landscape = screen.x > screen.y;
    // A reference, so the result lands in the play camera itself, keeping its depth z. A square
    // screen counts as portrait.
    CameraSetting& setting = landscape ? placement->m_camSetLandscape : placement->m_camSetPortrait;
    setting = Frame(free, screen, radius, landscape ? m_fMinLandscapeSize : m_fMinPortraitSize,
                    setting.m_posCamera.z);
    placement->OnScreenOrientation(landscape ? Engine::ScreenOrientation::LANDSCAPE_LEFT
                                             : Engine::ScreenOrientation::PORTRAIT);
}

void PlayFieldFraming::Update() {
    const Player* hero = m_hero.Get();
    if (hero == nullptr)
        return;
    const Engine::Vector2 screen{static_cast<float>(Engine::Screen::width()),
                                 static_cast<float>(Engine::Screen::height())};
    // Exact comparison works here because Refit stored values computed by the same expressions.
    if (screen != m_fittedScreen || FreeRect() != m_fittedFree ||
        hero->adjustMoveRange() + m_fMargin != m_fFittedRadius)
        Refit();
}

} // namespace Zibber
