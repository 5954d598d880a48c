/*
 * Lets an account fetch its cloud save and merge variables into it over HTTP. Both handlers
 * authenticate the id from the path before they do anything else. The merge converts and checks
 * the whole list first and then makes a single MergeCloudVariables call, so a bad item at the end
 * of the list still leaves the stored save as it was. SaveReply shapes both answers.
 */
#include "server/CloudSaveEndpoints.h"

#include "server/JsonReplies.h"
#include "server/RequestAuth.h"
#include "server/ServerDatabase.h"

#include "platform/gameservices/CloudWire.h"

#include <httplib.h>

#include <set>

namespace Zibber::Server {

namespace {

constexpr std::size_t kMaxVariablesPerRequest = 64;
constexpr std::size_t kMaxVariablesPerAccount = 256;

nlohmann::json SaveReply(const std::vector<Platform::CloudWireVariable>& variables) {
    // Made an array explicitly: a default json value is null, so an empty save would answer null
    // instead of [].
    nlohmann::json list = nlohmann::json::array();
    for (const Platform::CloudWireVariable& variable : variables)
        list.push_back(Platform::ToWire(variable));
    return nlohmann::json{{"variables", std::move(list)}};
}

} // namespace

void AddCloudSaveEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database) {
    server.Get(R"(/cloud/([^/]+))", Guarded([database](const httplib::Request& req, httplib::Response& res) {
                   const std::string id = req.matches[1];
                   if (!AuthenticateAs(req, res, *database, id))
                       return;
                   ReplyJson(res, 200, SaveReply(database->CloudVariables(id)));
               }));
    server.Post(R"(/cloud/([^/]+))", Guarded([database](const httplib::Request& req, httplib::Response& res) {
                    const std::string id = req.matches[1];
                    if (!AuthenticateAs(req, res, *database, id))
                        return;
                    const auto body = ReadJsonObject(req, res);
                    if (!body)
                        return;
                    const auto list = body->find("variables");
                    // The test for a missing key must come first, as the end iterator may not be
                    // dereferenced.
                    if (list == body->end() || !list->is_array())
                        return Refuse(res, 400, "the body has no \"variables\" array");
                    if (list->size() > kMaxVariablesPerRequest)
                        return Refuse(res, 400,
                                      "more than " + std::to_string(kMaxVariablesPerRequest) + " variables");
                    std::vector<Platform::CloudWireVariable> incoming;
                    std::set<std::string> keys;
                    for (const nlohmann::json& item : *list) {
                        std::string error;
                        auto variable = Platform::FromWire(item, error);
                        if (!variable)
                            return Refuse(res, 400, error);
                        // The set keeps its own copy of the key, so the variable can be moved into
                        // the list below. The second of two equal keys refuses the whole request.
                        if (!keys.insert(variable->key).second)
                            return Refuse(res, 400, "variable " + variable->key + " is named twice");
                        incoming.push_back(std::move(*variable));
                    }
                    // No value answers 500, while a value with `tooMany` set answers 400. Both
                    // have to be ruled out before `variables` is sent as the merged save.
                    const auto merged = database->MergeCloudVariables(id, incoming, kMaxVariablesPerAccount);
                    if (!merged)
                        return Refuse(res, 500, "the save could not be stored");
                    if (merged->tooMany)
                        return Refuse(res, 400,
                                      "a save holds at most " + std::to_string(kMaxVariablesPerAccount) +
                                          " variables");
                    nlohmann::json reply = SaveReply(merged->variables);
                    // Refused keys do not fail the request: the status stays 200, and a client has
                    // to read this list to learn which of its variables were not taken.
                    reply["refused"] = merged->refused;
                    ReplyJson(res, 200, reply);
                }));
}

} // namespace Zibber::Server
