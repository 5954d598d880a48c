/*
 * Holds the layer collision matrix as one 32-bit mask per layer, beside a table of layer names;
 * the setter writes both halves of a pair, so either layer's mask answers for it.
 */
#include "engine/physics/PhysicsLayers.h"

namespace Engine {

PhysicsLayers::PhysicsLayers() {
    m_names[0] = "Default";
    m_names[1] = "Player";
    m_names[2] = "Screen";
    m_names[3] = "Bullet";
    m_names[4] = "UI";
    m_masks.fill(0xFFFFFFFFu);
}

PhysicsLayers& PhysicsLayers::Project() {
    static PhysicsLayers s_project;
    return s_project;
}

std::string PhysicsLayers::LayerToName(int layer) const {
    return InRange(layer) ? m_names[static_cast<size_t>(layer)] : std::string();
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this exit an empty name would match the first
    // of them, layer 5 by default.
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (m_names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

void PhysicsLayers::SetLayerName(int layer, std::string_view name) {
    if (InRange(layer))
        m_names[static_cast<size_t>(layer)] = std::string(name);
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b))
        return;
    const auto ua = static_cast<size_t>(a);
    const auto ub = static_cast<size_t>(b);
    if (ignore) {
        // From the defaults, ignoring 1 and 3 leaves mask 1 at 0xFFFFFFF7 and mask 3 at
        // 0xFFFFFFFD.
        m_masks[ua] &= ~(1u << ub);
        m_masks[ub] &= ~(1u << ua);
    } else {
        m_masks[ua] |= 1u << ub;
        m_masks[ub] |= 1u << ua;
    }
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // The range test also keeps the shift below 32, beyond which it is undefined.
    if (!InRange(a) || !InRange(b))
        return true;
    return (m_masks[static_cast<size_t>(a)] & (1u << static_cast<unsigned>(b))) == 0;
}

} // namespace Engine
