/*
 * Turns pointer positions into a stick input and places the knob from it. The event-system
 * overloads unpack the position and the press camera for the plain ones; a press continues as a
 * drag, and both a readable drag and a release end in the virtual SetInput. Start has to measure
 * the base first, since a drag gives no input while the stored size is zero.
 */
#include "framework/ui/VirtualPad.h"

#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tolvan {

namespace {

using Engine::UI::RectTransform;
using Engine::UI::RectTransformUtility;

// The centre of `rect`'s rectangle in world space, laid out first.
Engine::Vector3 WorldCentre(RectTransform& rect) {
    rect.ApplyLayout();
    const Engine::Vector2 centre = rect.rect().center();
    return rect.transform()->TransformPoint(Engine::Vector3{centre.x, centre.y, 0.0f});
}

// Moves `rect` so that its rectangle's centre lands on `world` (x and y; z is kept).
void MoveCentreTo(RectTransform& rect, Engine::Vector3 world) {
    Engine::Transform* transform = rect.transform();
    // Shifting by the distance between centres, instead of setting the position outright, also
    // works for a rectangle whose origin is not at its centre.
    const Engine::Vector3 offset = world - WorldCentre(rect);
    transform->position(transform->position() + Engine::Vector3{offset.x, offset.y, 0.0f});
}

// Moves the base's centre to `local`, a point in the touch area's local space.
void MoveCentreToLocal(RectTransform& base, RectTransform& area, Engine::Vector2 local) {
    MoveCentreTo(base, area.transform()->TransformPoint(Engine::Vector3{local.x, local.y, 0.0f}));
}

} // namespace

void VirtualPad::Start() {
    if (!m_tranTouchArea)
        m_tranTouchArea = sceneObject()->GetComponent<RectTransform>();
    if (RectTransform* base = m_tranStickRange.Get())
        m_vecStickRangeSize = base->rect().size();
}

void VirtualPad::OnPointerDown(Engine::Vector2 screenPosition, const Engine::Camera* camera) {
    RectTransform* base = m_tranStickRange.Get();
    RectTransform* area = m_tranTouchArea.Get();
    if (m_bSetCenterOnTouch && base != nullptr && area != nullptr) {
        Engine::Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, camera, local))
            MoveCentreToLocal(*base, *area, local);
    }
    // Runs after the base has moved, so a press that re-centred it reads as about zero, while one
    // on a fixed base gives its offset at once.
    OnDrag(screenPosition, camera);
}

void VirtualPad::OnDrag(Engine::Vector2 screenPosition, const Engine::Camera* camera) {
    RectTransform* base = m_tranStickRange.Get();
    if (base == nullptr)
        return;
    RectTransform* area = m_tranTouchArea.Get();
    if (m_fStickDistance > 0.0f && area != nullptr) {
        Engine::Vector2 p;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, camera, p)) {
            const Engine::Vector3 centre = area->transform()->InverseTransformPoint(WorldCentre(*base));
            // Points from the touch to the base's centre. With a limit of 100, a centre at 0 and a
            // touch at x = 250, d is -250 and the new centre is 250 - 100 = 150.
            const Engine::Vector2 d = centre.xy() - p;
            if (d.magnitude() > m_fStickDistance)
                MoveCentreToLocal(*base, *area, p + d.normalized() * m_fStickDistance);
        }
    }
    // A base without size has no input scale: the touch cannot be read.
    if (m_vecStickRangeSize.x <= 0.0f || m_vecStickRangeSize.y <= 0.0f)
        return;
    // Converted only now, in the base's own space, so the input is measured from where the base
    // ended up after trailing.
    Engine::Vector2 q;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screenPosition, camera, q))
        return;
    q = q - base->rect().center();
    // Half the base's size is one unit: on a base 200 wide, a touch 50 right of the centre gives
    // 50 / 200 * 2 = 0.5.
    SetInput(Engine::Vector2{q.x / m_vecStickRangeSize.x * 2.0f, q.y / m_vecStickRangeSize.y * 2.0f});
}

void VirtualPad::OnPointerUp() {
    // Uses SetInput rather than clearing the field, so the knob returns to the centre and derived
    // pads hear the release.
    SetInput(Engine::Vector2::zero());
}

void VirtualPad::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    OnPointerDown(eventData.position, eventData.pressEventCamera.Get());
}

void VirtualPad::OnDrag(Engine::UI::PointerEventData& eventData) {
    OnDrag(eventData.position, eventData.pressEventCamera.Get());
}

void VirtualPad::OnPointerUp(Engine::UI::PointerEventData&) {
    OnPointerUp();
}

void VirtualPad::SetInput(Engine::Vector2 posInput) {
    // Only longer inputs are shortened: (1, 1) becomes about (0.71, 0.71), while (0.5, 0) keeps
    // its partial strength.
    if (posInput.sqrMagnitude() > 1.0f)
        posInput = posInput.normalized();
    // Stored before the knob is looked up, so a pad without a knob still reports its input.
    m_vecInput = Engine::Vector3{posInput.x, posInput.y, 0.0f};
    RectTransform* knob = m_tranStick.Get();
    RectTransform* base = m_tranStickRange.Get();
    if (knob == nullptr || base == nullptr)
        return;
    const Engine::Vector2 centre = base->rect().center();
    // On a base 300 wide, full input puts the knob's centre 100 from the middle, short of the edge
    // at 150.
    const Engine::Vector2 offset{m_vecStickRangeSize.x / 3.0f * posInput.x,
                                 m_vecStickRangeSize.y / 3.0f * posInput.y};
    MoveCentreTo(*knob, base->transform()->TransformPoint(
                            Engine::Vector3{centre.x + offset.x, centre.y + offset.y, 0.0f}));
}

} // namespace Tolvan
