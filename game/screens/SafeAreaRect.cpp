/*
 * Computes the part of the screen that is free to use and pins a RectTransform to it through its
 * anchors. UsableArea picks the safe area or, failing that, the whole screen, and takes the
 * reserved strips off. Fit applies the result and remembers the inputs it saw; Update compares
 * those with the current ones every frame and fits again only when one differs.
 */
#include "game/screens/SafeAreaRect.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdio>

namespace Zibber {

namespace {

// Whether the player was told that the insets leave no room; once per process.
bool& Told() {
    static bool* told = [] {
        Tolvan::RegisterStaticReset([] { Told() = false; });
        return new bool(false);
    }();
    return *told;
}

SafeAreaRect::ReservedEdges Reserved() {
    const auto& edges = SafeAreaRect::reservedEdges();
    // Calling an empty std::function would throw, so no provider is answered with zero strips.
    return edges ? edges() : SafeAreaRect::ReservedEdges{};
}

// `area` less the reserved edges, unless they would take more than half of it.
Engine::Rect LessReserved(Engine::Rect area) {
    const SafeAreaRect::ReservedEdges reserved = Reserved();
    const float bottom = std::max(reserved.bottom, 0.0f);
    const float top = std::max(reserved.top, 0.0f);
    // On an area 1000 high, strips of 60 and 0 leave 940 starting 60 higher, while 300 and 250
    // exceed 500 and are both ignored. Negative strips count as 0, so they cannot enlarge the
    // area.
    if (bottom + top > area.height * 0.5f)
        return area;
    area.y += bottom;
    area.height -= bottom + top;
    return area;
}

} // namespace

std::function<SafeAreaRect::ReservedEdges()>& SafeAreaRect::reservedEdges() {
    static auto* edges = [] {
        Tolvan::RegisterStaticReset([] { reservedEdges() = nullptr; });
        return new std::function<ReservedEdges()>();
    }();
    return *edges;
}

Engine::Rect SafeAreaRect::UsableArea() {
    const Engine::Rect safe = Engine::Screen::safeArea();
    const Engine::Rect whole{0.0f, 0.0f, static_cast<float>(Engine::Screen::width()),
                             static_cast<float>(Engine::Screen::height())};
    if (safe.width >= 1.0f && safe.height >= 1.0f)
        return LessReserved(safe);
    // A screen that has no size itself is not reported, so the single message is not used up on
    // it.
    if (!Told() && whole.width >= 1.0f && whole.height >= 1.0f) {
        Told() = true;
        std::fprintf(stderr, "zibber: the safe-area insets leave no room on the %dx%d screen; the screens use all of it\n",
                     Engine::Screen::width(), Engine::Screen::height());
    }
    return LessReserved(whole);
}

void SafeAreaRect::Awake() {
    CachedBehaviour::Awake();
    Fit();
}

void SafeAreaRect::Update() {
    const Engine::Vector2 screen{static_cast<float>(Engine::Screen::width()),
                                 static_cast<float>(Engine::Screen::height())};
    if (screen != m_fittedScreen || Engine::Screen::safeArea() != m_fittedTo || Reserved() != m_fittedReserved)
        Fit();
}

void SafeAreaRect::Fit() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    // Recorded before the early return, so a missing rectangle or a screen without size is not
    // tried again every frame, only after a change or a direct call.
    m_fittedScreen = {width, height};
    m_fittedTo = Engine::Screen::safeArea();
    m_fittedReserved = Reserved();
    if (rect == nullptr || width < 1.0f || height < 1.0f)
        return;
    const Engine::Rect area = UsableArea();
    // Anchors are fractions of the screen: an area from y 100 with height 1800 on a 2000-pixel
    // screen gives 0.05 and 0.95.
    rect->anchorMin({area.x / width, area.y / height});
    rect->anchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
    // With no size or offset of its own left over, the rectangle covers just the span between its
    // anchors.
    rect->sizeDelta(Engine::Vector2::zero());
    rect->anchoredPosition(Engine::Vector2::zero());
}

} // namespace Zibber
