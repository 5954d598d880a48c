#pragma once
// The orthographic camera component: what part of the world a backend draws, and where on the
// screen. It looks along its transform's forward axis (+z for an unrotated camera) from its
// transform's position; its scale is ignored. Screen points are pixels with a bottom-left origin.
// Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera final : public Behaviour {
public:
    Camera() = default;

    // Half the height of the view in world units (default 5). Values <= 0 are ignored.
    float orthographicSize() const { return m_orthographicSize; }
    void orthographicSize(float value);
    // The colour the backend clears the camera's viewport with.
    Color backgroundColor() const { return m_backgroundColor; }
    void backgroundColor(Color value) { m_backgroundColor = value; }
    // The viewport in normalised screen coordinates (0..1, bottom-left origin); default the whole
    // screen. Clipped to the unit square.
    Rect rect() const { return m_rect; }
    void rect(Rect value);
    // Draw order among cameras: lower depth draws first.
    float depth() const { return m_depth; }
    void depth(float value) { m_depth = value; }
    // Physics layers this camera draws: bit n stands for layer n (default all).
    std::uint32_t cullingMask() const { return m_cullingMask; }
    void cullingMask(std::uint32_t value) { m_cullingMask = value; }
    // Whether this camera may be Camera::main() (default true; a UI camera turns it off).
    bool mainCandidate() const { return m_mainCandidate; }
    void mainCandidate(bool value) { m_mainCandidate = value; }

    // The viewport in screen pixels, from rect() and the current Screen size.
    Rect pixelRect() const;
    // Viewport width over height; 1 for an empty viewport.
    float aspect() const;
    // The world-space rectangle the camera sees, for an unrotated camera (rotation ignored).
    Rect worldBounds() const;

    // A world point to screen pixels; z is the distance in front of the camera along its forward
    // axis (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen pixels to a world point at distance `screen.z` in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The same with viewport coordinates (0..1 across the viewport) instead of pixels.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The first enabled, active camera (in the order they were enabled) that is a main
    // candidate, or nullptr. Transient: keep a Ref<Camera>.
    static Camera* main();
    // Every enabled, active camera, lowest depth first (ties in enable order). Fills `out`
    // (cleared first) with transient pointers; reuses its capacity.
    static void GetAllCameras(std::vector<Camera*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_orthographicSize = 5.0f;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_depth = 0.0f;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    bool m_mainCandidate = true;
};

} // namespace Engine
