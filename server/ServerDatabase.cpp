// ServerDatabase on SQLite. Floats and doubles are stored as their bit patterns (SQLite would turn
// -0 into 0 and cannot hold NaN), texts as blobs, so a variable comes back exactly as it was sent.

#include "server/ServerDatabase.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace Zibber::Server {

namespace {

constexpr int kSchemaVersion = 1;

// Each statement is IF NOT EXISTS, so Open can run the whole text on a new file and on an existing
// one alike. The value column has no declared type on purpose: SQLite then applies no conversion,
// and an integer stays an integer and a blob a blob, which StoredScalar relies on. AUTOINCREMENT
// keeps a submission id from being used twice, even after rows are deleted. The index matches the
// board, score and time order that selectTop and countAbove need.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id TEXT PRIMARY KEY, name TEXT NOT NULL, secret_hash BLOB NOT NULL, created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS cloud_variables(
    account_id TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, policy INTEGER NOT NULL,
    value, written_at INTEGER NOT NULL, PRIMARY KEY(account_id, key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS score_submissions(
    id INTEGER PRIMARY KEY AUTOINCREMENT, board TEXT NOT NULL, account_id TEXT NOT NULL,
    score INTEGER NOT NULL, submitted_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS best_scores(
    board TEXT NOT NULL, account_id TEXT NOT NULL, score INTEGER NOT NULL, achieved_at INTEGER NOT NULL,
    PRIMARY KEY(board, account_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS best_scores_by_score ON best_scores(board, score DESC, achieved_at);
)sql";

// One prepared statement, kept for the life of the connection.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // The persistent flag tells SQLite that the statement will be kept for long. When
        // preparing fails, SQLite leaves the pointer null, so the throw leaks nothing although the
        // destructor will not run.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// One use of a statement: binds, steps, and resets it (clearing the bindings) when it ends.
class Query {
public:
    explicit Query(const Statement& statement) : m_s(statement.get()) {}
    // The reset ends the statement's cursor and the locks it holds, so a Query must be gone before
    // the same Statement serves another one. Two live Query objects on one Statement would move
    // the same cursor. Clearing the bindings keeps a value of this use from reaching the next.
    ~Query() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters count from 1, as in ?1, while the columns read by Int, Text and Type count from
    // 0.
    Query& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(m_s, index, value);
        return *this;
    }
    Query& Bind(int index, const std::string& text) {
        // The length is passed, so text with zero bytes inside is bound whole. SQLITE_TRANSIENT
        // makes SQLite take its own copy, so the caller's string may go away before Step.
        sqlite3_bind_text(m_s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& BindBlob(int index, const void* data, std::size_t size) {
        static const char empty = 0; // a null pointer would bind SQL NULL
        sqlite3_bind_blob64(m_s, index, size == 0 ? &empty : data, size, SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there; false at the end. Throws on an error, which rolls back the
    // caller's transaction.
    bool Step() {
        const int result = sqlite3_step(m_s);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_s)));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_s, column); }
    // Reads text and blob columns alike, as raw bytes: the blob call does no conversion for
    // either, and the size must be asked for after it. SQL NULL and an empty value both come back
    // as an empty string.
    std::string Text(int column) const {
        const void* data = sqlite3_column_blob(m_s, column);
        const int size = sqlite3_column_bytes(m_s, column);
        return data == nullptr || size <= 0 ? std::string()
                                            : std::string(static_cast<const char*>(data), size);
    }
    int Type(int column) const { return sqlite3_column_type(m_s, column); }

private:
    sqlite3_stmt* m_s;
};

// Copies the bytes instead of casting a pointer, which the aliasing rules forbid. The same
// function serves both directions, and the assertion stops a pair of types with different sizes.
template <class To, class From> To Bits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The stored value column of a scalar: an integer for every type but text.
std::int64_t StoredNumber(const Platform::CloudScalar& value) {
    switch (value.index()) {
    case 0:
        return std::get<bool>(value) ? 1 : 0;
    case 1:
        return std::get<std::int32_t>(value);
    case 2:
        return std::get<std::int64_t>(value);
    case 3:
        // Going through an unsigned 32-bit value keeps the stored integer between 0 and
        // UINT32_MAX, the range StoredScalar checks. For example 1.0f is stored as 1065353216 and
        // -0.0f as 2147483648.
        return Bits<std::uint32_t>(std::get<float>(value));
    case 4:
        return Bits<std::int64_t>(std::get<double>(value));
    case 6:
        return std::get<Platform::CloudTicks>(value).ticks;
    default:
        return 0;
    }
}

// The scalar of a stored row (columns: type, value at `first`, `first + 1`); nullopt for a row
// that this code did not write.
std::optional<Platform::CloudScalar> StoredScalar(const Query& row, int first) {
    const std::int64_t type = row.Int(first);
    const int valueColumn = first + 1;
    if (type == 5) {
        if (row.Type(valueColumn) != SQLITE_BLOB && row.Type(valueColumn) != SQLITE_TEXT)
            return std::nullopt;
        return Platform::CloudScalar(row.Text(valueColumn));
    }
    if (row.Type(valueColumn) != SQLITE_INTEGER)
        return std::nullopt;
    const std::int64_t n = row.Int(valueColumn);
    switch (type) {
    case 0:
        return Platform::CloudScalar(n != 0);
    case 1:
        // Without the range check the cast would cut a larger number down to an unrelated one:
        // 4294967301 would come back as 5.
        if (n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return Platform::CloudScalar(static_cast<std::int32_t>(n));
    case 2:
        return Platform::CloudScalar(n);
    case 3:
        if (n < 0 || n > static_cast<std::int64_t>(UINT32_MAX))
            return std::nullopt;
        return Platform::CloudScalar(Bits<float>(static_cast<std::uint32_t>(n)));
    case 4:
        return Platform::CloudScalar(Bits<double>(n));
    case 6:
        return Platform::CloudScalar(Platform::CloudTicks{n});
    default:
        return std::nullopt;
    }
}

} // namespace

// Owns the SQLite handle and every statement kept for its lifetime. The raw handle is filled in by
// Open and the statements by Prepare, so the destructor must also cope with a connection on which
// Open gave up halfway: resetting an empty pointer and closing a null handle do nothing.
struct ServerDatabase::Connection {
    sqlite3* db = nullptr;
    std::unique_ptr<Statement> begin, commit, rollback;
    std::unique_ptr<Statement> insertAccount, selectSecret, selectName;
    std::unique_ptr<Statement> selectVariables, selectVariable, upsertVariable, countVariables;
    std::unique_ptr<Statement> insertSubmission, upsertBest, selectBest, countAbove, selectTop;
    std::unique_ptr<Statement> submissionExists, submissionCount;

    ~Connection() {
        // Statements first: a connection with live statements does not close.
        begin.reset(), commit.reset(), rollback.reset();
        insertAccount.reset(), selectSecret.reset(), selectName.reset();
        selectVariables.reset(), selectVariable.reset(), upsertVariable.reset(), countVariables.reset();
        insertSubmission.reset(), upsertBest.reset(), selectBest.reset(), countAbove.reset(),
            selectTop.reset();
        submissionExists.reset(), submissionCount.reset();
        sqlite3_close(db);
    }

    // Runs after the schema has been applied, since SQLite resolves table and column names while
    // preparing. The first statement that does not fit throws, and Open turns that into its error.
    void Prepare() {
        auto make = [this](const char* sql) { return std::make_unique<Statement>(db, sql); };
        // IMMEDIATE takes the write lock at the start. The merge reads before it writes, and a
        // plain BEGIN could then fail at the first write if another connection had written in
        // between; here any waiting happens before the work begins.
        begin = make("BEGIN IMMEDIATE");
        commit = make("COMMIT");
        rollback = make("ROLLBACK");
        insertAccount =
            make("INSERT INTO accounts(id, name, secret_hash, created_at) VALUES(?1, ?2, ?3, ?4)");
        selectSecret = make("SELECT secret_hash FROM accounts WHERE id = ?1");
        selectName = make("SELECT name FROM accounts WHERE id = ?1");
        selectVariables = make("SELECT key, type, value, policy, written_at FROM cloud_variables "
                               "WHERE account_id = ?1 ORDER BY key");
        selectVariable = make("SELECT type, value, policy, written_at FROM cloud_variables "
                              "WHERE account_id = ?1 AND key = ?2");
        // On a conflict only the value and its time change. The type and policy columns keep what
        // the first write gave them, which is why MergeCloudVariables must turn away a value of
        // another type before it gets here.
        upsertVariable = make("INSERT INTO cloud_variables(account_id, key, type, policy, value, written_at) "
                              "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(account_id, key) DO UPDATE SET "
                              "value = excluded.value, written_at = excluded.written_at");
        countVariables = make("SELECT COUNT(*) FROM cloud_variables WHERE account_id = ?1");
        insertSubmission = make("INSERT INTO score_submissions(board, account_id, score, submitted_at) "
                                "VALUES(?1, ?2, ?3, ?4)");
        // The comparison is strict, so an equal score keeps the earlier achieved_at and with it
        // the better place among equals. With 500 held since time 10, a 500 at time 20 changes
        // nothing and a 501 replaces both score and time. A lower score is no error: the statement
        // simply finishes without a change.
        upsertBest =
            make("INSERT INTO best_scores(board, account_id, score, achieved_at) VALUES(?1, ?2, ?3, ?4) "
                 "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, "
                 "achieved_at = excluded.achieved_at WHERE excluded.score > best_scores.score");
        selectBest = make("SELECT score FROM best_scores WHERE board = ?1 AND account_id = ?2");
        countAbove = make("SELECT COUNT(*) FROM best_scores WHERE board = ?1 AND score > ?2");
        selectTop = make("SELECT b.account_id, a.name, b.score FROM best_scores b JOIN accounts a ON a.id = "
                         "b.account_id WHERE b.board = ?1 ORDER BY b.score DESC, b.achieved_at, b.account_id "
                         "LIMIT ?2");
        submissionExists = make("SELECT 1 FROM score_submissions WHERE id = ?1");
        submissionCount = make("SELECT COUNT(*) FROM score_submissions WHERE board = ?1");
    }

    // Runs `work` inside one transaction: committed when it returns, rolled back when it throws.
    template <class Work> auto Transaction(Work&& work) -> decltype(work()) {
        Query(*begin).Step();
        try {
            auto result = work();
            // The commit stands inside the try block so that a failed commit is rolled back too
            // and does not leave the transaction open for the next caller.
            Query(*commit).Step();
            return result;
        } catch (...) {
            try {
                Query(*rollback).Step();
            } catch (...) {
                // SQLite already rolled back on the error; nothing is left open.
            }
            throw;
        }
    }

    // Unlike a prepared statement, sqlite3_exec runs every statement of a text in turn, which
    // kSchema needs. `error` is written only on failure.
    bool Execute(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
};

std::unique_ptr<ServerDatabase> ServerDatabase::Open(const std::filesystem::path& path, std::string& error) {
    auto connection = std::make_unique<Connection>();
    const std::string name = path.empty() ? std::string(":memory:") : path.string();
    if (!path.empty() && path.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made fails the open below, with its reason
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // SQLite usually hands back a handle even when opening fails, and that handle carries the
    // reason and still has to be closed. Storing it straight in the connection leaves the closing
    // to the destructor on every return below.
    if (sqlite3_open_v2(name.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = "cannot open the database " + name + ": " +
                (connection->db != nullptr ? sqlite3_errmsg(connection->db) : "no memory");
        return nullptr;
    }
    // Another connection holding the lock makes a statement wait up to 5000 milliseconds before it
    // fails as busy.
    sqlite3_busy_timeout(connection->db, 5000);
    std::string failure;
    // The quick check also reads every page header, so a file that is not a database fails here.
    sqlite3_stmt* check = nullptr;
    std::string checkResult = "ok";
    if (sqlite3_prepare_v2(connection->db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
        if (sqlite3_step(check) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            checkResult = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else {
            checkResult = sqlite3_errmsg(connection->db);
        }
    } else {
        checkResult = sqlite3_errmsg(connection->db);
    }
    sqlite3_finalize(check);
    // A healthy database yields the single row "ok". A finding, a null text or an SQLite error has
    // replaced that word by now, and Open stops before any of the setup statements below can
    // change the file.
    if (checkResult != "ok") {
        error = "the database " + name + " is damaged (" + checkResult + ")";
        return nullptr;
    }
    sqlite3_stmt* version = nullptr;
    // SQLite reports 0 for a file whose version was never set, so a new database passes the test
    // below and is set up as version 1.
    int fileVersion = 0;
    if (sqlite3_prepare_v2(connection->db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        fileVersion = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (fileVersion > kSchemaVersion) {
        error = "the database " + name + " was made by a later version (schema " +
                std::to_string(fileVersion) + ")";
        return nullptr;
    }
    // The chain stops at the first failure, and the order matters: the journal mode and the
    // synchronous setting cannot be changed inside a transaction, so both come before BEGIN. The
    // tables and the version number are committed together, so an interrupted setup leaves
    // neither. If a later step fails, closing the connection rolls the open transaction back.
    if (!connection->Execute("PRAGMA journal_mode=WAL", failure) ||
        !connection->Execute("PRAGMA synchronous=FULL", failure) ||
        !connection->Execute("BEGIN IMMEDIATE", failure) || !connection->Execute(kSchema, failure) ||
        !connection->Execute("PRAGMA user_version=1", failure) || !connection->Execute("COMMIT", failure)) {
        error = "cannot set up the database " + name + ": " + failure;
        return nullptr;
    }
    // IF NOT EXISTS accepts an older table of the same name whatever its columns are. Preparing
    // the statements is what finds a missing column.
    try {
        connection->Prepare();
    } catch (const std::exception& e) {
        error = "the database " + name + " has another schema: " + e.what();
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<ServerDatabase>(new ServerDatabase(std::move(connection)));
}

ServerDatabase::ServerDatabase(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

ServerDatabase::~ServerDatabase() = default;

bool ServerDatabase::CreateAccount(const std::string& id, const std::string& name,
                                   const std::vector<std::uint8_t>& secretHash, std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    try {
        // A single INSERT is a transaction of its own. A taken id breaks the primary key, Step
        // throws, and the existing account stays as it was.
        Query insert(*m_connection->insertAccount);
        insert.Bind(1, id).Bind(2, name).BindBlob(3, secretHash.data(), secretHash.size()).Bind(4, nowMs);
        insert.Step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> ServerDatabase::SecretHash(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Declared after the lock, so it is destroyed first: the statement is reset while the mutex is
    // still held. The other methods that lock and query follow the same order.
    Query select(*m_connection->selectSecret);
    select.Bind(1, id);
    if (!select.Step())
        return std::nullopt;
    const std::string bytes = select.Text(0);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::string> ServerDatabase::AccountName(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Query select(*m_connection->selectName);
    select.Bind(1, id);
    if (!select.Step())
        return std::nullopt;
    return select.Text(0);
}

std::vector<Platform::CloudWireVariable> ServerDatabase::CloudVariables(const std::string& accountId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Platform::CloudWireVariable> variables;
    Query select(*m_connection->selectVariables);
    select.Bind(1, accountId);
    while (select.Step()) {
        auto scalar = StoredScalar(select, 1);
        // One unreadable row does not hide the rest of the save. It still occupies its key,
        // though: the merge counts it and refuses new values for it.
        if (!scalar)
            continue; // a row this code did not write
        Platform::CloudWireVariable variable;
        variable.key = select.Text(0);
        variable.policy = static_cast<Platform::CloudPolicy>(select.Int(3));
        variable.entry = Platform::CloudEntry{std::move(*scalar), select.Int(4)};
        variables.push_back(std::move(variable));
    }
    return variables;
}

std::optional<CloudMergeResult>
ServerDatabase::MergeCloudVariables(const std::string& accountId,
                                    const std::vector<Platform::CloudWireVariable>& incoming,
                                    std::size_t maxVariables) {
    // Both live outside the try block because the handler and the code after it need them once the
    // transaction is over.
    std::vector<std::string> refused;
    bool tooMany = false;
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Connection& c = *m_connection;
        const bool written = c.Transaction([&] {
            for (const Platform::CloudWireVariable& variable : incoming) {
                Query held(*c.selectVariable);
                held.Bind(1, accountId).Bind(2, variable.key);
                Platform::CloudPolicy policy = variable.policy;
                if (held.Step()) {
                    const auto heldScalar = StoredScalar(held, 0);
                    // The key is reported as refused and the loop goes on, so one mismatch does
                    // not stop the other variables. An incoming value that merely loses under the
                    // policy is skipped further down without being reported.
                    if (!heldScalar || heldScalar->index() != variable.entry.value.index()) {
                        refused.push_back(variable.key);
                        continue;
                    }
                    // The policy is the one the variable was made with.
                    policy = static_cast<Platform::CloudPolicy>(held.Int(2));
                    if (!Platform::CloudIncomingWins(policy, Platform::CloudEntry{*heldScalar, held.Int(3)},
                                                     variable.entry))
                        continue;
                }
                // Reached for a new key, with the incoming policy, and for a held one whose
                // incoming value won, with the stored policy.
                Query upsert(*c.upsertVariable);
                upsert.Bind(1, accountId).Bind(2, variable.key);
                upsert.Bind(3, static_cast<std::int64_t>(variable.entry.value.index()));
                upsert.Bind(4, static_cast<std::int64_t>(policy));
                if (const std::string* text = std::get_if<std::string>(&variable.entry.value))
                    upsert.BindBlob(5, text->data(), text->size());
                else
                    upsert.Bind(5, StoredNumber(variable.entry.value));
                upsert.Bind(6, variable.entry.writtenAtMs);
                upsert.Step();
            }
            Query count(*c.countVariables);
            count.Bind(1, accountId);
            count.Step();
            // Counting after the writes lets SQLite sort out new, existing and repeated keys. With
            // 9 stored variables and a bound of 10, two new keys make 11 and the throw undoes
            // both, while one new key sent twice makes 10 and passes.
            if (static_cast<std::size_t>(count.Int(0)) > maxVariables) {
                tooMany = true;
                throw std::length_error("too many variables");
            }
            return true;
        });
        if (!written)
            return std::nullopt;
    } catch (const std::exception&) {
        // The flag tells the deliberate rollback apart from a database error, as both arrive here
        // as exceptions.
        if (!tooMany)
            return std::nullopt;
        CloudMergeResult full;
        full.tooMany = true;
        return full;
    }
    CloudMergeResult result;
    // CloudVariables locks the mutex itself, and std::mutex must not be locked twice by one
    // thread. The lock above therefore ends with the try block.
    result.variables = CloudVariables(accountId);
    result.refused = std::move(refused);
    return result;
}

std::optional<SubmitResult> ServerDatabase::SubmitScore(const std::string& board,
                                                        const std::string& accountId, std::int64_t score,
                                                        std::int64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Connection& c = *m_connection;
    try {
        return c.Transaction([&] {
            SubmitResult result;
            Query insert(*c.insertSubmission);
            insert.Bind(1, board).Bind(2, accountId).Bind(3, score).Bind(4, nowMs);
            insert.Step();
            // Read straight after the insert, because the value belongs to the connection and a
            // later insert could replace it.
            result.submissionId = sqlite3_last_insert_rowid(c.db);
            Query best(*c.upsertBest);
            best.Bind(1, board).Bind(2, accountId).Bind(3, score).Bind(4, nowMs);
            best.Step();
            // Read back inside the transaction, since the submitted score need not be the best:
            // after a best of 500, submitting 300 stores the 300 but answers with 500 and its
            // rank.
            const std::optional<ScoreRow> row = PlayerScoreLocked(board, accountId);
            if (!row)
                throw std::logic_error("a best score that was just written is missing");
            result.best = row->score;
            result.rank = row->rank;
            return std::optional<SubmitResult>(result);
        });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<ScoreRow> ServerDatabase::TopScores(const std::string& board, int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ScoreRow> rows;
    Query select(*m_connection->selectTop);
    // SQLite takes a negative LIMIT as no limit, so the caller has to keep `count` in range.
    select.Bind(1, board).Bind(2, static_cast<std::int64_t>(count));
    while (select.Step()) {
        ScoreRow row{select.Text(0), select.Text(1), select.Int(2), static_cast<int>(rows.size()) + 1};
        // Equal scores take the rank of the row before, and the next lower one continues from its
        // position: 90, 90, 70 get the ranks 1, 1, 3. PlayerScoreLocked counts the same way.
        if (!rows.empty() && rows.back().score == row.score)
            row.rank = rows.back().rank;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<ScoreRow> ServerDatabase::PlayerScore(const std::string& board, const std::string& accountId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return PlayerScoreLocked(board, accountId);
}

// Expects the mutex to be held already and does not lock it, so that SubmitScore can call it in
// the middle of its transaction.
std::optional<ScoreRow> ServerDatabase::PlayerScoreLocked(const std::string& board,
                                                          const std::string& accountId) {
    Connection& c = *m_connection;
    ScoreRow row;
    row.accountId = accountId;
    {
        Query best(*c.selectBest);
        best.Bind(1, board).Bind(2, accountId);
        if (!best.Step())
            return std::nullopt;
        row.score = best.Int(0);
    }
    {
        Query above(*c.countAbove);
        above.Bind(1, board).Bind(2, row.score);
        above.Step();
        // The rank is one more than the number of strictly higher bests. With 90, 90, 70 on the
        // board, 70 has two above it and gets 3, and both 90s have none and get 1.
        row.rank = static_cast<int>(above.Int(0)) + 1;
    }
    Query name(*c.selectName);
    name.Bind(1, accountId);
    if (name.Step())
        row.name = name.Text(0);
    return row;
}

bool ServerDatabase::IntegrityCheck(std::string& detail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    detail.clear();
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(m_connection->db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        detail = sqlite3_errmsg(m_connection->db);
        return false;
    }
    // The check reports one row per finding, and they are joined into one text. Only a lone "ok"
    // passes the comparison below; a step that fails at once leaves the text empty, which counts
    // as a failure.
    while (sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        detail += text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (detail != "ok")
        return false;
    // Every player with submissions has a best, and it is the highest of them.
    constexpr const char* kBestsDiffer =
        "SELECT COUNT(*) FROM (SELECT board, account_id, MAX(score) AS top FROM score_submissions "
        "GROUP BY board, account_id) s LEFT JOIN best_scores b USING(board, account_id) "
        "WHERE b.score IS NULL OR b.score != s.top";
    sqlite3_stmt* bests = nullptr;
    // Starts at a value other than 0, so a query that cannot run makes the check fail instead of
    // passing as no differences.
    std::int64_t differing = -1;
    if (sqlite3_prepare_v2(m_connection->db, kBestsDiffer, -1, &bests, nullptr) == SQLITE_OK &&
        sqlite3_step(bests) == SQLITE_ROW)
        differing = sqlite3_column_int64(bests, 0);
    sqlite3_finalize(bests);
    if (differing != 0) {
        detail = std::to_string(differing) + " best scores differ from their submissions";
        return false;
    }
    return true;
}

bool ServerDatabase::SubmissionExists(std::int64_t submissionId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Query select(*m_connection->submissionExists);
    select.Bind(1, submissionId);
    return select.Step();
}

std::int64_t ServerDatabase::SubmissionCount(const std::string& board) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Query select(*m_connection->submissionCount);
    select.Bind(1, board);
    // COUNT gives exactly one row even for a board without submissions, so the result is 0 there
    // and needs no test for a missing row.
    select.Step();
    return select.Int(0);
}

} // namespace Zibber::Server
