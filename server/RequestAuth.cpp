/*
 * Turns the Authorization header of a request into a checked account id. ParseBasic decodes the
 * header and splits it, Valid compares the secret with the hash the database holds for that id,
 * and the two public functions either pass the outcome on or write the refusal. A missing header,
 * one that does not decode, an unknown id and a wrong secret all end in the same 401 reply.
 */
#include "server/RequestAuth.h"

#include "server/JsonReplies.h"
#include "server/ServerDatabase.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/SecretHash.h"

#include <optional>

namespace Zibber::Server {

namespace {

struct Credentials {
    std::string id;
    std::string secret;
};

std::optional<Credentials> ParseBasic(const std::string& header) {
    const std::string prefix = "Basic ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const auto bytes = Platform::Base64Decode(std::string_view(header).substr(prefix.size()));
    if (!bytes)
        return std::nullopt;
    const std::string pair(bytes->begin(), bytes->end());
    // The first colon separates, so a secret may contain colons but an id cannot: "ann:x:y" gives
    // the id "ann" and the secret "x:y". An empty id is refused.
    const std::size_t colon = pair.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    return Credentials{pair.substr(0, colon), pair.substr(colon + 1)};
}

void Unauthorized(httplib::Response& res) {
    res.set_header("WWW-Authenticate", "Basic realm=\"zibber\"");
    Refuse(res, 401, "the account's id and secret are required");
}

// The valid credentials of the request, or nullopt.
std::optional<Credentials> Valid(const httplib::Request& req, ServerDatabase& database) {
    auto credentials = ParseBasic(req.get_header_value("Authorization"));
    if (!credentials)
        return std::nullopt;
    const auto stored = database.SecretHash(credentials->id);
    if (!stored || !Platform::AccountSecretMatches(credentials->id, credentials->secret, *stored))
        return std::nullopt;
    return credentials;
}

} // namespace

bool AuthenticateAs(const httplib::Request& req, httplib::Response& res, ServerDatabase& database,
                    const std::string& accountId) {
    const auto credentials = Valid(req, database);
    if (credentials && credentials->id == accountId)
        return true;
    Unauthorized(res);
    return false;
}

// ParseBasic lets no empty id through, so "" can only mean that the 401 has been written.
std::string AuthenticatedAccount(const httplib::Request& req, httplib::Response& res,
                                 ServerDatabase& database) {
    const auto credentials = Valid(req, database);
    if (credentials)
        return credentials->id;
    Unauthorized(res);
    return {};
}

} // namespace Zibber::Server
