/*
 * Pauses the game when the player leaves a run, and counts the resumes it refuses so that Continue
 * can make up for each.
 */
#include "game/run/RunPause.h"

#include "game/run/PlayManager.h"

namespace Zibber {

void RunPause::Awake() {
    StaticBehaviour::Awake();
    Tolvan::TimeManager::onCheckResume().Set(Tolvan::EventEx::Bind<&RunPause::OnCheckResume>(this));
}

void RunPause::OnDestroy() {
    Tolvan::TimeManager::onCheckResume().Delete(Tolvan::EventEx::Bind<&RunPause::OnCheckResume>(this));
    // Releases what is still held, so the game's pause does not outlast this component.
    Continue();
    StaticBehaviour::OnDestroy();
}

void RunPause::OnApplicationFocus(bool focused) {
    if (!focused)
        HoldIfPlaying();
}

void RunPause::OnApplicationPause(bool paused) {
    if (paused)
        HoldIfPlaying();
}

void RunPause::HoldIfPlaying() {
    if (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING)
        m_pause.Pause();
}

bool RunPause::OnCheckResume() {
    if (!isHolding())
        return true;
    ++m_iKeptAppPauses;
    return false;
}

void RunPause::Continue() {
    if (!isHolding())
        return;
    // After two refused resumes this calls ResumeGame twice and leaves the count at 0 for the next
    // hold.
    for (; m_iKeptAppPauses > 0; --m_iKeptAppPauses)
        Tolvan::TimeManager::ResumeGame();
    m_pause.Resume();
}

} // namespace Zibber
