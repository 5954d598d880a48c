/*
 * Exercises PrefsStore through its public calls, mostly by the same path: write through one store,
 * let its scope close it, then open a second one on the same file and compare. The reopen matters
 * because a store also answers from memory, which would hide a value that never reached the disk.
 * Other tests prepare the file first, with garbage, zero bytes or a leftover log, and check what
 * is moved aside, what is kept and what is printed. The rest cover a store with no usable file and
 * two threads sharing one store.
 */
#include "platform/storage/PrefsStore.h"

#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

using Platform::PrefsStore;
using Platform::PrefsValue;
using PrefsTest::CountFiles;
using PrefsTest::ReadFile;
using PrefsTest::TempFolder;
using PrefsTest::WriteFile;

// Copies the bytes instead of casting the pointer, which the aliasing rules forbid. 1.0f gives
// 0x3f800000.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whatever `key` holds, whichever type it is.
std::optional<PrefsValue> Any(const PrefsStore& store, std::string_view key) {
    // A Get for the wrong type answers absent, so at most one of these tries succeeds and their
    // order does not affect the result.
    if (auto v = store.Get<std::int32_t>(key))
        return PrefsValue(*v);
    if (auto v = store.Get<float>(key))
        return PrefsValue(*v);
    if (auto v = store.Get<std::int64_t>(key))
        return PrefsValue(*v);
    if (auto v = store.Get<std::string>(key))
        return PrefsValue(*v);
    return std::nullopt;
}

// Equality of type and value, floats by bit pattern (so NaN equals the same NaN).
::testing::AssertionResult Same(const std::optional<PrefsValue>& actual, const PrefsValue& expected) {
    if (!actual)
        return ::testing::AssertionFailure() << "absent";
    // Compared before the values so that a 32-bit 7 does not pass for a 64-bit 7. It also makes
    // the std::get<float> below sure to find a float.
    if (actual->index() != expected.index())
        return ::testing::AssertionFailure() << "type " << actual->index() << " instead of " << expected.index();
    // With == a NaN would differ from itself and -0.0 would equal 0.0, so the first would fail
    // wrongly and the second would hide a lost sign.
    if (const float* f = std::get_if<float>(&expected)) {
        if (Bits(std::get<float>(*actual)) != Bits(*f))
            return ::testing::AssertionFailure() << "float bits " << Bits(std::get<float>(*actual));
        return ::testing::AssertionSuccess();
    }
    if (*actual != expected)
        return ::testing::AssertionFailure() << "different value";
    return ::testing::AssertionSuccess();
}

std::string AllBytes() {
    std::string bytes;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

struct Entry {
    std::string key;
    PrefsValue value;
};

// Values at the edges of each type; every one must come back identical after a reopen.
std::vector<Entry> EdgeValues() {
    // The length 4 in text.nul is needed, as a plain literal would stop at the first NUL and give
    // "a". The payload NaN has its sign bit and low bits set, which a store that rebuilds NaN from
    // scratch would lose. 1 << 20 makes a text of one mebibyte.
    return {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.zero", std::int32_t{0}},
        {"long.min", std::numeric_limits<std::int64_t>::min()},
        {"long.max", std::numeric_limits<std::int64_t>::max()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.nan.payload", FromBits(0xffc12345u)},
        {"float.negzero", -0.0f},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.third", 1.0f / 3.0f},
        {"text.empty", std::string()},
        {"text.nul", std::string("a\0b\0", 4)},
        {"text.bytes", AllBytes()},
        {"text.utf8", std::string("\xed\x95\x9c\xea\xb8\x80 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x99\x82")},
        {"text.large", std::string(1 << 20, 'z')},
    };
}

TEST(PrefsStore, EveryTypeRoundTripsExactlyInMemoryAndAfterReopen) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    const std::vector<Entry> entries = EdgeValues();
    {
        PrefsStore store(path);
        ASSERT_TRUE(store.isPersistent());
        for (const Entry& entry : entries)
            EXPECT_TRUE(store.Set(entry.key, entry.value)) << entry.key;
        // A separate loop, so that a later Set that spoils an earlier key is noticed.
        for (const Entry& entry : entries)
            EXPECT_TRUE(Same(Any(store, entry.key), entry.value)) << entry.key;
    }
    PrefsStore reopened(path);
    for (const Entry& entry : entries)
        EXPECT_TRUE(Same(Any(reopened, entry.key), entry.value)) << entry.key;
    EXPECT_TRUE(std::isnan(*reopened.Get<float>("float.nan")));
}

TEST(PrefsStore, AKeyHoldsOneTypeAndAnotherTypeReplacesIt) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    {
        PrefsStore store(path);
        // The results of these Sets are not checked here; the reopen at the end shows whether the
        // last one reached the file.
        store.Set("k", std::int32_t{7});
        // A 32-bit and a 64-bit int are different types: the long get answers absent.
        EXPECT_EQ(store.Get<std::int32_t>("k"), 7);
        EXPECT_FALSE(store.Get<std::int64_t>("k"));
        EXPECT_FALSE(store.Get<float>("k"));
        EXPECT_FALSE(store.Get<std::string>("k"));

        store.Set("k", std::string("seven"));
        EXPECT_FALSE(store.Get<std::int32_t>("k"));
        EXPECT_EQ(store.Get<std::string>("k"), "seven");
        // The same number as at the start but in the wider type. If the first row had survived,
        // the reopened store would hold a 32-bit 7, and Same would reject it by type.
        store.Set("k", std::int64_t{7});
    }
    PrefsStore reopened(path);
    EXPECT_TRUE(Same(Any(reopened, "k"), PrefsValue(std::int64_t{7})));
    EXPECT_FALSE(reopened.Get<std::string>("k"));
    EXPECT_FALSE(reopened.Get<std::int32_t>("k"));
}

TEST(PrefsStore, DeletionsLastAcrossReopen) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    {
        PrefsStore store(path);
        store.Set("a", std::int32_t{1});
        store.Set("b", std::int32_t{2});
        EXPECT_TRUE(store.DeleteKey("a"));
        // Deleting a missing key still returns true: the result tells whether the state is
        // durable, not whether something was removed.
        EXPECT_TRUE(store.DeleteKey("never-there"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
    }
    {
        PrefsStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.Get<std::int32_t>("b"), 2);
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("b"));
        // Written after DeleteAll to show that the store stays usable and that the clearing does
        // not swallow later changes. The reopen must find c and not b.
        EXPECT_TRUE(store.Set("c", std::int32_t{3}));
        EXPECT_TRUE(store.Save());
    }
    PrefsStore store(path);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.Get<std::int32_t>("c"), 3);
}

// Keys and values must travel as plain bytes with a length. One pasted into the SQL text could end
// the statement early, and one treated as a C string would be cut at its first NUL.
TEST(PrefsStore, OddKeysAndValuesRoundTripAndHarmNothing) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    const std::vector<std::string> keys = {
        "",
        "'",
        "\"",
        ";",
        "x'); DROP TABLE prefs;--",
        "\"; DELETE FROM prefs; --",
        "%",
        "_",
        "*",
        "a", // differs from "A" and from "a\0b" only by case or by what follows a NUL
        "A",
        std::string("a\0b", 3),
        std::string("\0", 1),
        "line\nbreak",
        "\xff\xfe not utf-8",
        std::string(5000, 'k'),
    };
    {
        PrefsStore store(path);
        // A bystander: had one of the keys or values run as SQL, this row would be gone after the
        // reopen.
        store.Set("sentinel", std::int32_t{42});
        // Each value ends in the index of its key, so two keys folded into one, such as "a" and
        // "A", show up as a wrong number.
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_TRUE(store.Set(keys[i], "'); DROP TABLE prefs;-- #" + std::to_string(i))) << i;
    }
    PrefsStore store(path);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.Get<std::int32_t>("sentinel"), 42);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.Get<std::string>(keys[i]), "'); DROP TABLE prefs;-- #" + std::to_string(i)) << i;
    // If keys were cut at the NUL, this would delete "a" as well.
    EXPECT_TRUE(store.DeleteKey(std::string("a\0b", 3)));
    EXPECT_TRUE(store.HasKey("a"));
}

// A valid database big enough to span many pages, as bytes.
std::string ValidDatabaseBytes(const TempFolder& folder) {
    // 200 values of 500 bytes make about 100,000 bytes of content. The inner scope closes the
    // store before the file is read, so that the bytes are those of a database at rest.
    const auto path = folder / "source.db";
    {
        PrefsStore store(path);
        for (int i = 0; i < 200; ++i)
            store.Set("key" + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
    }
    return ReadFile(path);
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    // The fixed seed gives the same bytes on each run, so a failing case can be repeated. The cast
    // keeps the low eight bits of each number.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

TEST(PrefsStore, AnUnreadableFileIsMovedAsideKeptAndReplacedByAFreshStore) {
    TempFolder scratch;
    const std::string valid = ValidDatabaseBytes(scratch);
    // The steps below rely on a large file: the size minus 4096 is unsigned and would wrap for a
    // smaller one, and half the file must still hold more than one page.
    ASSERT_GT(valid.size(), 16384u);
    std::string damagedPages = valid;
    const std::string noise = RandomBytes(valid.size() - 4096, 7);
    damagedPages.replace(4096, noise.size(), noise); // header and schema intact, table pages garbage
    std::string badHeader = valid;
    // An SQLite file starts with a fixed 16-byte text. The replacement is also 16 bytes long, so
    // nothing after it shifts.
    badHeader.replace(0, 16, "Not a database!!");
    // A sound database whose table has another shape (a column renamed in the stored schema).
    std::string otherShape = valid;
    const std::size_t column = otherShape.find("NOT NULL, value)");
    ASSERT_NE(column, std::string::npos);
    // Old and new text are both 16 characters long. The schema record keeps its length and the
    // database stays sound, so the column name is the sole reason to refuse it.
    otherShape.replace(column, 16, "NOT NULL, other)");

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", RandomBytes(8192, 1)},
        {"a few bytes", "garbage"},
        {"truncated to half", valid.substr(0, valid.size() / 2)},
        {"truncated inside the header", valid.substr(0, 60)},
        {"garbage table pages", damagedPages},
        {"garbage header", badHeader},
        {"a table of another shape", otherShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.db";
        WriteFile(path, c.bytes);

        ::testing::internal::CaptureStderr();
        std::filesystem::path moved;
        {
            PrefsStore store(path);
            moved = store.movedAsidePath();
            EXPECT_TRUE(store.isPersistent());
            // Checked for all cases, including the renamed column, where the pages are still
            // sound: its rows are not carried over.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(store.Set("fresh", std::int32_t{1}));
        }
        const std::string said = ::testing::internal::GetCapturedStderr();

        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.parent_path(), path.parent_path());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the prefix.
        EXPECT_EQ(moved.filename().string().rfind("prefs.db.corrupt-", 0), 0u) << moved;
        // Byte for byte the same, so opening the damaged file must not have written to it before
        // it was moved.
        EXPECT_EQ(ReadFile(moved), c.bytes) << "the moved file must be kept as it was";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(moved.string()), std::string::npos) << said;

        ::testing::internal::CaptureStderr();
        PrefsStore reopened(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // The first open must have left a proper database behind, or this one would move a file
        // aside again.
        EXPECT_TRUE(reopened.movedAsidePath().empty());
        EXPECT_EQ(reopened.Get<std::int32_t>("fresh"), 1);
    }
}

TEST(PrefsStore, AZeroLengthFileIsAValidEmptyStore) {
    // A crash between creating the file and the first write leaves zero bytes: nothing to keep.
    TempFolder folder;
    const auto path = folder / "prefs.db";
    WriteFile(path, "");
    ::testing::internal::CaptureStderr();
    PrefsStore store(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_TRUE(store.Set("k", std::int32_t{1}));
    // Counts the files themselves, so a copy set aside without being reported would be noticed
    // too.
    EXPECT_EQ(CountFiles(folder.path(), "prefs.db.corrupt"), 0);
}

TEST(PrefsStore, TheLogOfAnUnreadableFileIsKeptBesideItAndNotCarriedIntoTheFreshStore) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    // A process that dies without closing leaves its last change in the write-ahead log. The
    // change after the checkpoint touches the table's page only, so the log does not hold the
    // database header and cannot stand in for a main file lost to garbage.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // _exit below runs no destructors, so this store is not closed and its log stays on disk.
        // The exit status tells the parent whether a real file was in use; without one there would
        // be no log to test with.
        PrefsStore store(path);
        store.Set("old", std::int32_t{1});
        store.Save();
        store.Set("old", std::int32_t{2});
        ::_exit(store.isPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto wal = std::filesystem::path(path.string() + "-wal");
    const std::string log = ReadFile(wal);
    // An empty log would make the comparison at the end meaningless.
    ASSERT_FALSE(log.empty());
    // Replaces the whole main file, while the log beside it still holds the change to 2.
    WriteFile(path, RandomBytes(4096, 3));

    ::testing::internal::CaptureStderr();
    PrefsStore store(path);
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(store.movedAsidePath().empty());
    // SQLite replays a log that lies beside a database of the matching name. Left in place, it
    // could bring "old" into the fresh store.
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_EQ(ReadFile(store.movedAsidePath().string() + "-wal"), log);
}

TEST(PrefsStore, WithoutADatabaseValuesLastInMemoryAndEveryChangeReportsNotDurable) {
    TempFolder folder;
    // A regular file stands where the folder should be, so the path cannot be created or opened
    // even by root, whom a read-only folder would not stop.
    WriteFile(folder / "blocker", "a file where a folder should be");
    ::testing::internal::CaptureStderr();
    PrefsStore store(folder / "blocker" / "prefs.db");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(ReadFile(folder / "blocker"), "a file where a folder should be");

    // False means not durable, not rejected: the value is there on the next line. DeleteKey and
    // DeleteAll report the same way while still taking effect in memory.
    EXPECT_FALSE(store.Set("k", std::int32_t{5}));
    EXPECT_EQ(store.Get<std::int32_t>("k"), 5);
    EXPECT_FALSE(store.DeleteKey("k"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(store.Save());

    // An empty path asks for no file at all and gives the same memory-only behaviour.
    PrefsStore memoryOnly{std::filesystem::path()};
    EXPECT_FALSE(memoryOnly.isPersistent());
    EXPECT_FALSE(memoryOnly.Set("k", 1.5f));
    EXPECT_EQ(memoryOnly.Get<float>("k"), 1.5f);
}

TEST(PrefsStore, ConcurrentCallsFromTwoThreadsAreThreadSafe) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    constexpr int kPerThread = 60;
    {
        PrefsStore store(path);
        // Each thread writes its own prefix and looks at the other's keys while they are being
        // written. The length follows from the index, so key 5 must hold 105 characters, and a
        // shorter or foreign value is recognised.
        auto writer = [&store](const std::string& prefix, const std::string& other) {
            for (int i = 0; i < kPerThread; ++i) {
                EXPECT_TRUE(store.Set(prefix + std::to_string(i), std::string(100 + i, 'x')));
                // The other thread's keys are absent or whole, never half-written.
                if (auto seen = store.Get<std::string>(other + std::to_string(i))) {
                    EXPECT_EQ(*seen, std::string(100 + i, 'x'));
                }
            }
        };
        std::thread first(writer, "a", "b");
        std::thread second(writer, "b", "a");
        // Both threads use the store by reference, so they must end before the scope destroys it.
        first.join();
        second.join();
    }
    // All 120 keys, 60 from each thread, must be in the file, so a write lost between the threads
    // shows here even if memory had it.
    PrefsStore reopened(path);
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(reopened.Get<std::string>("a" + std::to_string(i)), std::string(100 + i, 'x'));
        EXPECT_EQ(reopened.Get<std::string>("b" + std::to_string(i)), std::string(100 + i, 'x'));
    }
}

} // namespace
