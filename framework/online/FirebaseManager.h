#pragma once
// The framework's one door to the analytics service: it starts the service once the SDK has
// confirmed that its dependencies are present, tells the main thread when the service is ready,
// and offers the logging calls every other part uses (Analytics) and the once-per-installation
// funnel (Funnel). The SDK's check completes on a thread of its own; that thread only sets the
// thread side of isInitialized, which the manager component publishes in its frame step, so
// whatever reacts to readiness runs on the main thread. Everything else: main thread only.
//
// The SDK is the local one (Platform::LocalAnalytics, "analytics.jsonl" in the data folder)
// unless SetSdk installs another before the first start.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "platform/analytics/AnalyticsSdk.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvan {

class FirebaseManager : public CachedBehaviour {
public:
    // True once the service is ready. The thread side may be set from any thread; observers hear
    // it on the main thread, in the frame step after the check completed.
    static EventEx::ValueThreadSafe<bool>& isInitialized();
    // The service once ready, else nullptr; reading it starts the service when it is neither
    // started nor starting. Transient.
    static Platform::AnalyticsSdk* baseInstance();
    // Whether a start is in progress.
    static bool isInitializing();

    // Starts the service: asks the SDK to check its dependencies, unless the service is ready or
    // a start is running.
    static void InitFirebase();

    // Replaces the SDK (tests, another service); the service goes back to off. A pending check of
    // the old SDK is dropped with it.
    static void SetSdk(std::shared_ptr<Platform::AnalyticsSdk> sdk);
    // The SDK in use, made on first use. Transient.
    static Platform::AnalyticsSdk& sdk();
    // The local SDK's events file: "analytics.jsonl" in the data folder.
    static std::filesystem::path LocalAnalyticsPath();

    // Observer of isInitialized: on true calls OnInitialized().
    void OnInitializeState(bool bInitialized);

    class Analytics {
    public:
        // Each call first reads baseInstance; before the service is ready it is dropped (and a
        // start begins when none is running).
        static void SetUserProperty(std::string_view argName, std::string_view argProperty);
        static void LogEvent(std::string_view name);
        static void LogEvent(std::string_view name, std::string_view parameterName,
                             std::int64_t parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName,
                             std::int32_t parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName,
                             std::string_view parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName,
                             const char* parameterValue) {
            LogEvent(name, parameterName, std::string_view(parameterValue));
        }
        static void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
        static void LogEvent(std::string_view name,
                             const std::vector<Platform::AnalyticsParameter>& parameters);
    };

    // Numbered steps whose events are each logged once per installation, in order, however far
    // the game jumps ahead. The highest step logged is kept under PREFS_KEY_FUNNEL_STEP.
    class Funnel {
    public:
        static constexpr const char* PREFS_KEY_FUNNEL_STEP = "PREFS_KEY_FUNNEL_STEP";
        static constexpr const char* ParameterStep = "step_number";

        // One step: its number and its event's name. Equal when both are; ordered by number.
        class StepInfo {
        public:
            StepInfo(int number, std::string name) : m_number(number), m_name(std::move(name)) {}
            int number() const { return m_number; }
            const std::string& name() const { return m_name; }
            const std::string& ToString() const { return m_name; }
            explicit operator int() const { return m_number; }
            friend bool operator==(const StepInfo& a, const StepInfo& b) {
                return a.m_number == b.m_number && a.m_name == b.m_name;
            }
            friend bool operator<(const StepInfo& a, const StepInfo& b) { return a.m_number < b.m_number; }

        private:
            int m_number;
            std::string m_name;
        };

        // The stored step, -1 when none.
        static int currentStep();
        // The registered steps in registration order.
        static const std::vector<StepInfo>& stepInfos();

        // AddStep for every value given, in the enumeration's value order; each step is numbered
        // by the value and named by the text given with it (C++ enumerations carry no names).
        template <class E> static void AddSteps(std::initializer_list<std::pair<E, const char*>> values) {
            std::vector<StepInfo> steps;
            for (const auto& [value, name] : values)
                steps.emplace_back(static_cast<int>(value), name);
            std::stable_sort(steps.begin(), steps.end());
            for (StepInfo& step : steps)
                AddStep(std::move(step));
        }
        // Appends the step; an equal one already registered is refused with an error line.
        static void AddStep(StepInfo step);

        // Stores newStepNo and logs every registered step above the stored one up to it, in
        // ascending number (equal numbers in registration order). Nothing while the service is
        // not ready (a later call logs the steps), nor when the stored step is not below it.
        static void LogStep(int newStepNo);
        template <class E, class = std::enable_if_t<std::is_enum_v<E>>> static void LogStep(E value) {
            LogStep(static_cast<int>(value));
        }
    };

protected:
    // Called on the main thread once the service is ready. Does nothing here.
    virtual void OnInitialized() {}
    // Starts the service and follows isInitialized with an immediate call.
    void Start() override;
    // Publishes the thread side of isInitialized.
    void Update() override;
    void OnDestroy() override;
};

// The push-message side of the service. It has no back end here: onMessageReceived is never
// raised.
class FirebaseMessaging : public CachedBehaviour {
public:
    struct PushNotification {
        std::string title;
        std::string body;
        std::vector<std::pair<std::string, std::string>> data;
    };
    static EventEx::Type<PushNotification>& onMessageReceived();
};

} // namespace Tolvan

template <> struct std::hash<Tolvan::FirebaseManager::Funnel::StepInfo> {
    std::size_t operator()(const Tolvan::FirebaseManager::Funnel::StepInfo& step) const noexcept {
        return std::hash<int>()(step.number());
    }
};
