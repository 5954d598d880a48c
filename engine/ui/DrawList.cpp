/*
 * Keeps quads and texts in separate arrays, with one command per item recording its kind and index
 * to preserve the shared order: quad, text, quad becomes Quad 0, Text 0, Quad 1.
 */
#include "engine/ui/DrawList.h"

#include <utility>

namespace Engine::UI {

void DrawList::Clear() {
    m_commands.clear();
    m_quads.clear();
    // m_texts is left alone: a zero count turns its entries into spares for AddText.
    m_textCount = 0;
}

void DrawList::Add(DrawQuad quad) {
    // Takes the size before the push, which is the new quad's index.
    m_commands.push_back(DrawCommand{DrawKind::Quad, static_cast<std::uint32_t>(m_quads.size())});
    m_quads.push_back(std::move(quad));
}

void DrawList::Add(DrawText text) {
    AddText() = std::move(text);
}

DrawText& DrawList::AddText() {
    m_commands.push_back(DrawCommand{DrawKind::Text, static_cast<std::uint32_t>(m_textCount)});
    if (m_textCount == m_texts.size()) {
        m_texts.emplace_back();
        return m_texts[m_textCount++];
    }
    DrawText& item = m_texts[m_textCount++];
    // Everything back to its default but the strings' storage.
    std::string text = std::move(item.text);
    std::string language = std::move(item.language);
    item = DrawText{};
    item.text = std::move(text);
    item.text.clear();
    item.language = std::move(language);
    item.language.clear();
    return item;
}

} // namespace Engine::UI
