/*
 * Drives the engine's time scale and a corrected clock from one TimeState object that the static
 * functions share. The pause, stop and scale functions store their change first and then let
 * ApplyGameSpeed work out the engine's scale. For the clock, the fetch routine tries its
 * endpoints, SetServerTime turns the answer into gaps to the device clock, and UpdateTime adds
 * those gaps each frame once a fetch has finished. Start has to run before Update, as it restores
 * the date that Update compares to notice a new day.
 */
#include "framework/time/TimeManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace Tolvan {

namespace {

struct TimeState {
    EventEx::Type<> onExpiredServerTime;
    EventEx::Type<float> onReturnToOnline;
    EventEx::Type<> onTimeOut;
    EventEx::TypeCheck<bool> onCheckResume;
    EventEx::Type<> onPauseGame;
    EventEx::Type<> onResumeGame;
    EventEx::Type<> onGameSpeed;
    EventEx::Type<DateTime> onSeconds;
    EventEx::Type<> onLocalDayPassed;
    TimeManager::ObEncFloat baseTimeScale{1.0f};
    TimeManager::ObEncFloat playTimeScale{1.0f};
    TimeManager::ObEncInt focusedSeconds{0};
    int s_iPauseCount = 0;
    float s_fFocusedTime = 0.0f;
    PrefsFloat s_fFocusedTimeToday{"PREFS_FOCUSED_TIME_TODAY", 0.0f};
    PrefsLong s_lFocusedTimeSavedTime{"PREFS_FOCUSED_TIME_SAVED_TIME", 0};
    // The value of s_fFocusedTime at which today's count began: 0 at the start of a run, moved
    // forward when the local day changes.
    float s_fFocusedTimeTodayStarted = 0.0f;
    bool isTimeStoped = false;
    DateTime s_dateServerTime;
    DateTime s_dateLocalTime;
    bool s_bSyncedServerTime = false;
    bool s_bFetchedFinished = false;
    PrefsDateTime s_dateLastFetched{"PREFS_LAST_FETCHED_SERVER_TIME", DateTime::MinValue()};
    // The stored time read once, then kept with every write: reading the protected store each
    // frame would decode (and allocate) its text every frame.
    std::optional<DateTime> lastFetched;
    DateTime LastFetched() {
        if (!lastFetched)
            lastFetched = s_dateLastFetched.Value();
        return *lastFetched;
    }
    bool s_bExpiredServerTime = false;
    float s_fNextServerFetchRealTime = 0.0f;
    std::set<std::string> toldAddresses; // endpoint addresses already reported as unusable
};

// The observable values can be neither copied nor assigned, so a fresh world gets a new object.
TimeState*& Slot() {
    static TimeState* state = nullptr;
    return state;
}

// Creates the state on first use and again after a static reset has deleted it; the reset itself
// is registered only once. References handed out by the accessors point into this object, so they
// must not be kept across a reset.
TimeState& State() {
    static const bool registered = [] {
        RegisterStaticReset([] {
            delete Slot();
            Slot() = nullptr;
        });
        return true;
    }();
    (void)registered;
    TimeState*& state = Slot();
    if (state == nullptr)
        state = new TimeState();
    return *state;
}

// Says once per address on standard error that an endpoint address cannot be used.
void TellUnusableAddress(const std::string& address) {
    if (!State().toldAddresses.insert(address).second)
        return;
    std::fprintf(stderr, "zibber: the time endpoint address \"%s\" does not parse; server time uses the device clock\n",
                 address.c_str());
}

} // namespace

void TimeManager::PauseHandler::Pause() {
    if (m_bRequested)
        return;
    // The flag changes before the call because PauseGame raises an event: a listener that calls
    // Pause again on this handler then adds no second pause.
    m_bRequested = true;
    PauseGame(false);
}

void TimeManager::PauseHandler::Resume() {
    if (!m_bRequested)
        return;
    m_bRequested = false;
    ResumeGame();
}

EventEx::Type<>& TimeManager::onExpiredServerTime() { return State().onExpiredServerTime; }
EventEx::Type<float>& TimeManager::onReturnToOnline() { return State().onReturnToOnline; }
EventEx::Type<>& TimeManager::onTimeOut() { return State().onTimeOut; }
EventEx::TypeCheck<bool>& TimeManager::onCheckResume() { return State().onCheckResume; }
EventEx::Type<>& TimeManager::onPauseGame() { return State().onPauseGame; }
EventEx::Type<>& TimeManager::onResumeGame() { return State().onResumeGame; }
EventEx::Type<>& TimeManager::onGameSpeed() { return State().onGameSpeed; }
EventEx::Type<DateTime>& TimeManager::onSeconds() { return State().onSeconds; }
EventEx::Type<>& TimeManager::onLocalDayPassed() { return State().onLocalDayPassed; }
TimeManager::ObEncFloat& TimeManager::baseTimeScale() { return State().baseTimeScale; }
TimeManager::ObEncFloat& TimeManager::playTimeScale() { return State().playTimeScale; }
TimeManager::ObEncInt& TimeManager::focusedSeconds() { return State().focusedSeconds; }

bool TimeManager::isGamePaused() { return State().s_iPauseCount > 0; }
bool TimeManager::isTimeStoped() { return State().isTimeStoped; }
float TimeManager::focusedTime() { return State().s_fFocusedTime; }
// With 300 s stored and 120 s in this run the answer is 300 + 120 - 0 = 420. If the day changes at
// that moment, the store becomes 0 and the start mark 120, so 30 s later it is 0 + 150 - 120 = 30.
float TimeManager::focusedTimeToday() {
    TimeState& s = State();
    return s.s_fFocusedTimeToday.Value() + s.s_fFocusedTime - s.s_fFocusedTimeTodayStarted;
}
// Reads the engine's scale, not the pause count, so it is also true after TimeStop(true) or with a
// scale factor of 0.
bool TimeManager::IsPaused() { return Engine::Time::timeScale() == 0.0f; }
bool TimeManager::isSyncedServerTime() { return State().s_bSyncedServerTime; }
bool TimeManager::isFetchedFinished() { return State().s_bFetchedFinished; }
bool TimeManager::isExpiredServerTime() { return State().s_bExpiredServerTime; }

DateTime TimeManager::Now() {
    const TimeState& s = State();
    return s.s_bFetchedFinished ? s.s_dateServerTime : DeviceTime::UtcNow();
}

DateTime TimeManager::LocalNow() {
    const TimeState& s = State();
    return s.s_bFetchedFinished ? s.s_dateLocalTime : DeviceTime::LocalNow();
}

// Either the stop switch or a single pause forces 0. The factors are kept meanwhile, so a base of
// 1.5 and a play scale of 2 come back as 3 when both are lifted.
void TimeManager::ApplyGameSpeed() {
    TimeState& s = State();
    if (s.isTimeStoped || s.s_iPauseCount > 0)
        Engine::Time::timeScale(0.0f);
    else
        Engine::Time::timeScale(s.baseTimeScale.Value() * s.playTimeScale.Value());
}

void TimeManager::SetTimeBaseScale(float fSpeed) {
    const float previous = baseTimeScale().Value();
    baseTimeScale().Value(fSpeed);
    ApplyGameSpeed();
    DebugEmpty::LogFormat("TimeManager.SetTimeBaseScale('{0}') - previous baseTimeScale = '{1}'", fSpeed, previous);
}

void TimeManager::SetTimeScale(float timeScale) {
    const float previous = playTimeScale().Value();
    playTimeScale().Value(timeScale);
    ApplyGameSpeed();
    DebugEmpty::LogFormat("TimeManager.SetTimeScale('{0}') - previous playTimeScale = '{1}'", timeScale, previous);
    // Raised after ApplyGameSpeed, so listeners already see the new engine scale. SetTimeBaseScale
    // raises no such event.
    onGameSpeed().Call();
}

void TimeManager::TimeStop(bool bStop) {
    TimeState& s = State();
    if (bStop == s.isTimeStoped)
        return;
    s.isTimeStoped = bStop;
    ApplyGameSpeed();
}

void TimeManager::SetActiveWithPause(Engine::SceneObject* object, bool bActive) {
    // Skipping an object already in the wanted state keeps pauses balanced: activating it twice
    // adds one pause, which one deactivation removes.
    if (object == nullptr || object->activeSelf() == bActive)
        return;
    object->SetActive(bActive);
    if (bActive)
        PauseGame(false);
    else
        ResumeGame();
}

void TimeManager::PauseGame(bool bSilently) {
    TimeState& s = State();
    ++s.s_iPauseCount;
    ApplyGameSpeed();
    DebugEmpty::Log("TimeManager.PauseGame()");
    if (!bSilently && s.s_iPauseCount == 1)
        s.onPauseGame.Call();
}

void TimeManager::ResumeGame() {
    TimeState& s = State();
    // A resume without a pause must not take the count below 0, or the next PauseGame would only
    // bring it back to 0 and the game would run on.
    if (s.s_iPauseCount <= 0)
        return;
    --s.s_iPauseCount;
    if (!s.isTimeStoped)
        ApplyGameSpeed();
    DebugEmpty::LogFormat("TimeManager.ResumeGame() - restored timeScale to '{0}'", Engine::Time::timeScale());
    if (s.s_iPauseCount == 0)
        s.onResumeGame.Call();
}

bool TimeManager::isFetching() const { return IsRoutineRunning(m_coFetchServerTime); }

// Stores differences instead of the time itself, so the clock keeps running between fetches. If
// the device reads 12:00:00 UTC and the server 12:00:05, the client gap is 5 seconds in ticks; on
// a device nine hours ahead of UTC the local gap is 9 hours. UpdateTime runs at once so that the
// stored clocks do not wait for the next frame.
void TimeManager::SetServerTime(DateTime newServerTime) {
    DebugEmpty::LogFormat("TimeManager.SetServerTime('{0}')", newServerTime.Ticks());
    const DateTime deviceUtc = DeviceTime::UtcNow();
    m_timeClientGap = newServerTime.Ticks() - deviceUtc.Ticks();
    m_timeLocalGap = DeviceTime::LocalNow().Ticks() - deviceUtc.Ticks();
    UpdateTime();
}

void TimeManager::UpdateTime() {
    TimeState& s = State();
    s.s_dateServerTime = DateTime(DeviceTime::UtcNow().Ticks() + m_timeClientGap, DateTimeKind::Utc);
    s.s_dateLocalTime = DateTime(s.s_dateServerTime.Ticks() + m_timeLocalGap, DateTimeKind::Local);
}

void TimeManager::FetchServerTime() {
    DebugEmpty::Log("TimeManager.FetchServerTime() - Started");
    if (isFetching()) {
        DebugEmpty::LogWarning("TimeManager.FetchServerTime() - isRunning");
        return;
    }
    m_coFetchServerTime = StartRoutine(CoFetchServerTime());
    DebugEmpty::Log("TimeManager.FetchServerTime() - Ended");
}

Engine::Routine TimeManager::CoFetchServerTime() {
    DebugEmpty::Log("TimeManager.CoFetchServerTime() - Started");
    TimeState& s = State();
    // Each way out of the inner routine sets s_bSyncedServerTime, so the flag tells here whether
    // this endpoint answered and the next step can be skipped.
    co_yield CoFetchServerTime(m_szQuenbyUri, &QuenbyTimeServer::Parse);
    if (!s.s_bSyncedServerTime)
        co_yield CoFetchServerTime(m_szGoogleUri, &TimeGoogleUserContents::Parse);
    if (!s.s_bSyncedServerTime)
        SetServerTime(DeviceTime::UtcNow());
    // Set last, because from here on Now and LocalNow return the stored clocks, which
    // SetServerTime has filled on either path.
    s.s_bFetchedFinished = true;
    DebugEmpty::Log("TimeManager.CoFetchServerTime() - s_bFetchedFinished = true");
}

// The address is taken by value because a coroutine's frame outlives the call; a reference could
// dangle or change while the request is running.
Engine::Routine TimeManager::CoFetchServerTime(std::string newUri, TimeParser newParser) {
    DebugEmpty::LogFormat("TimeManager.CoFetchServerTime({0})", newUri);
    TimeState& s = State();
    if (newParser == nullptr || newUri.empty()) {
        s.s_bSyncedServerTime = false;
        co_return;
    }
    if (!Platform::HttpRequest::IsValidAddress(newUri)) {
        TellUnusableAddress(newUri);
        s.s_bSyncedServerTime = false;
        co_return;
    }
    std::string text;
    {
        // The request lives in the routine's frame: stopping the routine cancels it.
        Platform::HttpRequest request(newUri, m_httpLimits);
        while (request.Poll() == Platform::HttpRequest::State::Running)
            co_yield nullptr;
        // A failure leaves the text empty, which the parsers answer with null, so it ends in the
        // same branch as an unreadable reply. On success the body is copied, as the request is
        // gone after this block.
        if (request.state() == Platform::HttpRequest::State::Failed) {
            DebugEmpty::LogFormat("TimeManager.OnGetRequest('{0}') - isNetworkError!\nError: {1}", newUri,
                                  request.error());
        } else {
            DebugEmpty::LogFormat("TimeManager.OnGetRequest('{0}') - Success\nReceived: {1}", newUri, request.body());
            text = request.body();
        }
    }
    const std::unique_ptr<ITime> result = newParser(text);
    if (result == nullptr) {
        s.s_bSyncedServerTime = false;
        co_return;
    }
    s.s_bSyncedServerTime = true;
    const DateTime utc = result->UtcNow();
    // Write the store and its cached copy together: LastFetched reads the store only once, so a
    // new value there alone would go unnoticed.
    s.s_dateLastFetched.Value(utc);
    s.lastFetched = utc;
    s.s_fNextServerFetchRealTime = Engine::Time::realtimeSinceStartup() + fetchInterval;
    SetServerTime(utc);
}

void TimeManager::OnApplicationPause(bool paused) {
    if (paused) {
        PauseGame(false);
        OnAppPaused(true);
        return;
    }
    const EventEx::TypeCheck<bool>& check = onCheckResume();
    // Without a listener the game resumes unasked. After an answer of false the pause added on
    // leaving stays in the count until something else calls ResumeGame.
    if (check.isEmpty() || check.Call())
        ResumeGame();
    OnAppPaused(false);
}

void TimeManager::OnApplicationFocus(bool focused) { OnAppPaused(!focused); }

void TimeManager::OnAppPaused(bool bPaused) {
    if (bPaused) {
        m_fApplicationPausedRealTime = Engine::Time::realtimeSinceStartup();
        return;
    }
    // Makes the next counting frame in Update leave out its delta, which may span the absence. An
    // absence from 100 s to 760 s is 660 s, above the default limit of 600, so it also refetches
    // and raises onTimeOut.
    m_bFocusedNow = true;
    const float away = Engine::Time::realtimeSinceStartup() - m_fApplicationPausedRealTime;
    onReturnToOnline().Call(away);
    if (away > resumeTimeOut) {
        FetchServerTime();
        onTimeOut().Call();
    }
}

void TimeManager::Start() {
    // Restoring the last counted date lets Update notice a day change that happened between runs
    // and clear the stored count for today.
    m_dateTimeLastUpdate = DateTime(State().s_lFocusedTimeSavedTime.Value());
    SetServerTime(DeviceTime::UtcNow());
    FetchServerTime();
}

void TimeManager::Update() {
    TimeState& s = State();
    const DateTime local = LocalNow();
    const std::int64_t wholeSeconds = local.Ticks() / DateTime::TicksPerSecond;
    // Raised once even if several seconds were skipped. After the clock is set back, nothing is
    // raised until it passes the highest second already told.
    if (wholeSeconds > m_iLastSeconds) {
        m_iLastSeconds = wholeSeconds;
        s.onSeconds.Call(local);
    }
    if (s.s_bFetchedFinished) {
        UpdateTime();
        if (Engine::Application::isFocused()) {
            // The unscaled delta is used because the scale is 0 while paused, and paused time in
            // the foreground counts too.
            if (m_bFocusedNow)
                m_bFocusedNow = false;
            else
                s.s_fFocusedTime += Engine::Time::unscaledDeltaTime();
            if (DateTimeExtensions::HasDayPassed(m_dateTimeLastUpdate, local)) {
                // Both values change before the event, so listeners read 0 from focusedTimeToday.
                s.s_fFocusedTimeToday.Value(0.0f);
                s.s_fFocusedTimeTodayStarted = s.s_fFocusedTime;
                s.onLocalDayPassed.Call();
            }
            s.focusedSeconds.Value(static_cast<std::int32_t>(s.s_fFocusedTime));
            m_dateTimeLastUpdate = local;
        }
    }
    if (Engine::Time::realtimeSinceStartup() > s.s_fNextServerFetchRealTime) {
        s.s_fNextServerFetchRealTime += fetchInterval;
        // FetchServerTime does nothing while a fetch is running, so one still pending from the
        // last interval has to be stopped first.
        StopRoutine(m_coFetchServerTime);
        FetchServerTime();
    }
    // The absolute difference also catches a stored time ahead of Now. At the default limit of
    // 86400, 90000 s either way counts as expired.
    const double apart = std::fabs(static_cast<double>(Now().Ticks() - s.LastFetched().Ticks())) /
                         static_cast<double>(DateTime::TicksPerSecond);
    s.s_bExpiredServerTime = apart > expireServerTime;
}

void TimeManager::OnDestroy() {
    TimeState& s = State();
    // Saves the total with this run included, since the next run counts its own seconds from 0 on
    // top of it.
    s.s_fFocusedTimeToday.Value(focusedTimeToday());
    s.s_lFocusedTimeSavedTime.Value(m_dateTimeLastUpdate.Ticks());
    CachedBehaviour::OnDestroy();
}

} // namespace Tolvan
