#pragma once
// An on/off switch: a click flips it, and every change of its value calls the value listeners
// with the new value. Its check graphic shows while it is on. Main thread only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Made by AddComponent; off.
    Toggle() = default;

    // The value (default off).
    bool isOn() const { return m_isOn; }
    // Sets the value; the listeners hear a real change only.
    void isOn(bool value);
    // Sets the value without telling the listeners.
    void SetIsOnWithoutNotify(bool value);
    // The check mark, enabled while on. Transient.
    Graphic* graphic() const;
    void graphic(Graphic* value);
    // The value listeners.
    UIEvent<bool>& onValueChanged() { return m_onValueChanged; }

    // Flips the value when interactable.
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    UIEvent<bool> m_onValueChanged;
};

} // namespace Engine::UI
