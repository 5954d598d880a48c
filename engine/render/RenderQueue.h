#pragma once
// A backend-neutral draw list: the sprite renderers one camera sees, in draw order. A backend
// keeps one queue per camera (or one it rebuilds per camera), calls Build in its render step and
// draws items() front to back of the vector. Once its capacity has grown to the scene's size a
// Build allocates nothing. Main thread only.

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class SpriteRenderer;

// One sprite to draw. Values only, except `sprite`.
struct SpriteDrawItem {
    const SpriteDesc* sprite = nullptr; // valid until the sprite registry changes
    Vector3 position;                   // world position of the sprite's centre
    float rotation = 0.0f;              // degrees about the world z axis, counter-clockwise
    Vector2 size;                       // world units, the transform's scale applied
    Color color;                        // the renderer's tint
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    float depth = 0.0f;              // distance in front of the camera; farther draws first
    std::uint64_t creationIndex = 0; // last tie-break: earlier renderers draw first
    Ref<SpriteRenderer> renderer;    // where the item came from
};

class RenderQueue {
public:
    RenderQueue() = default;
    // Pre-sizes the list for `count` sprites so the first frames do not allocate either.
    explicit RenderQueue(std::size_t count) {
        m_items.reserve(count);
        m_gathered.reserve(count);
        m_keys.reserve(count);
    }

    // Rebuilds the list for `camera`: every enabled renderer on an active object, not destroyed
    // during this frame, whose sprite is registered, whose layer is in the camera's culling mask, whose tint
    // is not fully transparent and whose bounds overlap the camera's view; sorted by sorting order, then
    // depth (farther first), then creation.
    void Build(const Camera& camera);
    // The last Build's items in draw order. Transient: valid until the next Build.
    const std::vector<SpriteDrawItem>& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    // Renderers currently enabled on active objects, drawn or not.
    static std::size_t rendererCount();

private:
    // The sort runs on small keys, then the items are gathered in key order: moving 24-byte
    // keys is cheaper than moving the items.
    struct SortKey {
        int sortingOrder;
        float depth;
        std::uint64_t creationIndex;
        std::uint32_t item;
    };
    std::vector<SpriteDrawItem> m_items;
    std::vector<SpriteDrawItem> m_gathered;
    std::vector<SortKey> m_keys;
};

} // namespace Engine
