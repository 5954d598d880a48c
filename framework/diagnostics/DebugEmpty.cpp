/*
 * Expands indexed placeholders in one left-to-right pass and hands each finished line to a single
 * process-wide sink, an atomic function pointer read afresh for every line.
 */
#include "framework/diagnostics/DebugEmpty.h"

#include <atomic>
#include <cstdio>

namespace Tolvan {

namespace {
std::atomic<LogSink> g_sink{nullptr};
}

std::string FormatIndexed(std::string_view format, const std::string* args, std::size_t count) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested first, so {{0}} comes out as the literal {0} and not as an
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
                index = index * 10 + static_cast<std::size_t>(format[end] - '0');
                ++end;
            }
            // With one argument, {1} fails the index test and {} the digit test; both are then
            // copied out character by character.
            if (end > i + 1 && end < format.size() && format[end] == '}' && index < count) {
                out += args[index];
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void DebugEmpty::SetSink(LogSink sink) { g_sink.store(sink); }

LogSink DebugEmpty::sink() { return g_sink.load(std::memory_order_relaxed); }

void DebugEmpty::Write(LogLevel level, std::string_view line) {
    if (LogSink current = sink())
        current(level, line);
}

void StandardErrorLogSink(LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "log";
    // The precision bounds the read, because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

} // namespace Tolvan
