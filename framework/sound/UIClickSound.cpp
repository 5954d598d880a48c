/*
 * Binds one handler to the UI control on the same object at start-up and takes it off again at
 * destruction. The press flag picks the event source, and both handlers end in PlayUIEffect, which
 * checks the clip and the sounds switch before it asks the manager to play.
 */
#include "framework/sound/UIClickSound.h"

#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundObjectBase.h"

namespace Tolvan {

SoundObject* PlayUIEffect(const Engine::AudioClipRef& clip) {
    // The channel follows the switch too, but one configured under another type must not make
    // UI sounds ignore it.
    if (!clip || !SoundObjectBase::IsOn(SoundObjectBase::TYPE::SOUNDS))
        return nullptr;
    return SoundManager::ReqPlayEffect(clip);
}

void UIClickSound::PlayClickSound() {
    PlayUIEffect(m_audioClip);
}

void UIClickSound::PlayPressSound(Engine::UI::PointerEventData& /*eventData*/) {
    PlayUIEffect(m_audioClip);
}

void UIClickSound::Start() {
    CachedBehaviour::Start();
    // The listeners hold a Ref: the control may outlive this component.
    const Engine::Ref<UIClickSound> self(this);
    // Press mode returns before the button is looked at, so one tap cannot play the clip on both
    // press and click.
    if (m_bIsPress) {
        auto* trigger = GetComponent<Engine::UI::EventTrigger>();
        // Press mode creates its event source when the object has none; click mode without a
        // Button binds nothing.
        if (trigger == nullptr)
            trigger = sceneObject()->AddComponent<Engine::UI::EventTrigger>();
        _trigger = trigger;
        _triggerEntry =
            trigger->Add(Engine::UI::EventTriggerType::PointerDown, [self](Engine::UI::BaseEventData& data) {
                auto* pointer = dynamic_cast<Engine::UI::PointerEventData*>(&data);
                if (UIClickSound* owner = self.Get(); owner != nullptr && pointer != nullptr)
                    owner->PlayPressSound(*pointer);
            });
        return;
    }
    if (auto* button = GetComponent<Engine::UI::Button>()) {
        _button = button;
        _buttonListener = button->onClick().AddListener([self] {
            if (UIClickSound* owner = self.Get())
                owner->PlayClickSound();
        });
    }
}

void UIClickSound::OnDestroy() {
    // Start sets only the reference of the mode it bound, so the other mode's step is skipped
    // here.
    if (Engine::UI::Button* button = _button.Get())
        button->onClick().RemoveListener(_buttonListener);
    _buttonListener = 0;
    if (Engine::UI::EventTrigger* trigger = _trigger.Get())
        trigger->Remove(_triggerEntry);
    _triggerEntry = 0;
    CachedBehaviour::OnDestroy();
}

} // namespace Tolvan
