/*
 * Takes in scores and answers a board's top rows together with the caller's own standing. Both
 * routes begin with ReadBoardRequest, which takes the account from the credentials and the board
 * from the path, so a score is stored under the signed-in account and not under one named in the
 * body. Each check that fails sends its reply and returns before any score is read or stored.
 */
#include "server/LeaderboardEndpoints.h"

#include "server/JsonReplies.h"
#include "server/RequestAuth.h"
#include "server/ServerDatabase.h"
#include "server/ServerNow.h"

#include "platform/gameservices/CloudWire.h"

#include <httplib.h>

#include <optional>

namespace Zibber::Server {

namespace {

constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 100;

// The count query parameter, or nullopt when it is not a whole number from 1 to kMaxCount.
std::optional<int> Count(const httplib::Request& req) {
    if (!req.has_param("count"))
        return kDefaultCount;
    const std::string text = req.get_param_value("count");
    // An empty value is refused, not defaulted. Three digits reach 100 and keep the sum at 999 or
    // less, so it cannot overflow; "007" counts as 7, but "0100" is too long.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
    }
    if (count < 1 || count > kMaxCount)
        return std::nullopt;
    return count;
}

struct BoardRequest {
    std::string account;
    std::string board;
};

// The signed-in account and the board the path names, or nullopt after answering 401 or 400.
std::optional<BoardRequest> ReadBoardRequest(const httplib::Request& req, httplib::Response& res,
                                             ServerDatabase& database) {
    BoardRequest request{AuthenticatedAccount(req, res, database), req.matches[1]};
    // An empty account means that the credentials were not accepted. This comes before the check
    // of the board id, so such a caller gets 401 even for an invalid board.
    if (request.account.empty())
        return std::nullopt;
    if (!Platform::IsValidCloudKey(request.board)) {
        Refuse(res, 400, "the leaderboard id is not valid");
        return std::nullopt;
    }
    return request;
}

// Shared by the top rows and the caller's own row, so a client can read both alike.
nlohmann::json RowJson(const std::string& name, std::int64_t score, int rank) {
    return nlohmann::json{{"name", name}, {"score", score}, {"rank", rank}};
}

} // namespace

void AddLeaderboardEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database) {
    server.Post(R"(/leaderboards/([^/]+)/scores)",
                Guarded([database](const httplib::Request& req, httplib::Response& res) {
                    const auto caller = ReadBoardRequest(req, res, *database);
                    if (!caller)
                        return;
                    const auto body = ReadJsonObject(req, res);
                    if (!body)
                        return;
                    const auto score = body->find("score");
                    // A float, NaN (not JSON at all), a number past 64 bits or a negative one are
                    // all refused here: only whole numbers in [0, ceiling) pass.
                    if (score == body->end() || !score->is_number_integer())
                        return Refuse(res, 400, "the score is not a whole number");
                    // The parser stores a whole number without a minus sign as unsigned, and it
                    // has to be compared as such: 18446744073709551615 read as a signed 64-bit
                    // value would turn into -1. A number with a minus sign, such as -5, takes the
                    // signed branch.
                    if (score->is_number_unsigned()
                            ? score->get<std::uint64_t>() >= kScoreCeiling
                            : (score->get<std::int64_t>() < 0 || score->get<std::int64_t>() >= kScoreCeiling))
                        return Refuse(res, 400, "the score is negative or not below the ceiling");
                    // The time stored with the score is the server's own, not one sent by the
                    // client.
                    const auto result = database->SubmitScore(caller->board, caller->account,
                                                              score->get<std::int64_t>(), NowMs());
                    if (!result)
                        return Refuse(res, 500, "the score could not be stored");
                    ReplyJson(res, 200,
                              nlohmann::json{{"submission", result->submissionId},
                                             {"best", result->best},
                                             {"rank", result->rank}});
                }));
    server.Get(R"(/leaderboards/([^/]+))",
               Guarded([database](const httplib::Request& req, httplib::Response& res) {
                   const auto caller = ReadBoardRequest(req, res, *database);
                   if (!caller)
                       return;
                   const auto count = Count(req);
                   if (!count)
                       return Refuse(res, 400, "count must be a whole number from 1 to 100");
                   // Stays [] for a board without scores, where a default json value would be
                   // null.
                   nlohmann::json top = nlohmann::json::array();
                   for (const ScoreRow& row : database->TopScores(caller->board, *count))
                       top.push_back(RowJson(row.name, row.score, row.rank));
                   // Looked up apart from the top rows, so a caller placed below the last of them
                   // still sees their own rank.
                   const auto player = database->PlayerScore(caller->board, caller->account);
                   const nlohmann::json mine =
                       player ? RowJson(player->name, player->score, player->rank)
                              : RowJson(database->AccountName(caller->account).value_or(""), 0, 0);
                   ReplyJson(res, 200, nlohmann::json{{"top", std::move(top)}, {"player", mine}});
               }));
}

} // namespace Zibber::Server
