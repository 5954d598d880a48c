#pragma once
// What the SQLite stores do with a database file they cannot use: move it aside with its
// companions (never deleting it) and say so in one line on standard error.

#include <filesystem>
#include <string>

namespace Platform {

// Renames `path` and its "-wal", "-shm" and "-journal" companions to
// "<path>.corrupt-<UTC stamp>[-n]", never over an existing file. Answers the new main path, or
// empty (with `error`) when anything could not be moved.
std::filesystem::path MoveDatabaseAside(const std::filesystem::path& path, std::string& error);

// Writes `message` to standard error as exactly one line (control characters become spaces).
void SayOneLine(std::string message);

} // namespace Platform
