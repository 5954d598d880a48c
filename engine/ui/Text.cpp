/*
 * Breaks UTF-8 text into lines for a rectangle, chooses the font size under best fit, and emits a
 * draw item for each line that has text. Populate takes its lines from CachedLayout, which runs
 * MakeLayout again only when an input differs; MakeLayout searches sizes with Fits and breaks the
 * text with Lines. Setters just store their value, and the next key comparison notices it. Widths
 * and line heights come from the current TextMeasurer, so installing another one also changes the
 * layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine::UI {

namespace {

// Tolerance added to widths and heights, so that float rounding does not reject text that fits
// exactly.
constexpr float kSlack = 1e-3f;

// The parts are views into `text`, which must outlive them. Empty parts are kept: two spaces in a
// row give an empty word between them, and empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

Text::Text() {
    color(Color{0.196f, 0.196f, 0.196f, 1.0f});
}

void Text::fontSize(int value) {
    m_fontSize = std::clamp(value, 0, 1000);
}

float Text::LineHeightAt(int size) const {
    return TextMeasurer::Current().LineHeight(m_language, size) * m_lineSpacing;
}

// Fills lines greedily: a word joins the current line while it fits, otherwise it starts the next
// one and the space between is dropped. With characters 5 wide and a width of 30, "aaa bbb cc"
// gives "aaa" and "bbb cc", since "aaa bbb" needs 35. Each paragraph yields at least one line, so
// blank lines keep their place.
std::vector<std::string> Text::Lines(int size, float width) const {
    const TextMeasurer& measure = TextMeasurer::Current();
    const bool wrap = m_horizontal == HorizontalWrapMode::Wrap;
    auto fits = [&](std::string_view line) {
        return measure.Width(line, m_language, size) <= width + kSlack;
    };
    std::vector<std::string> lines;
    for (std::string_view paragraph : Split(m_text, '\n')) {
        if (!wrap) {
            lines.emplace_back(paragraph);
            continue;
        }
        std::string line;
        // Tells a line holding an empty word from one not yet begun. Testing line.empty() instead
        // would lose leading spaces.
        bool lineStarted = false;
        for (std::string_view word : Split(paragraph, ' ')) {
            std::string candidate = lineStarted ? line + " " + std::string(word) : std::string(word);
            if (fits(candidate)) {
                line = std::move(candidate);
                lineStarted = true;
                continue;
            }
            if (lineStarted)
                lines.push_back(std::move(line));
            line.clear();
            lineStarted = true;
            // A word wider than the line is broken between code points, at least one per line.
            std::size_t i = 0;
            // A word that fits a line by itself is simply copied whole here. At width 12 with
            // characters 5 wide, "abcde" becomes "ab", "cd" and "e", and the last piece stays open
            // for the next word.
            while (i < word.size()) {
                // The cap keeps a sequence cut short at the word's end from moving i past it.
                const std::size_t step =
                    std::min(SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
                std::string next = line + std::string(word.substr(i, step));
                // An empty line accepts its first code point even when that is too wide; otherwise
                // a width of 0 would push empty lines.
                if (!line.empty() && !fits(next)) {
                    lines.push_back(std::move(line));
                    line = std::string(word.substr(i, step));
                } else {
                    line = std::move(next);
                }
                i += step;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The height is tested on the broken lines. For the width, wrapped lines say little because Lines
// has already broken long words to fit, so the unbroken words are measured instead.
bool Text::Fits(int size, float width, float height) const {
    const std::vector<std::string> lines = Lines(size, width);
    if (static_cast<float>(lines.size()) * LineHeightAt(size) > height + kSlack)
        return false;
    const TextMeasurer& measure = TextMeasurer::Current();
    auto narrow = [&](std::string_view piece) {
        return measure.Width(piece, m_language, size) <= width + kSlack;
    };
    if (m_horizontal == HorizontalWrapMode::Overflow)
        return std::all_of(lines.begin(), lines.end(), narrow);
    // A size at which a word has to be broken does not fit.
    for (std::string_view paragraph : Split(m_text, '\n'))
        for (std::string_view word : Split(paragraph, ' '))
            if (!narrow(word))
                return false;
    return true;
}

// The returned reference points at the single cached layout, so a call with other inputs
// overwrites it. Colour and alignment are not in the key because only Populate uses them.
const Text::Layout& Text::CachedLayout(float width, float height) const {
    const void* measurer = &TextMeasurer::Current();
    const CacheKey& k = m_cacheKey;
    // Compared field by field, so an unchanged label copies no text.
    const bool same = m_cached && k.text == m_text && k.language == m_language && k.measurer == measurer &&
                      k.width == width && k.height == height && k.lineSpacing == m_lineSpacing &&
                      k.fontSize == m_fontSize && k.minSize == m_minSize && k.maxSize == m_maxSize &&
                      k.bestFit == m_bestFit && k.horizontal == m_horizontal && k.vertical == m_vertical;
    if (!same) {
        m_cacheLayout = MakeLayout(width, height);
        // The values must follow the declaration order of CacheKey; swapping neighbours of one
        // type, such as width and height, would still compile.
        m_cacheKey = CacheKey{m_text,     m_language, measurer,  width,     height,       m_lineSpacing,
                              m_fontSize, m_minSize,  m_maxSize, m_bestFit, m_horizontal, m_vertical};
        m_cached = true;
    }
    return m_cacheLayout;
}

Text::Layout Text::ComputeLayout(float width, float height) const {
    return CachedLayout(width, height);
}

Text::Layout Text::MakeLayout(float width, float height) const {
    Layout layout;
    layout.fontSize = m_fontSize;
    if (m_bestFit) {
        // The largest fitting size; fitting shrinks as the size grows, so a binary search finds it.
        int lo = std::min(m_minSize, m_maxSize);
        // Sorting the limits keeps the search valid when the minimum was set above the maximum.
        int hi = std::max(m_minSize, m_maxSize);
        // This stays the answer when no size fits. If 27 is the largest fitting size in 10..40,
        // the search tries 25 (fits), 33, 29, 27 (fits) and 28, and keeps 27.
        layout.fontSize = lo;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Fits(mid, width, height)) {
                layout.fontSize = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The layout then has no lines, and Populate draws nothing.
    if (layout.fontSize <= 0 || m_text.empty())
        return layout;
    layout.lineHeight = LineHeightAt(layout.fontSize);
    layout.lines = Lines(layout.fontSize, width);
    // Only whole lines are kept: a height of 50 with lines of 14 shows 3. A line height of zero
    // would divide by zero, and the max with 0 stops a negative height from reaching the unsigned
    // cast.
    if (m_vertical == VerticalWrapMode::Truncate && layout.lineHeight > 0.0f) {
        const auto shown =
            static_cast<std::size_t>(std::max(0.0f, std::floor((height + kSlack) / layout.lineHeight)));
        if (layout.lines.size() > shown)
            layout.lines.resize(shown);
    }
    return layout;
}

Text::Layout Text::ComputeLayout() const {
    const RectTransform* rect = rectTransform();
    const Rect r = rect != nullptr ? rect->rect() : Rect{};
    return ComputeLayout(r.width, r.height);
}

// Uses the set font size even when best fit is on.
float Text::preferredWidth() const {
    const TextMeasurer& measure = TextMeasurer::Current();
    float widest = 0.0f;
    for (std::string_view line : Split(m_text, '\n'))
        widest = std::max(widest, measure.Width(line, m_language, m_fontSize));
    return widest;
}

float Text::preferredHeight() const {
    // Lines returns one empty line for empty text, which would count as a full line height.
    if (m_text.empty())
        return 0.0f;
    const RectTransform* rect = rectTransform();
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    return static_cast<float>(Lines(m_fontSize, width).size()) * LineHeightAt(m_fontSize);
}

void Text::Populate(DrawList& out, const Rect& screenRect, const ClipRect& clip, float pixelsPerUnit) {
    const RectTransform* rect = rectTransform();
    const Rect r = rect != nullptr ? rect->rect() : Rect{};
    const Layout& layout = CachedLayout(r.width, r.height);
    const Color tint = drawColor();
    if (layout.lines.empty() || tint.a <= 0.0f)
        return;
    // Relies on TextAnchor listing three columns per row: LowerCenter is 7, so row 2 and column 1.
    // Reordering the enum would misplace text.
    const int anchor = static_cast<int>(m_alignment);
    const int row = anchor / 3;    // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3; // 0 left, 1 centre, 2 right
    const float lineHeight = layout.lineHeight * pixelsPerUnit;
    const float total = lineHeight * static_cast<float>(layout.lines.size());
    // y grows upwards, and top is the upper edge of the first line. For a rectangle from 0 to 100
    // and three lines of 20, it is 100 for upper, 80 for middle and 60 for lower.
    float top = screenRect.yMax();
    if (row == 1)
        top = screenRect.center().y + total * 0.5f;
    else if (row == 2)
        top = screenRect.yMin() + total;
    // At least one pixel, so a small scale does not round the size to 0.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * pixelsPerUnit)));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // An empty line draws nothing but still takes its height, because the box below is placed
        // by i.
        if (layout.lines[i].empty())
            continue;
        DrawText& item = out.AddText();
        item.text.assign(layout.lines[i]);
        item.language.assign(m_language);
        item.pixelSize = pixelSize;
        item.color = tint;
        item.box =
            Rect{screenRect.x, top - lineHeight * static_cast<float>(i + 1), screenRect.width, lineHeight};
        item.align = static_cast<HorizontalAlign>(column);
        item.clipped = clip.clipped;
        item.clip = clip.rect;
    }
}

} // namespace Engine::UI
