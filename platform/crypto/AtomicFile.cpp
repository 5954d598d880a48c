#include "platform/crypto/AtomicFile.h"

#include "platform/crypto/SecureRandom.h"
#include "platform/storage/DurableWrites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace Platform {

namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// A temporary file beside `target`, written and flushed to the device; removed again on failure.
class TemporaryFile {
public:
    TemporaryFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode) {
        const std::filesystem::path folder = target.parent_path();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp-%016llx",
                      static_cast<unsigned long long>(SecureRandom64()));
        m_path = target;
        m_path += suffix;
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            Fail("cannot create a temporary file", m_path, errno);
        m_created = true;
        try {
            WriteAll(fd, bytes);
        } catch (...) {
            ::unlink(m_path.c_str()); // the destructor does not run for a constructor that throws
            throw;
        }
    }
    ~TemporaryFile() {
        if (m_created)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The file has been moved into place: the destructor leaves the name alone.
    void Release() { m_created = false; }

private:
    // Writes every byte, flushes them to the device and closes `fd`; throws on any failure.
    void WriteAll(int fd, std::span<const std::uint8_t> bytes) const {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : EIO;
                ::close(fd);
                Fail("cannot write a temporary file", m_path, error);
            }
            written += static_cast<std::size_t>(n);
        }
        if (::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            Fail("cannot flush a temporary file", m_path, error);
        }
        if (::close(fd) != 0)
            Fail("cannot close a temporary file", m_path, errno);
    }

    std::filesystem::path m_path;
    bool m_created = false;
};

// Makes a rename or link inside `folder` itself durable. Best effort: some file systems refuse
// to open or flush a folder, and the file content is already safe either way.
void SyncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
    DurableWrites::Flush(); // the browser keeps the folder only once copied out of memory
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temporary(path, bytes, 0644);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        Fail("cannot move a temporary file into place", path, errno);
    temporary.Release();
    SyncFolder(path);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    WriteFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool CreateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temporary(path, bytes, 0600);
    // A hard link never replaces an existing name, so of two racing creators exactly one wins.
    if (::link(temporary.path().c_str(), path.c_str()) == 0) {
        SyncFolder(path);
        return true;
    }
    const int error = errno;
    if (error == EEXIST)
        return false;
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK) {
        // File systems without hard links: check, then rename; only a simultaneous creator can
        // slip between the two steps.
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored))
            return false;
        if (::rename(temporary.path().c_str(), path.c_str()) != 0)
            Fail("cannot move a new file into place", path, errno);
        temporary.Release();
        SyncFolder(path);
        return true;
    }
    Fail("cannot create a file", path, error);
}

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 16;

bool IsTemporaryName(const std::string& name) {
    if (name.size() <= kTemporaryMark.size() + kTemporaryDigits)
        return false;
    const std::size_t mark = name.size() - kTemporaryDigits - kTemporaryMark.size();
    if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0)
        return false;
    for (std::size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}
} // namespace

std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::size_t removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(error))
            continue;
        const auto written = entry.last_write_time(error);
        if (error || now - written < minimumAge)
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace Platform
