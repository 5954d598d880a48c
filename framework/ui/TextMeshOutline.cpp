/*
 * Builds an outline from child text meshes and copies the source mesh's text and settings into
 * them. Start finds the source, makes one child per entry of m_arrOutlines and runs the first
 * copy; after that the outline changes only when UpdateText is called. SetOutlineText does this
 * for callers, while code that changes the mesh directly must call UpdateText itself.
 */
#include "framework/ui/TextMeshOutline.h"

#include "engine/core/SceneObject.h"

#include <utility>

namespace Tolvan {

std::vector<TextMeshOutline::Outline> TextMeshOutline::DefaultOutlines() {
    std::vector<Outline> outlines;
    for (const Engine::Vector3 offset : {Engine::Vector3{0, 1, 0}, Engine::Vector3{1, 1, 0}, Engine::Vector3{1, 0, 0},
                                         Engine::Vector3{0, -1, 0}, Engine::Vector3{1, -1, 0}, Engine::Vector3{-1, -1, 0},
                                         Engine::Vector3{-1, 0, 0}, Engine::Vector3{-1, 1, 0}})
        outlines.push_back(Outline{offset, {}, {}});
    return outlines;
}

void TextMeshOutline::Start() {
    m_txtMesh = GetComponent<Engine::UI::TextMesh>();
    // Set before the early return and before UpdateText, which does nothing until this flag is
    // true.
    m_bStarted = true;
    if (m_arrOutlines.empty() || m_txtMesh.Get() == nullptr)
        return;
    for (Outline& outline : m_arrOutlines) {
        Engine::SceneObject* copy = Engine::SceneObject::Create("outline", transform());
        Engine::Transform* place = copy->transform();
        place->localScale(Engine::Vector3::one());
        place->localRotation(Engine::Quaternion::identity());
        // Only x and y scale with pixelSize: offset (1, -1) at pixelSize 0.1 gives (0.1, -0.1,
        // 0.05). The depth stays fixed.
        place->localPosition({outline.m_offset.x * pixelSize, outline.m_offset.y * pixelSize, 0.05f});
        outline.m_transform = place;
        outline.m_txtMesh = copy->AddComponent<Engine::UI::TextMesh>();
    }
    UpdateText();
}

void TextMeshOutline::UpdateText() {
    const Engine::UI::TextMesh* source = m_txtMesh.Get();
    if (!m_bStarted || source == nullptr)
        return;
    Engine::Color colour = outlineColor;
    // Alpha is taken from the source each time, so repeated calls do not fade the outline further:
    // 0.5 always gives 0.25. Any alpha set in outlineColor is overwritten.
    colour.a = source->color().a * source->color().a;
    outlineColor = colour;
    for (const Outline& outline : m_arrOutlines) {
        Engine::UI::TextMesh* mesh = outline.m_txtMesh.Get();
        if (mesh == nullptr)
            continue;
        mesh->color(colour);
        mesh->text(source->text());
        mesh->alignment(source->alignment());
        mesh->anchor(source->anchor());
        mesh->characterSize(source->characterSize());
        mesh->font(source->font());
        mesh->fontSize(source->fontSize());
        mesh->fontStyle(source->fontStyle());
        mesh->richText(source->richText());
        mesh->tabSize(source->tabSize());
        mesh->lineSpacing(source->lineSpacing());
        mesh->offsetZ(source->offsetZ());
    }
}

void TextMeshEx::SetOutlineText(Engine::UI::TextMesh* txtMesh, std::string newText) {
    if (txtMesh == nullptr)
        return;
    // The text must change first, because UpdateText reads it back from the mesh.
    txtMesh->text(std::move(newText));
    if (auto* outline = txtMesh->GetComponent<TextMeshOutline>())
        outline->UpdateText();
    else
        txtMesh->sceneObject()->AddComponent<TextMeshOutline>();
}

} // namespace Tolvan
