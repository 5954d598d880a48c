#pragma once
// Named physics layers and the layer collision matrix. A layer is an index 0..31; two shapes can
// touch only when the matrix lets their layers collide. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class PhysicsLayers {
public:
    // Number of layers; valid indices are 0..kLayerCount-1.
    static constexpr int kLayerCount = 32;

    // The default settings: 0 "Default", 1 "Player", 2 "Screen", 3 "Bullet", 4 "UI", the rest
    // unnamed, and every pair of layers colliding.
    PhysicsLayers();

    // The project's settings, shared by the whole process (created on first use).
    static PhysicsLayers& Project();

    // The name of a layer; "" for an unnamed layer or an index out of range.
    std::string LayerToName(int layer) const;
    // The lowest layer with this name; -1 for an unknown or empty name.
    int NameToLayer(std::string_view name) const;
    // Names a layer ("" unnames it). Out-of-range indices are ignored.
    void SetLayerName(int layer, std::string_view name);

    // Whether contacts between layers a and b are ignored (symmetric). Out-of-range layers are
    // ignored by the setter and answer true from the getter (such a shape touches nothing).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Bit b of the mask is set when layer `layer` collides with layer b; 0 out of range.
    uint32_t CollisionMask(int layer) const {
        return InRange(layer) ? m_masks[static_cast<size_t>(layer)] : 0u;
    }

    static constexpr bool InRange(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<std::string, kLayerCount> m_names;
    std::array<uint32_t, kLayerCount> m_masks;
};

// Layer names of the project's settings, for game code (`LayerMask::NameToLayer("Player")`).
class LayerMask {
public:
    // See PhysicsLayers::LayerToName / NameToLayer, on PhysicsLayers::Project().
    static std::string LayerToName(int layer) { return PhysicsLayers::Project().LayerToName(layer); }
    static int NameToLayer(std::string_view name) { return PhysicsLayers::Project().NameToLayer(name); }
};

} // namespace Engine
