#pragma once
// Text placed in the world (a label over a sprite, a score that pops up where it was won): lines
// of text at the object's position, as big as `characterSize` world units per ten font pixels,
// seen through the main camera. It draws as immediate labels over the world's sprites, every
// frame while enabled, the farthest first (larger world z), so a copy placed behind another
// (an outline) draws under it. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>

namespace Engine::UI {

// The point of the text block placed at the object's position.
enum class TextMeshAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// How the lines of a block line up with each other.
enum class TextMeshAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class TextMesh final : public Behaviour {
public:
    // Made by AddComponent; empty, white, middle centre.
    TextMesh() = default;

    // UTF-8; '\n' breaks lines.
    const std::string& text() const { return m_text; }
    void text(std::string value) { m_text = std::move(value); }
    Color color() const { return m_color; }
    void color(Color value) { m_color = value; }
    TextMeshAnchor anchor() const { return m_anchor; }
    void anchor(TextMeshAnchor value) { m_anchor = value; }
    TextMeshAlignment alignment() const { return m_alignment; }
    void alignment(TextMeshAlignment value) { m_alignment = value; }
    // World units per ten font pixels (default 1).
    float characterSize() const { return m_characterSize; }
    void characterSize(float value) { m_characterSize = value; }
    // Font pixels of a line; 0 stands for 10.
    int fontSize() const { return m_fontSize; }
    void fontSize(int value) { m_fontSize = value < 0 ? 0 : value; }
    // Font language tag for the backend: "" (Latin), "ko", "ja", "zh-cn", "zh-tw".
    const std::string& font() const { return m_font; }
    void font(std::string value) { m_font = std::move(value); }
    // Kept for the text's owner; the backend draws every style as the face's regular.
    FontStyle fontStyle() const { return m_fontStyle; }
    void fontStyle(FontStyle value) { m_fontStyle = value; }
    bool richText() const { return m_richText; }
    void richText(bool value) { m_richText = value; }
    float tabSize() const { return m_tabSize; }
    void tabSize(float value) { m_tabSize = value; }
    // Lines apart, in line heights (default 1).
    float lineSpacing() const { return m_lineSpacing; }
    void lineSpacing(float value) { m_lineSpacing = value; }
    // A depth offset in world units: added to the object's z when ordering the meshes.
    float offsetZ() const { return m_offsetZ; }
    void offsetZ(float value) { m_offsetZ = value; }

    // World units of one line.
    float LineHeight() const { return m_characterSize * static_cast<float>(m_fontSize == 0 ? 10 : m_fontSize) * 0.1f; }
    // The z that orders the meshes: the object's world z plus the depth offset.
    float DrawDepth() const;
    // Queues this frame's labels of every enabled mesh through the main camera, farthest first.
    // The first enabled mesh's render hook calls it once a frame.
    static void DrawAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw() const;

    std::string m_text;
    Color m_color = Color::white();
    TextMeshAnchor m_anchor = TextMeshAnchor::MiddleCenter;
    TextMeshAlignment m_alignment = TextMeshAlignment::Center;
    float m_characterSize = 1.0f;
    int m_fontSize = 0;
    std::string m_font;
    FontStyle m_fontStyle = FontStyle::Normal;
    bool m_richText = true;
    float m_tabSize = 4.0f;
    float m_lineSpacing = 1.0f;
    float m_offsetZ = 0.0f;
    std::uint64_t m_hook = 0;
};

} // namespace Engine::UI
