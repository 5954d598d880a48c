/*
 * Collects the lines sent to DebugEmpty in one static list while a capture object lives.
 */
#pragma once
// Routes DebugEmpty into a list for the length of one test.

#include "framework/diagnostics/DebugEmpty.h"

#include <string>
#include <string_view>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        // The list outlives each capture, so lines of an earlier one are dropped here.
        Lines().clear();
        Tolvan::DebugEmpty::SetSink(&Record);
    }
    // Sets no sink rather than the previous one, so captures must not overlap.
    ~LogCapture() { Tolvan::DebugEmpty::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return Lines(); }
    void Clear() { Lines().clear(); }
    // How many lines begin with `prefix`.
    std::size_t CountStartingWith(std::string_view prefix) const {
        std::size_t count = 0;
        for (const std::string& line : Lines())
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Record(Tolvan::LogLevel, std::string_view line) { Lines().emplace_back(line); }
};
