/*
 * Runs a popup around one root object whose active flag is the open state. Open stores the
 * callback and activates the root; Close, CloseSilently and the end of a delayed close deactivate
 * it, release the pause and raise the callback. ReqClose, reached from the back key and the
 * automatic close, chooses between closing at once and the delay. The delayed close is a routine
 * on the root, the automatic one a routine on this component.
 */
#include "framework/ui/UIPopupBase.h"

#include "framework/routines/RoutineBehaviourExtension.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/UIFocusObject.h"

#include "engine/core/SceneObject.h"

#include <utility>

namespace Tolvan {

bool UIPopupBase::isOpend() const {
    const Engine::SceneObject* object = root();
    return object != nullptr && object->activeSelf();
}

bool UIPopupBase::isClosing() const { return RoutineBehaviourExtension::IsRunning(m_coClose); }

void UIPopupBase::Open() { Open(EventEx::On<>()); }

void UIPopupBase::Open(const EventEx::On<>& onClose) {
    m_onClose.Set(onClose);
    // Cancelling a running delayed close raises no callback: the earlier one was just replaced
    // unheard, and the new one belongs to this opening, which is not closing.
    if (StopCloseDelay())
        Hide(false);
    // After a cancelled delayed close the root is inactive here, so the popup opens in full again,
    // with sound and pause; otherwise an open popup only receives the new callback.
    Engine::SceneObject* object = root();
    if (object == nullptr || object->activeSelf())
        return;
    object->SetActive(true);
    PlaySoundOpen();
    if (m_bPauseOnOpen)
        m_pauseHandler.Pause();
}

void UIPopupBase::Close() {
    const bool bWasClosing = StopCloseDelay();
    if (!isOpend())
        return;
    root()->SetActive(false);
    if (!bWasClosing)
        PlaySoundClose();
    m_pauseHandler.Resume();
    // Raised last, so the callback already sees isOpend() false and this popup's pause released.
    m_onClose.Call();
}

void UIPopupBase::CloseSilently() {
    StopCloseDelay();
    Hide(true);
}

void UIPopupBase::Hide(bool bRaiseCallback) {
    if (!isOpend())
        return;
    root()->SetActive(false);
    m_pauseHandler.Resume();
    if (bRaiseCallback)
        m_onClose.Call();
}

void UIPopupBase::ReqClose() {
    if (m_fCloseDelay > 0.0f)
        CloseDelay();
    else
        Close();
}

void UIPopupBase::CloseDelay() {
    Engine::SceneObject* object = root();
    // The delay runs on the root, so it needs the root active in the hierarchy; an active root
    // under an inactive parent closes at once instead.
    if (object == nullptr || !object->activeInHierarchy()) {
        Close();
        return;
    }
    // A repeated request starts the delay over: with m_fCloseDelay 0.5 and a second request after
    // 0.3 seconds, the popup hides at 0.8, and the close sound and m_closeAction run twice.
    StopCloseDelay();
    RoutineBehaviourExtension::SafeStartCo(object, m_coClose, CoCloseDelay());
}

Engine::Routine UIPopupBase::CoCloseDelay() {
    PlaySoundClose();
    m_closeAction.Call();
    if (m_bUnscaledDelay)
        co_yield RoutineBehaviour::CoWaitForUnscaledSeconds(m_fCloseDelay);
    else
        co_yield RoutineBehaviour::CoWaitForSeconds(m_fCloseDelay);
    // Still marked as running here, so Close() knows the close sound has played.
    Close();
}

bool UIPopupBase::StopCloseDelay() {
    if (!isClosing())
        return false;
    m_coClose.Get()->StopCo(false);
    return true;
}

void UIPopupBase::StartAutoClose() { StartAutoClose(m_fAutoCloseDelay); }

void UIPopupBase::StartAutoClose(float argDuartion) {
    StopAutoClose();
    m_coAutoClose = StartRoutine(CoAutoClose(argDuartion));
}

void UIPopupBase::StopAutoClose() {
    if (m_coAutoClose)
        StopRoutine(m_coAutoClose);
    m_coAutoClose = {};
}

Engine::Routine UIPopupBase::CoAutoClose(float argDuartion) {
    co_yield RoutineBehaviour::CoWaitForSeconds(argDuartion);
    // Cleared before ReqClose, so a StopAutoClose reached from the close callback does not try to
    // stop the routine it is running in.
    m_coAutoClose = {};
    ReqClose();
}

void UIPopupBase::InitCloseOnEscape() {
    Engine::SceneObject* object = root();
    if (!m_bCloseOnEscape || object == nullptr)
        return;
    auto* focus = object->GetComponent<UIFocusObject>();
    if (focus == nullptr)
        focus = object->AddComponent<UIFocusObject>();
    const EventEx::On<> action(EventEx::Bind<&UIPopupBase::ReqClose>(this));
    focus->AddOnEscape(action);
    // The undo holds a reference, not the raw pointer, because the focus object lives on the root
    // and may be gone before this popup is.
    const Engine::Ref<UIFocusObject> focusRef(focus);
    m_uninitCloseOnEscape.Set(EventEx::On<>([focusRef, action] {
        if (UIFocusObject* registered = focusRef.Get())
            registered->RemoveOnEscape(action);
    }));
}

void UIPopupBase::UninitCloseOnEscape() {
    const EventEx::On<> undo = m_uninitCloseOnEscape.Get();
    // Emptied before the undo runs, so a later call does not remove the action a second time.
    m_uninitCloseOnEscape.DeleteAll();
    undo.Invoke();
}

// The popup's own clip wins over the default effect; with neither a clip nor m_bPlayDefaultSound
// it opens silently.
void UIPopupBase::PlaySoundOpen() {
    if (m_audioOpen)
        PlaySound(m_audioOpen);
    else if (m_bPlayDefaultSound && SoundManager::IsInstantiated())
        SoundManager::Instance()->PlayEffectOpen();
}

void UIPopupBase::PlaySoundClose() {
    if (m_audioClose)
        PlaySound(m_audioClose);
    else if (m_bPlayDefaultSound && SoundManager::IsInstantiated())
        SoundManager::Instance()->PlayEffectClose();
}

void UIPopupBase::PlaySound(const Engine::AudioClipRef& clip) {
    if (SoundObject* sound = m_soundObject.Get()) {
        sound->PlayOnce(clip);
        return;
    }
    if (!SoundManager::IsInstantiated())
        return;
    if (m_fOpenSoundDelay > 0.0f)
        SoundManager::Instance()->PlayEffectDelayed(clip, m_fOpenSoundDelay);
    else
        SoundManager::Instance()->PlayEffect(clip);
}

void UIPopupBase::Awake() {
    // The root must be settled first, since InitCloseOnEscape places the focus object on it.
    if (m_objRoot.Get() == nullptr)
        m_objRoot = sceneObject();
    InitCloseOnEscape();
}

void UIPopupBase::OnDestroy() {
    m_onClose.DeleteAll();
    StopCloseDelay();
    StopAutoClose();
    m_pauseHandler.Resume();
    UninitCloseOnEscape();
}

} // namespace Tolvan
