#pragma once
// Who a request comes from. Every service request carries its account's id and secret as HTTP
// Basic credentials ("Authorization: Basic base64(id:secret)"); the server checks the secret
// against the hash it keeps. A request for an account's data is served only when its
// credentials are that account's.

#include <httplib.h>

#include <string>

namespace Zibber::Server {

class ServerDatabase;

// Whether the request's credentials are those of account `accountId`. When not, answers 401
// (and a WWW-Authenticate challenge) and the caller must change nothing.
bool AuthenticateAs(const httplib::Request& req, httplib::Response& res, ServerDatabase& database,
                    const std::string& accountId);

// The account the request's credentials name, when they are valid; otherwise "" after 401.
std::string AuthenticatedAccount(const httplib::Request& req, httplib::Response& res,
                                 ServerDatabase& database);

} // namespace Zibber::Server
