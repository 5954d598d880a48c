/*
 * Keeps a switch's value and its check graphic in step: setting the value, replacing the graphic
 * and enabling the widget each end in ShowGraphic. Clicks go through isOn, which updates the
 * graphic before it calls the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::isOn(bool value) {
    if (m_isOn == value)
        return;
    SetIsOnWithoutNotify(value);
    m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    m_isOn = value;
    ShowGraphic();
}

Graphic* Toggle::graphic() const {
    return m_graphic.Get();
}
void Toggle::graphic(Graphic* value) {
    m_graphic = Ref<Graphic>(value);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* check = m_graphic.Get())
        check->enabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        isOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

} // namespace Engine::UI
