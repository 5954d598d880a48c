/*
 * Keeps the state of the analytics service in one function-local object and passes logging calls
 * on to the SDK once it is ready. InitFirebase starts the dependency check, whose completion
 * stores the instance; baseInstance reads it and starts the check when needed. The Analytics calls
 * and the funnel both go through baseInstance, so they need no manager component. Observers of
 * isInitialized do, since its frame step publishes the value to them.
 */
#include "framework/online/FirebaseManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/persistence/PrefsValue.h"

#include "engine/device/Application.h"

#include "platform/analytics/LocalAnalytics.h"

#include <atomic>

namespace Tolvan {

namespace {

using StepInfo = FirebaseManager::Funnel::StepInfo;

struct Statics {
    EventEx::ValueThreadSafe<bool> isInitialized{false};
    // Written by the check's completion, on the SDK's thread.
    std::atomic<Platform::AnalyticsSdk*> instance{nullptr};
    std::atomic<bool> initializing{false};
    std::vector<StepInfo> steps;
    // The default of -1 lies below step 0, so a funnel numbered from 0 still logs its first step.
    PrefsInt funnelStep{FirebaseManager::Funnel::PREFS_KEY_FUNNEL_STEP, -1};
    // Last, so it goes first: its pending check is dropped before the fields it would write.
    std::shared_ptr<Platform::AnalyticsSdk> sdk;
};

// Declared ahead because ResetStatics needs State, and State registers ResetStatics.
Statics& State();

void ResetStatics() {
    Statics& s = State();
    s.sdk.reset();
    s.instance.store(nullptr);
    s.initializing.store(false);
    s.isInitialized.value(false);
    // Publishes the false right away instead of leaving it to a manager's next frame step.
    s.isInitialized.Update();
    s.steps.clear();
    s.funnelStep = PrefsInt(FirebaseManager::Funnel::PREFS_KEY_FUNNEL_STEP, -1);
}

Statics& State() {
    static Statics statics;
    // A local static is initialised once, so the reset is registered on the first call only, after
    // the state itself has been built.
    static const bool registered = (RegisterStaticReset(&ResetStatics), true);
    (void)registered;
    return statics;
}

std::shared_ptr<Platform::AnalyticsSdk> MakeLocalSdk() {
    Platform::LocalAnalyticsDesc desc;
    desc.path = FirebaseManager::LocalAnalyticsPath();
    return std::make_shared<Platform::LocalAnalytics>(std::move(desc));
}

} // namespace

EventEx::ValueThreadSafe<bool>& FirebaseManager::isInitialized() {
    return State().isInitialized;
}

bool FirebaseManager::isInitializing() {
    return State().initializing.load(std::memory_order_acquire);
}

Platform::AnalyticsSdk* FirebaseManager::baseInstance() {
    Statics& s = State();
    Platform::AnalyticsSdk* instance = s.instance.load(std::memory_order_acquire);
    // A failed check clears the initializing mark, so the next read of the instance starts another
    // attempt.
    if (instance == nullptr && !s.initializing.load(std::memory_order_acquire))
        InitFirebase();
    // Loaded again rather than reusing the first value: a check that completes inside InitFirebase
    // makes the service available to this very call.
    return s.instance.load(std::memory_order_acquire);
}

std::filesystem::path FirebaseManager::LocalAnalyticsPath() {
    return Engine::Application::persistentDataPath() / "analytics.jsonl";
}

Platform::AnalyticsSdk& FirebaseManager::sdk() {
    Statics& s = State();
    // After SetSdk with a null pointer the next use lands here and creates the local SDK.
    if (!s.sdk)
        s.sdk = MakeLocalSdk();
    return *s.sdk;
}

void FirebaseManager::SetSdk(std::shared_ptr<Platform::AnalyticsSdk> newSdk) {
    Statics& s = State();
    s.sdk.reset(); // drops a pending check before the state it would set is cleared
    s.instance.store(nullptr, std::memory_order_release);
    s.initializing.store(false, std::memory_order_release);
    // Sets only the thread side; unlike ResetStatics, this leaves telling the observers to the
    // next Update.
    s.isInitialized.value(false);
    s.sdk = std::move(newSdk);
}

void FirebaseManager::InitFirebase() {
    DebugEmpty::Log("FirebaseManager.InitFirebase() - start");
    Statics& s = State();
    if (s.instance.load(std::memory_order_acquire) != nullptr ||
        s.initializing.load(std::memory_order_acquire))
        return;
    // Set before the check is requested, because the completion may run at once or on another
    // thread. Set afterwards, it could overwrite the completion's false and leave the service
    // starting forever.
    s.initializing.store(true, std::memory_order_release);
    // A plain pointer is enough for the completion: Statics holds the SDK, and dropping the SDK
    // drops its pending check.
    Platform::AnalyticsSdk* service = &sdk();
    // May run on the SDK's thread: it writes only the instance, the start mark and the thread side.
    service->CheckAndFixDependenciesAsync([service](Platform::DependencyStatus status) {
        Statics& state = State();
        if (status == Platform::DependencyStatus::AVAILABLE) {
            // The instance goes in before the initializing mark is cleared; the other way round,
            // baseInstance could see neither and start a second check. isInitialized comes last,
            // so whoever hears true finds the instance in place.
            state.instance.store(service, std::memory_order_release);
            state.initializing.store(false, std::memory_order_release);
            state.isInitialized.value(true);
        } else {
            DebugEmpty::LogError(FormatIndexed("Could not resolve all Firebase dependencies: {0}",
                                               Platform::DependencyStatusText(status)));
            // The instance stays null and isInitialized is not raised, so observers hear nothing
            // of the failure.
            state.initializing.store(false, std::memory_order_release);
        }
    });
    DebugEmpty::Log("FirebaseManager.InitFirebase() - finished");
}

void FirebaseManager::OnInitializeState(bool bInitialized) {
    if (bInitialized)
        OnInitialized();
}

void FirebaseManager::Start() {
    InitFirebase();
    // The immediate call serves a manager that starts when the service is already ready, as after
    // a scene change; a value of false is ignored by OnInitializeState.
    isInitialized().AddObserver(EventEx::Bind<&FirebaseManager::OnInitializeState>(this), true);
}

void FirebaseManager::Update() {
    isInitialized().Update();
}

void FirebaseManager::OnDestroy() {
    // The observer is bound to this object, so it must be removed before the object goes away.
    isInitialized().DelObserver(EventEx::Bind<&FirebaseManager::OnInitializeState>(this));
}

// --- Analytics ---------------------------------------------------------------------------------

void FirebaseManager::Analytics::SetUserProperty(std::string_view argName, std::string_view argProperty) {
    // The call that triggers the start is itself dropped, unless the check completes within it.
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->SetUserProperty(argName, argProperty);
}

void FirebaseManager::Analytics::LogEvent(std::string_view name) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name);
}

void FirebaseManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                                          std::int64_t parameterValue) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name, parameterName, parameterValue);
}

// Without this overload a plain int argument would be ambiguous, since it converts equally well to
// the 64-bit integer and to double.
void FirebaseManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                                          std::int32_t parameterValue) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name, parameterName, parameterValue);
}

void FirebaseManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                                          std::string_view parameterValue) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name, parameterName, parameterValue);
}

void FirebaseManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                                          double parameterValue) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name, parameterName, parameterValue);
}

void FirebaseManager::Analytics::LogEvent(std::string_view name,
                                          const std::vector<Platform::AnalyticsParameter>& parameters) {
    if (Platform::AnalyticsSdk* service = baseInstance())
        service->LogEvent(name, parameters);
}

// --- Funnel ------------------------------------------------------------------------------------

int FirebaseManager::Funnel::currentStep() {
    return State().funnelStep.Value();
}

const std::vector<StepInfo>& FirebaseManager::Funnel::stepInfos() {
    return State().steps;
}

void FirebaseManager::Funnel::AddStep(StepInfo step) {
    std::vector<StepInfo>& steps = State().steps;
    // Equality covers number and name, so two steps may share a number under different names, and
    // LogStep then logs both.
    if (std::find(steps.begin(), steps.end(), step) != steps.end()) {
        DebugEmpty::LogError(FormatIndexed(
            "FirebaseManager.Funnel.AddStep({0}) is failed! - already exist step", step.name()));
        return;
    }
    steps.push_back(std::move(step));
}

void FirebaseManager::Funnel::LogStep(int newStepNo) {
    // Checked before the stored step is touched, so a step reached too early is not marked as
    // logged.
    Platform::AnalyticsSdk* service = baseInstance();
    if (service == nullptr)
        return;
    Statics& s = State();
    const int stored = s.funnelStep.Value();
    if (stored >= newStepNo)
        return;
    // Stored even when no registered step falls in the range. A step registered later with a
    // number at or below this one is therefore not logged, so register the steps before the first
    // LogStep.
    s.funnelStep.Value(newStepNo);
    // With 2 stored, steps registered as 5, 3, 7 and a call for 5, this collects 5 and 3, and the
    // sort makes the events go out as 3, 5. The pointers refer into the registered steps, which
    // must not change until the loop below ends.
    std::vector<const StepInfo*> due;
    for (const StepInfo& step : s.steps)
        if (step.number() > stored && step.number() <= newStepNo)
            due.push_back(&step);
    std::stable_sort(due.begin(), due.end(), [](const StepInfo* a, const StepInfo* b) { return *a < *b; });
    for (const StepInfo* step : due) {
        service->LogEvent(step->name());
        DebugEmpty::Log(FormatIndexed("FirebaseManager.Funnel.LogStep({0}) - {1}", newStepNo, step->name()));
    }
}

// --- Messaging ---------------------------------------------------------------------------------

EventEx::Type<FirebaseMessaging::PushNotification>& FirebaseMessaging::onMessageReceived() {
    // Created on first use and kept outside Statics, so ResetStatics does not touch its observers.
    static EventEx::Type<PushNotification> event;
    return event;
}

} // namespace Tolvan
