#pragma once
// An outline for a world-space text mesh: copies of the text in the outline colour, a pixel
// around it in eight directions and a little behind it, kept in step with the text. Main thread
// only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/TextMesh.h"

#include <vector>

namespace Tolvan {

class TextMeshOutline : public CachedBehaviour {
public:
    // One copy: its offset in pixels, and what it made.
    struct Outline {
        Engine::Vector3 m_offset;
        Engine::Ref<Engine::Transform> m_transform;
        Engine::Ref<Engine::UI::TextMesh> m_txtMesh;
    };

    // Scene settings: world units per outline pixel, the colour, and the copies (eight around).
    float pixelSize = 1.0f;
    Engine::Color outlineColor = Engine::Color::black();
    std::vector<Outline> m_arrOutlines = DefaultOutlines();

    // (0, 1), (1, 1), (1, 0), (0, -1), (1, -1), (-1, -1), (-1, 0), (-1, 1).
    static std::vector<Outline> DefaultOutlines();

    // Copies the text and its settings into every outline, in the outline colour with the square
    // of the text's alpha; nothing before the first frame (the outlines are made then).
    void UpdateText();
    // The outlined text mesh (on this object). Transient.
    Engine::UI::TextMesh* textMesh() const { return m_txtMesh.Get(); }
    bool isStarted() const { return m_bStarted; }

protected:
    // Makes one child "outline" per offset, a twentieth of a unit behind the text, then copies it.
    void Start() override;

private:
    Engine::Ref<Engine::UI::TextMesh> m_txtMesh;
    bool m_bStarted = false;
};

class TextMeshEx {
public:
    // Sets the text; an outline already there follows at once, and a mesh without one gets one
    // (which builds itself before its first frame).
    static void SetOutlineText(Engine::UI::TextMesh* txtMesh, std::string newText);
};

} // namespace Tolvan
