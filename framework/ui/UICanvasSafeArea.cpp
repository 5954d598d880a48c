/*
 * Turns the device's safe area into anchors, as fractions of the screen, and writes them to the
 * chosen panels. An orientation or resolution event leads to ApplySafeArea(orientation), which
 * reads the area in pixels, cuts it to the screen, divides by the screen size, lets ApplyBorder
 * pull the corners in and hands them to the two-vector overload. The remembered area stops a
 * repeated event from redoing this work, so SetBorders clears it to make new borders show.
 */
#include "framework/ui/UICanvasSafeArea.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/ui/TellOnce.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIStatic.h"

#include <algorithm>
#include <exception>

namespace Tolvan {

namespace {
using Engine::Rect;
using Engine::ScreenOrientation;
using Engine::Vector2;

Vector2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

// The area cut to the screen; the whole screen when nothing of it is left.
Rect WithinScreen(const Rect& area) {
    const Vector2 screen = ScreenSize();
    // The corners are clamped rather than the size, so an area that starts off the screen loses
    // only the hidden part: on a height of 2400, y = -20 with height 2420 gives yMin 0 and yMax
    // 2400.
    const float xMin = std::clamp(area.xMin(), 0.0f, screen.x);
    const float yMin = std::clamp(area.yMin(), 0.0f, screen.y);
    const float xMax = std::clamp(area.xMax(), 0.0f, screen.x);
    const float yMax = std::clamp(area.yMax(), 0.0f, screen.y);
    // Insets that overlap end up here: left 700 and right 700 on a width of 1080 make an area of
    // width -320, so xMax is 380, below the xMin of 700.
    if (xMax <= xMin || yMax <= yMin) {
        TellOnce("the screen's safe area leaves no room on the screen; the UI uses the whole screen");
        return {0.0f, 0.0f, screen.x, screen.y};
    }
    const Rect cut{xMin, yMin, xMax - xMin, yMax - yMin};
    if (!(cut == area))
        TellOnce("the screen's safe area reaches past the screen; the UI keeps to the screen");
    return cut;
}
} // namespace

std::function<std::optional<UICanvasSafeArea::CutoutInsets>()>& UICanvasSafeArea::cutoutBridge() {
    return UIStatic<UICanvasSafeArea, std::function<std::optional<CutoutInsets>()>>();
}

Rect UICanvasSafeArea::GetSafeArea() {
    std::optional<CutoutInsets> insets;
    // A bridge that throws a std::exception leaves insets empty, so it ends in the same fallback
    // as one that is unset or answers none.
    try {
        if (cutoutBridge())
            insets = cutoutBridge()();
    } catch (const std::exception& error) {
        DebugEmpty::LogFormat("UICanvasSafeArea.GetSafeArea() : {0}", error.what());
    }
    if (!insets) {
        DebugEmpty::LogFormat("UICanvasSafeArea.GetSafeArea() : {0}", "no display cut-out");
        return Engine::Screen::safeArea();
    }
    const float top = std::max(insets->top, 0.0f);
    const float bottom = std::max(insets->bottom, 0.0f);
    const float left = std::max(insets->left, 0.0f);
    const float right = std::max(insets->right, 0.0f);
    DebugEmpty::LogFormat("top = {0}, bottom = {1}, left = {2}, right = {3}", top, bottom, left, right);
    const Vector2 screen = ScreenSize();
    // The origin is at the bottom, so the bottom inset becomes y while the top one only shortens
    // the height: on 1080 by 2400, top 100 and bottom 50 give (0, 50, 1080, 2250).
    return {left, bottom, screen.x - left - right, screen.y - top - bottom};
}

Rect UICanvasSafeArea::PixelToAnchor(const Rect& argRectPixel) {
    const Vector2 screen = ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return {};
    return {argRectPixel.x / screen.x, argRectPixel.y / screen.y, argRectPixel.width / screen.x,
            argRectPixel.height / screen.y};
}

void UICanvasSafeArea::ApplySafeArea(ScreenOrientation orientation) {
    const Rect area = GetSafeArea();
    if (area == m_currentSafeArea)
        return;
    m_currentSafeArea = area;
    DebugEmpty::LogFormat("UICanvasSafeArea.ApplySafeArea() - safe area = ({0}, {1}, {2}, {3})", area.x, area.y,
                          area.width, area.height);
    const Vector2 screen = ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    const Rect usable = WithinScreen(area);
    Vector2 anchorMin(usable.x / screen.x, usable.y / screen.y);
    Vector2 anchorMax(usable.xMax() / screen.x, usable.yMax() / screen.y);
    ApplyBorder(orientation, anchorMin, anchorMax);
    ApplySafeArea(anchorMin, anchorMax);
}

void UICanvasSafeArea::ApplyBorder(ScreenOrientation orientation, Vector2& anchorMin, Vector2& anchorMax) {
    Rect border;
    if (orientation == ScreenOrientation::LANDSCAPE_LEFT)
        border = anchorLandscape();
    else if (orientation == ScreenOrientation::PORTRAIT)
        border = anchorPortrait();
    if (border == Rect{})
        return;
    // The border's width and height are insets from the right and top, not a size, so they come
    // off the upper corner: an upper y of 0.95 with a border height of 0.1 becomes 0.85.
    anchorMin = anchorMin + Vector2(border.x, border.y);
    anchorMax = anchorMax - Vector2(border.width, border.height);
}

void UICanvasSafeArea::ApplySafeArea(Vector2 anchorMin, Vector2 anchorMax) {
    for (const auto& ref : m_arrRectTransforms) {
        if (Engine::UI::RectTransform* rect = ref.Get()) {
            rect->anchorMin(anchorMin);
            rect->anchorMax(anchorMax);
        }
    }
    DebugEmpty::LogFormat("ApplySafeArea(anchorMin = ({0}, {1}), anchorMax = ({2}, {3}))", anchorMin.x, anchorMin.y,
                          anchorMax.x, anchorMax.y);
}

void UICanvasSafeArea::SetBorders(const Rect& portrait, const Rect& landscape) {
    m_borderPortrait = portrait;
    m_borderLandscape = landscape;
    m_currentSafeArea = kNoSafeArea; // forget it: the next apply runs
    ApplySafeArea(UIEventManager::orientation());
}

void UICanvasSafeArea::Start() {
    UIEventManager::onScreenOrientation().AddObserver(EventEx::Bind<&UICanvasSafeArea::OnOrientation>(this), true);
    UIEventManager::onScreenResolution().AddObserver(EventEx::Bind<&UICanvasSafeArea::OnResolution>(this));
}

// Each removal names the same method and object as its AddObserver in Start; an observer added
// there needs its counterpart here.
void UICanvasSafeArea::OnDestroy() {
    UIEventManager::onScreenOrientation().DelObserver(EventEx::Bind<&UICanvasSafeArea::OnOrientation>(this));
    UIEventManager::onScreenResolution().DelObserver(EventEx::Bind<&UICanvasSafeArea::OnResolution>(this));
}

void UICanvasSafeArea::OnOrientation(ScreenOrientation orientation) { ApplySafeArea(orientation); }

void UICanvasSafeArea::OnResolution(Vector2) { ApplySafeArea(UIEventManager::orientation()); }

void UICanvasSafeBannerArea::ApplySafeArea(ScreenOrientation orientation) {
    if (!m_bUseBorderOnly) {
        UICanvasSafeArea::ApplySafeArea(orientation);
        return;
    }
    // From the full range of 0 to 1, a bottom border of 0.1 alone gives anchors (0, 0.1) to (1,
    // 1).
    Vector2 anchorMin = Vector2::zero();
    Vector2 anchorMax = Vector2::one();
    ApplyBorder(orientation, anchorMin, anchorMax);
    ApplySafeArea(anchorMin, anchorMax);
}

} // namespace Tolvan
