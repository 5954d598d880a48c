#pragma once
// Putting an SQLite database of one of the stores into WAL mode while other processes (a second
// instance of the game on the same data folder) may be opening the same file.

#include <string>

struct sqlite3;

namespace Platform {

// How long a store's call waits for another process's lock before it fails, in milliseconds.
inline constexpr int SQLITE_LOCK_WAIT_MS = 2000;

// Runs "PRAGMA journal_mode=WAL" on `connection`. Switching a new file needs it to itself for a
// moment and SQLite fails at once instead of waiting, so a busy answer is retried for up to
// SQLITE_LOCK_WAIT_MS. Answers SQLite's result code; `mode` is the journal mode now in use (a
// file system without WAL support keeps another).
int SwitchToWal(sqlite3* connection, std::string& mode);

} // namespace Platform
