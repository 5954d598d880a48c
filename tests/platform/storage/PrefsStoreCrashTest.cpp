// A writer process is killed with SIGKILL at random moments; after each kill the store must hold,
// for every key, either the value last reported durable or the one being written, intact.

#include "platform/storage/PrefsStore.h"

#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace {

using Platform::PrefsStore;
using Platform::PrefsValue;

constexpr int kKeyCount = 5;
const char* const kKeys[kKeyCount] = {"text.short", "text.long", "int", "long", "float"};

// The value of generation `generation` of key `key`: recognisable and checkable byte for byte.
PrefsValue ValueFor(int key, std::uint32_t generation) {
    switch (key) {
    case 0:
    case 1: {
        // The long text spans several database pages, so a torn write would show.
        const std::size_t size = key == 0 ? 40 : 9000;
        std::string text = "g=" + std::to_string(generation) + "|";
        for (std::size_t i = text.size(); i < size; ++i)
            text.push_back(i % 17 == 0 ? '\0' : static_cast<char>('a' + (generation + i) % 26));
        return text;
    }
    case 2:
        return static_cast<std::int32_t>(generation * 3 + 1);
    case 3:
        return static_cast<std::int64_t>(generation) * 1000000007LL;
    default: {
        const std::uint32_t bits = 0x3f800000u + generation; // 1.0f and the floats just above it
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

// The generation `store` holds for `key`: 0 when absent, nullopt when the value is not exactly
// one that ValueFor makes.
std::optional<std::uint32_t> GenerationIn(const PrefsStore& store, int key) {
    if (!store.HasKey(kKeys[key]))
        return 0u;
    std::optional<PrefsValue> actual;
    std::uint32_t generation = 0;
    if (key <= 1) {
        if (const auto text = store.Get<std::string>(kKeys[key]); text && text->rfind("g=", 0) == 0) {
            generation = static_cast<std::uint32_t>(std::strtoul(text->c_str() + 2, nullptr, 10));
            actual = *text;
        }
    } else if (key == 2) {
        if (const auto value = store.Get<std::int32_t>(kKeys[key])) {
            generation = static_cast<std::uint32_t>(*value - 1) / 3;
            actual = *value;
        }
    } else if (key == 3) {
        if (const auto value = store.Get<std::int64_t>(kKeys[key])) {
            generation = static_cast<std::uint32_t>(*value / 1000000007LL);
            actual = *value;
        }
    } else if (const auto value = store.Get<float>(kKeys[key])) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &*value, sizeof bits);
        generation = bits - 0x3f800000u;
        actual = *value; // finite, so == compares exactly
    }
    if (!actual || *actual != ValueFor(key, generation))
        return std::nullopt;
    return generation;
}

struct Report {
    std::uint32_t key;
    std::uint32_t generation;
};

// The child: writes every key in turn with its next generation, reporting each durable write.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, int reportFd) {
    PrefsStore store(path);
    std::uint32_t generations[kKeyCount] = {};
    for (int key = 0; key < kKeyCount; ++key)
        generations[key] = GenerationIn(store, key).value_or(0);
    for (int round = 0; round < 1000000; ++round) {
        for (int key = 0; key < kKeyCount; ++key) {
            const std::uint32_t next = generations[key] + 1;
            if (!store.Set(kKeys[key], ValueFor(key, next)))
                ::_exit(3);
            generations[key] = next;
            const Report report{static_cast<std::uint32_t>(key), next};
            if (::write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
                ::_exit(4);
        }
    }
    ::_exit(5);
}

// Reads whole reports from `fd` until `deadline` (or end of file when `deadline` is null).
void ReadReports(int fd, std::uint32_t* lastDurable, const std::chrono::steady_clock::time_point* deadline,
                 int& reportCount) {
    Report report{};
    std::size_t filled = 0;
    for (;;) {
        if (deadline != nullptr) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                continue;
        }
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(&report) + filled, sizeof report - filled);
        if (got <= 0)
            return;
        filled += static_cast<std::size_t>(got);
        if (filled == sizeof report) {
            filled = 0;
            ++reportCount;
            if (report.key < kKeyCount && report.generation > lastDurable[report.key])
                lastDurable[report.key] = report.generation;
        }
    }
}

TEST(PrefsStoreCrash, EveryKeyHoldsItsLastDurableValueOrTheNextAfterSigkill) {
    PrefsTest::TempFolder folder;
    const auto path = folder / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 40);

    std::uint32_t stored[kKeyCount] = {}; // generation found after the previous round
    int totalReports = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);

        std::uint32_t lastDurable[kKeyCount];
        std::copy(std::begin(stored), std::end(stored), lastDurable);
        int reports = 0;
        // Let the child get going (its first report), then kill it a random moment later.
        const auto firstReport = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (reports == 0 && std::chrono::steady_clock::now() < firstReport) {
            const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            ReadReports(fds[0], lastDurable, &soon, reports);
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
        ReadReports(fds[0], lastDurable, &killAt, reports);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        ReadReports(fds[0], lastDurable, nullptr, reports);
        ::close(fds[0]);
        ASSERT_GT(reports, 0) << "the writer never reported a durable write";
        totalReports += reports;

        PrefsStore store(path);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.movedAsidePath().empty());
        for (int key = 0; key < kKeyCount; ++key) {
            const std::optional<std::uint32_t> generation = GenerationIn(store, key);
            ASSERT_TRUE(generation) << kKeys[key] << " holds a value that was never written";
            EXPECT_TRUE(*generation == lastDurable[key] || *generation == lastDurable[key] + 1)
                << kKeys[key] << " holds generation " << *generation << ", last durable " << lastDurable[key];
            stored[key] = *generation;
        }
    }
    EXPECT_GT(totalReports, 10);
}

} // namespace
