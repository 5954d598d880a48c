#pragma once
// Sprites described as data: a named shape with colours and a pixel size. The repository holds
// no image files; a window backend rasterises each description into a texture, and the headless
// backend keeps only the data. Main thread only.

#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <map>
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

class SpriteRegistry {
public:
    // Adds a description, replacing one of the same name. Values out of range are clamped
    // (fractions to 0..1, pixel sizes to 1..4096). An empty name is refused (answers false).
    static bool Register(SpriteDesc desc);
    // The description of `name`, or nullptr. Valid until that name is replaced or removed, or the
    // registry is cleared (generation() changes then).
    static const SpriteDesc* Find(std::string_view name);
    // Removes a description; false when there was none.
    static bool Remove(std::string_view name);
    static void Clear();
    static std::size_t count();
    // Every description in name order (transient pointers, as Find). Fills `out` after clearing it.
    static void GetAll(std::vector<const SpriteDesc*>& out);
    // Rises on every change, so a backend knows when to rasterise again and a renderer when its
    // cached lookup is stale.
    static std::uint64_t generation();
};

} // namespace Engine
