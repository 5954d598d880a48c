// DeviceCloud on SQLite: `variables` (key, type, value, written_at) holds the cloud save, one row
// per variable, with the type as CloudScalar's index and floats kept as their bit patterns;
// `scores` (board, player, score) holds each leaderboard's best score per player. Values are
// always bound as parameters.

#include "platform/gameservices/DeviceCloud.h"

#include "platform/storage/DatabaseAside.h"

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// One prepared statement, finalised with its scope.
class Statement {
public:
    // A failed prepare leaves a null statement. Callers may test it, or go straight to Step, which
    // then answers SQLITE_MISUSE.
    Statement(sqlite3* connection, const char* sql) {
        if (connection == nullptr || sqlite3_prepare_v2(connection, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may change or go away before the
    // statement runs. Parameter indexes start at 1, while column indexes start at 0.
    void Text(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return m_statement != nullptr ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    // For statements that return no rows; a row counts as failure here.
    bool Run() { return Step() == SQLITE_DONE; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Copies the bits rather than converting the number: 1.0f becomes 1065353216 (0x3F800000), and the
// same call the other way gives back 1.0f. This keeps every float exact in the database, NaN
// included.
template <class To, class From> To Bits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Binds a scalar in the form ReadScalar expects, so the two must change together. Text goes in as
// a blob, which keeps zero bytes and invalid UTF-8. A float goes through an unsigned 32-bit
// pattern, so even -1.0f is stored as a positive number, 3212836864.
void BindScalar(Statement& statement, int index, const CloudScalar& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                sqlite3_bind_blob64(statement.get(), index, v.data(), v.size(), SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<T, float>)
                statement.Int(index, Bits<std::uint32_t>(v));
            else if constexpr (std::is_same_v<T, double>)
                statement.Int(index, Bits<std::int64_t>(v));
            else if constexpr (std::is_same_v<T, CloudTicks>)
                statement.Int(index, v.ticks);
            else
                statement.Int(index, static_cast<std::int64_t>(v));
        },
        value);
}

// The scalar of a row's type and value columns; nullopt for a row this code did not write.
std::optional<CloudScalar> ReadScalar(sqlite3_stmt* row, int typeColumn, int valueColumn) {
    // The stored number is the index of the CloudScalar alternative, so a new order of those types
    // would misread existing rows.
    const int type = sqlite3_column_int(row, typeColumn);
    const int valueClass = sqlite3_column_type(row, valueColumn);
    if (type == 5) {
        if (valueClass != SQLITE_BLOB && valueClass != SQLITE_TEXT)
            return std::nullopt;
        const int size = sqlite3_column_bytes(row, valueColumn);
        const void* data = sqlite3_column_blob(row, valueColumn);
        // SQLite returns a null pointer for an empty blob, so an empty text comes back through the
        // size 0 branch.
        return CloudScalar(std::string(static_cast<const char*>(data), data != nullptr && size > 0 ? size : 0));
    }
    // Everything but text is stored as an integer; NULL, a real number or a blob here was not
    // written by BindScalar.
    if (valueClass != SQLITE_INTEGER)
        return std::nullopt;
    const std::int64_t number = sqlite3_column_int64(row, valueColumn);
    switch (type) {
    case 0:
        if (number != 0 && number != 1)
            return std::nullopt;
        return CloudScalar(number == 1);
    case 1:
        if (number < INT32_MIN || number > INT32_MAX)
            return std::nullopt;
        return CloudScalar(static_cast<std::int32_t>(number));
    case 2: return CloudScalar(number);
    case 3:
        // BindScalar writes a float as a 32-bit pattern without sign, so a number outside 0 to
        // 4294967295 cannot be one.
        if (number < 0 || number > static_cast<std::int64_t>(UINT32_MAX))
            return std::nullopt;
        return CloudScalar(Bits<float>(static_cast<std::uint32_t>(number)));
    case 4: return CloudScalar(Bits<double>(number));
    case 6:
        if (number < 0)
            return std::nullopt;
        return CloudScalar(CloudTicks{number});
    default: return std::nullopt;
    }
}

// The value column has no declared type, so SQLite stores integers and blobs as they are bound,
// without converting them. The primary keys are also what the ON CONFLICT clauses of DoSave and
// SubmitScore rely on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS variables(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value,"
    " written_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY(board, player));";

} // namespace

// Owns the connection and the text of its last failure. Destroying it closes the file, which
// DeviceCloud::Open uses before moving a bad one aside.
struct DeviceCloud::Database {
    sqlite3* connection = nullptr;
    std::string error;

    ~Database() { Close(); }
    void Close() {
        if (connection != nullptr)
            sqlite3_close_v2(connection);
        // Cleared so that a second Close, such as the destructor's, does nothing.
        connection = nullptr;
    }
    bool Execute(const char* sql) {
        char* message = nullptr;
        const int code = sqlite3_exec(connection, sql, nullptr, nullptr, &message);
        // SQLite may fail without a message, in which case the general text of the code stands in.
        if (code != SQLITE_OK)
            error = message != nullptr ? message : sqlite3_errstr(code);
        // The message is allocated by SQLite and must be freed by it; null is allowed.
        sqlite3_free(message);
        return code == SQLITE_OK;
    }
    // Opens the file and checks that it is a sound database with tables this code can use.
    // False (with `error`) when the file is there but unusable; `failed` when nothing could open.
    bool Open(const std::filesystem::path& path, bool& failed) {
        failed = false;
        // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use
        // it at the same time.
        if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open usually still gives a handle that carries the reason; the destructor
            // closes it.
            error = connection != nullptr ? sqlite3_errmsg(connection) : "cannot open";
            failed = true;
            return false;
        }
        // Another connection holding the lock makes a statement wait up to two seconds before it
        // fails as busy.
        sqlite3_busy_timeout(connection, 2000);
        {
            // The enclosing block finalises this statement before the journal mode changes below,
            // because SQLite refuses to switch to WAL while another statement is active.
            Statement check(connection, "PRAGMA quick_check");
            if (!check || check.Step() != SQLITE_ROW) {
                error = sqlite3_errmsg(connection);
                return false;
            }
            const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            // A sound database answers with the single row "ok"; otherwise the first row describes
            // a problem, of which at most 160 bytes go into the error.
            if (answer == nullptr || std::strcmp(answer, "ok") != 0) {
                error = "integrity check: " + std::string(answer != nullptr ? answer : "").substr(0, 160);
                return false;
            }
        }
        // In WAL mode, synchronous=FULL syncs the log at every commit, so a finished save survives
        // a power loss. The schema creates only tables that do not exist yet.
        if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL") || !Execute(kSchema))
            return false;
        // Tables of another shape under our names fail here rather than at the first save.
        Statement variables(connection, "SELECT key, type, value, written_at FROM variables LIMIT 0");
        Statement scores(connection, "SELECT board, player, score FROM scores LIMIT 0");
        // Preparing alone resolves the table and column names, so the two statements are never
        // stepped.
        if (!variables || !scores) {
            error = sqlite3_errmsg(connection);
            return false;
        }
        return true;
    }
};

DeviceCloud::DeviceCloud(const std::filesystem::path& folder) : m_path(folder / FILE_NAME) { Open(); }

DeviceCloud::~DeviceCloud() = default;

bool DeviceCloud::isOpen() const { return m_database != nullptr; }

// Ends either with m_database set or with it null and a line saying why; with null, saves, loads
// and scores answer false for the whole run. A file that opens but fails the checks is moved aside
// and replaced by a new one, while a file that cannot be opened at all stays where it is.
void DeviceCloud::Open() {
    std::error_code ignored;
    // An error here is ignored because opening the file then fails and is reported below.
    std::filesystem::create_directories(m_path.parent_path(), ignored);
    auto database = std::make_unique<Database>();
    bool failed = false;
    if (database->Open(m_path, failed)) {
        m_database = std::move(database);
        return;
    }
    if (!failed) { // a file that is not a database we can use: keep it, start afresh
        // Copied first, as the next line destroys the object that holds the text.
        const std::string reason = database->error;
        database = std::make_unique<Database>(); // closes the file before it moves
        std::string moveError;
        m_movedAsidePath = MoveDatabaseAside(m_path, moveError);
        if (m_movedAsidePath.empty()) {
            SayOneLine("Device cloud: " + m_path.string() + " is unreadable (" + reason +
                       ") and could not be moved aside (" + moveError + "); the cloud save is off for this run");
            return;
        }
        SayOneLine("Device cloud: " + m_path.string() + " was unreadable (" + reason + "); kept it as " +
                   m_movedAsidePath.string() + " and started afresh");
        // The old file is gone from this path, so the open creates an empty database and its
        // tables.
        if (database->Open(m_path, failed)) {
            m_database = std::move(database);
            return;
        }
    }
    SayOneLine("Device cloud: cannot open " + m_path.string() + " (" + database->error +
               "); the cloud save is off for this run");
}

// Passes the work to Later as one task with a fixed order of events: signed in, cloud load
// complete, initialize complete. The load step is left out unless the player is signed in and both
// cloud save and automatic loading are on. A failed load does not hold back the last event.
void DeviceCloud::Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) {
    Later([this, cloudSaveEnabled, autoSignIn, autoCloudLoad] {
        if (autoSignIn && !m_bSignedIn) {
            m_bSignedIn = true;
            if (m_events.onSignedInChanged)
                m_events.onSignedInChanged(true);
        }
        if (m_bSignedIn && cloudSaveEnabled && autoCloudLoad) {
            const bool loaded = DoLoad();
            if (m_events.onCloudLoadComplete)
                m_events.onCloudLoadComplete(loaded);
        }
        if (m_events.onInitializeComplete)
            m_events.onInitializeComplete();
    });
}

void DeviceCloud::SignIn(std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        // The event marks a change, so a second sign-in raises none, but its callback still gets
        // true.
        if (!m_bSignedIn) {
            m_bSignedIn = true;
            if (m_events.onSignedInChanged)
                m_events.onSignedInChanged(true);
        }
        if (done)
            done(true);
    });
}

// The first call for a key decides the policy, initial value and default; later calls get the same
// shared variable and their other arguments are ignored. A new variable has write time 0, so under
// Latest a stored row with any later time replaces its initial value on load.
std::shared_ptr<CloudVariable> DeviceCloud::CreateVariable(const std::string& key, CloudPolicy policy,
                                                           const CloudScalar& initial, const CloudScalar& defaultValue) {
    std::shared_ptr<CloudVariable>& slot = m_variables[key];
    if (!slot)
        slot = std::make_shared<CloudVariable>(key, policy, initial, defaultValue);
    return slot;
}

void DeviceCloud::Save() {
    Later([this] {
        const bool saved = DoSave();
        if (m_events.onCloudSaveComplete)
            m_events.onCloudSaveComplete(saved);
    });
}

void DeviceCloud::Load() {
    Later([this] {
        const bool loaded = DoLoad();
        if (m_events.onCloudLoadComplete)
            m_events.onCloudLoadComplete(loaded);
    });
}

// Writes the variables that beat their stored row, all in one transaction, so a failure leaves the
// database as it was. The stored row plays the held value and the game's variable the incoming
// one: under Highest, a stored 50 stays when the game holds 40, and a tie leaves the row alone.
bool DeviceCloud::DoSave() {
    if (!m_database || !m_bSignedIn)
        return false;
    sqlite3* connection = m_database->connection;
    // IMMEDIATE takes the write lock at once, so no other connection can change a row between the
    // comparison and the write.
    if (!m_database->Execute("BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    {
        // Both statements are prepared once and reused for each variable; the block finalises them
        // before COMMIT or ROLLBACK.
        Statement read(connection, "SELECT type, value, written_at FROM variables WHERE key = ?1");
        Statement write(connection, "INSERT INTO variables(key, type, value, written_at) VALUES(?1, ?2, ?3, ?4)"
                                    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value,"
                                    " written_at = excluded.written_at");
        ok = read && write;
        for (auto it = m_variables.begin(); ok && it != m_variables.end(); ++it) {
            const CloudVariable& variable = *it->second;
            // SQLite refuses new bindings on a statement that has been stepped but not reset.
            sqlite3_reset(read.get());
            read.Text(1, variable.key());
            const int step = read.Step();
            bool replace = step == SQLITE_DONE; // no row yet
            if (step == SQLITE_ROW) {
                // The tests below run in order: the stored value is only dereferenced once it is
                // known to exist and to have the same type.
                const std::optional<CloudScalar> stored = ReadScalar(read.get(), 0, 1);
                // A row of another type (or unreadable) gives way to the game's typed value.
                replace = !stored || stored->index() != variable.value().index() ||
                          CloudIncomingWins(variable.policy(), CloudEntry{*stored, sqlite3_column_int64(read.get(), 2)},
                                            variable.entry());
            } else if (step != SQLITE_DONE) {
                ok = false;
            }
            // After an error this continue reaches the loop condition, which ends the loop because
            // ok is false.
            if (!ok || !replace)
                continue;
            sqlite3_reset(write.get());
            write.Text(1, variable.key());
            write.Int(2, static_cast<std::int64_t>(variable.value().index()));
            BindScalar(write, 3, variable.value());
            write.Int(4, variable.entry().writtenAtMs);
            ok = write.Run();
        }
    }
    // A COMMIT that fails as busy leaves the transaction open, so it is rolled back too; otherwise
    // the next BEGIN would fail.
    if (!ok || !m_database->Execute("COMMIT")) {
        m_database->Execute("ROLLBACK");
        return false;
    }
    // Done only after the commit, so a failed save leaves the variables dirty. Those that lost to
    // their row are marked clean too, as the database already holds the value that wins.
    for (auto& [key, variable] : m_variables)
        variable->MarkClean();
    return true;
}

// Merges the stored rows into the variables the game has created. Rows with an unknown key are
// passed over and stay in the database, so a variable created later needs another load to receive
// its value.
bool DeviceCloud::DoLoad() {
    if (!m_database || !m_bSignedIn)
        return false;
    Statement read(m_database->connection, "SELECT key, type, value, written_at FROM variables");
    if (!read)
        return false;
    std::vector<std::string> changed;
    int step = SQLITE_ROW;
    while ((step = read.Step()) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
        // Copied into a string, since SQLite's pointer is valid only until the statement moves on.
        const std::string key = keyText != nullptr ? keyText : "";
        const auto found = m_variables.find(key);
        if (found == m_variables.end())
            continue;
        const std::optional<CloudScalar> stored = ReadScalar(read.get(), 1, 2);
        // Merge would refuse another type without a word, so the case is caught here to report it.
        if (!stored || stored->index() != found->second->value().index()) {
            SayWrongType(key);
            continue;
        }
        if (found->second->Merge(CloudEntry{*stored, sqlite3_column_int64(read.get(), 3)}))
            changed.push_back(key);
    }
    if (step != SQLITE_DONE)
        return false;
    // Raised inside DoLoad, so listeners hear of new values before the cloud load complete event
    // that follows its return.
    if (!changed.empty() && m_events.onNewCloudValues)
        m_events.onNewCloudValues(changed);
    return true;
}

void DeviceCloud::SayWrongType(const std::string& key) {
    // insert answers true in second only for a new key, so repeated loads report each key once.
    if (m_wrongTypeSaid.insert(key).second)
        SayOneLine("Device cloud: the saved \"" + key + "\" is not of the game's type; it is left out and the value "
                   "on this device is kept");
}

// Keeps the best score per board and player. With 300 stored, submitting 200 leaves 300 and still
// reports true, because the statement succeeded. A score below 0 or above MAX_SCORE reports false
// and touches nothing. Unlike DoSave, this does not ask for a sign-in.
void DeviceCloud::SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) {
    Later([this, id, score, done = std::move(done)] {
        bool kept = false;
        if (m_database && score >= 0 && score <= MAX_SCORE) {
            Statement write(m_database->connection,
                            "INSERT INTO scores(board, player, score) VALUES(?1, ?2, ?3) ON CONFLICT(board, player)"
                            " DO UPDATE SET score = max(score, excluded.score)");
            write.Text(1, id);
            write.Text(2, PLAYER_NAME);
            write.Int(3, score);
            // If the prepare failed, the bindings above had no effect and the test of the
            // statement makes this false.
            kept = write && write.Run();
        }
        if (done)
            done(kept);
    });
}

void DeviceCloud::LoadScores(const std::string& id, int count,
                             std::function<void(bool, const LeaderboardPage&)> done) {
    Later([this, id, count, done = std::move(done)] {
        LeaderboardPage page;
        bool ok = m_database != nullptr;
        if (ok) {
            Statement top(m_database->connection,
                          "SELECT player, score FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT ?2");
            top.Text(1, id);
            // SQLite takes a negative LIMIT as no limit, so a negative count becomes 0 and gives
            // an empty list.
            top.Int(2, count > 0 ? count : 0);
            int step = SQLITE_ROW;
            while ((step = top.Step()) == SQLITE_ROW) {
                LeaderboardEntry entry;
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(top.get(), 0));
                entry.playerName = name != nullptr ? name : "";
                entry.score = sqlite3_column_int64(top.get(), 1);
                // The rank is the position in the list, so equal scores, ordered by player name,
                // get successive ranks.
                entry.rank = static_cast<int>(page.top.size()) + 1;
                page.top.push_back(entry);
            }
            // Success depends on the list alone; a player without a score on this board still gets
            // a good page, with score and rank left at their defaults.
            ok = top && step == SQLITE_DONE;
            // Counts the strictly higher scores and adds one below: with 90, 80 and 80 on the
            // board, a player at 80 has rank 2 whatever the name order says.
            Statement mine(m_database->connection,
                           "SELECT score, (SELECT count(*) FROM scores s WHERE s.board = ?1 AND s.score > scores.score)"
                           " FROM scores WHERE board = ?1 AND player = ?2");
            mine.Text(1, id);
            mine.Text(2, PLAYER_NAME);
            page.player.playerName = PLAYER_NAME;
            if (mine.Step() == SQLITE_ROW) {
                page.player.score = sqlite3_column_int64(mine.get(), 0);
                page.player.rank = static_cast<int>(sqlite3_column_int64(mine.get(), 1)) + 1;
            }
        }
        if (done)
            done(ok, page);
    });
}

void DeviceCloud::Poll() {
    std::vector<std::function<void()>> due;
    // The swap empties the queue before any task runs. A callback that adds to m_pending therefore
    // cannot disturb the loop, and its task waits for the next Poll instead of keeping this one
    // going.
    due.swap(m_pending);
    for (std::function<void()>& task : due)
        task();
}

} // namespace Platform
