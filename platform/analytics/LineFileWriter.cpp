// The writer's thread; the page's form (no threads there) is LineFileWriter.web.cpp, the file work
// both share is LineFileWriterFile.cpp.
#include "platform/analytics/LineFileWriter.h"

#include <chrono>
#include <utility>

namespace Platform {

namespace {

// How long queued lines may wait for the writer. A producer wakes it sooner only when the queue
// is half full: waking a thread is a system call, and the woken writer may take the producer's
// processor, so a frame that logs an event would otherwise wait for it.
constexpr auto kBatchWait = std::chrono::milliseconds(100);

} // namespace

LineFileWriter::LineFileWriter(LineFileWriterDesc desc)
    : m_desc(std::move(desc)), m_slots(m_desc.capacity > 0 ? m_desc.capacity : 1),
      m_thread([this] { Run(); }) {}

LineFileWriter::~LineFileWriter() {
    m_stop.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_wake.notify_one();
    }
    m_thread.join();
    CloseFile();
}

bool LineFileWriter::Push(std::string&& line) {
    {
        std::lock_guard<std::mutex> lock(m_pushLock);
        const std::uint64_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) >= m_slots.size()) {
            m_dropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        m_slots[head % m_slots.size()] = std::move(line);
        m_head.store(head + 1, std::memory_order_release);
        if (head + 1 - m_tail.load(std::memory_order_acquire) < (m_slots.size() + 1) / 2)
            return true;
    }
    if (!m_signalled.exchange(true, std::memory_order_acq_rel))
        m_wake.notify_one();
    return true;
}

void LineFileWriter::Flush() {
    std::uint64_t target = 0;
    {
        std::lock_guard<std::mutex> lock(m_pushLock);
        target = m_head.load(std::memory_order_relaxed);
    }
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_signalled.store(true, std::memory_order_release);
        m_wake.notify_one();
    }
    std::unique_lock<std::mutex> lock(m_doneLock);
    m_doneChanged.wait(lock, [&] { return m_done >= target; });
}

void LineFileWriter::Run() {
    std::vector<std::string> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_wakeLock);
            m_wake.wait_for(lock, kBatchWait, [this] {
                return m_signalled.load(std::memory_order_acquire) || m_stop.load(std::memory_order_acquire);
            });
        }
        m_signalled.store(false, std::memory_order_release);
        const bool stopping = m_stop.load(std::memory_order_acquire);
        batch.clear();
        const std::size_t taken = TakeQueued(batch);
        if (taken > 0)
            WriteBatch(batch);
        {
            std::lock_guard<std::mutex> lock(m_doneLock);
            m_done += taken;
        }
        m_doneChanged.notify_all();
        if (stopping && m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_relaxed))
            return;
    }
}

} // namespace Platform
