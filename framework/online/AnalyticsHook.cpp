/*
 * Forwards events to one replaceable function.
 */
#include "framework/online/AnalyticsHook.h"

namespace Tolvan {

namespace {
// Being function-local, the logger is built on first use, so Bind works even during static
// initialisation.
AnalyticsHook::LogEventFunction& Bound() {
    static AnalyticsHook::LogEventFunction logEvent;
    return logEvent;
}
} // namespace

void AnalyticsHook::Bind(LogEventFunction logEvent) { Bound() = std::move(logEvent); }

void AnalyticsHook::LogEvent(const std::string& name, const Parameters& parameters) {
    if (Bound())
        Bound()(name, parameters);
}

} // namespace Tolvan
