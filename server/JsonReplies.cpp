/*
 * Gives the endpoints one way to read a JSON body and to answer. Refusals from ReadJsonObject and
 * Guarded go through Refuse and on to ReplyJson, so they share one shape.
 */
#include "server/JsonReplies.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace Zibber::Server {

void ReplyJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    ReplyJson(res, status, nlohmann::json{{"error", reason}});
}

std::optional<nlohmann::json> ReadJsonObject(const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > kMaxRequestBodyBytes) {
        Refuse(res, 400, "the body is larger than " + std::to_string(kMaxRequestBodyBytes) + " bytes");
        return std::nullopt;
    }
    // The false turns parse exceptions off: malformed text yields a discarded value and a 400
    // here, instead of a 500 from Guarded.
    nlohmann::json json = nlohmann::json::parse(req.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Refuse(res, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return json;
}

Handler Guarded(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zibber serve: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(),
                         e.what());
            // The exception's text goes to stderr only. This reply replaces the status and body
            // the handler may have set before it threw.
            Refuse(res, 500, "the server failed");
        }
    };
}

} // namespace Zibber::Server
