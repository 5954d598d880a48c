#pragma once
// Draws one registered sprite (see Sprite.h) centred on its object's transform. Only renderers
// that are enabled on active objects are drawn; a RenderQueue collects them. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class SpriteRenderer final : public Component {
public:
    SpriteRenderer();

    // The name of the registered sprite to draw; empty draws nothing.
    const std::string& sprite() const { return m_sprite; }
    void sprite(std::string_view name);
    // Tint multiplied with the sprite's colours.
    Color color() const { return m_color; }
    void color(Color value) { m_color = value; }
    // Mirror the sprite across its vertical (flipX) or horizontal (flipY) axis.
    bool flipX() const { return m_flipX; }
    void flipX(bool value) { m_flipX = value; }
    bool flipY() const { return m_flipY; }
    void flipY(bool value) { m_flipY = value; }
    // Draw order: higher orders draw later (on top).
    int sortingOrder() const { return m_sortingOrder; }
    void sortingOrder(int value) { m_sortingOrder = value; }
    // Size of the drawn rectangle in world units before the transform's scale (default 1 x 1).
    Vector2 size() const { return m_size; }
    void size(Vector2 value) { m_size = value; }
    // Whether the renderer draws; switching runs the enable steps like a Behaviour's.
    bool enabled() const { return isEnabledSelf(); }
    void enabled(bool value) { SetEnabledInternal(value); }

    // The registered description of sprite(), or nullptr when it is not registered. Cached
    // until the registry changes. Transient.
    const SpriteDesc* spriteDesc() const;
    // Order of creation among renderers; the final tie-break of the draw order.
    std::uint64_t creationIndex() const { return m_creationIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderQueue;
    std::string m_sprite;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
    int m_sortingOrder = 0;
    Vector2 m_size = Vector2::one();
    std::uint64_t m_creationIndex = 0;
    std::size_t m_enabledSlot = NotListed; // place in the list of enabled renderers
    static constexpr std::size_t NotListed = static_cast<std::size_t>(-1);
    mutable const SpriteDesc* m_cachedDesc = nullptr;
    mutable std::uint64_t m_cachedGeneration = 0;
};

} // namespace Engine
