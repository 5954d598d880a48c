/*
 * Draws the frames per second as a one-frame label, building the number pattern, rectangle and
 * style at first use and reusing them afterwards. A later change to m_format therefore has no
 * effect, while resetting m_rect or m_style has them rebuilt at the next display.
 */
#include "framework/diagnostics/device/FrameRateDisplayOption.h"

#include "engine/device/Screen.h"
#include "engine/ui/ImmediateLabel.h"

namespace Tolvan {

Engine::Rect FrameRateDisplayOption::GetRect() {
    return {0.0f, 0.0f, static_cast<float>(Engine::Screen::width()),
            static_cast<float>(Engine::Screen::height())};
}

FrameRateLabelStyle FrameRateDisplayOption::GetStyle(Engine::UI::TextAnchor textAnchor, int fontSize,
                                                     Engine::Color color) {
    return {textAnchor, fontSize, color};
}

const std::string& FrameRateDisplayOption::Text(float fps) {
    if (!m_pattern)
        m_pattern.emplace(m_format);
    // The pattern appends, so the previous text has to go first.
    m_text.clear();
    m_pattern->Append(fps, m_text);
    return m_text;
}

void FrameRateDisplayOption::DisplayFps(float fps) {
    if (!m_rect)
        m_rect = GetRect();
    if (!m_style)
        m_style = GetStyle(m_textAnchor, m_iFontSize, m_color);
    // The anchor's column and row within the rectangle (bottom-left origin), which is also the
    // point of the label's box placed there.
    const int anchor = static_cast<int>(m_style->anchor);
    // An anchor value of 5 is column 2 of row 1, so across is 1 and up is 0.5: the middle of the
    // right edge.
    const float across = static_cast<float>(anchor % 3) * 0.5f;
    const float up = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
    const Engine::Rect& rect = *m_rect;
    Engine::UI::ImmediateLabel::Draw(Text(fps), {rect.x + rect.width * across, rect.y + rect.height * up},
                                     m_style->fontSize, m_style->color, {across, up});
}

} // namespace Tolvan
