/*
 * Keeps a list of the enabled canvases and, for each one, sizes its root rectangle, lays out its
 * object tree, collects its graphics and has them fill a draw list. The layout and collection
 * walks go depth first, hand each parent's rectangle down as an argument and stop at a nested
 * canvas, which gets its own pass from the same list. Layout has to run before collection, because
 * collection only reads the rectangles that layout has placed. The order in which GetCanvases
 * sorts the list is also the order in which canvases are appended to the draw list.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Affine.h"
#include "engine/ui/ComponentCast.h"

#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scratch.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

// nextOrder only grows, so a canvas that is disabled and enabled again sorts behind its equals.
struct CanvasList {
    std::vector<Ref<Canvas>> enabled;
    std::uint64_t nextOrder = 0;
};

// A function-local static is built on first use, so a canvas enabled early in start-up still finds
// the list constructed.
CanvasList& Canvases() {
    static CanvasList list;
    return list;
}

// Disjoint inputs give a zero size, not a negative one: x spans 0..10 and 20..30 give x0 = 20, x1
// = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Touching edges count as overlapping, so a zero-sized rectangle lying inside another is still
// reported.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

// The owner is excepted because each walk starts on the owner's own object and would otherwise
// stop there at once.
bool IsNestedCanvas(const SceneObject* object, const Canvas* owner) {
    const Canvas* canvas = detail::Find<Canvas>(object);
    return canvas != nullptr && canvas != owner;
}

// Lays out depth first over active objects, each rectangle inside its parent's just-placed one,
// stopping at nested canvases; runs the layout controllers as it meets them.
void LayoutFrom(SceneObject* object, const Canvas* owner, const Rect* parentRect,
                std::vector<LayoutController*>& controllers) {
    // Returning here skips the whole subtree, not just this object.
    if (!object->activeInHierarchy() || IsNestedCanvas(object, owner))
        return;
    RectTransform* rect = detail::Find<RectTransform>(object);
    // Placed before the controllers run, so that they work from this pass's rectangle.
    if (rect != nullptr)
        rect->ApplyIn(parentRect);
    // The list is shared by the whole walk. This object's controllers start at this index, and
    // earlier entries stay in place for the AfterLayout round in UpdateCanvas.
    const std::size_t first = controllers.size();
    for (Component* component : object->components()) {
        auto* controller = detail::As<LayoutController>(component);
        if (controller != nullptr && component->isActiveAndEnabled())
            controllers.push_back(controller);
    }
    // An object holds one or two controllers: an insertion sort keeps them stable without the
    // buffer std::stable_sort would allocate for every object.
    for (std::size_t i = first + 1; i < controllers.size(); ++i)
        for (std::size_t j = i;
             j > first && controllers[j]->layoutOrder() < controllers[j - 1]->layoutOrder(); --j)
            std::swap(controllers[j], controllers[j - 1]);
    for (std::size_t i = first; i < controllers.size(); ++i)
        controllers[i]->SetLayout();
    // A fitter may have resized the rectangle: its children are placed in the final one.
    Rect own;
    // Stays null for an object without a RectTransform: its children are then placed with no
    // parent rectangle, not in the one further up.
    const Rect* forChildren = nullptr;
    if (rect != nullptr) {
        own = rect->RectIn(parentRect);
        forChildren = &own;
    }
    const Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        LayoutFrom(t->GetChild(i)->sceneObject(), owner, forChildren, controllers);
}

// Collects the drawables depth first, carrying each object's world placement and rectangle down
// so no transform climbs to the root on its own.
void CollectFrom(SceneObject* object, const Canvas* owner, const Camera* camera,
                 const detail::Affine& parentWorld, const Rect* parentRect, ClipRect clip,
                 std::vector<CanvasItem>& out) {
    if (!object->activeInHierarchy() || IsNestedCanvas(object, owner))
        return;
    const detail::Affine world = parentWorld * detail::Affine::Local(*object->transform());
    RectTransform* rect = detail::Find<RectTransform>(object);
    Rect own;
    Rect screen;
    float pixelsPerUnit = 1.0f;
    if (rect != nullptr) {
        own = rect->RectIn(parentRect);
        const std::array<Vector3, 4> corners = {
            world.Apply({own.xMin(), own.yMin()}), world.Apply({own.xMin(), own.yMax()}),
            world.Apply({own.xMax(), own.yMax()}), world.Apply({own.xMax(), own.yMin()})};
        screen = RectTransformUtility::ScreenRect(corners, camera);
        const Vector2 up = RectTransformUtility::WorldToScreenPoint(camera, corners[1]) -
                           RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        // Corners 0 and 1 are the ends of the left edge, so `up` is that edge in screen pixels. An
        // edge 50 units high that spans 100 pixels gives 2 pixels per unit. A rectangle with no
        // height would divide by zero and takes the canvas's scale factor instead.
        pixelsPerUnit = own.height > 0.0f ? up.magnitude() / own.height : owner->scaleFactor();
        const RectMask2D* mask = detail::Find<RectMask2D>(object);
        if (mask != nullptr && mask->isActiveAndEnabled()) {
            // A mask inside another can only narrow the clip. `clip` is passed by value, so the
            // change reaches this object's graphics and its descendants but not its siblings.
            clip.rect = clip.clipped ? Intersect(clip.rect, screen) : screen;
            clip.clipped = true;
        }
        // Graphics are added before the children are visited, so a parent's graphics precede those
        // of its descendants in the list.
        for (Component* component : object->components()) {
            auto* graphic = detail::As<Graphic>(component);
            if (graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->isDestroying())
                out.push_back(CanvasItem{graphic, clip, screen, pixelsPerUnit});
        }
    }
    const Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectFrom(t->GetChild(i)->sceneObject(), owner, camera, world, rect != nullptr ? &own : nullptr,
                    clip, out);
}

// The rectangle of the RectTransform above `rect`, when there is one.
bool ParentRectOf(RectTransform* rect, Rect& out) {
    // `out` is left untouched when there is no parent rectangle, so callers must test the result
    // before using it.
    const RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
    if (parent == nullptr)
        return false;
    out = parent->rect();
    return true;
}

// Ranks canvases seen through a camera before those without one. The test is the resolved camera,
// not the mode: a ScreenSpaceCamera canvas with no camera set ranks with the overlays.
int KindRank(const Canvas* canvas) {
    return canvas->eventCamera() == nullptr ? 1 : 0;
}

} // namespace

Camera* Canvas::worldCamera() const {
    return m_camera.Get();
}
void Canvas::worldCamera(Camera* camera) {
    m_camera = Ref<Camera>(camera);
}

// Zero, negative, infinite and NaN values are ignored and the previous factor stays, because
// UpdateRootRect divides by it.
void Canvas::scaleFactor(float value) {
    if (value > 0.0f && std::isfinite(value))
        m_scaleFactor = value;
}

// Adds the component when it is missing, so a mere query can change the object.
RectTransform* Canvas::rectTransform() {
    RectTransform* rect = detail::Find<RectTransform>(sceneObject());
    return rect != nullptr ? rect : sceneObject()->AddComponent<RectTransform>();
}

// Each canvas asks the nearest one above it, so the outermost decides and a nested canvas's own
// mode and camera are ignored. A disabled canvas above still counts.
Camera* Canvas::eventCamera() const {
    // A nested canvas is seen the way its root canvas is.
    for (const Transform* node = transform()->parent(); node != nullptr; node = node->parent())
        if (const Canvas* above = detail::Find<Canvas>(node->sceneObject()))
            return above->eventCamera();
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
        if (detail::Find<Canvas>(node->sceneObject()) != nullptr)
            return false;
    return true;
}

// Cheap to call repeatedly: it does work only before the first sizing or after the screen size
// changes. A changed camera, mode or scaler goes unnoticed until the next UpdateRootRect.
void Canvas::EnsureRootRect() {
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!m_rootSized || screen != m_sizedFor)
        UpdateRootRect();
}

void Canvas::UpdateRootRect() {
    // Recorded before the work starts, so an EnsureRootRect call made during it returns without
    // recursing.
    m_rootSized = true;
    m_sizedFor = Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    RectTransform* rect = rectTransform();
    const Camera* camera = eventCamera();
    // Nested and world-space canvases keep the placement they were given.
    if (isRootCanvas() && m_renderMode != RenderMode::WorldSpace) {
        const Rect pixels = camera != nullptr ? camera->pixelRect()
                                              : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                                                     static_cast<float>(Screen::height())};
        // The scaler has to run before the size is set below, which divides by the factor it
        // yields.
        if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
            scaleFactor(scaler->ComputeScaleFactor(pixels.size()));
        rect->anchorMin(Vector2::zero());
        rect->anchorMax(Vector2::zero());
        rect->pivot({0.5f, 0.5f});
        // The local scale set below undoes this division: 1920 x 1080 pixels at factor 2 become
        // 960 x 540 units, drawn at scale 2.
        rect->sizeDelta(pixels.size() / m_scaleFactor);
        Transform* own = transform();
        if (camera == nullptr) {
            own->localRotation(Quaternion::identity());
            own->localScale({m_scaleFactor, m_scaleFactor, 1.0f});
            // The pivot is the centre, so the position is the centre of the pixel area: (960, 540)
            // for 1920 x 1080 starting at the origin.
            rect->anchoredPosition3D(Vector3{pixels.center().x, pixels.center().y, 0.0f});
        } else {
            // Fill the camera's view at the plane distance: one screen pixel spans the view's
            // world height over its pixel height.
            const float worldPerPixel =
                pixels.height > 0.0f ? camera->orthographicSize() * 2.0f / pixels.height : 1.0f;
            // With an orthographic size of 5 and 1080 pixels of height, a pixel spans 10 / 1080,
            // about 0.0093 world units; a scale factor of 2 doubles that per canvas unit.
            const float scale = worldPerPixel * m_scaleFactor;
            const Transform* eye = camera->transform();
            own->localRotation(eye->rotation());
            own->localScale({scale, scale, scale});
            rect->anchoredPosition3D(eye->position() + eye->forward() * m_planeDistance);
        }
    }
}

// The root is sized first because everything else is placed inside it. AfterLayout waits until the
// whole tree has been walked, so a controller can rely on rectangles outside its own subtree too.
void Canvas::UpdateCanvas() {
    UpdateRootRect();
    Rect parent;
    const bool hasParent = ParentRectOf(rectTransform(), parent);
    detail::Scratch<LayoutController*, struct LayoutPass> controllers;
    LayoutFrom(sceneObject(), this, hasParent ? &parent : nullptr, controllers.list());
    for (LayoutController* controller : controllers.list())
        controller->AfterLayout();
}

// Does no layout itself, so UpdateCanvas should have run first. The walk starts with a fresh clip:
// masks above a nested canvas do not reach it.
void Canvas::CollectItems(std::vector<CanvasItem>& out) {
    out.clear();
    Rect parent;
    const bool hasParent = ParentRectOf(rectTransform(), parent);
    const Transform* above = transform()->parent();
    const detail::Affine base = above != nullptr ? detail::Affine::World(*above) : detail::Affine{};
    CollectFrom(sceneObject(), this, eventCamera(), base, hasParent ? &parent : nullptr, ClipRect{}, out);
}

void Canvas::ForceUpdateCanvases() {
    detail::Scratch<Canvas*, struct UpdatePass> canvases;
    GetCanvases(canvases.list());
    for (Canvas* canvas : canvases.list())
        canvas->UpdateCanvas();
}

void Canvas::GetCanvases(std::vector<Canvas*>& out) {
    out.clear();
    auto& list = Canvases().enabled;
    // Dead references must go first, since the loop below uses Get() without a null check.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& ref) { return !ref; }),
               list.end());
    for (const Ref<Canvas>& ref : list)
        if (Canvas* canvas = ref.Get(); canvas->isActiveAndEnabled() && !canvas->isDestroying())
            out.push_back(canvas);
    // Camera canvases come first whatever their sorting order: one at 100 still precedes an
    // overlay at -5. Enable order settles ties.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (KindRank(a) != KindRank(b))
            return KindRank(a) < KindRank(b);
        if (a->m_sortingOrder != b->m_sortingOrder)
            return a->m_sortingOrder < b->m_sortingOrder;
        return a->m_enableOrder < b->m_enableOrder;
    };
    // Insertion sort: a handful of canvases, and no buffer to allocate every frame.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::BuildDrawList(DrawList& out) {
    out.Clear();
    detail::Scratch<Canvas*, struct DrawPass> canvases;
    GetCanvases(canvases.list());
    detail::Scratch<CanvasItem, struct DrawPass> items;
    bool labelsDrawn = false;
    for (Canvas* canvas : canvases.list()) {
        // Relies on the sorted list: the labels go in once, just before the first camera-less
        // canvas at or above the threshold.
        if (!labelsDrawn && KindRank(canvas) == 1 && canvas->m_sortingOrder >= kAboveImmediateLabels) {
            ImmediateLabel::AppendTo(out);
            labelsDrawn = true;
        }
        canvas->UpdateCanvas();
        canvas->CollectItems(items.list());
        for (const CanvasItem& item : items.list()) {
            // Whatever its masks hide entirely (rows scrolled out of a list) is not drawn at all.
            if (item.clip.clipped && !Overlaps(item.screenRect, item.clip.rect))
                continue;
            item.graphic->Populate(out, item.screenRect, item.clip, item.pixelsPerUnit);
        }
    }
    // Reached when no canvas met the threshold, or there are none; the labels then come last.
    if (!labelsDrawn)
        ImmediateLabel::AppendTo(out);
}

void Canvas::OnEnable() {
    auto& list = Canvases();
    m_enableOrder = ++list.nextOrder;
    const Ref<Canvas> self(this);
    list.enabled.push_back(self);
    // Layout runs every frame even where nothing draws (headless), so positions read by game code
    // are current.
    m_hook = Runtime::AddHook(FramePhase::Render, [self] {
        // The hook captures a Ref and not `this`, so it can check that the canvas still exists
        // before touching it.
        Canvas* canvas = self.Get();
        if (canvas != nullptr && canvas->isActiveAndEnabled() && !canvas->isDestroying())
            canvas->UpdateCanvas();
    });
}

// Undoes both registrations of OnEnable, the frame hook and the list entry.
void Canvas::OnDisable() {
    Runtime::RemoveHook(m_hook);
    m_hook = 0;
    auto& list = Canvases().enabled;
    const Ref<Canvas> self(this);
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

} // namespace Engine::UI
