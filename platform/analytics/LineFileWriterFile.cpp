// The writer's work on its file, the same whichever way it is driven (a thread natively, the
// page's timers in the browser).
#include "platform/analytics/LineFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Platform {

std::filesystem::path LineFileWriter::RotatedPath(const std::filesystem::path& path) {
    std::filesystem::path rotated = path;
    rotated += ".1";
    return rotated;
}

std::size_t LineFileWriter::TakeQueued(std::vector<std::string>& batch) {
    const std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
    const std::uint64_t head = m_head.load(std::memory_order_acquire);
    for (std::uint64_t i = tail; i < head; ++i)
        batch.push_back(std::move(m_slots[i % m_slots.size()])); // leaves the slot empty, its text moves here
    m_tail.store(head, std::memory_order_release);
    return static_cast<std::size_t>(head - tail);
}

void LineFileWriter::WriteBatch(std::vector<std::string>& batch) {
    if (!EnsureOpen()) {
        m_dropped.fetch_add(batch.size(), std::memory_order_relaxed);
        return;
    }
    std::string& bytes = m_bytes; // kept between batches, so a steady writer does not allocate
    bytes.clear();
    std::size_t lines = 0;
    const auto writeOut = [&] {
        if (lines == 0)
            return true;
        const bool ok = WriteAll(bytes);
        (ok ? m_written : m_dropped).fetch_add(lines, std::memory_order_relaxed);
        bytes.clear();
        lines = 0;
        return ok;
    };
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const std::uintmax_t after = m_size + bytes.size() + batch[i].size() + 1;
        if (after > m_desc.maxBytes && m_size + bytes.size() > 0) {
            if (!writeOut() || (Rotate(), m_fd < 0)) {
                m_dropped.fetch_add(batch.size() - i, std::memory_order_relaxed);
                return;
            }
        }
        bytes += batch[i];
        bytes += '\n';
        ++lines;
    }
    writeOut();
    if (m_fd >= 0)
        ::fdatasync(m_fd); // what a crash of the device itself would otherwise lose
}

bool LineFileWriter::EnsureOpen() {
    if (m_fd >= 0)
        return true;
    std::error_code ignored;
    if (m_desc.path.has_parent_path())
        std::filesystem::create_directories(m_desc.path.parent_path(), ignored);
    // Read as well: a tail a crash cut short is found by reading back from the end.
    const int fd = ::open(m_desc.path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("cannot be opened", errno);
        return false;
    }
    if (!TrimPartialLine(fd)) {
        Fail("cannot be cut back to its last whole line", errno);
        ::close(fd);
        return false;
    }
    struct stat info {};
    m_size = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
    m_fd = fd;
    return true;
}

bool LineFileWriter::TrimPartialLine(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        return true; // a device or an empty file has no tail to cut
    char buffer[4096];
    off_t end = info.st_size;
    bool last = true;
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t got = ::pread(fd, buffer, static_cast<std::size_t>(end - start), start);
        if (got != end - start)
            return false;
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (buffer[i] != '\n')
                continue;
            if (last && i == got - 1)
                return true; // ends with a whole line
            return ::ftruncate(fd, start + i + 1) == 0;
        }
        last = false;
        end = start;
    }
    return ::ftruncate(fd, 0) == 0;
}

void LineFileWriter::Rotate() {
    CloseFile();
    std::error_code error;
    std::filesystem::rename(m_desc.path, RotatedPath(m_desc.path), error);
    if (error)
        Fail("cannot be renamed aside", error.value());
    EnsureOpen();
}

bool LineFileWriter::WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            // Whole lines only: what part of this write got in goes again.
            if (done > 0 && ::ftruncate(m_fd, static_cast<off_t>(m_size)) != 0)
                CloseFile(); // reopening cuts the partial line
            Fail("cannot be written", error);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    m_size += bytes.size();
    return true;
}

void LineFileWriter::Fail(const char* what, int error) {
    if (m_told)
        return;
    m_told = true;
    const std::string line = "analytics file " + m_desc.path.string() + " " + what + " (" +
                             std::strerror(error) + "); its events are dropped and the game goes on";
    if (m_desc.onProblem)
        m_desc.onProblem(line);
    else
        std::fprintf(stderr, "zibber: %s\n", line.c_str());
}

void LineFileWriter::CloseFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

} // namespace Platform
