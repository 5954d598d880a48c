#pragma once
// Plays a clip when a toggle on the same object changes its value: when it turns on, and also
// when it turns off if asked to. The clip goes to the sound manager's effect channel, so the
// sounds switch silences it; without a clip or a manager nothing plays. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"

namespace Tolvan {

class UIToggleSound : public CachedBehaviour {
public:
    // The clip to play; none plays nothing. Scene setting.
    Engine::AudioClipRef m_audioClip;
    // Also play when the toggle turns off. Scene setting.
    bool m_bPlaySoundOnDeselect = false;

    // The value-changed handler: plays m_audioClip when bOn, or when m_bPlaySoundOnDeselect.
    void PlayToggleSound(bool bOn);

protected:
    // Binds the handler to the value-changed event of the toggle on this object.
    void Start() override;
    // Unbinds it.
    void OnDestroy() override;

    // The toggle whose changes play the clip, when the object has one.
    Engine::Ref<Engine::UI::Toggle> _toggle;
    // The listener on its value-changed event; 0 when none.
    Engine::UI::ListenerId _toggleListener = 0;
};

} // namespace Tolvan
