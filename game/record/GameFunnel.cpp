/*
 * Turns the run's events into a rising step number and hands it to the framework's funnel. Start
 * registers the step names before it reaches the first step, and the run handlers and the
 * per-frame survival check all go through Reach. When the analytics service reports ready, the
 * highest number reached so far is sent again.
 */
#include "game/record/GameFunnel.h"

#include "game/run/PlayManager.h"

#include "framework/online/FirebaseManager.h"

namespace Zibber {

namespace {

using Funnel = Tolvan::FirebaseManager::Funnel;

} // namespace

const std::vector<std::pair<int, std::string>>& GameFunnel::Steps() {
    static const std::vector<std::pair<int, std::string>> steps{
        {static_cast<int>(FUNNEL_STEP::LOBBY), "FUNNEL_01_LOBBY"},
        {static_cast<int>(FUNNEL_STEP::FIRST_RUN), "FUNNEL_02_FIRST_RUN"},
        {static_cast<int>(FUNNEL_STEP::FIRST_RESULT), "FUNNEL_03_FIRST_RESULT"},
        {static_cast<int>(FUNNEL_STEP::SECOND_RUN), "FUNNEL_04_SECOND_RUN"},
        {static_cast<int>(FUNNEL_STEP::SURVIVED_30S), "FUNNEL_05_SURVIVED_30S"},
    };
    return steps;
}

void GameFunnel::RegisterSteps() {
    // A single step already in the funnel's list skips the whole registration, so a later
    // component does not add the five again.
    if (!Funnel::stepInfos().empty())
        return;
    for (const auto& [number, name] : Steps())
        Funnel::AddStep({number, name});
}

void GameFunnel::Start() {
    RegisterSteps();
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&GameFunnel::OnPlayStarted>(this));
    PlayManager::onPlayResult().Add(Tolvan::EventEx::Bind<&GameFunnel::OnPlayResult>(this));
    Tolvan::FirebaseManager::isInitialized().AddObserver(
        Tolvan::EventEx::Bind<&GameFunnel::OnServiceReady>(this));
    Reach(FUNNEL_STEP::LOBBY); // the lobby opens at start
}

void GameFunnel::OnDestroy() {
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&GameFunnel::OnPlayStarted>(this));
    PlayManager::onPlayResult().Delete(Tolvan::EventEx::Bind<&GameFunnel::OnPlayResult>(this));
    Tolvan::FirebaseManager::isInitialized().DelObserver(
        Tolvan::EventEx::Bind<&GameFunnel::OnServiceReady>(this));
}

void GameFunnel::Update() {
    // False once step 5 is reached, so the log call is not repeated every frame after 30 seconds.
    if (m_iReached < static_cast<int>(FUNNEL_STEP::SURVIVED_30S) &&
        PlayManager::playStatus().value() == PLAY_STATUS::PLAYING &&
        PlayManager::playTime().Value() >= SURVIVED_SECONDS)
        Reach(FUNNEL_STEP::SURVIVED_30S);
}

void GameFunnel::Reach(FUNNEL_STEP step) {
    const int number = static_cast<int>(step);
    // The number never falls: a first result after a 30-second run passes 3 while m_iReached is 5,
    // so 5 is logged again.
    if (number > m_iReached)
        m_iReached = number;
    Funnel::LogStep(m_iReached);
}

void GameFunnel::OnPlayStarted() {
    // The flag covers only results this component saw; a funnel step of 3 or more gives SECOND_RUN
    // to a fresh component too.
    const bool after = m_bResultSeen || Funnel::currentStep() >= static_cast<int>(FUNNEL_STEP::FIRST_RESULT);
    Reach(after ? FUNNEL_STEP::SECOND_RUN : FUNNEL_STEP::FIRST_RUN);
}

void GameFunnel::OnPlayResult() {
    m_bResultSeen = true;
    Reach(FUNNEL_STEP::FIRST_RESULT);
}

void GameFunnel::OnServiceReady(bool bReady) {
    if (bReady && m_iReached > 0)
        Funnel::LogStep(m_iReached); // what the session reached while the service was starting
}

} // namespace Zibber
