/*
 * Ties a clip to the value changes of the toggle on the same object: Start adds a listener,
 * PlayToggleSound filters the new value, and OnDestroy removes the listener.
 */
#include "framework/sound/UIToggleSound.h"

#include "framework/sound/UIClickSound.h"

namespace Tolvan {

void UIToggleSound::PlayToggleSound(bool bOn) {
    if (bOn || m_bPlaySoundOnDeselect)
        PlayUIEffect(m_audioClip);
}

void UIToggleSound::Start() {
    CachedBehaviour::Start();
    auto* toggle = GetComponent<Engine::UI::Toggle>();
    if (toggle == nullptr)
        return;
    _toggle = toggle;
    // The listener holds a Ref: the toggle may outlive this component.
    const Engine::Ref<UIToggleSound> self(this);
    _toggleListener = toggle->onValueChanged().AddListener([self](bool bOn) {
        if (UIToggleSound* owner = self.Get())
            owner->PlayToggleSound(bOn);
    });
}

void UIToggleSound::OnDestroy() {
    // The reference is empty when Start found no toggle, and then there is nothing to unbind.
    if (Engine::UI::Toggle* toggle = _toggle.Get())
        toggle->onValueChanged().RemoveListener(_toggleListener);
    _toggleListener = 0;
    CachedBehaviour::OnDestroy();
}

} // namespace Tolvan
