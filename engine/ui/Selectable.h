#pragma once
// The base of the interactive widgets: tracks whether the pointer is over it, pressing it, or
// has selected it, and tints its target graphic for the resulting state (normal, highlighted,
// pressed, selected, disabled). A press selects it in the current event system. Main thread
// only.

#include "engine/core/SceneObject.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine::UI {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // How a state shows: not at all, or by tinting the target graphic.
    enum class Transition { None, ColorTint };

    // Whether it reacts to the pointer (default true); off shows the disabled tint.
    bool interactable() const { return m_interactable; }
    void interactable(bool value);
    // The tints per state; setting shows the current state's tint.
    const ColorBlock& colors() const { return m_colors; }
    void colors(const ColorBlock& value);
    // Default ColorTint.
    Transition transition() const { return m_transition; }
    void transition(Transition value) { m_transition = value; }
    // The graphic it tints; by default a graphic on its own object, taken at creation. Transient.
    Graphic* targetGraphic() const;
    void targetGraphic(Graphic* graphic);

    // Interactable and active.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The pointer is over it, pressing it, and whether it is selected.
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }
    bool hasSelection() const { return m_hasSelection; }
    // Makes it the current event system's selected object.
    void Select();

    // State tracking from the event system; derived widgets call these first.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows `state`: tints the target graphic (at once when `instant`).
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant = false);

private:
    bool m_interactable = true;
    ColorBlock m_colors;
    Transition m_transition = Transition::ColorTint;
    Ref<Graphic> m_target;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
};

} // namespace Engine::UI
