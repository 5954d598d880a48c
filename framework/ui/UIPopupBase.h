#pragma once
// A screen shown and hidden on demand: activating its root shows it, deactivating hides it, while
// this component stays alive (usually on an object above the root). It plays open and close
// sounds, can hold a pause of the game while open, can hide after a delay that lets a closing
// animation play, can close itself after a while, and closes on the back key: a focus object on
// the root joins the back-key chain whenever the popup shows, so the most recently opened popup
// closes first. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/routines/RoutineBehaviour.h"
#include "framework/sound/SoundObject.h"
#include "framework/time/TimeManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace Tolvan {

class UIPopupBase : public CachedBehaviour {
public:
    // Scene settings.
    std::string m_szName;
    // The object shown and hidden; this component's own object when not set.
    Engine::Ref<Engine::SceneObject> m_objRoot;
    // When set, the popup's sounds play through it instead of the sound manager.
    Engine::Ref<SoundObject> m_soundObject;
    // Seconds the sound manager waits before playing the popup's sounds (open and close alike).
    float m_fOpenSoundDelay = 0.0f;
    Engine::AudioClipRef m_audioOpen;
    Engine::AudioClipRef m_audioClose;
    // Without clips of its own, the popup plays the sound manager's default open/close effects.
    bool m_bPlayDefaultSound = true;
    // The game stays paused while the popup is open.
    bool m_bPauseOnOpen = false;
    // Above 0, a close request plays the close sound and m_closeAction at once and hides the
    // popup only after this many seconds (real time with m_bUnscaledDelay, else game time).
    float m_fCloseDelay = 0.0f;
    bool m_bUnscaledDelay = true;
    // Run when a delayed close begins (a closing animation, for example).
    EventEx::Type<> m_closeAction;
    // Seconds of game time StartAutoClose() waits.
    float m_fAutoCloseDelay = 0.0f;
    // The back key closes the popup (registered at creation).
    bool m_bCloseOnEscape = true;

    const std::string& popupName() const { return m_szName; }
    // Whether the root is active.
    bool isOpend() const;
    // The root (transient), or nullptr.
    Engine::SceneObject* root() const { return m_objRoot.Get(); }

    // Open(onClose) with no callback.
    virtual void Open();
    // Makes `onClose` the only close callback of this opening, then shows the popup (sound, pause)
    // unless it is already open; a running delayed close is cancelled silently first.
    virtual void Open(const EventEx::On<>& onClose);
    // Hides the popup at once: close sound (unless a delayed close played it), pause released,
    // close callback raised. Nothing for a closed popup.
    virtual void Close();
    // Hides the popup without a sound, releasing the pause and raising the close callback.
    virtual void CloseSilently();
    // CloseDelay() when m_fCloseDelay > 0, else Close().
    void ReqClose();
    // Starts a delayed close (see m_fCloseDelay); Close() at once when the root is not showing.
    void CloseDelay();
    // Whether a delayed close is running.
    bool isClosing() const;

    // StartAutoClose(m_fAutoCloseDelay).
    void StartAutoClose();
    // Replaces any automatic close with one that calls ReqClose() after argDuartion seconds of
    // game time.
    void StartAutoClose(float argDuartion);
    void StopAutoClose();

    // Registers ReqClose as a back-key action of a focus object on the root; nothing when
    // m_bCloseOnEscape is off or there is no root. UninitCloseOnEscape undoes it.
    void InitCloseOnEscape();
    void UninitCloseOnEscape();

    virtual void PlaySoundOpen();
    virtual void PlaySoundClose();
    // Through m_soundObject when set, else through the sound manager when one exists.
    virtual void PlaySound(const Engine::AudioClipRef& clip);

protected:
    // Takes the own object as root when none is set, then InitCloseOnEscape(). Derived classes
    // that override it call this.
    void Awake() override;
    // Drops the close callback unheard, stops a delayed close (its routine lives on the root and
    // would call back into this component), releases the pause and the back-key registration.
    // Derived classes that override it call this.
    void OnDestroy() override;

    // The close callback of the current opening.
    EventEx::Type<> m_onClose;
    // This popup's one pause of the game.
    TimeManager::PauseHandler m_pauseHandler;
    // Runs the delayed close on the root.
    Engine::Ref<RoutineBehaviour> m_coClose;
    // The running automatic close, on this component.
    Engine::RoutineHandle m_coAutoClose;

private:
    // Stops a delayed close; answers whether one was running.
    bool StopCloseDelay();
    // Deactivates an active root and releases the pause; raises the close callback when asked.
    void Hide(bool bRaiseCallback);
    Engine::Routine CoCloseDelay();
    Engine::Routine CoAutoClose(float argDuartion);

    EventEx::Type<> m_uninitCloseOnEscape;
};

} // namespace Tolvan
