#pragma once
// A label: UTF-8 text in one font size and colour, aligned in its rectangle, wrapped at its
// width or left to overflow, truncated to the lines that fit its height or left to overflow,
// optionally shrunk or grown to the largest size that fits (best fit). Sizes are canvas units;
// measuring goes through the installed TextMeasurer. Main thread only.

#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace Engine::UI {

// Where text sits in its rectangle: vertical part first (upper, middle, lower).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Wrap lines at the rectangle's width, or let them run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Show only the lines that fit the height, or all of them.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    // The result of laying the text out in a rectangle.
    struct Layout {
        int fontSize = 0;               // the size used (after best fit)
        float lineHeight = 0.0f;        // canvas units between two lines
        std::vector<std::string> lines; // the lines shown, top first
    };

    // Dark grey, size 14, upper left, wrapping and truncating.
    Text();

    // The text, UTF-8; "\n" breaks a line.
    const std::string& text() const { return m_text; }
    void text(std::string value) { m_text = std::move(value); }
    // Font size in canvas units (default 14); clamped to 0..1000, 0 shows nothing.
    int fontSize() const { return m_fontSize; }
    void fontSize(int value);
    // Default UpperLeft.
    TextAnchor alignment() const { return m_alignment; }
    void alignment(TextAnchor value) { m_alignment = value; }
    // Default Wrap.
    HorizontalWrapMode horizontalOverflow() const { return m_horizontal; }
    void horizontalOverflow(HorizontalWrapMode value) { m_horizontal = value; }
    // Default Truncate.
    VerticalWrapMode verticalOverflow() const { return m_vertical; }
    void verticalOverflow(VerticalWrapMode value) { m_vertical = value; }
    // Best fit: the largest size within min..max (defaults 10..40) whose lines fit the rectangle;
    // the minimum when none does.
    bool resizeTextForBestFit() const { return m_bestFit; }
    void resizeTextForBestFit(bool value) { m_bestFit = value; }
    // The best-fit range; negative values count as 0.
    int resizeTextMinSize() const { return m_minSize; }
    void resizeTextMinSize(int value) { m_minSize = value < 0 ? 0 : value; }
    int resizeTextMaxSize() const { return m_maxSize; }
    void resizeTextMaxSize(int value) { m_maxSize = value < 0 ? 0 : value; }
    // Multiplier of the measurer's line height (default 1).
    float lineSpacing() const { return m_lineSpacing; }
    void lineSpacing(float value) { m_lineSpacing = value; }
    // Font language tag for the backend: "" (Latin), "ko", "ja", "zh-cn", "zh-tw".
    const std::string& language() const { return m_language; }
    void language(std::string value) { m_language = std::move(value); }

    // Width of the widest line at the font size, without wrapping.
    float preferredWidth() const;
    // Height of all lines at the font size, wrapped at the rectangle's width when wrapping.
    float preferredHeight() const;
    // Lays the text out in its rectangle.
    Layout ComputeLayout() const;
    // Lays the text out in a `width` × `height` rectangle.
    Layout ComputeLayout(float width, float height) const;
    // The same, reusing the previous result when nothing it depends on changed. Transient.
    const Layout& CachedLayout(float width, float height) const;

    // One text item per shown line.
    void Populate(DrawList& out, const Rect& screenRect, const ClipRect& clip, float pixelsPerUnit) override;

private:
    std::vector<std::string> Lines(int size, float width) const;
    float LineHeightAt(int size) const;
    bool Fits(int size, float width, float height) const;
    Layout MakeLayout(float width, float height) const;

    std::string m_text;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vertical = VerticalWrapMode::Truncate;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    float m_lineSpacing = 1.0f;
    std::string m_language;

    // The last layout and what it was made from: labels rarely change between frames.
    struct CacheKey {
        std::string text;
        std::string language;
        const void* measurer = nullptr;
        float width = -1.0f;
        float height = -1.0f;
        float lineSpacing = 0.0f;
        int fontSize = 0;
        int minSize = 0;
        int maxSize = 0;
        bool bestFit = false;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    };
    mutable CacheKey m_cacheKey;
    mutable Layout m_cacheLayout;
    mutable bool m_cached = false;
};

} // namespace Engine::UI
