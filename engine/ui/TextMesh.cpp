/*
 * Draws every enabled text mesh from one render hook. OnEnable lists a mesh and adds its hook;
 * each frame only the hook of the first mesh in the list goes on to DrawAll, which sorts the
 * visible meshes by depth and has each one queue its labels. Draw turns world sizes into pixels
 * through the main camera, measures the block, then places it line by line. The shared list of
 * enabled meshes decides who draws, so OnDisable must take its mesh out.
 */
#include "engine/ui/TextMesh.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/Scratch.h"
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine::UI {

namespace {
// The enabled meshes, in enable order.
std::vector<Ref<TextMesh>>& Enabled() {
    // Never deleted, so a mesh disabled while the program exits still finds the list.
    static auto* list = new std::vector<Ref<TextMesh>>();
    return *list;
}

// Fractions of the block placed at the object: x across (0 left), y up (0 bottom).
template <class F> void ForEachLine(std::string_view text, F&& each) {
    // Empty pieces count as lines: "a\n" gives "a" and "", and an empty text gives one empty line.
    while (true) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

Vector2 AnchorPivot(TextMeshAnchor anchor) {
    const int index = static_cast<int>(anchor);
    const float x = static_cast<float>(index % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {x, y};
}
} // namespace

float TextMesh::DrawDepth() const { return Component::transform()->position().z + m_offsetZ; }

void TextMesh::OnEnable() {
    Enabled().push_back(Ref<TextMesh>(this));
    const Ref<TextMesh> self(this);
    m_hook = Runtime::AddHook(FramePhase::Render, [self] {
        // One mesh draws them all, so they can be ordered by depth.
        auto& list = Enabled();
        // Dead entries go first; a dead one at the front would match no mesh's hook, and nothing
        // would be drawn.
        list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<TextMesh>& ref) { return !ref; }), list.end());
        if (!list.empty() && list.front() == self)
            DrawAll();
    });
}

void TextMesh::OnDisable() {
    Runtime::RemoveHook(m_hook);
    m_hook = 0;
    auto& list = Enabled();
    // If this was the first mesh, the next in the list takes over the drawing.
    list.erase(std::remove(list.begin(), list.end(), Ref<TextMesh>(this)), list.end());
}

void TextMesh::DrawAll() {
    detail::Scratch<TextMesh*, struct TextMeshPass> meshes;
    for (const Ref<TextMesh>& ref : Enabled())
        if (TextMesh* mesh = ref.Get(); mesh != nullptr && mesh->isActiveAndEnabled() && !mesh->m_text.empty())
            meshes.list().push_back(mesh);
    // Stable, so meshes of equal depth keep their enable order from frame to frame.
    std::stable_sort(meshes.list().begin(), meshes.list().end(),
                     [](const TextMesh* a, const TextMesh* b) { return a->DrawDepth() > b->DrawDepth(); });
    for (const TextMesh* mesh : meshes.list())
        mesh->Draw();
}

void TextMesh::Draw() const {
    const Camera* camera = Camera::main();
    if (camera == nullptr)
        return;
    const Rect viewport = camera->pixelRect();
    if (camera->orthographicSize() <= 0.0f || viewport.height <= 0.0f)
        return;
    // orthographicSize is half the height of the view: a viewport 1000 pixels high with size 5
    // gives 100 pixels per unit, so a line one unit high is drawn at 100 pixels.
    const float pixelsPerUnit = viewport.height / (2.0f * camera->orthographicSize());
    const auto pixelSize = static_cast<int>(std::lround(LineHeight() * pixelsPerUnit));
    if (pixelSize <= 0)
        return;
    const Vector3 at = camera->WorldToScreenPoint(Component::transform()->position());
    const TextMeasurer& measurer = TextMeasurer::Current();
    int lines = 0;
    float blockWidth = 0.0f;
    // A pass of its own, since placing any line needs the line count and the widest line.
    ForEachLine(m_text, [&](std::string_view line) {
        ++lines;
        blockWidth = std::max(blockWidth, measurer.Width(line, m_font, pixelSize));
    });
    const float step = static_cast<float>(pixelSize) * m_lineSpacing;
    const Vector2 pivot = AnchorPivot(m_anchor);
    // The block's box around the anchor point; each line lines up inside it by the alignment.
    const float left = at.x - pivot.x * blockWidth;
    // Screen y grows upwards. With two lines, a step of 100 and a middle anchor, the top is at.y +
    // 100 and the second line starts at at.y.
    const float top = at.y + (1.0f - pivot.y) * step * static_cast<float>(lines);
    const float across = m_alignment == TextMeshAlignment::Left ? 0.0f : (m_alignment == TextMeshAlignment::Center ? 0.5f : 1.0f);
    int line = 0;
    ForEachLine(m_text, [&](std::string_view text) {
        const Vector2 position{left + across * blockWidth, top - step * static_cast<float>(line++)};
        ImmediateLabel::Draw(text, position, pixelSize, m_color, {across, 1.0f}, m_font);
    });
}

} // namespace Engine::UI
