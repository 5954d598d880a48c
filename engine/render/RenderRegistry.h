#pragma once
// Internal to engine/render: the renderers enabled on active objects. Tests may reach in.

#include "engine/core/Object.h"

#include <vector>

namespace Engine {

class SpriteRenderer;

namespace detail {
// Enabled renderers, in no particular order (the draw order comes from RenderQueue's sort).
std::vector<Ref<SpriteRenderer>>& EnabledRenderers();
} // namespace detail

} // namespace Engine
