#pragma once
// Leaderboards, one per id (letters, digits, '_', '-', '.'; at most 64): "POST
// /leaderboards/{board}/scores" with {"score": N} records a submission of the signed-in account
// and answers {"submission", "best", "rank"}; N must be a whole number, non-negative and below
// kScoreCeiling, else 400 and nothing is stored. "GET /leaderboards/{board}?count=N" (1 to 100,
// default 10) answers {"top": [{"name", "score", "rank"}...], "player": {...}} with the player's
// rank 0 when the player has no score. Every request needs valid credentials (else 401).

#include <cstdint>
#include <memory>

namespace httplib {
class Server;
}

namespace Zibber::Server {

class ServerDatabase;

// The bound a score must stay below: about eleven days in milliseconds.
inline constexpr std::int64_t kScoreCeiling = 1'000'000'000;

void AddLeaderboardEndpoints(httplib::Server& server, std::shared_ptr<ServerDatabase> database);

} // namespace Zibber::Server
