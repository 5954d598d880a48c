#pragma once
// What the UI draws in one frame, backend-neutral: coloured or sprite quads and single lines of
// text in screen pixels (bottom-left origin, y up), each with an optional clip rectangle, in
// draw order (later items cover earlier ones). A backend draws commands() in order. The list is
// rebuilt every frame: text items keep their strings' storage across Clear, so a steady frame of
// the same labels allocates nothing. Main thread only.

#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::UI {

// Horizontal placement of a text line inside its box.
enum class HorizontalAlign : std::uint8_t { Left, Center, Right };

// A filled rectangle, plain or showing a sprite stretched over it.
struct DrawQuad {
    Rect rect;                          // screen pixels
    Color color = Color::white();       // tint (multiplies the sprite's own colours)
    const SpriteDesc* sprite = nullptr; // none: a plain colour; valid until the sprite registry changes
    bool clipped = false;               // whether `clip` applies
    Rect clip;                          // screen pixels; nothing outside is drawn
};

// One line of text. The backend measures the rendered line and places it inside `box`: by
// `align` across, centred along the height.
struct DrawText {
    std::string text;             // UTF-8, one line
    std::string language;         // font language tag: "" (Latin), "ko", "ja", "zh-cn", "zh-tw"
    int pixelSize = 14;           // font size in screen pixels
    Color color = Color::black(); // text colour, alpha included
    Rect box;                     // screen pixels: the line's box, one line high
    HorizontalAlign align = HorizontalAlign::Left;
    bool clipped = false; // whether `clip` applies
    Rect clip;            // screen pixels
};

// Which list a command indexes.
enum class DrawKind : std::uint8_t { Quad, Text };

// One step of the draw order.
struct DrawCommand {
    DrawKind kind;
    std::uint32_t index; // into quads() or texts()
};

class DrawList {
public:
    // Empties the list, keeping its capacity and the storage of its texts.
    void Clear();
    // Appends one item at the end of the draw order.
    void Add(DrawQuad quad);
    void Add(DrawText text);
    // Appends a text item with default settings and empty strings that keep the storage of an
    // earlier frame's item, for the caller to fill in (assign, not replace, the strings).
    // Transient: valid until the list changes.
    DrawText& AddText();

    // Draw order. Transient: valid until the list changes.
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    const std::vector<DrawQuad>& quads() const { return m_quads; }
    std::span<const DrawText> texts() const { return {m_texts.data(), m_textCount}; }
    // Items in the list.
    std::size_t size() const { return m_commands.size(); }

private:
    std::vector<DrawCommand> m_commands;
    std::vector<DrawQuad> m_quads;
    std::vector<DrawText> m_texts; // the first m_textCount are in the list; the rest are spare
    std::size_t m_textCount = 0;
};

} // namespace Engine::UI
