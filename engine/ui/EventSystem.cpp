#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Scratch.h"

#include <algorithm>
#include <set>

namespace Engine::UI {

namespace {

std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

bool ClipContains(const ClipRect& clip, Vector2 p) {
    return !clip.clipped || (p.x >= clip.rect.xMin() && p.x <= clip.rect.xMax() && p.y >= clip.rect.yMin() &&
                             p.y <= clip.rect.yMax());
}

bool Within(const Rect& bounds, Vector2 p) {
    constexpr float slack = 0.01f;
    return p.x >= bounds.xMin() - slack && p.x <= bounds.xMax() + slack && p.y >= bounds.yMin() - slack &&
           p.y <= bounds.yMax() + slack;
}

SceneObject* ParentOf(const SceneObject* object) {
    const Transform* parent = object->transform()->parent();
    return parent != nullptr ? parent->sceneObject() : nullptr;
}

} // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (EventSystem* system = it->Get(); system != nullptr && system->isActiveAndEnabled())
            return system;
    return nullptr;
}

void EventSystem::OnEnable() {
    Enabled().push_back(Ref<EventSystem>(this));
    const Ref<EventSystem> self(this);
    m_hook = Runtime::AddHook(FramePhase::Input, [self] {
        EventSystem* system = self.Get();
        if (system != nullptr && system == current())
            system->Process();
    });
}

void EventSystem::OnDisable() {
    Runtime::RemoveHook(m_hook);
    m_hook = 0;
    auto& list = Enabled();
    const Ref<EventSystem> self(this);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<EventSystem>& ref) { return ref == self || !ref; }),
               list.end());
    // Handlers may switch the event system off while it walks its pointers: forget them after.
    if (m_processing)
        m_forgetPointers = true;
    else
        m_pointers.clear();
    m_endsToSkip.clear();
    m_mouseActive = false;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    SceneObject* old = m_selected.Get();
    if (old == object)
        return;
    m_selected = Ref<SceneObject>(object);
    BaseEventData data;
    Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.pointerEnter;
}

bool EventSystem::Raycast(Vector2 screenPoint, RaycastResult& result) {
    Canvas::ForceUpdateCanvases();
    return RaycastUpdated(screenPoint, result);
}

bool EventSystem::RaycastUpdated(Vector2 screenPoint, RaycastResult& result) {
    detail::Scratch<Canvas*, struct RaycastPass> canvasList;
    std::vector<Canvas*>& canvases = canvasList.list();
    Canvas::GetCanvases(canvases);
    detail::Scratch<CanvasItem, struct RaycastPass> itemList;
    std::vector<CanvasItem>& items = itemList.list();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        (*canvas)->CollectItems(items);
        Camera* camera = (*canvas)->eventCamera();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            Graphic* graphic = item->graphic;
            // The bounds found by the walk rule most graphics out before the exact test.
            if (!graphic->raycastTarget() || !ClipContains(item->clip, screenPoint) ||
                !Within(item->screenRect, screenPoint) || !graphic->Raycast(screenPoint, camera))
                continue;
            result.graphic = Ref<Graphic>(graphic);
            result.object = graphic->sceneObjectRef();
            result.camera = Ref<Camera>(camera);
            return true;
        }
    }
    return false;
}

void EventSystem::Process() {
    if (m_processing)
        return;
    m_processing = true;
    ProcessPointers();
    m_processing = false;
    if (m_forgetPointers) {
        m_forgetPointers = false;
        m_pointers.clear();
        m_endsToSkip.clear();
    }
}

void EventSystem::ProcessPointers() {
    Canvas::ForceUpdateCanvases();
    std::set<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        const bool began = touch.phase == TouchPhase::Began;
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger that tapped and landed again within one frame shows twice under one id: the
        // earlier touch has lifted already, so its press ends before the new one begins, and the
        // end it reports next frame is not taken for the new touch's.
        if (began && seen.count(touch.fingerId) > 0) {
            if (auto earlier = m_pointers.find(touch.fingerId); earlier != m_pointers.end()) {
                Lift(earlier->second, true);
                m_pointers.erase(earlier);
                ++m_endsToSkip[touch.fingerId];
                if (!isActiveAndEnabled())
                    return;
            }
        } else if (ended) {
            if (auto skip = m_endsToSkip.find(touch.fingerId); skip != m_endsToSkip.end()) {
                if (--skip->second == 0)
                    m_endsToSkip.erase(skip);
                continue;
            }
        }
        auto [it, added] = m_pointers.try_emplace(touch.fingerId);
        if (added) {
            it->second.pointerId = touch.fingerId;
            it->second.position = touch.position;
        }
        seen.insert(touch.fingerId);
        ProcessPointer(it->second, touch.position, began, ended, true);
        if (!isActiveAndEnabled())
            return; // a handler switched the event system off
        if (ended)
            m_pointers.erase(touch.fingerId);
    }
    // A finger that vanished without an end (input was reset) ends its press where it was.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        if (it->first != PointerEventData::MousePointerId && seen.count(it->first) == 0) {
            Lift(it->second, false);
            m_endsToSkip.erase(it->first);
            it = m_pointers.erase(it);
        } else {
            ++it;
        }
    }
    // The mouse takes part once it has moved or pressed, so a touch-only device has no phantom
    // pointer hovering at the screen's corner.
    const Vector2 mouse = Input::mousePosition().xy();
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!m_mouseActive && (mouse != m_lastMouse || down || Input::GetMouseButton(0)))
        m_mouseActive = true;
    m_lastMouse = mouse;
    if (m_mouseActive) {
        auto [it, added] = m_pointers.try_emplace(PointerEventData::MousePointerId);
        if (added)
            it->second.position = mouse;
        // A button that went both up and down in this frame and is held now was released first
        // (a quick move from one control to the next): that release ends the old press.
        if (down && up && Input::GetMouseButton(0))
            Release(it->second, it->second.pointerCurrentRaycast.Get());
        ProcessPointer(it->second, mouse, down, up && !Input::GetMouseButton(0), false);
    }
}

void EventSystem::Lift(PointerEventData& data, bool mayClick) {
    // Where the finger was last seen stands for where it lifted.
    Release(data, mayClick ? data.pointerCurrentRaycast.Get() : nullptr);
    HoverTo(data, nullptr);
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released,
                                 bool lifted) {
    data.delta = position - data.position;
    data.position = position;
    RaycastResult hit;
    SceneObject* target = RaycastUpdated(position, hit) ? hit.object.Get() : nullptr;
    data.pointerCurrentRaycast = Ref<SceneObject>(target);
    data.enterEventCamera = hit.camera;
    if (pressed)
        Press(data, target);
    if (released) {
        Release(data, target);
        if (lifted) {
            HoverTo(data, nullptr); // a lifted finger hovers nowhere
            return;
        }
    }
    HoverTo(data, target);
    Drag(data);
}

void EventSystem::Press(PointerEventData& data, SceneObject* target) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pressEventCamera = data.enterEventCamera;
    // Pressing anything other than the selected object ends the selection (an input field's edit).
    if (GetEventHandler<ISelectHandler>(target) != m_selected.Get())
        SetSelectedGameObject(nullptr);
    HoverTo(data, target);
    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (pressed == nullptr)
        pressed = GetEventHandler<IPointerClickHandler>(target);
    data.pointerPress = Ref<SceneObject>(pressed);
    data.rawPointerPress = Ref<SceneObject>(target);
    SceneObject* drag = GetEventHandler<IDragHandler>(target);
    data.pointerDrag = Ref<SceneObject>(drag);
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, SceneObject* target) {
    SceneObject* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (pressed != nullptr && data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(target) == pressed) {
        ++data.clickCount;
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::Drag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || data.delta.sqrMagnitude() <= 0.0f)
        return;
    if (!data.dragging) {
        const auto threshold = static_cast<float>(m_dragThreshold);
        if (data.useDragThreshold &&
            (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // The drag takes the press over: the pressed object hears its up now and gives no click.
    if (SceneObject* pressed = data.pointerPress.Get(); pressed != nullptr && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if ((drag = data.pointerDrag.Get()) != nullptr)
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HoverTo(PointerEventData& data, SceneObject* target) {
    if (target != nullptr && data.pointerEnter.Get() == target)
        return;
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* node = target; node != nullptr; node = ParentOf(node))
        chain.emplace_back(node);
    auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& ref) {
        return std::find(list.begin(), list.end(), ref) != list.end();
    };
    // Leave what the pointer is no longer over, deepest first (a destroyed object is skipped, its
    // ancestors still hear it), then enter what it newly is over, deepest first.
    const std::vector<Ref<SceneObject>> before = std::move(data.hovered);
    data.hovered.clear();
    for (const Ref<SceneObject>& old : before)
        if (!contains(chain, old))
            Execute<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = Ref<SceneObject>(target);
    data.hovered = chain;
    for (const Ref<SceneObject>& now : chain)
        if (!contains(before, now))
            Execute<IPointerEnterHandler>(now.Get(),
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

} // namespace Engine::UI
