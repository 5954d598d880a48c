/*
 * Holds the one logger, whose first use also registers the reset that empties it; LogEvent passes
 * events on while a logger is bound.
 */
#include "framework/ads/AdAnalytics.h"

#include "framework/behaviour/StaticReset.h"

namespace Tolvan {

AdAnalytics::Logger& AdAnalytics::logger() {
    static Logger bound = [] {
        RegisterStaticReset([] { logger() = nullptr; });
        return Logger();
    }();
    return bound;
}

void AdAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
    if (const Logger& log = logger())
        log(name, parameters);
}

} // namespace Tolvan
