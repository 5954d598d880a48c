#include "engine/ui/DrawList.h"

#include <utility>

namespace Engine::UI {

void DrawList::Clear() {
    m_commands.clear();
    m_quads.clear();
    m_texts.clear();
}

void DrawList::Add(DrawQuad quad) {
    m_commands.push_back(DrawCommand{DrawKind::Quad, static_cast<std::uint32_t>(m_quads.size())});
    m_quads.push_back(std::move(quad));
}

void DrawList::Add(DrawText text) {
    m_commands.push_back(DrawCommand{DrawKind::Text, static_cast<std::uint32_t>(m_texts.size())});
    m_texts.push_back(std::move(text));
}

} // namespace Engine::UI
