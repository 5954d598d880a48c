/*
 * Answers two GET paths with the same clock in two JSON shapes: one text field, or separate
 * numbers. Each handler reads the clock and passes the instant to its reply function, which splits
 * it into civil fields.
 */
#include "server/TimeEndpoints.h"

#include "framework/time/DateTimeExtensions.h"
#include "framework/time/TimeReplies.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <utility>

namespace Zibber::Server {

std::string GetTimeReply(Tolvan::DateTime utc) {
    const Tolvan::CivilTime t = Tolvan::DateTimeExtensions::ToCivil(utc);
    char text[32];
    // Zero padding keeps the width fixed: 9:03:07 on 1 May 2024 gives "2024-05-01T09:03:07Z", 20
    // characters and the closing null.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return nlohmann::json{{"currentDateTime", text}}.dump();
}

std::string EchoTimeReply(Tolvan::DateTime utc) {
    const Tolvan::CivilTime t = Tolvan::DateTimeExtensions::ToCivil(utc);
    return nlohmann::json{{"year", t.year},       {"month", t.month},     {"day", t.day},
                          {"hours", t.hour},      {"minutes", t.minute},  {"seconds", t.second},
                          {"millis", t.millisecond}}
        .dump();
}

void AddTimeEndpoints(httplib::Server& server, ServerClock clock) {
    // Captured by value, since the handler outlives this call.
    server.Get(Tolvan::QuenbyTimeServer::Path, [clock](const httplib::Request&, httplib::Response& res) {
        res.set_content(GetTimeReply(clock()), "application/json");
    });
    server.Get(Tolvan::TimeGoogleUserContents::Path, [clock](const httplib::Request&, httplib::Response& res) {
        res.set_content(EchoTimeReply(clock()), "application/json");
    });
}

} // namespace Zibber::Server
