#include "engine/ui/Canvas.h"

#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

struct CanvasList {
    std::vector<Ref<Canvas>> enabled;
    std::uint64_t nextOrder = 0;
};

CanvasList& Canvases() {
    static CanvasList list;
    return list;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Depth first over active objects below `object`, stopping at nested canvases.
template <class Visit>
void Walk(SceneObject* object, const Canvas* owner, Visit&& visit) {
    if (!object->activeInHierarchy())
        return;
    if (const Canvas* nested = object->GetComponent<Canvas>(); nested != nullptr && nested != owner)
        return;
    visit(object);
    const Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i)->sceneObject(), owner, visit);
}

void CollectFrom(SceneObject* object, const Canvas* owner, const Camera* camera, ClipRect clip,
                 std::vector<CanvasItem>& out) {
    if (!object->activeInHierarchy())
        return;
    if (const Canvas* nested = object->GetComponent<Canvas>(); nested != nullptr && nested != owner)
        return;
    if (const RectMask2D* mask = object->GetComponent<RectMask2D>(); mask != nullptr && mask->isActiveAndEnabled()) {
        if (RectTransform* rect = object->GetComponent<RectTransform>()) {
            const Rect own = RectTransformUtility::ScreenRect(*rect, camera);
            clip.rect = clip.clipped ? Intersect(clip.rect, own) : own;
            clip.clipped = true;
        }
    }
    for (Component* component : object->components()) {
        auto* graphic = dynamic_cast<Graphic*>(component);
        if (graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->isDestroying())
            out.push_back(CanvasItem{graphic, clip});
    }
    const Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectFrom(t->GetChild(i)->sceneObject(), owner, camera, clip, out);
}

int KindRank(const Canvas* canvas) { return canvas->eventCamera() == nullptr ? 1 : 0; }

} // namespace

Camera* Canvas::worldCamera() const { return m_camera.Get(); }
void Canvas::worldCamera(Camera* camera) { m_camera = Ref<Camera>(camera); }

void Canvas::scaleFactor(float value) {
    if (value > 0.0f && std::isfinite(value))
        m_scaleFactor = value;
}

RectTransform* Canvas::rectTransform() {
    RectTransform* rect = GetComponent<RectTransform>();
    return rect != nullptr ? rect : sceneObject()->AddComponent<RectTransform>();
}

Camera* Canvas::eventCamera() const {
    switch (m_renderMode) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return m_camera.Get();
    case RenderMode::WorldSpace:
        return m_camera ? m_camera.Get() : Camera::main();
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* node = transform()->parent(); node != nullptr; node = node->parent())
        if (node->sceneObject()->GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::UpdateRootRect() {
    RectTransform* rect = rectTransform();
    const Camera* camera = eventCamera();
    if (isRootCanvas() && m_renderMode != RenderMode::WorldSpace) {
        const Rect pixels = camera != nullptr
                                ? camera->pixelRect()
                                : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                                       static_cast<float>(Screen::height())};
        if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
            scaleFactor(scaler->ComputeScaleFactor(pixels.size()));
        rect->anchorMin(Vector2::zero());
        rect->anchorMax(Vector2::zero());
        rect->pivot({0.5f, 0.5f});
        rect->sizeDelta(pixels.size() / m_scaleFactor);
        Transform* own = transform();
        if (camera == nullptr) {
            own->localRotation(Quaternion::identity());
            own->localScale({m_scaleFactor, m_scaleFactor, 1.0f});
            rect->anchoredPosition3D(Vector3{pixels.center().x, pixels.center().y, 0.0f});
        } else {
            // Fill the camera's view at the plane distance: one screen pixel spans the view's
            // world height over its pixel height.
            const float worldPerPixel = pixels.height > 0.0f ? camera->orthographicSize() * 2.0f / pixels.height : 1.0f;
            const float scale = worldPerPixel * m_scaleFactor;
            const Transform* eye = camera->transform();
            own->localRotation(eye->rotation());
            own->localScale({scale, scale, scale});
            rect->anchoredPosition3D(eye->position() + eye->forward() * m_planeDistance);
        }
    }
}

void Canvas::UpdateCanvas() {
    UpdateRootRect();
    std::vector<LayoutController*> controllers;
    Walk(sceneObject(), this, [&](SceneObject* object) {
        if (RectTransform* r = object->GetComponent<RectTransform>())
            r->ApplyLayout();
        for (Component* component : object->components()) {
            auto* controller = dynamic_cast<LayoutController*>(component);
            if (controller != nullptr && component->isActiveAndEnabled()) {
                controller->SetLayout();
                controllers.push_back(controller);
            }
        }
    });
    for (LayoutController* controller : controllers)
        controller->AfterLayout();
}

void Canvas::CollectItems(std::vector<CanvasItem>& out) {
    out.clear();
    CollectFrom(sceneObject(), this, eventCamera(), ClipRect{}, out);
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> canvases;
    GetCanvases(canvases);
    for (Canvas* canvas : canvases)
        canvas->UpdateCanvas();
}

void Canvas::GetCanvases(std::vector<Canvas*>& out) {
    out.clear();
    auto& list = Canvases().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& ref) { return !ref; }), list.end());
    for (const Ref<Canvas>& ref : list)
        if (Canvas* canvas = ref.Get(); canvas->isActiveAndEnabled() && !canvas->isDestroying())
            out.push_back(canvas);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (KindRank(a) != KindRank(b))
            return KindRank(a) < KindRank(b);
        if (a->m_sortingOrder != b->m_sortingOrder)
            return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_enableOrder < b->m_enableOrder;
    });
}

void Canvas::BuildDrawList(DrawList& out) {
    out.Clear();
    std::vector<Canvas*> canvases;
    GetCanvases(canvases);
    std::vector<CanvasItem> items;
    for (Canvas* canvas : canvases) {
        canvas->UpdateCanvas();
        canvas->CollectItems(items);
        const Camera* camera = canvas->eventCamera();
        for (const CanvasItem& item : items) {
            RectTransform* rect = item.graphic->rectTransform();
            if (rect == nullptr)
                continue;
            const std::array<Vector3, 4> corners = rect->GetWorldCorners();
            const Rect screen = RectTransformUtility::ScreenRect(*rect, camera);
            const float localHeight = rect->rect().height;
            const Vector2 up = RectTransformUtility::WorldToScreenPoint(camera, corners[1]) -
                               RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
            const float pixelsPerUnit = localHeight > 0.0f ? up.magnitude() / localHeight : canvas->scaleFactor();
            item.graphic->Populate(out, screen, item.clip, pixelsPerUnit);
        }
    }
    ImmediateLabel::AppendTo(out);
}

void Canvas::OnEnable() {
    auto& list = Canvases();
    m_enableOrder = ++list.nextOrder;
    list.enabled.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    auto& list = Canvases().enabled;
    const Ref<Canvas> self(this);
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

} // namespace Engine::UI
