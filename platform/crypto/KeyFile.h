#pragma once
// A secret key kept in a file of its own: 32 random bytes, created on first use, atomically and
// readable by its owner only. Thread-safe for distinct files.

#include "platform/crypto/SecretBox.h"

#include <filesystem>

namespace Platform {

// What LoadOrCreateKeyFile found.
struct KeyFileResult {
    SecretKey key{};                      // the key now in the file
    bool created = false;                 // true when this call wrote the file
    std::filesystem::path movedAsidePath; // where a damaged key file was moved; empty if none
};

// The key in the file at `path`. A missing file is created with a fresh random key (of two
// processes racing, both end up with the one key that won). A file of the wrong size is renamed
// "<file>.corrupt-<UTC stamp>" and replaced by a fresh key. Throws
// std::filesystem::filesystem_error when no key file can be read or made, and when something
// other than a regular file stands at `path` (it is left alone).
KeyFileResult LoadOrCreateKeyFile(const std::filesystem::path& path);

} // namespace Platform
