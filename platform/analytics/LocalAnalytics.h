#pragma once
// The local analytics SDK: it behaves like an online one without a network. Its dependency check
// completes on a worker thread after a short delay (in the page, from a timer of the browser's
// event loop); events and user properties become one JSON
// object per line, queued to a background writer (LineFileWriter) that appends them to a file in
// the data folder. Each line carries the installation's id (kept in "<file>.id"), so files of
// several installations can be read together. Test mode answers the check at once on the calling
// thread, stamps lines with a count instead of the clock and uses the id "test".
//
// A line: {"time":<ms since 1970 or count>,"install":"<id>","kind":"event"|"user_property",
//          "name":"...", "parameters":{...}} for events, "value":"..." for user properties.

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/LineFileWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform {

struct LocalAnalyticsDesc {
    std::filesystem::path path; // the events file, e.g. <data folder>/analytics.jsonl
    bool testMode = false;
    // What the dependency check answers, and after how long (test mode: at once).
    DependencyStatus checkResult = DependencyStatus::AVAILABLE;
    std::chrono::milliseconds checkDelay{250};
    std::uintmax_t maxFileBytes = 1024 * 1024;
    std::size_t queueCapacity = 4096;
    std::function<void(const std::string&)> onProblem; // the writer's one line; empty: standard error
};

class LocalAnalytics final : public AnalyticsSdk {
public:
    explicit LocalAnalytics(LocalAnalyticsDesc desc);
    // Stops a pending check without its answer, then writes what is queued.
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) override;
    void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t value) override;
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) override;
    void LogEvent(std::string_view name, std::string_view parameterName, double value) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    // Waits until every line so far is in the file. Not for a frame.
    void Flush() { m_writer.Flush(); }
    const LineFileWriter& writer() const { return m_writer; }
    const std::string& installationId() const { return m_installId; }

    // The installation's id kept beside `path`: read, or made (16 random hex digits) and stored.
    static std::string InstallationId(const std::filesystem::path& path);

private:
    // The line's opening up to the name's closing quote; `kind` is "event" or "user_property".
    std::string BeginLine(std::string_view kind, std::string_view name, std::size_t extra);
    void Push(std::string&& line) { m_writer.Push(std::move(line)); }
    void StopCheck();

    LocalAnalyticsDesc m_desc;
    std::string m_installId;
    std::atomic<std::uint64_t> m_sequence{0};

    std::mutex m_checkLock;
    std::condition_variable m_checkWake;
    bool m_checkStop = false;
    std::thread m_check;
    // The page's form, which has no thread: the answers waiting for its timer, and the timer's id.
    std::vector<std::function<void(DependencyStatus)>> m_checkWaiting;
    long m_checkTimer = 0;
    static void OnCheckTimer(void* analytics);

    LineFileWriter m_writer;
};

// Appends `text` to `out` as the inside of a JSON string (quotes, backslashes and control
// characters escaped; other bytes as they are).
void AppendJsonEscaped(std::string& out, std::string_view text);
// The length AppendJsonEscaped adds for `text`.
std::size_t JsonEscapedSize(std::string_view text);

} // namespace Platform
