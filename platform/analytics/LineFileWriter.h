#pragma once
// Appends lines of text to a file from a thread of its own (in the page, which has none, from a timer
// of the browser's event loop), so that the thread that hands a line
// over never waits for the disk, nor wakes the writer (lines are written within a tenth of a
// second, at once when the queue is half full). A line is queued whole and written whole: after a crash the
// file ends at a line feed, or at most its last line is cut short, and reopening the file cuts such a tail
// off before anything is appended. Past a size the file is renamed to "<file>.1" (replacing the one before)
// and a new one begun. A file that cannot be written (no folder, read-only, disk full) drops its lines, and
// the first such failure is said once.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

struct LineFileWriterDesc {
    std::filesystem::path path;
    // A line that would take the file past this many bytes goes to a new file.
    std::uintmax_t maxBytes = 1024 * 1024;
    // Lines queued and not yet written at most; a line beyond them is dropped.
    std::size_t capacity = 4096;
    // Told the first failure of the file in one line; empty: standard error.
    std::function<void(const std::string&)> onProblem;
};

class LineFileWriter {
public:
    explicit LineFileWriter(LineFileWriterDesc desc);
    // Writes what is queued, then stops its thread.
    ~LineFileWriter();
    LineFileWriter(const LineFileWriter&) = delete;
    LineFileWriter& operator=(const LineFileWriter&) = delete;

    // Queues `line` (without its line feed; one must not be in it). Takes the text over without
    // copying it and allocates nothing; never waits for the file. False when the queue is full and
    // the line was dropped. Any thread.
    bool Push(std::string&& line);
    // Waits until every line queued before the call has been written or dropped. For tests and
    // shutdown, not for a frame.
    void Flush();

    // Lines written to the file so far, and lines dropped (queue full or the file refused them).
    std::uint64_t writtenLines() const { return m_written.load(std::memory_order_acquire); }
    std::uint64_t droppedLines() const { return m_dropped.load(std::memory_order_acquire); }

    // "<file>.1": where a file past its size goes.
    static std::filesystem::path RotatedPath(const std::filesystem::path& path);
    // Cuts an open file back to just after its last line feed (to nothing when it has none), so
    // that a line a crash cut short is not glued to the next one. False when it could not.
    static bool TrimPartialLine(int fd);

private:
    void Run();
    // Takes every queued line into `batch`, each followed by a line feed; answers how many.
    std::size_t TakeQueued(std::vector<std::string>& batch);
    void WriteBatch(std::vector<std::string>& batch);
    bool EnsureOpen();
    void Rotate();
    bool WriteAll(const std::string& bytes);
    void Fail(const char* what, int error);
    void CloseFile();
    // The page's form, which has no thread: writes what is queued now (from its timer, a full
    // half of the queue, Flush or the destructor).
    void WriteQueued();
    static void OnTimer(void* writer);

    LineFileWriterDesc m_desc;

    // The queue: a ring whose producers take m_pushLock among themselves only; the writer thread
    // never takes it, so a producer never waits for the disk.
    std::vector<std::string> m_slots;
    std::mutex m_pushLock;
    std::atomic<std::uint64_t> m_head{0}; // next slot a producer fills
    std::atomic<std::uint64_t> m_tail{0}; // next slot the writer takes

    std::atomic<bool> m_signalled{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wake;

    std::mutex m_doneLock;
    std::condition_variable m_doneChanged;
    std::uint64_t m_done = 0; // lines taken from the queue and written or dropped

    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_dropped{0};

    // Writer thread only.
    int m_fd = -1;
    std::string m_bytes; // the batch being written
    std::uintmax_t m_size = 0;
    bool m_told = false;
    long m_timer = 0; // the page's pending write (its timer's id); unused natively

    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace Platform
