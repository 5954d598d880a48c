#pragma once
// How the frame-rate manager draws the frames per second on screen: a one-frame label over the
// whole screen, at an anchor, in a size and colour, written by a number pattern ("0.# fps").
// Main thread only.

#include "framework/time/NumberPattern.h"

#include "engine/math/Math.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace Tolvan {

// What a label is drawn with.
struct FrameRateLabelStyle {
    Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::UpperLeft;
    int fontSize = 100;
    Engine::Color color = Engine::Color::red();
};

class FrameRateDisplayOption {
public:
    Engine::UI::TextAnchor m_textAnchor = Engine::UI::TextAnchor::UpperLeft;
    int m_iFontSize = 100;
    Engine::Color m_color = Engine::Color::red();
    std::string m_format = "0.# fps";
    std::optional<Engine::Rect> m_rect;         // the whole screen, taken at the first display
    std::optional<FrameRateLabelStyle> m_style; // built at the first display

    // Draws `fps` by m_format for this frame. Allocates only at the first display.
    void DisplayFps(float fps);
    // The text DisplayFps draws for `fps` (valid until the next call).
    const std::string& Text(float fps);

    // The whole screen, in pixels.
    static Engine::Rect GetRect();
    static FrameRateLabelStyle GetStyle(Engine::UI::TextAnchor textAnchor, int fontSize, Engine::Color color);
    static FrameRateLabelStyle GetStyle() { return FrameRateLabelStyle{}; }

private:
    std::optional<NumberPattern> m_pattern;
    std::string m_text;
};

} // namespace Tolvan
