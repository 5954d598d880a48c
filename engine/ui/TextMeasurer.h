#pragma once
// How the UI measures text for layout (wrapping, best fit, preferred sizes). A window backend
// installs one that asks its fonts; without one, a fixed-advance measurer answers, so headless
// layout is exact and repeatable. Sizes are in the same units as the font size passed in.
// Main thread only.

#include <string_view>

namespace Engine::UI {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of UTF-8 text at font size `size`.
    virtual float Width(std::string_view text, std::string_view language, int size) const = 0;
    // Distance between two baselines at font size `size`.
    virtual float LineHeight(std::string_view language, int size) const = 0;

    // The installed measurer, or the fixed-advance one when none is. Transient.
    static const TextMeasurer& Current();
    // Installs a measurer (nullptr: back to the fixed-advance one). Not owned; it must stay alive
    // until it is replaced.
    static void Install(const TextMeasurer* measurer);
};

// Every code point advances `advance` × size; a line is `lineHeight` × size high.
class FixedAdvanceTextMeasurer final : public TextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(float advance = 0.5f, float lineHeight = 1.0f)
        : m_advance(advance), m_lineHeight(lineHeight) {}
    // Fixed-advance answers.
    float Width(std::string_view text, std::string_view language, int size) const override;
    float LineHeight(std::string_view language, int size) const override;

    // Code points in UTF-8 text (bytes that continue a sequence are not counted).
    static int CodePoints(std::string_view text);

private:
    float m_advance;
    float m_lineHeight;
};

} // namespace Engine::UI
