/*
 * Turns events files into records and sums those up. ReadAnalyticsFile passes each file's text to
 * ReadAnalyticsText, which splits it into lines and has ReadRecord check each one; lines that do
 * not fit are counted and skipped, so damage costs only those lines. CountEvents and CountFunnel
 * then work on the records alone and keep no state between calls.
 */
#include "platform/analytics/AnalyticsFile.h"

#include "platform/analytics/LineFileWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace Platform {

namespace {

bool ReadRecord(const std::string& line, AnalyticsRecord& record) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object())
        return false;
    // Fails when the key is missing or its value is not a string, so a number is not converted.
    const auto text = [&json](const char* key, std::string& into) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string())
            return false;
        into = it->get<std::string>();
        return true;
    };
    if (!text("install", record.install) || !text("kind", record.kind) || !text("name", record.name))
        return false;
    if (record.kind == "user_property")
        return text("value", record.value);
    // Any other kind makes the line bad. An event's value stays empty even if the line has one.
    return record.kind == "event";
}

} // namespace

void ReadAnalyticsText(const std::string& text, AnalyticsFileContents& into) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            ++into.truncatedLines; // the writer ends every line it finishes with a line feed
            return;
        }
        AnalyticsRecord record;
        // An empty line counts as bad: two line feeds in a row have end equal to start.
        if (end > start && ReadRecord(text.substr(start, end - start), record))
            into.records.push_back(std::move(record));
        else
            ++into.badLines;
        start = end + 1;
    }
}

AnalyticsFileContents ReadAnalyticsFile(const std::filesystem::path& path) {
    AnalyticsFileContents contents;
    for (const std::filesystem::path& file : {LineFileWriter::RotatedPath(path), path}) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;
        ++contents.filesRead;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each file is split on its own, so a cut last line in the rotated file does not merge
        // with the first line of the newer one.
        ReadAnalyticsText(text, contents);
    }
    return contents;
}

std::vector<EventCount> CountEvents(const std::vector<AnalyticsRecord>& records) {
    std::map<std::string, std::pair<std::uint64_t, std::set<std::string>>> byName;
    for (const AnalyticsRecord& record : records) {
        if (record.kind != "event")
            continue;
        // The first use of a name creates its entry with a count of 0 and no installations.
        auto& entry = byName[record.name];
        ++entry.first;
        entry.second.insert(record.install);
    }
    std::vector<EventCount> counts;
    for (auto& [name, entry] : byName)
        counts.push_back({name, entry.first, entry.second.size()});
    // The map yields names in order and a stable sort keeps that order among equal counts; a plain
    // sort could mix the ties.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const EventCount& a, const EventCount& b) { return a.count > b.count; });
    return counts;
}

std::vector<FunnelStepCount> CountFunnel(const std::vector<AnalyticsRecord>& records,
                                         const std::vector<std::pair<int, std::string>>& steps) {
    std::map<std::string, std::set<std::string>> installsByName;
    // Order in time is not looked at: an installation counts for a step even without the steps
    // before it, so a ratio can exceed 1.
    for (const AnalyticsRecord& record : records)
        if (record.kind == "event")
            installsByName[record.name].insert(record.install);
    std::vector<FunnelStepCount> counts;
    for (const auto& [number, name] : steps) {
        FunnelStepCount step;
        step.number = number;
        step.name = name;
        if (const auto it = installsByName.find(name); it != installsByName.end())
            step.installations = it->second.size();
        // Reads step by reference, so installations must be set before it is called. A base of 0
        // gives 0 instead of a division by zero.
        const auto ratio = [&step](std::size_t before) {
            return before > 0 ? static_cast<double>(step.installations) / static_cast<double>(before) : 0.0;
        };
        step.ofPrevious =
            counts.empty() ? (step.installations > 0 ? 1.0 : 0.0) : ratio(counts.back().installations);
        // For steps reached by 200, 150 and 60 installations, the third gets 60 / 150 = 0.4 of the
        // previous and 60 / 200 = 0.3 of the first.
        step.ofFirst = counts.empty() ? step.ofPrevious : ratio(counts.front().installations);
        counts.push_back(step);
    }
    return counts;
}

} // namespace Platform
