#pragma once
// The cloud save of an account: "GET /cloud/{id}" answers {"variables": [...]} (the wire form of
// platform/gameservices/CloudWire.h); "POST /cloud/{id}" with {"variables": [...]} merges each by
// the stored variable's policy (a new key is kept as it comes) and answers the whole save after
// the merge with "refused": the keys whose stored variable holds another type. Only the account's
// own credentials reach it (else 401); a body that is too large, malformed, names a key twice,
// carries more than 64 variables or would grow the save past 256 is refused with 400 and changes
// nothing.

#include <memory>

namespace httplib {
class Server;
}

namespace Zibber::Server {

class ServerDatabase;

void AddCloudSaveEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database);

} // namespace Zibber::Server
