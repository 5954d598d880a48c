/*
 * Keeps the run's status, clock and events in one state object, made on first use, and moves the
 * run between its statuses. The requests change the clock and the status first and raise the
 * closing event last, so its handlers find the new state complete. Between requests, the per-frame
 * step recomputes the play time from the stored start time. A static reset deletes the state
 * object, and the next access makes a new one without the old subscriptions.
 */
#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/core/Time.h"

namespace Zibber {

namespace {

struct PlayState {
    Tolvan::EventEx::Value<PLAY_STATUS> playStatus{PLAY_STATUS::NONE};
    PlayManager::ObEncFloat m_fPlayStartedTime{0.0f};
    PlayManager::ObEncFloat m_fPlayTime{0.0f};
    Tolvan::EventEx::Type<> onClearPlay;
    Tolvan::EventEx::Type<> onPlayStarted;
    Tolvan::EventEx::Type<> onPlayResult;
    Tolvan::EventEx::Type<> onPlayExit;
    Tolvan::EventEx::TypeCheck<bool, bool> onShowInterstitialInterval;
    Tolvan::EventEx::Type<float> onRecordPlay;
};

// The observable floats can be neither copied nor assigned, so a fresh world gets a new state
// object; nothing may hold a reference across a reset (none is made during a frame).
PlayState*& Slot() {
    static PlayState* state = nullptr;
    return state;
}

PlayState& State() {
    // The static initialiser registers the reset once, however often the state object itself is
    // made anew.
    static const bool registered = [] {
        Tolvan::RegisterStaticReset([] {
            delete Slot();
            Slot() = nullptr;
        });
        return true;
    }();
    (void)registered;
    PlayState*& state = Slot();
    if (state == nullptr)
        state = new PlayState();
    return *state;
}

bool IsPlaying() {
    return State().playStatus.value() == PLAY_STATUS::PLAYING;
}

} // namespace

Tolvan::EventEx::Value<PLAY_STATUS>& PlayManager::playStatus() {
    return State().playStatus;
}
PlayManager::ObEncFloat& PlayManager::m_fPlayStartedTime() {
    return State().m_fPlayStartedTime;
}
PlayManager::ObEncFloat& PlayManager::m_fPlayTime() {
    return State().m_fPlayTime;
}
Tolvan::EventEx::Type<>& PlayManager::onClearPlay() {
    return State().onClearPlay;
}
Tolvan::EventEx::Type<>& PlayManager::onPlayStarted() {
    return State().onPlayStarted;
}
Tolvan::EventEx::Type<>& PlayManager::onPlayResult() {
    return State().onPlayResult;
}
Tolvan::EventEx::Type<>& PlayManager::onPlayExit() {
    return State().onPlayExit;
}
Tolvan::EventEx::TypeCheck<bool, bool>& PlayManager::onShowInterstitialInterval() {
    return State().onShowInterstitialInterval;
}
Tolvan::EventEx::Type<float>& PlayManager::onRecordPlay() {
    return State().onRecordPlay;
}

float PlayManager::deltaTime() {
    return IsPlaying() ? Engine::Time::deltaTime() : 0.0f;
}

void PlayManager::ClearPlay() {
    PlayState& state = State();
    state.m_fPlayStartedTime.Value(Engine::Time::time());
    state.m_fPlayTime.Value(0.0f);
    state.onClearPlay.Call();
}

void PlayManager::ReqStartPlay() {
    if (IsPlaying())
        return;
    PlayState& state = State();
    state.onShowInterstitialInterval.Call(true);
    // Cleared before the status changes, so observers of PLAYING already read a play time of 0.
    ClearPlay();
    state.playStatus.value(PLAY_STATUS::PLAYING);
    state.onPlayStarted.Call();
}

void PlayManager::ReqResultPlay() {
    if (!IsPlaying())
        return;
    PlayState& state = State();
    // Fixed once: the stored time, the record and the result screen all see the same value.
    const float t = Engine::Time::time() - state.m_fPlayStartedTime.Value();
    // A clock reset at 12.0 and a result at 47.5 store 35.5; leaving PLAYING next keeps
    // UpdatePlayTime from overwriting it.
    state.m_fPlayTime.Value(t);
    // Set before the events below, so a handler that asks for the result again is turned away by
    // the check at the top.
    state.playStatus.value(PLAY_STATUS::RESULT);
    state.onRecordPlay.Call(t);
    state.onPlayResult.Call();
}

void PlayManager::ReqExitPlay() {
    // No status check comes first: leaving while PLAYING sets the time to 0 and raises neither
    // onRecordPlay nor onPlayResult.
    ClearPlay();
    PlayState& state = State();
    state.playStatus.value(PLAY_STATUS::FINISHED);
    state.onPlayExit.Call();
}

void PlayManager::UpdatePlayTime() {
    if (!IsPlaying())
        return;
    PlayState& state = State();
    // Taken as a difference from the start time, not summed from frame times, so rounding errors
    // do not build up.
    state.m_fPlayTime.Value(Engine::Time::time() - state.m_fPlayStartedTime.Value());
}

} // namespace Zibber
