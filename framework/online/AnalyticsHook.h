#pragma once
// Where the online components send their analytics events (clicks on a cross promotion, shares).
// The game binds it to the analytics service manager at start-up; unbound, events are dropped.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tolvan {

class AnalyticsHook {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using LogEventFunction = std::function<void(const std::string& name, const Parameters& parameters)>;

    // Binds (or, with an empty function, unbinds) the service's event logger.
    static void Bind(LogEventFunction logEvent);
    // Sends one event with named text parameters, when bound.
    static void LogEvent(const std::string& name, const Parameters& parameters);
};

} // namespace Tolvan
