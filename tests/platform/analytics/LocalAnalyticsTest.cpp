// The local SDK: the lines it writes (test mode stamps them with a count, so they are exact), the
// dependency check on its worker thread, and the reader that sums the files up.

#include "platform/analytics/LocalAnalytics.h"
#include "platform/analytics/AnalyticsFile.h"

#include "AnalyticsTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using AnalyticsTest::FreshFolder;
using AnalyticsTest::ReadAll;
using AnalyticsTest::WholeLines;
using AnalyticsTest::WriteAll;
using Platform::DependencyStatus;
using Platform::LocalAnalytics;
using Platform::LocalAnalyticsDesc;

// Test mode also fixes the installation to "test", so whole lines can be compared without knowing
// a generated id.
LocalAnalyticsDesc TestDesc(const std::filesystem::path& path) {
    LocalAnalyticsDesc desc;
    desc.path = path;
    desc.testMode = true;
    return desc;
}

TEST(LocalAnalyticsTest, WritesOneExactJsonLinePerCall) {
    const auto path = FreshFolder() / "analytics.jsonl";
    {
        // The inner scope destroys the SDK before the file is read, which gets the queued lines
        // written out.
        LocalAnalytics sdk(TestDesc(path));
        sdk.LogEvent("Start");
        // Does not fit in 32 bits, so a narrowing on the way to the file would change the number.
        sdk.LogEvent("Score", "ms", std::int64_t{-5000000000});
        sdk.LogEvent("Level", "n", std::int32_t{7});
        sdk.LogEvent("Ratio", "r", 0.25);
        // JSON has no way to write NaN, so the parameter stays but its value becomes null.
        sdk.LogEvent("Odd", "nan", std::numeric_limits<double>::quiet_NaN());
        // Covers the characters JSON must escape: quotes, a line feed, a tab, a backslash and a
        // control character. An unescaped line feed would split this event over two lines.
        sdk.LogEvent("Say \"hi\"\n", "text", std::string_view("tab\there\\\x01"));
        // The parameters come out in the order given, not sorted by name: ShareType stays ahead of
        // ButtonName.
        sdk.LogEvent("ShareApp", {{"ShareType", "link"}, {"ButtonName", "Result"}});
        sdk.SetUserProperty("GUEST_USER", "true");
    }
    const std::vector<std::string> expected = {
        R"({"time":0,"install":"test","kind":"event","name":"Start"})",
        R"({"time":1,"install":"test","kind":"event","name":"Score","parameters":{"ms":-5000000000}})",
        R"({"time":2,"install":"test","kind":"event","name":"Level","parameters":{"n":7}})",
        R"({"time":3,"install":"test","kind":"event","name":"Ratio","parameters":{"r":0.25}})",
        R"({"time":4,"install":"test","kind":"event","name":"Odd","parameters":{"nan":null}})",
        R"({"time":5,"install":"test","kind":"event","name":"Say \"hi\"\n","parameters":{"text":"tab\there\\\u0001"}})",
        R"({"time":6,"install":"test","kind":"event","name":"ShareApp","parameters":{"ShareType":"link","ButtonName":"Result"}})",
        R"({"time":7,"install":"test","kind":"user_property","name":"GUEST_USER","value":"true"})",
    };
    const std::vector<std::string> lines = WholeLines(ReadAll(path));
    EXPECT_EQ(lines, expected);
    // Passing false turns parse exceptions off; a line that is not JSON gives a discarded value,
    // and the loop goes on to name every bad one.
    for (const std::string& line : lines)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

TEST(LocalAnalyticsTest, KeepsOneInstallationIdPerFile) {
    const auto folder = FreshFolder();
    const std::string first = LocalAnalytics::InstallationId(folder / "a.jsonl");
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(LocalAnalytics::InstallationId(folder / "a.jsonl"), first);
    EXPECT_NE(LocalAnalytics::InstallationId(folder / "b.jsonl"), first);
    // The id is kept beside the log, under the log's name with ".id" added. Text there that does
    // not have the form of an id must not be handed back as one.
    WriteAll(folder / "a.jsonl.id", "not an id\n");
    EXPECT_NE(LocalAnalytics::InstallationId(folder / "a.jsonl"), "not an id");
}

TEST(LocalAnalyticsThreadSafe, TheCheckAnswersOnItsOwnThreadAfterItsDelay) {
    LocalAnalyticsDesc desc;
    desc.path = FreshFolder() / "analytics.jsonl";
    desc.checkDelay = std::chrono::milliseconds(40);
    desc.checkResult = DependencyStatus::UNAVAILABLE_MISSING;
    LocalAnalytics sdk(desc);
    std::atomic<bool> answered{false};
    std::atomic<int> status{-1};
    std::thread::id answeredOn;
    const auto started = std::chrono::steady_clock::now();
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus result) {
        // The thread id is a plain variable, so it has to be written before the atomic flag is
        // set. The test reads it only after seeing the flag, which makes the write visible to it.
        answeredOn = std::this_thread::get_id();
        status = static_cast<int>(result);
        answered = true;
    });
    EXPECT_FALSE(answered.load()); // not before the call returns
    while (!answered.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The clock started before the call, so the time measured covers the whole delay. Only a lower
    // bound is checked, and a slow machine does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::UNAVAILABLE_MISSING));
}

TEST(LocalAnalyticsThreadSafe, ASdkDestroyedBeforeItsAnswerNeverAnswers) {
    LocalAnalyticsDesc desc;
    desc.path = FreshFolder() / "analytics.jsonl";
    desc.checkDelay = std::chrono::seconds(30);
    // Declared outside the SDK's scope because the callback holds a reference to it, and it must
    // still exist while the SDK shuts down.
    std::atomic<bool> answered{false};
    const auto started = std::chrono::steady_clock::now();
    {
        LocalAnalytics sdk(desc);
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
    }
    EXPECT_FALSE(answered.load());
    // Destruction has to interrupt the pending wait. The 5 second limit is far from both an
    // instant stop and the full 30 seconds, so scheduling delays do not blur the result.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)); // not a 30 s wait
}

TEST(AnalyticsFileTest, SkipsACutShortLastLineAndCountsBadOnes) {
    Platform::AnalyticsFileContents contents;
    Platform::ReadAnalyticsText(R"({"install":"a","kind":"event","name":"One"}
not json
{"install":"a","kind":"event"}
{"install":"a","kind":"user_property","name":"GUEST_USER","value":"true"}
{"install":"a","kind":"event","name":"Two"}
{"install":"a","kind":"ev)",
                                contents);
    // Three of the six lines become records. "not json" and the event without a name are the two
    // bad lines, while the last one lacks its line feed and counts as truncated instead of bad.
    ASSERT_EQ(contents.records.size(), 3u);
    EXPECT_EQ(contents.records[0].name, "One");
    EXPECT_EQ(contents.records[1].value, "true");
    EXPECT_EQ(contents.records[2].name, "Two");
    EXPECT_EQ(contents.badLines, 2u);
    EXPECT_EQ(contents.truncatedLines, 1u);
}

TEST(AnalyticsFileTest, ReadsTheRotatedFileFirst) {
    const auto path = FreshFolder() / "analytics.jsonl";
    WriteAll(path, "{\"install\":\"a\",\"kind\":\"event\",\"name\":\"New\"}\n");
    // Only the current file exists at this point; the absent rotated one is simply not counted.
    EXPECT_EQ(Platform::ReadAnalyticsFile(path).filesRead, 1u);
    // Written later than the current file but still read first, so the order follows the role of
    // each file and not its age on disk. Records then run from oldest to newest.
    WriteAll(Platform::LineFileWriter::RotatedPath(path),
             "{\"install\":\"a\",\"kind\":\"event\",\"name\":\"Old\"}\n");
    const Platform::AnalyticsFileContents contents = Platform::ReadAnalyticsFile(path);
    EXPECT_EQ(contents.filesRead, 2u);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[0].name, "Old");
    EXPECT_EQ(contents.records[1].name, "New");
}

TEST(AnalyticsFileTest, CountsEventsAndTheFunnelByInstallation) {
    std::vector<Platform::AnalyticsRecord> records;
    const auto event = [&records](const char* install, const char* name) {
        records.push_back({install, "event", name, ""});
    };
    // Three installations: a reaches step 3, b step 2, c only step 1; a logs "Tap" twice.
    for (const char* install : {"a", "b", "c"})
        event(install, "FUNNEL_1");
    event("a", "FUNNEL_2");
    event("b", "FUNNEL_2");
    event("a", "FUNNEL_3");
    event("a", "Tap");
    event("a", "Tap");
    // Shares its name with the Tap events. If the kind were ignored, Tap would count 3 from two
    // installations instead of 2 from one.
    records.push_back({"c", "user_property", "Tap", "x"}); // not an event

    const std::vector<Platform::EventCount> counts = Platform::CountEvents(records);
    ASSERT_EQ(counts.size(), 4u);
    // Sorted by count, highest first: 3 for FUNNEL_1, then FUNNEL_2 and Tap tied at 2 with
    // FUNNEL_2 ahead, and FUNNEL_3 last with 1.
    EXPECT_EQ(counts[0].name, "FUNNEL_1");
    EXPECT_EQ(counts[0].count, 3u);
    EXPECT_EQ(counts[1].name, "FUNNEL_2");
    EXPECT_EQ(counts[2].name, "Tap");
    EXPECT_EQ(counts[2].count, 2u);
    EXPECT_EQ(counts[2].installations, 1u);

    // Step 4 was never logged, yet it gets its own row with zeros instead of being left out.
    const auto funnel =
        Platform::CountFunnel(records, {{1, "FUNNEL_1"}, {2, "FUNNEL_2"}, {3, "FUNNEL_3"}, {4, "FUNNEL_4"}});
    ASSERT_EQ(funnel.size(), 4u);
    const std::size_t installs[] = {3, 2, 1, 0};
    // Each step is divided by the one before and by the first. Step 3 has one installation: 1 / 2
    // = 0.5 of step 2 and 1 / 3 of step 1. The first step has none before it and reports 1.
    const double ofPrevious[] = {1.0, 2.0 / 3.0, 0.5, 0.0};
    const double ofFirst[] = {1.0, 2.0 / 3.0, 1.0 / 3.0, 0.0};
    for (std::size_t i = 0; i < funnel.size(); ++i) {
        EXPECT_EQ(funnel[i].installations, installs[i]) << i;
        EXPECT_DOUBLE_EQ(funnel[i].ofPrevious, ofPrevious[i]) << i;
        EXPECT_DOUBLE_EQ(funnel[i].ofFirst, ofFirst[i]) << i;
    }
}

} // namespace
