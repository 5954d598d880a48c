#pragma once
// Accounts: "POST /accounts" makes one (a random id and secret, answered once with 201
// {"id", "secret", "name"}; the server keeps only the secret's hash); "GET /accounts/{id}"
// answers {"id", "name"} to that account's own credentials, 401 to anything else.

#include <memory>

namespace httplib {
class Server;
}

namespace Zibber::Server {

class ServerDatabase;

void AddAccountEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database);

} // namespace Zibber::Server
