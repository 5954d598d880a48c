#pragma once
// The analytics service as the framework sees it: a dependency check that completes later, on a
// thread of the SDK's choosing, then events and user properties. Behind this interface stands the
// local SDK (LocalAnalytics) or a test double.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// What the dependency check found: everything present, or why not.
enum class DependencyStatus {
    AVAILABLE,
    UNAVAILABLE_DISABLED,
    UNAVAILABLE_INVALID,
    UNAVAILABLE_MISSING,
    UNAVAILABLE_PERMISSION,
    UNAVAILABLE_UPDATING,
    UNAVAILABLE_OTHER,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusText(DependencyStatus status);

// One parameter of an event with a list of them: a name and a text value.
using AnalyticsParameter = std::pair<std::string, std::string>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // Starts the check and fix of what the SDK needs on the device; `done` is called once with the
    // result, on a thread of the SDK's choosing (possibly this one, before the call returns). It
    // must only set thread-safe state. A destroyed SDK calls no pending `done`.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;

    // Events: a name alone, or with one parameter, or with a list of text parameters.
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, double value) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // A user property (text), kept by the service for the installation.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace Platform
