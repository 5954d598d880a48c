/*
 * Gets a key from disk in rounds of reading, moving an unusable file aside and creating a new one.
 * ReadKey reports through its result and `present` whether there is a key, nothing, or a file that
 * gives no key. Because CreateFileAtomically never replaces a file that is already there, a key
 * written first by another process survives and is picked up by the next round.
 */
#include "platform/crypto/KeyFile.h"

#include "platform/crypto/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace Platform {

namespace {

std::filesystem::path CorruptName(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = path;
    aside += ".corrupt-";
    aside += stamp;
    return aside;
}

bool ReadKey(const std::filesystem::path& path, SecretKey& key, bool& present) {
    std::error_code error;
    present = std::filesystem::exists(path, error);
    if (!present)
        return false;
    if (!std::filesystem::is_regular_file(path, error))
        throw std::filesystem::filesystem_error("the key file is not a regular file", path,
                                                std::error_code(EISDIR, std::generic_category()));
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    // The copy below writes as many bytes as were read, so this size check keeps it inside the
    // fixed 32-byte array.
    if (!bytes || bytes->size() != key.size())
        return false;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return true;
}

} // namespace

KeyFileResult LoadOrCreateKeyFile(const std::filesystem::path& path) {
    KeyFileResult result;
    bool present = false;
    // A lost creation race reads the winner's key in the next round; three rounds bound the loop.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (ReadKey(path, result.key, present))
            return result;
        // The name has to be free before the creation step, which would otherwise find the damaged
        // file and answer false in every round.
        if (present) {
            const std::filesystem::path aside = CorruptName(path);
            std::error_code error;
            std::filesystem::rename(path, aside, error);
            if (error)
                throw std::filesystem::filesystem_error("cannot move a damaged key file aside", path, error);
            result.movedAsidePath = aside;
        }
        const SecretKey fresh = RandomSecretKey();
        // The fresh key goes into the result only once it is on disk; after a lost race it is
        // dropped, since the file holds a different key.
        if (CreateFileAtomically(path, fresh)) {
            result.key = fresh;
            result.created = true;
            return result;
        }
    }
    throw std::filesystem::filesystem_error("cannot read the key file", path,
                                            std::error_code(EIO, std::generic_category()));
}

} // namespace Platform
