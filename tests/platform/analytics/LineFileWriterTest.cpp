// The background line writer: whole lines from any thread, rotation past a size, a cut-short tail
// removed before appending, a killed writer, and files that refuse writes.

#include "platform/analytics/LineFileWriter.h"

#include "AnalyticsTestFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using AnalyticsTest::FreshFolder;
using AnalyticsTest::ReadAll;
using AnalyticsTest::WholeLines;
using AnalyticsTest::WriteAll;
using Platform::LineFileWriter;
using Platform::LineFileWriterDesc;

LineFileWriterDesc DescFor(const std::filesystem::path& path, std::vector<std::string>* problems = nullptr) {
    LineFileWriterDesc desc;
    desc.path = path;
    if (problems != nullptr)
        desc.onProblem = [problems](const std::string& line) { problems->push_back(line); };
    return desc;
}

// "line <i> " padded with its own digits to a fixed width, so a torn line shows.
std::string Line(int i) {
    std::string line = "line " + std::to_string(i) + " ";
    while (line.size() < 48)
        line += static_cast<char>('0' + i % 10);
    return line;
}

TEST(LineFileWriterThreadSafe, LinesFromSeveralThreadsArriveWholeAndOnce) {
    const auto path = FreshFolder() / "events.jsonl";
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    {
        LineFileWriterDesc desc = DescFor(path);
        desc.capacity = kThreads * kEach; // nothing dropped: every line must arrive
        LineFileWriter writer(desc);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&writer, t] {
                for (int i = 0; i < kEach; ++i)
                    EXPECT_TRUE(writer.Push(Line(t * kEach + i)));
            });
        for (std::thread& thread : threads)
            thread.join();
        writer.Flush();
        EXPECT_EQ(writer.writtenLines(), static_cast<std::uint64_t>(kThreads * kEach));
        EXPECT_EQ(writer.droppedLines(), 0u);
    } // the destructor writes nothing more and stops
    const std::string text = ReadAll(path);
    ASSERT_EQ(text.back(), '\n');
    std::set<std::string> seen;
    for (const std::string& line : WholeLines(text))
        EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    for (int i = 0; i < kThreads * kEach; ++i)
        EXPECT_EQ(seen.count(Line(i)), 1u) << i;
}

TEST(LineFileWriterThreadSafe, DestructionWritesWhatIsQueued) {
    const auto path = FreshFolder() / "events.jsonl";
    {
        LineFileWriter writer(DescFor(path));
        for (int i = 0; i < 100; ++i)
            writer.Push(Line(i));
    }
    EXPECT_EQ(WholeLines(ReadAll(path)).size(), 100u);
}

TEST(LineFileWriterThreadSafe, RotatesPastItsSizeKeepingTheNewestLinesInOrder) {
    const auto path = FreshFolder() / "events.jsonl";
    LineFileWriterDesc desc = DescFor(path);
    desc.maxBytes = 49 * 4; // four lines of 48 characters and a line feed
    LineFileWriter writer(desc);
    for (int i = 0; i < 30; ++i) {
        writer.Push(Line(i));
        if (i % 7 == 0)
            writer.Flush(); // lines reach the file in batches of different sizes
    }
    writer.Flush();
    const std::string current = ReadAll(path);
    const std::string older = ReadAll(LineFileWriter::RotatedPath(path));
    EXPECT_LE(current.size(), desc.maxBytes);
    EXPECT_LE(older.size(), desc.maxBytes);
    std::vector<std::string> lines = WholeLines(older);
    for (const std::string& line : WholeLines(current))
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Line(29));
    const int first = 30 - static_cast<int>(lines.size());
    EXPECT_GE(lines.size(), 5u); // more than one file's worth survives
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], Line(first + static_cast<int>(i)));
}

TEST(LineFileWriterThreadSafe, ReopeningCutsALineACrashLeftShort) {
    const auto folder = FreshFolder();
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"one\ntwo\ntw", "one\ntwo\nthree\n"},
        {"no line feed at all", "three\n"},
        {"one\n", "one\nthree\n"},
        {"", "three\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto path = folder / ("case" + std::to_string(n++));
        WriteAll(path, c.before);
        {
            LineFileWriter writer(DescFor(path));
            writer.Push("three");
        }
        EXPECT_EQ(ReadAll(path), c.after) << "before: " << c.before;
    }
}

TEST(LineFileWriterThreadSafe, AFileThatCannotBeOpenedDropsItsLinesAndSaysSoOnce) {
    const auto folder = FreshFolder();
    WriteAll(folder / "not-a-folder", "x");
    std::vector<std::string> problems;
    LineFileWriter writer(DescFor(folder / "not-a-folder" / "events.jsonl", &problems));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(writer.Push(Line(i))); // the frame's side never learns of the disk
        writer.Flush();
    }
    EXPECT_EQ(writer.writtenLines(), 0u);
    EXPECT_EQ(writer.droppedLines(), 3u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be opened"), std::string::npos) << problems[0];
}

TEST(LineFileWriterThreadSafe, AFullDiskDropsItsLinesAndSaysSoOnce) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    std::vector<std::string> problems;
    LineFileWriter writer(DescFor("/dev/full", &problems));
    for (int i = 0; i < 3; ++i) {
        writer.Push(Line(i));
        writer.Flush();
    }
    EXPECT_EQ(writer.writtenLines(), 0u);
    EXPECT_EQ(writer.droppedLines(), 3u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("No space left"), std::string::npos) << problems[0];
}

// A writer process killed at a random moment leaves whole lines, at most a cut-short last one,
// and the next writer appends after the last whole line.
TEST(LineFileWriterThreadSafe, AKilledWriterLeavesOnlyWholeLines) {
    const auto folder = FreshFolder();
    for (int round = 0; round < 5; ++round) {
        const auto path = folder / ("round" + std::to_string(round));
        LineFileWriterDesc desc = DescFor(path);
        desc.maxBytes = std::uintmax_t{1} << 40; // one file, so every line is checked in order
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LineFileWriter writer(desc);
            // A full queue refuses a line: the same line is offered again, so the file's lines
            // stay numbered without gaps.
            for (int i = 0;;) {
                if (writer.Push(Line(i)))
                    ++i;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + round * 17));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string killed = ReadAll(path);
        const std::vector<std::string> lines = WholeLines(killed);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], Line(static_cast<int>(i))) << "round " << round;
        {
            LineFileWriter writer(desc);
            writer.Push("after");
        }
        std::vector<std::string> expected = lines;
        expected.push_back("after");
        const std::string reopened = ReadAll(path);
        EXPECT_EQ(reopened.back(), '\n');
        EXPECT_EQ(WholeLines(reopened), expected) << "round " << round;
    }
}

} // namespace
