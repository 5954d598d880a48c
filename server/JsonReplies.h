#pragma once
// How the service endpoints read a request body and answer: JSON both ways, a refusal as
// {"error": "..."} with its status, and a handler that fails inside answers 500 instead of
// taking the serving thread down.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Zibber::Server {

// The largest request body an endpoint reads; a larger one is refused with 400.
inline constexpr std::size_t kMaxRequestBodyBytes = 64 * 1024;

void ReplyJson(httplib::Response& res, int status, const nlohmann::json& body);
void Refuse(httplib::Response& res, int status, const std::string& reason);

// The body as a JSON object, or nullopt after answering 400 (oversized, not JSON, not an object).
std::optional<nlohmann::json> ReadJsonObject(const httplib::Request& req, httplib::Response& res);

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
// `handler` with every exception it lets out answered as 500.
Handler Guarded(Handler handler);

} // namespace Zibber::Server
