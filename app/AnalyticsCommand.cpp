// `zibber analytics [--funnel] [--file FILE]...`: what the game has logged to its local analytics
// file, so the numbers can be seen: how often each event was logged, or with --funnel how many
// installations reached each step of the game's funnel and how many of those went on.
#include "app/CommandRegistry.h"

#include "game/record/GameFunnel.h"

#include "framework/online/FirebaseManager.h"

#include "platform/analytics/AnalyticsFile.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace Zibber::App {
namespace {

// Filled by the parser and read when the command runs. An empty `files` stands for the data
// folder's own file.
struct AnalyticsOptions {
    bool funnel = false;
    std::vector<std::string> files;
};

// Takes a ratio, not a percentage: 0.125 gives "12.5%".
std::string Percent(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", ratio * 100.0);
    return text;
}

// The column widths of the heading and of the rows are written out separately, so a change to one
// needs the same change in the other.
void PrintCounts(const std::vector<Platform::AnalyticsRecord>& records, std::ostream& out) {
    const std::vector<Platform::EventCount> counts = Platform::CountEvents(records);
    if (counts.empty()) {
        out << "no events\n";
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%8s  %13s  %s\n", "events", "installations", "name");
    out << line;
    for (const Platform::EventCount& count : counts) {
        std::snprintf(line, sizeof line, "%8llu  %13zu  %s\n", static_cast<unsigned long long>(count.count),
                      count.installations, count.name.c_str());
        out << line;
    }
}

void PrintFunnel(const std::vector<Platform::AnalyticsRecord>& records, std::ostream& out) {
    char line[256];
    std::snprintf(line, sizeof line, "%4s  %-24s  %13s  %11s  %8s\n", "step", "name", "installations",
                  "of previous", "of first");
    out << line;
    // Each Percent() text is a temporary that lives until the end of the snprintf statement, so
    // its pointer is good for that call and must not be kept longer.
    for (const Platform::FunnelStepCount& step : Platform::CountFunnel(records, GameFunnel::Steps())) {
        std::snprintf(line, sizeof line, "%4d  %-24s  %13zu  %11s  %8s\n", step.number, step.name.c_str(),
                      step.installations, Percent(step.ofPrevious).c_str(), Percent(step.ofFirst).c_str());
        out << line;
    }
}

int RunAnalytics(const AnalyticsOptions& options) {
    // A copy, because the options are const and the default path may have to be added.
    std::vector<std::string> files = options.files;
    if (files.empty())
        files.push_back(Tolvan::FirebaseManager::LocalAnalyticsPath().string());
    std::vector<Platform::AnalyticsRecord> records;
    // Counts files, not records: a file that was read but holds no records still goes on to print
    // its table or "no events" and returns 0, while no file at all returns 1.
    std::size_t found = 0;
    for (const std::string& file : files) {
        Platform::AnalyticsFileContents contents = Platform::ReadAnalyticsFile(file);
        found += contents.filesRead;
        // Skipped lines are told on standard error and leave the exit code alone, so standard
        // output carries the table only.
        if (contents.truncatedLines > 0)
            std::fprintf(stderr,
                         "zibber: %s: its last line was cut short (the game stopped while writing it); "
                         "skipped\n",
                         file.c_str());
        if (contents.badLines > 0)
            std::fprintf(stderr, "zibber: %s: %zu lines are not analytics records; skipped\n", file.c_str(),
                         contents.badLines);
        // The records of all files go into one list before anything is counted, so the figures
        // cover the given installations together and not file by file.
        for (Platform::AnalyticsRecord& record : contents.records)
            records.push_back(std::move(record));
    }
    if (found == 0) {
        // The list has at least one entry here, since an empty one was given the default path;
        // with several files only the first is named.
        std::fprintf(stderr, "zibber: no analytics file at %s (nothing logged yet)\n", files.front().c_str());
        return 1;
    }
    if (options.funnel)
        PrintFunnel(records, std::cout);
    else
        PrintCounts(records, std::cout);
    return 0;
}

CommandEntry DeclareAnalytics(CLI::App& parent) {
    // CLI11 writes into these fields when the line is parsed, after this function has returned.
    // The run function's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<AnalyticsOptions>();
    CLI::App* command = parent.add_subcommand(
        "analytics", "Count the events in the local analytics file, or show the funnel");
    command->add_flag("--funnel", options->funnel,
                      "How many installations reached each step of the game's funnel, step by step");
    command->add_option(
        "--file", options->files,
        "An analytics file to read instead of the data folder's (repeat for several installations)");
    return {command, [options] { return RunAnalytics(*options); }};
}

const CommandRegistration s_registration{&DeclareAnalytics};

} // namespace
} // namespace Zibber::App
