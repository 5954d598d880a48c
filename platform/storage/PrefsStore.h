#pragma once
// The device's durable key-value preference store: one namespace of string keys, each holding one
// value of one type (32-bit int, 32-bit float, 64-bit int or text). Backed by a SQLite database
// file that is loaded into memory once at open; SQLite itself stays behind this header.
// Thread-safe: every member locks the store's own mutex.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace Platform {

// One stored value. Text is UTF-8 by convention; any bytes, NUL included, are kept as given.
using PrefsValue = std::variant<std::int32_t, float, std::int64_t, std::string>;

class PrefsStore {
public:
    // Opens or creates the database at `path` (creating its folder) and loads every entry. Never
    // fails: a file that is not a readable database is moved aside (renamed with a timestamp
    // suffix, never deleted) and a fresh one is started; a database whose table has another
    // schema is moved aside the same way, and the fresh one starts with the values it held; a
    // file that cannot be written is read, and changes then last in this object only; when no
    // database can be opened at all, the values live in this object only. Each of these is said
    // once on standard error. An empty `path` asks for a store in memory only, silently.
    explicit PrefsStore(std::filesystem::path path);
    // Closes the database. Nothing is lost: every successful change is already on disk.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The value under `key` when it holds a T (one of PrefsValue's types); nullopt when the key
    // is absent or holds another type. Answers from memory.
    template <class T> std::optional<T> Get(std::string_view key) const;
    // Stores `value` under `key`, replacing any value of any type. The change takes effect in
    // memory in every case; answers true once it is committed to disk, false when it could not be.
    // A write that the file refuses (damage, or a schema changed under us) moves the file aside
    // and starts a fresh one with every value in memory; a full disk or a read-only file is kept,
    // and its first failure said once on standard error.
    bool Set(std::string_view key, PrefsValue value);
    // Whether `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Removes `key`; same effect and answer rules as Set. Removing an absent key answers true.
    bool DeleteKey(std::string_view key);
    // Removes every key in one transaction; same effect and answer rules as Set.
    bool DeleteAll();
    // Folds the write-ahead log into the database file. Durability never waits for it: every
    // successful change is already on disk. False when the store has no database.
    bool Save();

    // The database file given at construction (the fresh file, if the old one was moved aside).
    const std::filesystem::path& path() const { return m_path; }
    // False when no database could be opened or it is read-only, so changes last only as long as
    // this object.
    bool isPersistent() const;
    // True when the database was read but cannot be written (a read-only file or folder).
    bool isReadOnly() const;
    // Where an unreadable or refusing database file was moved; empty when none was.
    const std::filesystem::path& movedAsidePath() const { return m_movedAsidePath; }

private:
    struct Database;

    using Entries = std::unordered_map<std::string, PrefsValue>;

    Entries::iterator Find(std::string_view key) const;
    bool Write(std::string_view key, const PrefsValue* value); // nullptr deletes the key
    // After a failed write: starts afresh when the file refused our rows, else reports once.
    bool Recover();
    // Moves the open file aside and opens a fresh one holding m_entries; says so once.
    bool StartAfresh(const std::string& why);
    void ReportWriteFailure();

    std::filesystem::path m_path;
    std::filesystem::path m_movedAsidePath;
    mutable std::mutex m_mutex;
    mutable Entries m_entries;
    // Lookups copy the key here rather than into a fresh string: hashed lookup by string_view is
    // not in every standard library we build with, and this buffer stops allocating once grown.
    mutable std::string m_lookupKey;
    std::unique_ptr<Database> m_database; // null when the store lives in memory only
    bool m_bWriteFailureReported = false;
};

extern template std::optional<std::int32_t> PrefsStore::Get<std::int32_t>(std::string_view) const;
extern template std::optional<float> PrefsStore::Get<float>(std::string_view) const;
extern template std::optional<std::int64_t> PrefsStore::Get<std::int64_t>(std::string_view) const;
extern template std::optional<std::string> PrefsStore::Get<std::string>(std::string_view) const;

} // namespace Platform
