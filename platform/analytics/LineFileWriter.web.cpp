// The page has one thread: lines wait in the queue for a timer of the browser's event loop, and
// each written batch is copied to the page's storage (the data folder lives in memory there).
#include "platform/analytics/LineFileWriter.h"

#include "platform/storage/DurableWrites.h"

#include <emscripten/eventloop.h>

#include <utility>

namespace Platform {

namespace {

// How long queued lines may wait, as natively; a queue half full is written at once.
constexpr double kBatchWaitMs = 100.0;

} // namespace

LineFileWriter::LineFileWriter(LineFileWriterDesc desc)
    : m_desc(std::move(desc)), m_slots(m_desc.capacity > 0 ? m_desc.capacity : 1) {}

LineFileWriter::~LineFileWriter() {
    WriteQueued();
    CloseFile();
}

bool LineFileWriter::Push(std::string&& line) {
    const std::uint64_t head = m_head.load(std::memory_order_relaxed);
    const std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
    if (head - tail >= m_slots.size()) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    m_slots[head % m_slots.size()] = std::move(line);
    m_head.store(head + 1, std::memory_order_relaxed);
    if (head + 1 - tail >= (m_slots.size() + 1) / 2)
        WriteQueued();
    else if (m_timer == 0)
        m_timer = emscripten_set_timeout(&LineFileWriter::OnTimer, kBatchWaitMs, this);
    return true;
}

void LineFileWriter::Flush() {
    WriteQueued();
}

void LineFileWriter::OnTimer(void* writer) {
    auto* self = static_cast<LineFileWriter*>(writer);
    self->m_timer = 0; // it has fired: nothing to clear
    self->WriteQueued();
}

void LineFileWriter::WriteQueued() {
    if (m_timer != 0) {
        emscripten_clear_timeout(m_timer);
        m_timer = 0;
    }
    std::vector<std::string> batch;
    const std::size_t taken = TakeQueued(batch);
    if (taken == 0)
        return;
    WriteBatch(batch);
    m_done += taken;
    DurableWrites::Flush();
}

} // namespace Platform
