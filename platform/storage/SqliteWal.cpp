/*
 * Asks SQLite for WAL journalling and repeats the whole statement while the file is busy, each
 * attempt preparing and finalizing its own.
 */
#include "platform/storage/SqliteWal.h"

#include <sqlite3.h>

namespace Platform {

namespace {

int RunJournalPragma(sqlite3* connection, std::string& mode) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(connection, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Copied before the finalize below, which frees SQLite's text.
        mode = text != nullptr ? text : "";
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code;
}

} // namespace

int SwitchToWal(sqlite3* connection, std::string& mode) {
    constexpr int kStepMs = 5;
    int code = RunJournalPragma(connection, mode);
    // The low byte is the primary result code, so extended busy codes retry too; 2000 / 5 allows
    // 400 retries.
    for (int waited = 0; (code & 0xff) == SQLITE_BUSY && waited < SQLITE_LOCK_WAIT_MS; waited += kStepMs) {
        sqlite3_sleep(kStepMs);
        code = RunJournalPragma(connection, mode);
    }
    return code;
}

} // namespace Platform
