/*
 * Keeps the list of enabled sprite renderers and caches each renderer's registry lookup. OnEnable
 * stores the renderer's position in the list, so OnDisable can remove it without a search; list
 * and stored slots must change together.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace {
std::uint64_t g_nextCreationIndex = 1;
} // namespace

std::vector<Ref<SpriteRenderer>>& detail::EnabledRenderers() {
    static std::vector<Ref<SpriteRenderer>> renderers;
    return renderers;
}

SpriteRenderer::SpriteRenderer() : m_creationIndex(g_nextCreationIndex++) {}

void SpriteRenderer::sprite(std::string_view name) {
    if (name == m_sprite)
        return;
    m_sprite.assign(name);
    // The registry's generation starts at 1 and rises, so 0 forces a new lookup in spriteDesc.
    m_cachedGeneration = 0;
}

const SpriteDesc* SpriteRenderer::spriteDesc() const {
    const std::uint64_t generation = SpriteRegistry::generation();
    // A failed lookup is cached as well, so an unregistered name is not searched again until the
    // registry changes.
    if (m_cachedGeneration != generation) {
        m_cachedDesc = m_sprite.empty() ? nullptr : SpriteRegistry::Find(m_sprite);
        m_cachedGeneration = generation;
    }
    return m_cachedDesc;
}

void SpriteRenderer::OnEnable() {
    if (m_enabledSlot != NotListed)
        return;
    auto& renderers = detail::EnabledRenderers();
    m_enabledSlot = renderers.size();
    renderers.emplace_back(this);
}

void SpriteRenderer::OnDisable() {
    if (m_enabledSlot == NotListed)
        return;
    auto& renderers = detail::EnabledRenderers();
    // Swap-remove in constant time: order does not matter, the queue sorts.
    const std::size_t slot = m_enabledSlot;
    renderers[slot] = renderers.back();
    renderers.pop_back();
    // Disabling A in [A, B, C] leaves [C, B], so C's slot becomes 0. When the last entry was
    // removed, nothing moved.
    if (slot < renderers.size())
        if (SpriteRenderer* moved = renderers[slot].Get())
            moved->m_enabledSlot = slot;
    m_enabledSlot = NotListed;
}

} // namespace Engine
