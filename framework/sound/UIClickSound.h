#pragma once
// Plays a clip when a UI control is used: on the button's click, or (in press mode) as soon as
// the pointer goes down on the object, through an event trigger. The clip goes to the sound
// manager's effect channel, so the sounds switch silences it; without a clip or a manager
// nothing plays. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Tolvan {

class SoundObject;

// A one-shot of clip on the sound manager's effect channel while the sounds switch is on; the
// channel that took it (transient), or nullptr without a clip, a manager or an enabled channel.
SoundObject* PlayUIEffect(const Engine::AudioClipRef& clip);

class UIClickSound : public CachedBehaviour {
public:
    // The clip to play; none plays nothing. Scene setting.
    Engine::AudioClipRef m_audioClip;
    // Play on pointer-down (through an event trigger) instead of on the button's click. Scene
    // setting, read before the first frame.
    bool m_bIsPress = false;

    // The click handler: plays m_audioClip.
    void PlayClickSound();
    // The pointer-down handler: plays m_audioClip.
    void PlayPressSound(Engine::UI::PointerEventData& eventData);

protected:
    // Binds the press or click handler to the control on this object.
    void Start() override;
    // Unbinds the click handler from the button.
    void OnDestroy() override;

    // The button whose click plays the clip (click mode), when the object has one.
    Engine::Ref<Engine::UI::Button> _button;
    // The listener on the button's click; 0 when none.
    Engine::UI::ListenerId _buttonListener = 0;
    // The event trigger whose pointer-down entry plays the clip (press mode).
    Engine::Ref<Engine::UI::EventTrigger> _trigger;
    // The listener of the pointer-down entry this component added; 0 when none. The entry stays
    // on the trigger when this component goes, and its listener then does nothing.
    Engine::UI::ListenerId _triggerEntry = 0;
};

} // namespace Tolvan
