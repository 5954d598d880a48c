#pragma once
// A pointer relay that also plays a clip per pointer event on an audio source of its own object,
// beside the sound manager's channels. Main thread only.

#include "framework/ui/UIPointerEvent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Tolvan {

class UIPointerSound : public UIPointerEvent {
public:
    // The source; the one on its own object, found on first use.
    Engine::Ref<Engine::AudioSource> m_audioSource;
    // The clips per event (scene settings); any may be missing.
    Engine::AudioClipRef m_audioClipOnPointerDown;
    Engine::AudioClipRef m_audioClipOnPointerUp;
    Engine::AudioClipRef m_audioClipOnPointerEnter;
    Engine::AudioClipRef m_audioClipOnPointerExit;

    // Raise the relay's event, then play the event's clip once when there are a source and a clip.
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;

protected:
    // The source neither plays by itself at creation nor keeps playing.
    void Awake() override;

private:
    void PlayOnce(const Engine::AudioClipRef& clip);
    Engine::AudioSource* Source();
};

} // namespace Tolvan
