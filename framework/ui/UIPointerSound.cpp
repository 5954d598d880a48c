/*
 * Each handler lets the base relay raise its event, then passes its own clip to PlayOnce, which
 * gets the source from Source() and stays silent when source or clip is missing.
 */
#include "framework/ui/UIPointerSound.h"

namespace Tolvan {

Engine::AudioSource* UIPointerSound::Source() {
    // Looked up again while the reference is empty, so an object without an AudioSource repeats
    // the search on each event.
    if (m_audioSource.Get() == nullptr)
        m_audioSource = GetComponent<Engine::AudioSource>();
    return m_audioSource.Get();
}

void UIPointerSound::Awake() {
    if (Engine::AudioSource* source = Source()) {
        source->playOnAwake(false);
        source->Stop();
    }
}

void UIPointerSound::PlayOnce(const Engine::AudioClipRef& clip) {
    Engine::AudioSource* source = Source();
    if (source != nullptr && clip)
        source->PlayOneShot(clip);
}

void UIPointerSound::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    // Listeners run before the clip is read, so one they assign here already plays.
    UIPointerEvent::OnPointerDown(eventData);
    PlayOnce(m_audioClipOnPointerDown);
}

void UIPointerSound::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    UIPointerEvent::OnPointerUp(eventData);
    PlayOnce(m_audioClipOnPointerUp);
}

void UIPointerSound::OnPointerEnter(Engine::UI::PointerEventData& eventData) {
    UIPointerEvent::OnPointerEnter(eventData);
    PlayOnce(m_audioClipOnPointerEnter);
}

void UIPointerSound::OnPointerExit(Engine::UI::PointerEventData& eventData) {
    UIPointerEvent::OnPointerExit(eventData);
    PlayOnce(m_audioClipOnPointerExit);
}

} // namespace Tolvan
