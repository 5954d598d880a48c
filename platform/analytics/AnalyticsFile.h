#pragma once
// Reads the local SDK's events files back (LocalAnalytics writes them) and sums them up: how
// often each event was logged, and how many installations reached each step of a funnel.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// One line of the file.
struct AnalyticsRecord {
    std::string install;
    std::string kind; // "event" or "user_property"
    std::string name;
    std::string value; // a user property's value
};

struct AnalyticsFileContents {
    std::vector<AnalyticsRecord> records; // in file order, the rotated file's first
    std::size_t filesRead = 0;
    std::size_t truncatedLines = 0; // a last line without its line feed (a crash cut it short)
    std::size_t badLines = 0;       // other lines that are not a record
};

// Reads "<path>.1" (the older lines, when present) and then `path`. Missing files read as empty.
AnalyticsFileContents ReadAnalyticsFile(const std::filesystem::path& path);
// Appends the records of `text` (whole file contents) to `into`.
void ReadAnalyticsText(const std::string& text, AnalyticsFileContents& into);

struct EventCount {
    std::string name;
    std::uint64_t count = 0;
    std::size_t installations = 0;
};
// Every event name with how often it was logged and by how many installations, most logged first
// (ties by name).
std::vector<EventCount> CountEvents(const std::vector<AnalyticsRecord>& records);

struct FunnelStepCount {
    int number = 0;
    std::string name;
    std::size_t installations = 0; // installations that logged this step's event
    double ofPrevious = 0.0;       // installations / those of the step before (1 for the first step)
    double ofFirst = 0.0;          // installations / those of the first step
};
// The funnel's steps (number and event name, in order) with how many installations reached each.
// A step with no installations before it converts at 0.
std::vector<FunnelStepCount> CountFunnel(const std::vector<AnalyticsRecord>& records,
                                         const std::vector<std::pair<int, std::string>>& steps);

} // namespace Platform
