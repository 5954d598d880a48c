/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling and disabling a camera edit one shared list, and the main camera and the depth-ordered
 * list are worked out from it on each call. The conversions build on each other: the viewport step
 * works in the camera's own axes, and the screen step adds the pixel rectangle, so each direction
 * undoes the other while the viewport has an area.
 */
#include "engine/render/Camera.h"

#include "engine/device/Screen.h"

#include <algorithm>

namespace Engine {

namespace {

// Enabled cameras in enable order. Refs, so a camera torn down without its disable step can
// never be reached through the list.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Distance from 0 to `size`, guarding the divisions of an empty viewport.
float Safe(float size) {
    return size > 0.0f ? size : 1.0f;
}

} // namespace

void Camera::orthographicSize(float value) {
    // NaN fails this test too, so the half extents the conversions divide by stay above zero.
    if (value > 0.0f)
        m_orthographicSize = value;
}

void Camera::rect(Rect value) {
    const float xMin = Mathf::Clamp01(value.xMin());
    const float yMin = Mathf::Clamp01(value.yMin());
    // Clamping the upper edge against the clamped lower one keeps the size from going negative.
    // Edges -0.5 and 0.5 become 0 and 0.5, a width of 0.5; edges 1.2 and 1.5 both become 1, a
    // width of 0.
    const float xMax = std::clamp(value.xMax(), xMin, 1.0f);
    const float yMax = std::clamp(value.yMax(), yMin, 1.0f);
    m_rect = {xMin, yMin, xMax - xMin, yMax - yMin};
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::worldBounds() const {
    const Vector3 centre = transform()->position();
    const float halfHeight = m_orthographicSize;
    const float halfWidth = m_orthographicSize * aspect();
    return {centre.x - halfWidth, centre.y - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 local = t->rotation().inverse() * (world - t->position());
    const float halfHeight = m_orthographicSize;
    const float halfWidth = m_orthographicSize * aspect();
    // With a size of 5 and an aspect of 2, halfWidth is 10, so a local x of 5 gives 0.75. The z is
    // passed on in world units.
    return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = transform();
    const float halfHeight = m_orthographicSize;
    const float halfWidth = m_orthographicSize * aspect();
    // Reverses the mapping above: 0.75 with a halfWidth of 10 gives back 5.
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
                        viewport.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect pixels = pixelRect();
    const Vector3 viewport{(screen.x - pixels.x) / Safe(pixels.width),
                           (screen.y - pixels.y) / Safe(pixels.height), screen.z};
    return ViewportToWorldPoint(viewport);
}

Camera* Camera::main() {
    for (const Ref<Camera>& ref : Enabled()) {
        Camera* camera = ref.Get();
        if (camera != nullptr && camera->m_mainCandidate && camera->isActiveAndEnabled())
            return camera;
    }
    return nullptr;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& ref : Enabled())
        if (Camera* camera = ref.Get(); camera != nullptr && camera->isActiveAndEnabled())
            out.push_back(camera);
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->m_depth < out[j - 1]->m_depth; --j)
            std::swap(out[j], out[j - 1]);
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    // Dropping this camera's own entry first keeps it listed once and moves it to the end when it
    // is enabled again. Dead refs are swept out in the same pass.
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [this](const Ref<Camera>& ref) { return ref == Ref<Camera>(this) || !ref; }),
                  cameras.end());
    cameras.emplace_back(this);
}

void Camera::OnDisable() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), Ref<Camera>(this)), cameras.end());
}

} // namespace Engine
