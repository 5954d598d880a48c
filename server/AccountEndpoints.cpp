/*
 * Registers the routes that make an account and read one back. Creation draws an id and a secret,
 * gives the database a hash and puts the plain secret into the reply. Both handlers run inside
 * Guarded and hold a share of the database, which therefore lives at least as long as the routes.
 */
#include "server/AccountEndpoints.h"

#include "server/JsonReplies.h"
#include "server/RequestAuth.h"
#include "server/ServerDatabase.h"
#include "server/ServerNow.h"

#include "platform/crypto/SecretHash.h"
#include "platform/crypto/SecureRandom.h"

#include <httplib.h>

#include <array>
#include <cstdint>

namespace Zibber::Server {

namespace {

// `bytes` must not exceed 32, the size of the buffer. The text is twice as long, high half first:
// 0x3f becomes "3f".
std::string RandomHex(std::size_t bytes) {
    std::array<std::uint8_t, 32> buffer{};
    Platform::SecureRandomBytes(buffer.data(), bytes);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < bytes; ++i) {
        hex += digits[buffer[i] >> 4];
        hex += digits[buffer[i] & 15];
    }
    return hex;
}

} // namespace

void AddAccountEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database) {
    server.Post(
        "/accounts", Guarded([database](const httplib::Request& req, httplib::Response& res) {
            if (req.body.size() > kMaxRequestBodyBytes)
                return Refuse(res, 400, "the body is too large");
            // 128 random bits: a collision is not expected, but a taken id must never be handed out.
            for (int attempt = 0; attempt < 3; ++attempt) {
                const std::string id = RandomHex(16);
                const std::string secret = RandomHex(32);
                const std::string name = "Player " + id.substr(0, 6);
                // A false answer leads to a fresh id and a fresh secret; after the third one the
                // request ends in 500.
                if (database->CreateAccount(id, name, Platform::HashAccountSecret(id, secret), NowMs()))
                    return ReplyJson(res, 201,
                                     nlohmann::json{{"id", id}, {"secret", secret}, {"name", name}});
            }
            Refuse(res, 500, "no account could be made");
        }));
    server.Get(
        R"(/accounts/([^/]+))", Guarded([database](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.matches[1];
            // The path's id is used for the lookup only after the credentials were accepted for
            // that same id.
            if (!AuthenticateAs(req, res, *database, id))
                return;
            ReplyJson(res, 200, nlohmann::json{{"id", id}, {"name", database->AccountName(id).value_or("")}});
        }));
}

} // namespace Zibber::Server
