/*
 * Serves the component's own scene object and transform from refs that are refilled when empty,
 * and packs its handle into one integer for later liveness checks.
 */
#include "framework/behaviour/CachedBehaviour.h"

namespace Tolvan {

Engine::SceneObject* CachedBehaviour::sceneObject() {
    if (Engine::SceneObject* cached = m_sceneObject.Get())
        return cached;
    m_sceneObject = Engine::Behaviour::sceneObject();
    return m_sceneObject.Get();
}

Engine::Transform* CachedBehaviour::transform() {
    if (Engine::Transform* cached = m_transform.Get())
        return cached;
    m_transform = Engine::Behaviour::transform();
    return m_transform.Get();
}

std::uint64_t CachedBehaviour::EventTargetHandle() const {
    const Engine::Handle h = handle();
    // Widening before the shift keeps the generation's bits: generation 2 with slot 5 packs to
    // 0x200000005, which IsEventTargetAlive splits again.
    return (std::uint64_t{h.generation} << 32) | h.slot;
}

bool CachedBehaviour::IsEventTargetAlive(std::uint64_t packed) {
    const auto slot = static_cast<std::uint32_t>(packed & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(packed >> 32);
    return Engine::detail::Registry::Resolve(slot, generation) != nullptr;
}

} // namespace Tolvan
