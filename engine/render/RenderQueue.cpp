/*
 * Turns the enabled sprite renderers into a sorted list of draw items for one camera. Each build
 * starts afresh: it filters out renderers that can't show, copies what drawing needs from the
 * rest, then sorts small keys and rearranges the items to match. The item, key and scratch lists
 * are members, so their storage is reused from one build to the next.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::size_t RenderQueue::rendererCount() {
    return detail::EnabledRenderers().size();
}

void RenderQueue::Build(const Camera& camera) {
    m_items.clear();
    const Transform* eye = camera.transform();
    const Vector3 eyePosition = eye->position();
    const Quaternion toCamera = eye->rotation().inverse();
    const float halfHeight = camera.orthographicSize();
    const float halfWidth = halfHeight * camera.aspect();
    const std::uint32_t mask = camera.cullingMask();

    for (const Ref<SpriteRenderer>& ref : detail::EnabledRenderers()) {
        const SpriteRenderer* renderer = ref.Get();
        if (renderer == nullptr || !renderer->isActiveAndEnabled() || renderer->m_color.a <= 0.0f)
            continue;
        // Destroyed this frame: gone before anything draws, though torn down only at its end.
        if (renderer->isDestroying() || renderer->sceneObject()->isDestroying())
            continue;
        const int layer = renderer->sceneObject()->layer();
        // The range test must come before the shift, which is undefined for a negative count or
        // one above 31. Layer 3 tests mask bit 8.
        if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0)
            continue;
        const SpriteDesc* desc = renderer->spriteDesc();
        if (desc == nullptr)
            continue;

        const Transform* t = renderer->transform();
        const Vector3 position = t->position();
        const Vector3 scale = t->lossyScale();
        const float width = renderer->m_size.x * scale.x;
        const float height = renderer->m_size.y * scale.y;
        const Vector3 local = toCamera * (position - eyePosition);
        // Half the diagonal reaches the corners at any rotation, so the test may keep a sprite
        // just outside the view but won't drop a visible one. A 3 by 4 sprite gets 2.5.
        const float radius = 0.5f * std::sqrt(width * width + height * height);
        if (std::fabs(local.x) > halfWidth + radius || std::fabs(local.y) > halfHeight + radius)
            continue;

        // The turned right axis gives the angle in the world's xy plane: a quarter turn about z
        // makes it (0, 1), hence 90 degrees.
        const Vector3 right = t->rotation() * Vector3::right();
        SpriteDrawItem& item = m_items.emplace_back();
        item.sprite = desc;
        item.position = position;
        item.rotation = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
        item.size = {std::fabs(width), std::fabs(height)};
        item.color = renderer->m_color;
        // A negative scale mirrors the sprite, like a flip.
        item.flipX = renderer->m_flipX != (width < 0.0f);
        item.flipY = renderer->m_flipY != (height < 0.0f);
        item.sortingOrder = renderer->m_sortingOrder;
        item.depth = local.z;
        item.creationIndex = renderer->m_creationIndex;
        item.renderer = ref;
    }

    m_keys.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const SpriteDrawItem& item = m_items[i];
        // The index leads back to the item once sorting has moved the key.
        m_keys.push_back(
            SortKey{item.sortingOrder, item.depth, item.creationIndex, static_cast<std::uint32_t>(i)});
    }
    std::sort(m_keys.begin(), m_keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        // Larger depth is farther along the camera's forward axis, so farther sprites come first
        // and nearer ones draw over them.
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.creationIndex < b.creationIndex;
    });
    m_gathered.clear();
    for (const SortKey& key : m_keys)
        m_gathered.push_back(m_items[key.item]);
    // Swapping leaves the old buffer in m_gathered for the next build.
    m_items.swap(m_gathered);
}

} // namespace Engine
