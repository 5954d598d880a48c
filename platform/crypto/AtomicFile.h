#pragma once
// Whole-file writes that a crash cannot leave half done: the bytes go to a temporary file in the
// same folder, are flushed to the device, and the temporary file is renamed over the target, so
// the target holds either its old content or the new one. Here beside the key file, which is
// created the same way. Thread-safe for distinct targets.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Platform {

// Replaces the file at `path` with `bytes` (creating it). Throws std::filesystem::filesystem_error
// when anything fails; the old file is then untouched and no temporary file is left behind.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The same for text.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Creates the file at `path` with `bytes` only when no file is there, also atomically; true when
// this call created it, false when a file was already present (its content is left alone).
// Throws std::filesystem::filesystem_error when the file can be neither created nor found. The
// new file is readable by its owner only.
bool CreateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporary files that writers killed mid-write left in `folder` (the
// "<target>.tmp-<16 hex digits>" names above), when untouched for at least `minimumAge`: a live
// writer finishes its file long before that. Anything that cannot be removed is left; answers how
// many were removed.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge);

// The whole content of the file at `path`; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

} // namespace Platform
