#pragma once
// The game's funnel: the steps a new player goes through, each logged once per installation by
// the framework's funnel, in order, however far a session jumps ahead (a first run that lasts
// 30 seconds also logs the steps before it). The component follows the run's events; the steps
// a session reached before the analytics service was ready are logged once it is. Main thread
// only.

#include "framework/behaviour/CachedBehaviour.h"

#include <string>
#include <utility>
#include <vector>

namespace Zibber {

// The funnel's steps; the numbers are stable.
enum class FUNNEL_STEP : int {
    LOBBY = 1,        // the lobby was shown
    FIRST_RUN = 2,    // a run started
    FIRST_RESULT = 3, // a run ended with its result
    SECOND_RUN = 4,   // a run started after a result
    SURVIVED_30S = 5, // a run lasted 30 seconds
};

class GameFunnel : public Tolvan::CachedBehaviour {
public:
    static constexpr float SURVIVED_SECONDS = 30.0f;

    // Every step's number and event name, in order.
    static const std::vector<std::pair<int, std::string>>& Steps();
    // Registers the steps with the framework's funnel, once per process.
    static void RegisterSteps();

    // The highest step this session reached.
    int reached() const { return m_iReached; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Reach(FUNNEL_STEP step);
    void OnPlayStarted();
    void OnPlayResult();
    void OnServiceReady(bool bReady);

    int m_iReached = 0;
    bool m_bResultSeen = false; // a result was reached on this installation before this run
};

} // namespace Zibber
