// PrefsStore on SQLite: one table `prefs` (key BLOB, type INTEGER, value). The database runs in
// WAL mode with synchronous=FULL, so each autocommitted statement is on disk when it returns and
// a killed process leaves either the old or the new value. Keys and text values are bound as
// blobs (any bytes, NUL included); floats are stored as their 32-bit pattern so that NaN, -0 and
// every payload come back bit for bit (SQLite would turn a NaN REAL into NULL).
//
// A file is used as it is only when its `prefs` table has exactly our schema (no other columns,
// no triggers or indexes of its own). A file that cannot be written (a read-only file or folder)
// is read and kept; a file that refuses our rows (another schema, or damage found by a write) is
// moved aside and a fresh file starts with every value read from it.

#include "platform/storage/PrefsStore.h"
#include "platform/storage/DatabaseAside.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// The type column. Stored in files: never renumber.
enum StoredType : int { STORED_INT = 0, STORED_FLOAT = 1, STORED_LONG = 2, STORED_TEXT = 3 };

// sqlite3_bind_blob64 treats a null pointer as SQL NULL, so empty keys and texts point here.
constexpr char kEmptyBytes[1] = {0};

const char* BytesOf(std::string_view bytes) { return bytes.empty() ? kEmptyBytes : bytes.data(); }

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const int size = sqlite3_column_bytes(statement, column);
    const void* data = sqlite3_column_blob(statement, column);
    if (size <= 0 || data == nullptr)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Decodes one row; nullopt for a row this code did not write (unknown type or value class),
// which then reads as absent and is replaced by the next write of its key.
std::optional<PrefsValue> DecodeValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_int(row, 1);
    const int valueClass = sqlite3_column_type(row, 2);
    if (type == STORED_TEXT) {
        if (valueClass != SQLITE_BLOB && valueClass != SQLITE_TEXT)
            return std::nullopt;
        return PrefsValue(ColumnBytes(row, 2));
    }
    if (valueClass != SQLITE_INTEGER)
        return std::nullopt;
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    switch (type) {
    case STORED_INT:
        if (number < INT32_MIN || number > INT32_MAX)
            return std::nullopt;
        return PrefsValue(static_cast<std::int32_t>(number));
    case STORED_FLOAT:
        if (number < 0 || number > static_cast<sqlite3_int64>(UINT32_MAX))
            return std::nullopt;
        return PrefsValue(BitsFloat(static_cast<std::uint32_t>(number)));
    case STORED_LONG:
        return PrefsValue(static_cast<std::int64_t>(number));
    default:
        return std::nullopt;
    }
}

// The table as this code creates it, word for word as SQLite keeps it in the schema.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// How a database file is opened.
enum class Access {
    ReadWrite,
    ReadOnly, // the file or its folder refuses writes
    Snapshot, // read-only, and not even the WAL index can be made: read the file as it lies
};

// How an attempt to open the database ended.
enum class OpenOutcome {
    Opened,
    Unreadable, // the file is there but is not a database we can read: move it aside
    Foreign,    // a sound database whose table is not ours: move it aside, keeping what it holds
    ReadOnly,   // the file cannot be written: open it for reading instead
    Failed,     // nothing wrong with the file, or no file at all: do not touch it
};

bool IsUnreadableCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A write failed because of the file itself (damage, or a schema changed under us to refuse our
// rows), not because of the disk: a full disk or a read-only file is no reason to move anything.
bool RefusesOurRows(int code) {
    const int primary = code & 0xff;
    return IsUnreadableCode(code) || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
           primary == SQLITE_ERROR || primary == SQLITE_SCHEMA;
}

// "file:" URI of `path` that opens it read-only and immutable. Everything but unreserved
// characters and '/' is percent-encoded, so no name can add a parameter.
std::string SnapshotUri(const std::filesystem::path& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path.string()) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4]);
            uri.push_back(hex[byte & 0x0f]);
        }
    }
    return uri + "?mode=ro&immutable=1";
}

bool IsCantOpenCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

} // namespace

struct PrefsStore::Database {
    sqlite3* connection = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::string error; // the message of the last failure, for the one-line reports
    int lastCode = SQLITE_OK; // the code of the last failure
    bool bIntact = false; // the file passed its integrity check: later SQL errors are about its tables
    bool bReadOnly = false; // opened for reading only: no statement writes
    bool bOpened = false; // the connection is open: later failures are about writing or reading it

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(false); }

    // `keepFiles`: leave the files exactly as found (no checkpoint into a file being moved aside).
    void Close(bool keepFiles) {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(clear);
        upsert = remove = clear = nullptr;
        if (connection != nullptr) {
            if (keepFiles)
                sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close_v2(connection);
            connection = nullptr;
        }
    }

    int Fail(int code) {
        error = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
        lastCode = code;
        return code;
    }

    int Execute(const char* sql) {
        const int code = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
        return code == SQLITE_OK ? code : Fail(code);
    }

    // Runs a one-row pragma and answers its first column.
    int QueryText(const char* sql, std::string& answer) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                answer = ColumnBytes(statement, 0);
                code = SQLITE_OK;
            }
        }
        if (code != SQLITE_OK)
            Fail(code);
        sqlite3_finalize(statement);
        return code;
    }

    OpenOutcome Classify(int code, const std::filesystem::path& path, Access access) {
        if (IsUnreadableCode(code))
            return OpenOutcome::Unreadable;
        const int primary = code & 0xff;
        if (bOpened && access != Access::Snapshot && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN))
            return OpenOutcome::ReadOnly; // the file opened, but it or its folder refuses writes
        if (primary == SQLITE_ERROR && bIntact) {
            // A sound database whose `prefs` table has another shape: not ours to read or change.
            return OpenOutcome::Unreadable;
        }
        std::error_code ignored;
        if (!bOpened && IsCantOpenCode(code) && access == Access::ReadWrite &&
            std::filesystem::is_regular_file(path, ignored))
            return OpenOutcome::Unreadable;
        return OpenOutcome::Failed;
    }

    OpenOutcome Open(const std::filesystem::path& path, std::unordered_map<std::string, PrefsValue>& entries,
                     Access access) {
        if (access == Access::ReadWrite) {
            std::error_code folderError;
            if (path.has_parent_path())
                std::filesystem::create_directories(path.parent_path(), folderError);
            if (folderError) {
                error = folderError.message();
                return OpenOutcome::Failed;
            }
        }
        // The store serialises its own calls, so SQLite's per-connection mutex is not needed.
        int code = SQLITE_OK;
        if (access == Access::ReadWrite)
            code = sqlite3_open_v2(path.c_str(), &connection,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        else if (access == Access::ReadOnly)
            code = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        else
            code = sqlite3_open_v2(SnapshotUri(path).c_str(), &connection,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        if (code != SQLITE_OK)
            return Classify(Fail(code), path, access);
        bOpened = true;
        sqlite3_extended_result_codes(connection, 1);
        // Another process holding a write lock gets a moment to finish before a call fails.
        sqlite3_busy_timeout(connection, 2000);
        bReadOnly = access != Access::ReadWrite;
        if (!bReadOnly && sqlite3_db_readonly(connection, "main") == 1) {
            // SQLite falls back to reading a file it may not write.
            error = "the file is read-only";
            return OpenOutcome::ReadOnly;
        }

        // Checked before anything is changed, so a file moved aside is kept exactly as found.
        std::string answer;
        if ((code = QueryText("PRAGMA quick_check", answer)) != SQLITE_OK)
            return Classify(code, path, access);
        if (answer != "ok") {
            // The report lists every damaged page; its start says enough.
            error = "integrity check: " + answer.substr(0, 160);
            return OpenOutcome::Unreadable;
        }
        bIntact = true;
        bool bHasTable = false;
        bool bOurs = false;
        if ((code = CheckSchema(bHasTable, bOurs)) != SQLITE_OK)
            return Classify(code, path, access);
        if (!bOurs) {
            // Keep whatever the table holds in our three columns; a table without them gives nothing.
            if (Load(entries) != SQLITE_OK)
                entries.clear();
            error.clear();
            return bReadOnly ? OpenOutcome::Opened : OpenOutcome::Foreign;
        }
        if (!bReadOnly) {
            // WAL where the file system supports it; otherwise the rollback journal, which with
            // synchronous=FULL is just as durable, only slower.
            if ((code = QueryText("PRAGMA journal_mode=WAL", answer)) != SQLITE_OK)
                return Classify(code, path, access);
            if ((code = Execute("PRAGMA synchronous=FULL")) != SQLITE_OK)
                return Classify(code, path, access);
        }
        if (!bHasTable && !bReadOnly && (code = Execute(kCreateTable)) != SQLITE_OK)
            return Classify(code, path, access);
        if ((bHasTable || !bReadOnly) && (code = Load(entries)) != SQLITE_OK)
            return Classify(code, path, access);
        if (bReadOnly)
            return OpenOutcome::Opened;
        if ((code = Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert)) !=
                SQLITE_OK ||
            // Another tool may have stored a key as TEXT, which never equals the blob we bind.
            (code = Prepare("DELETE FROM prefs WHERE key IN (?1, CAST(?1 AS TEXT))", remove)) != SQLITE_OK ||
            (code = Prepare("DELETE FROM prefs", clear)) != SQLITE_OK)
            return Classify(code, path, access);
        return OpenOutcome::Opened;
    }

    // Whether the file has a `prefs` table, and whether everything tied to it is exactly what
    // this code creates: the table and its key's own index, nothing else (a trigger, an index or
    // another column could refuse our rows).
    int CheckSchema(bool& bHasTable, bool& bOurs) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(connection,
                                      "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = 'prefs' "
                                      "COLLATE NOCASE OR name = 'prefs' COLLATE NOCASE",
                                      -1, &statement, nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        bHasTable = false;
        bOurs = true;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            const std::string type = ColumnBytes(statement, 0);
            const std::string name = ColumnBytes(statement, 1);
            const bool bSqlNull = sqlite3_column_type(statement, 2) == SQLITE_NULL;
            const std::string sql = ColumnBytes(statement, 2);
            if (type == "table" && name == "prefs" && sql == kCreateTable)
                bHasTable = true;
            else if (!(type == "index" && name == "sqlite_autoindex_prefs_1" && bSqlNull))
                bOurs = false;
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE)
            return Fail(code);
        if (!bHasTable)
            bHasTable = !bOurs; // a table of another shape is still a table to read from
        return SQLITE_OK;
    }

    int Prepare(const char* sql, sqlite3_stmt*& statement) {
        const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return code == SQLITE_OK ? code : Fail(code);
    }

    int Load(std::unordered_map<std::string, PrefsValue>& entries) {
        sqlite3_stmt* statement = nullptr;
        // In order of writing: of a key stored both as TEXT and as a blob, the later row holds.
        int code = sqlite3_prepare_v2(connection, "SELECT key, type, value FROM prefs ORDER BY rowid", -1, &statement,
                                      nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::optional<PrefsValue> value = DecodeValue(statement);
            if (value)
                entries.insert_or_assign(ColumnBytes(statement, 0), std::move(*value));
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE) {
            entries.clear();
            return Fail(code);
        }
        return SQLITE_OK;
    }

    // Runs a prepared statement to completion; one autocommitted transaction.
    bool Run(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            Fail(code);
            return false;
        }
        return true;
    }

    bool Upsert(std::string_view key, const PrefsValue& value) {
        sqlite3_bind_blob64(upsert, 1, BytesOf(key), key.size(), SQLITE_STATIC);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsert, 2, STORED_INT);
            sqlite3_bind_int64(upsert, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, STORED_FLOAT);
            sqlite3_bind_int64(upsert, 3, static_cast<sqlite3_int64>(FloatBits(*real)));
        } else if (const auto* wide = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int(upsert, 2, STORED_LONG);
            sqlite3_bind_int64(upsert, 3, *wide);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, STORED_TEXT);
            sqlite3_bind_blob64(upsert, 3, BytesOf(text), text.size(), SQLITE_STATIC);
        }
        return Run(upsert);
    }

    bool Remove(std::string_view key) {
        sqlite3_bind_blob64(remove, 1, BytesOf(key), key.size(), SQLITE_STATIC);
        return Run(remove);
    }

    // Stores every entry in one transaction.
    bool UpsertAll(const std::unordered_map<std::string, PrefsValue>& entries) {
        if (Execute("BEGIN IMMEDIATE") != SQLITE_OK)
            return false;
        for (const auto& [key, value] : entries) {
            if (!Upsert(key, value)) {
                const std::string reason = error;
                const int code = lastCode;
                Execute("ROLLBACK");
                error = reason;
                lastCode = code;
                return false;
            }
        }
        return Execute("COMMIT") == SQLITE_OK;
    }
};

PrefsStore::PrefsStore(std::filesystem::path path) : m_path(std::move(path)) {
    if (m_path.empty())
        return;
    auto database = std::make_unique<Database>();
    OpenOutcome outcome = database->Open(m_path, m_entries, Access::ReadWrite);
    if (outcome == OpenOutcome::ReadOnly) {
        const std::string reason = database->error;
        for (const Access access : {Access::ReadOnly, Access::Snapshot}) {
            m_entries.clear();
            database = std::make_unique<Database>();
            outcome = database->Open(m_path, m_entries, access);
            if (outcome != OpenOutcome::ReadOnly)
                break;
        }
        if (outcome == OpenOutcome::Opened) {
            SayOneLine("Preferences: " + m_path.string() + " cannot be written (" + reason +
                       "); settings are read from it, but changes will not last after the game closes");
            m_database = std::move(database);
            return;
        }
    }
    if (outcome == OpenOutcome::Foreign) {
        // m_entries holds what could be read; the fresh file starts with it.
        m_database = std::move(database);
        StartAfresh("holds a prefs table of another schema");
        return;
    }
    if (outcome == OpenOutcome::Unreadable) {
        const std::string reason = database->error;
        database->Close(true);
        m_entries.clear();
        std::string moveError;
        m_movedAsidePath = MoveDatabaseAside(m_path, moveError);
        if (m_movedAsidePath.empty()) {
            SayOneLine("Preferences: " + m_path.string() + " is unreadable (" + reason +
                       ") and could not be moved aside (" + moveError +
                       "); settings will last until the game closes");
            return;
        }
        SayOneLine("Preferences: " + m_path.string() + " was unreadable (" + reason +
                   "); kept it as " + m_movedAsidePath.string() + " and started afresh");
        database = std::make_unique<Database>();
        outcome = database->Open(m_path, m_entries, Access::ReadWrite);
    }
    if (outcome != OpenOutcome::Opened) {
        SayOneLine("Preferences: cannot open " + m_path.string() + " (" + database->error +
                   "); settings will last until the game closes");
        m_entries.clear();
        return;
    }
    m_database = std::move(database);
}

bool PrefsStore::StartAfresh(const std::string& why) {
    const std::string reason = m_database->error.empty() ? std::string() : " (" + m_database->error + ")";
    m_database->Close(true);
    m_database.reset();
    std::string moveError;
    const std::filesystem::path aside = MoveDatabaseAside(m_path, moveError);
    if (aside.empty()) {
        SayOneLine("Preferences: " + m_path.string() + " " + why + reason + " and could not be moved aside (" +
                   moveError + "); changes last until the game closes");
        return false;
    }
    m_movedAsidePath = aside;
    auto fresh = std::make_unique<Database>();
    std::unordered_map<std::string, PrefsValue> none;
    if (fresh->Open(m_path, none, Access::ReadWrite) != OpenOutcome::Opened || !fresh->UpsertAll(m_entries)) {
        SayOneLine("Preferences: " + m_path.string() + " " + why + reason + "; kept it as " + aside.string() +
                   " but cannot start afresh (" + fresh->error + "); changes last until the game closes");
        return false;
    }
    SayOneLine("Preferences: " + m_path.string() + " " + why + reason + "; kept it as " + aside.string() +
               " and started afresh with the " + std::to_string(m_entries.size()) + " settings in use");
    m_database = std::move(fresh);
    return true;
}

PrefsStore::~PrefsStore() = default;

PrefsStore::Entries::iterator PrefsStore::Find(std::string_view key) const {
    m_lookupKey.assign(key.data(), key.size());
    return m_entries.find(m_lookupKey);
}

template <class T> std::optional<T> PrefsStore::Get(std::string_view key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = Find(key);
    if (found == m_entries.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second))
        return *value;
    return std::nullopt;
}

template std::optional<std::int32_t> PrefsStore::Get<std::int32_t>(std::string_view) const;
template std::optional<float> PrefsStore::Get<float>(std::string_view) const;
template std::optional<std::int64_t> PrefsStore::Get<std::int64_t>(std::string_view) const;
template std::optional<std::string> PrefsStore::Get<std::string>(std::string_view) const;

bool PrefsStore::Set(std::string_view key, PrefsValue value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = Find(key);
    if (found != m_entries.end())
        found->second = std::move(value);
    else
        found = m_entries.emplace(std::string(key), std::move(value)).first;
    return Write(key, &found->second);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Find(key) != m_entries.end();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = Find(key);
    if (found == m_entries.end())
        return true;
    m_entries.erase(found);
    return Write(key, nullptr);
}

bool PrefsStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    if (!m_database || m_database->bReadOnly)
        return false;
    return m_database->Run(m_database->clear) || Recover();
}

bool PrefsStore::Save() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_database || m_database->bReadOnly)
        return false;
    // PASSIVE: never waits for other readers; whatever it cannot fold now is folded later.
    return m_database->Execute("PRAGMA wal_checkpoint(PASSIVE)") == SQLITE_OK;
}

bool PrefsStore::isPersistent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_database != nullptr && !m_database->bReadOnly;
}

bool PrefsStore::isReadOnly() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_database != nullptr && m_database->bReadOnly;
}

bool PrefsStore::Write(std::string_view key, const PrefsValue* value) {
    if (!m_database || m_database->bReadOnly)
        return false;
    const bool bDurable = value != nullptr ? m_database->Upsert(key, *value) : m_database->Remove(key);
    return bDurable || Recover();
}

bool PrefsStore::Recover() {
    if (RefusesOurRows(m_database->lastCode))
        return StartAfresh("refused a change");
    ReportWriteFailure();
    return false;
}

void PrefsStore::ReportWriteFailure() {
    // Once per store: a full disk would otherwise repeat the line on every change.
    if (m_bWriteFailureReported)
        return;
    m_bWriteFailureReported = true;
    SayOneLine("Preferences: could not write " + m_path.string() + " (" + m_database->error +
               "); changes last until the game closes");
}

} // namespace Platform
