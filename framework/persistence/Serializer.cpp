/*
 * Connects the header's templates to the platform's file functions and turns an unreadable file
 * into an exception, which DeSerialize catches to log the path and give its default.
 */
#include "framework/persistence/Serializer.h"

#include "platform/crypto/AtomicFile.h"

#include <cerrno>
#include <system_error>

namespace Tolvan {

void Serializer::WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    Platform::WriteFileAtomically(path, bytes);
}

std::vector<std::uint8_t> Serializer::ReadBytes(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = Platform::ReadWholeFile(path);
    if (!bytes)
        throw std::filesystem::filesystem_error("cannot read the file", path,
                                                std::error_code(ENOENT, std::generic_category()));
    // Moves the buffer out of the optional; returning *bytes alone would copy it.
    return std::move(*bytes);
}

} // namespace Tolvan
