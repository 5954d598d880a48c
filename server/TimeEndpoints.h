#pragma once
// The server-time endpoints: "/getTime" answers {"currentDateTime": "yyyy-MM-ddTHH:mm:ssZ"};
// "/macros/echo" answers the web-script form, int fields year, month, day, hours, minutes,
// seconds, millis (its query, the script's content key and library id, is not checked).

#include "framework/base/DateTime.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace Zibber::Server {

// Universal time now, as the endpoints report it.
using ServerClock = std::function<Tolvan::DateTime()>;

// The two reply bodies for the instant `utc`.
std::string GetTimeReply(Tolvan::DateTime utc);
std::string EchoTimeReply(Tolvan::DateTime utc);

// Adds both endpoints to `server`, reading `clock` on every request.
void AddTimeEndpoints(httplib::Server& server, ServerClock clock);

} // namespace Zibber::Server
