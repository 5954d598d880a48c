#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

#include <algorithm>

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
    m_cachedGeneration = 0;
}

const SpriteDesc* SpriteRenderer::spriteDesc() const {
    const std::uint64_t generation = SpriteRegistry::generation();
    if (m_cachedGeneration != generation) {
        m_cachedDesc = m_sprite.empty() ? nullptr : SpriteRegistry::Find(m_sprite);
        m_cachedGeneration = generation;
    }
    return m_cachedDesc;
}

void SpriteRenderer::OnEnable() {
    auto& renderers = detail::EnabledRenderers();
    const Ref<SpriteRenderer> self(this);
    if (std::find(renderers.begin(), renderers.end(), self) == renderers.end())
        renderers.push_back(self);
}

void SpriteRenderer::OnDisable() {
    auto& renderers = detail::EnabledRenderers();
    const Ref<SpriteRenderer> self(this);
    const auto it = std::find(renderers.begin(), renderers.end(), self);
    if (it == renderers.end())
        return;
    *it = renderers.back(); // order does not matter: the queue sorts
    renderers.pop_back();
}

} // namespace Engine
