#pragma once
// The one way the advertising code logs an analytics event: a hook the game binds to its online
// service manager's analytics (FirebaseManager.Analytics.LogEvent). Unbound, events go nowhere.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tolvan {

class AdAnalytics {
public:
    // Parameter names and values, in order.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using Logger = std::function<void(const std::string& name, const Parameters& parameters)>;

    // The bound logger; empty drops events. Returns to empty with ResetBehaviourStatics.
    static Logger& logger();
    static void LogEvent(const std::string& name, const Parameters& parameters = {});
};

} // namespace Tolvan
