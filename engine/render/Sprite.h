#pragma once
// Sprites described as data: a named shape with colours and a pixel size. The repository holds
// no image files; a window backend rasterises each description into a texture, and the headless
// backend keeps only the data. Main thread only.

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The shapes a backend knows how to rasterise. Every shape fills its pixel rectangle, centred.
enum class SpriteShape : std::uint8_t {
    Circle,     // a filled disc
    Ring,       // a circle outline, `thickness` wide
    Glow,       // a disc fading from `fill` at the centre to transparent at the edge
    Box,        // a filled rectangle
    RoundedBox, // a rectangle with corners of radius `cornerRadius`
    Triangle,   // pointing up (+y)
    Arrow,      // pointing right (+x)
    Texture,    // the pixels of the texture registered under the name, scaled (clear without one)
};

// One sprite description. A value type; the registry keeps its own copy.
struct SpriteDesc {
    std::string name; // the key SpriteRenderer::sprite() refers to
    SpriteShape shape = SpriteShape::Box;
    Color fill = Color::white();    // the shape's body
    Color outline = Color::clear(); // an edge band `thickness` wide; clear for none
    float thickness = 0.0f;         // edge band (or ring) width, fraction of half the shorter side, 0..1
    float cornerRadius = 0.0f;      // rounded box corners, fraction of half the shorter side, 0..1
    int pixelWidth = 64;            // texture size a backend rasterises, pixels
    int pixelHeight = 64;
};

// What a LoadJson call did: how many descriptions it registered, and one line per entry it
// skipped.
struct SpriteLoadResult {
    int loaded = 0;
    std::vector<std::string> errors;
};

class SpriteRegistry {
public:
    // Adds a description, replacing one of the same name. Values out of range are clamped
    // (fractions to 0..1, pixel sizes to 1..4096). An empty name is refused (answers false).
    static bool Register(SpriteDesc desc);
    // The description of `name`, or nullptr. Valid until that name is replaced or removed, or the
    // registry is cleared (generation() changes then).
    static const SpriteDesc* Find(std::string_view name);
    // Registers a sprite of shape Texture, at the picture's size, showing `picture` (a null
    // picture is refused). Registering again under the name replaces both.
    static bool RegisterTexture(std::string name, std::shared_ptr<const Texture2D> picture);
    // The picture of a Texture sprite, or nullptr. Shared; safe to keep.
    static std::shared_ptr<const Texture2D> FindTexture(std::string_view name);
    // Removes a description (and its picture); false when there was none.
    static bool Remove(std::string_view name);
    static void Clear();
    static std::size_t count();
    // Every description in name order (transient pointers, as Find). Fills `out` after clearing it.
    static void GetAll(std::vector<const SpriteDesc*>& out);
    // Registers the descriptions of a JSON text: {"sprites": [entry, ...]} or a bare array.
    // An entry: {"name": "Bullet", "shape": "circle" | "ring" | "glow" | "box" | "roundedBox" |
    // "triangle" | "arrow", "fill": colour, "outline": colour, "thickness": 0.1,
    // "cornerRadius": 0.25, "pixels": [width, height]}; only name and shape are required.
    // A colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1. An entry that does
    // not fit is skipped with a line in `errors`; a text that is no JSON registers nothing.
    static SpriteLoadResult LoadJson(std::string_view text);
    // LoadJson of a text resource (see Resources), e.g. "Sprites"; an error line when missing.
    static SpriteLoadResult LoadResource(std::string_view path);
    // Rises on every change, so a backend knows when to rasterise again and a renderer when its
    // cached lookup is stale.
    static std::uint64_t generation();
};

} // namespace Engine
