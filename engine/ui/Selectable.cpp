/*
 * Derives one visual state from a few flags and fades the target graphic to that state's tint. The
 * pointer and selection handlers update a flag and call EvaluateAndTransition, which works out the
 * state and hands it to the virtual DoStateTransition. The state itself is not stored, so it
 * cannot drift from the flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Selectable::interactable(bool value) {
    if (m_interactable == value)
        return;
    m_interactable = value;
    EvaluateAndTransition();
}

void Selectable::colors(const ColorBlock& value) {
    m_colors = value;
    EvaluateAndTransition();
}

Graphic* Selectable::targetGraphic() const {
    return m_target.Get();
}
void Selectable::targetGraphic(Graphic* graphic) {
    m_target = Ref<Graphic>(graphic);
    // The new graphic takes the current tint at once instead of fading from its earlier colour.
    EvaluateAndTransition(true);
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled();
}

// The order of the tests is the priority. A widget that is pressed, selected and hovered reports
// Pressed, then Selected after the release, and Highlighted only once it is also deselected.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (m_pointerDown)
        return SelectionState::Pressed;
    if (m_hasSelection)
        return SelectionState::Selected;
    if (m_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::current())
        system->SetSelectedGameObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    Select();
    m_pointerDown = true;
    EvaluateAndTransition();
}

// Unlike the press, this does not test IsInteractable: a release after the widget was switched off
// must still clear the flag, or it would show as Pressed when switched on again.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    EvaluateAndTransition();
}

// A target assigned before this runs is kept.
void Selectable::Awake() {
    if (!m_target)
        m_target = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

// Clearing the flags keeps the widget from coming back hovered, pressed or selected. Normal is
// passed directly because currentSelectionState would give Disabled when m_interactable is false.
void Selectable::OnDisable() {
    m_pointerInside = false;
    m_pointerDown = false;
    m_hasSelection = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::EvaluateAndTransition(bool instant) {
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* target = m_target.Get();
    if (m_transition != Transition::ColorTint || target == nullptr)
        return;
    Color tint = m_colors.normalColor;
    switch (state) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = m_colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = m_colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = m_colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = m_colors.disabledColor;
        break;
    }
    target->CrossFadeColor(tint * m_colors.colorMultiplier, instant ? 0.0f : m_colors.fadeDuration, true);
}

} // namespace Engine::UI
