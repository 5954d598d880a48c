#pragma once
// The back end's storage: accounts (an id, a display name and only the hash of the secret), the
// cloud save of each account (typed variables with their policy and written-at time) and the
// leaderboards (every acknowledged submission, and each player's best per board). One SQLite file
// in WAL mode with synchronous=FULL: each write is one transaction, on disk before it answers, so
// a killed server restarts with every acknowledged write and nothing half-written. Every statement
// is prepared once with bound parameters. Thread-safe: one connection behind a mutex.

#include "platform/gameservices/CloudWire.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Zibber::Server {

struct ScoreRow {
    std::string accountId;
    std::string name;
    std::int64_t score = 0;
    int rank = 0; // 1 for the best; equal scores share a rank
};

struct SubmitResult {
    std::int64_t submissionId = 0;
    std::int64_t best = 0; // the player's best on the board after this submission
    int rank = 0;
};

struct CloudMergeResult {
    std::vector<Platform::CloudWireVariable> variables; // the account's whole save after the merge
    std::vector<std::string> refused;                   // keys whose stored variable holds another type
    bool tooMany = false; // the save would have grown past its bound: nothing changed
};

class ServerDatabase {
public:
    // Opens or creates the database at `path`, making its folder (an empty path: a database in
    // memory). Null with the reason in `error` when the file cannot be opened, fails its quick
    // check or was made by a later schema; the file is then left as it is for its owner to see.
    static std::unique_ptr<ServerDatabase> Open(const std::filesystem::path& path, std::string& error);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Adds an account; false when the id is taken or the write failed.
    bool CreateAccount(const std::string& id, const std::string& name,
                       const std::vector<std::uint8_t>& secretHash, std::int64_t nowMs);
    // The stored hash of the account's secret, or nullopt for an unknown account.
    std::optional<std::vector<std::uint8_t>> SecretHash(const std::string& id);
    std::optional<std::string> AccountName(const std::string& id);

    std::vector<Platform::CloudWireVariable> CloudVariables(const std::string& accountId);
    // Merges `incoming` into the account's save by each stored variable's policy (a new key is
    // stored as it comes) in one transaction. nullopt when the write failed; `tooMany` when the
    // save would grow past `maxVariables`; nothing changed in either case.
    std::optional<CloudMergeResult>
    MergeCloudVariables(const std::string& accountId,
                        const std::vector<Platform::CloudWireVariable>& incoming, std::size_t maxVariables);

    // Records a submission and raises the player's best when it is higher, in one transaction.
    std::optional<SubmitResult> SubmitScore(const std::string& board, const std::string& accountId,
                                            std::int64_t score, std::int64_t nowMs);
    // The best `count` players of `board`, best first (earlier best first among equals).
    std::vector<ScoreRow> TopScores(const std::string& board, int count);
    // The player's best and rank on `board`, or nullopt when the player has no score there.
    std::optional<ScoreRow> PlayerScore(const std::string& board, const std::string& accountId);

    // For checks after a crash: SQLite's full integrity check ("ok" or its findings in `detail`)
    // and whether every best equals the highest submission of its player.
    bool IntegrityCheck(std::string& detail);
    bool SubmissionExists(std::int64_t submissionId);
    std::int64_t SubmissionCount(const std::string& board);

private:
    struct Connection;
    explicit ServerDatabase(std::unique_ptr<Connection> connection);
    std::optional<ScoreRow> PlayerScoreLocked(const std::string& board, const std::string& accountId);

    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection;
};

} // namespace Zibber::Server
