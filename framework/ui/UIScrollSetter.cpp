/*
 * Scrolls contents inside a mask so that a chosen item comes to a set point of the window.
 * SetScrollPosition replaces a running scroll and stores the request; CoScroll computes the end
 * position, moves there over m_fScrollDuration and clears the request. A request made while the
 * component is inactive waits for Start or OnEnable.
 */
#include "framework/ui/UIScrollSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Tolvan {

Engine::Vector2 UIScrollSetter::GetContentsPosition() const {
    const Engine::UI::RectTransform* contents = m_transContents.Get();
    return contents != nullptr ? contents->anchoredPosition() : Engine::Vector2::zero();
}

void UIScrollSetter::SetContentsPosition(Engine::Vector2 position) {
    if (Engine::UI::RectTransform* contents = m_transContents.Get())
        contents->anchoredPosition(position);
}

float UIScrollSetter::GetPosition(float argPos, float argScrollCenter, float argMaskSize, float argContentsSize) {
    const float centre = std::clamp(argScrollCenter, 0.0f, 1.0f);
    // With a centre of 0.5, a mask of 400 and contents of 1000, an item at -700 gives 700 - 200 =
    // 500. One at -100 gives 0 and one at 950 gives the limit 600, so no gap shows past the ends.
    // Contents smaller than the mask stay at 0.
    return std::clamp(std::abs(argPos) - centre * argMaskSize, 0.0f, std::max(0.0f, argContentsSize - argMaskSize));
}

Engine::Vector2 UIScrollSetter::GetContentsItemPosition(Engine::Vector2 position) const {
    const Engine::UI::RectTransform* contents = m_transContents.Get();
    const Engine::UI::RectTransform* mask = m_transMask.Get();
    if (contents == nullptr || mask == nullptr)
        return Engine::Vector2::zero();
    const Engine::Vector2 window = mask->rect().size();
    const Engine::Vector2 content = contents->rect().size();
    const bool horizontal = m_axis == Axis::HORIZONTAL;
    // The cross axis uses the middle of the window, 0.5, whatever m_fScrollCenter says.
    const float x = GetPosition(position.x, horizontal ? m_fScrollCenter : 0.5f, window.x, content.x);
    const float y = GetPosition(position.y, horizontal ? 0.5f : m_fScrollCenter, window.y, content.y);
    return horizontal ? Engine::Vector2(-x, y) : Engine::Vector2(x, y);
}

bool UIScrollSetter::isScrolling() const { return static_cast<bool>(m_coScroll) && IsRoutineRunning(m_coScroll); }

void UIScrollSetter::SetScrollPosition(Engine::UI::RectTransform* transItem) {
    if (m_coScroll)
        StopRoutine(m_coScroll);
    m_coScroll = {};
    m_transScrollTarget = transItem;
    // A flag marks the request because a null item is a valid one: it scrolls the contents back to
    // zero.
    m_bHasTarget = true;
    if (isActiveAndEnabled())
        StartScroll();
}

void UIScrollSetter::StartScroll() { m_coScroll = StartRoutine(CoScroll()); }

void UIScrollSetter::Start() {
    m_bStarted = true;
    if (m_bHasTarget)
        StartScroll();
}

void UIScrollSetter::OnEnable() {
    // Before Start has run, the start is left to it. Later, a request still set with no routine
    // running was cut short or made while inactive; it begins from the current position with the
    // full duration.
    if (m_bStarted && m_bHasTarget && !isScrolling())
        StartScroll();
}

Engine::Routine UIScrollSetter::CoScroll() {
    // Positions and sizes are read after the frame ends, so layout changes made during it count.
    co_yield Engine::WaitForEndOfFrame{};
    const Engine::Vector2 start = GetContentsPosition();
    Engine::Vector2 end = Engine::Vector2::zero();
    if (const Engine::UI::RectTransform* item = m_transScrollTarget.Get()) {
        const Engine::Vector3 local = item->transform()->localPosition();
        end = GetContentsItemPosition({local.x, local.y});
    }
    if (m_fScrollDuration <= 0.0f) {
        SetContentsPosition(end);
    } else {
        float elapsed = 0.0f;
        while (elapsed < m_fScrollDuration) {
            co_yield nullptr;
            elapsed += Engine::Time::deltaTime();
            // With a duration of 0.5, 0.125 seconds elapsed gives a quarter of the way; the clamp
            // makes the last step land exactly on the end.
            const float t = std::clamp(elapsed / m_fScrollDuration, 0.0f, 1.0f);
            SetContentsPosition(start + (end - start) * t);
        }
    }
    m_transScrollTarget = nullptr;
    m_bHasTarget = false;
    m_coScroll = {};
}

} // namespace Tolvan
