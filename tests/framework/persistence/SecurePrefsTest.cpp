// The protected store: entries unreadable and unforgeable in the engine's store, a per-installation
// key file, and damaged entries reading as absent.

#include "framework/persistence/SecurePrefs.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/KeyFile.h"

#include "PersistenceFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/crypto/AtomicFile.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using Tolvan::SecurePrefs;

// The engine's store is in memory here, but the key file still belongs in the test's own data
// folder.
class SecurePrefsTest : public PersistenceTest::DataFolderFixture {};

// Every name in `folder`, sorted.
std::vector<std::string> Leftovers(const std::filesystem::path& folder) {
    // Direct children only, with folders listed as well as files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so sorting is what lets callers compare against a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// For tests that close the store and open it again: the entries must survive in a file between the
// two.
class SecurePrefsOnDiskTest : public PersistenceTest::DataFolderFixture {
protected:
    bool OnDisk() const override { return true; }
};

TEST_F(SecurePrefsTest, KeepsEachTypeAndAnswersDefaultsForOtherTypes) {
    // The explicit length keeps the zero byte and what follows it; without it the text would end
    // after "a".
    const std::string binary("a\0b\xff", 4);
    SecurePrefs::SetInt("I", -7);
    SecurePrefs::SetFloat("F", 2.5f);
    // Too large for 32 bits, so a value narrowed on its way through the store would show.
    SecurePrefs::SetLong("L", 1LL << 40);
    SecurePrefs::SetString("S", binary);
    SecurePrefs::SetBool("B", true);
    SecurePrefs::SetDouble("D", 0.1);

    EXPECT_EQ(SecurePrefs::GetInt("I"), -7);
    EXPECT_EQ(SecurePrefs::GetFloat("F"), 2.5f);
    EXPECT_EQ(SecurePrefs::GetLong("L"), 1LL << 40);
    EXPECT_EQ(SecurePrefs::GetString("S"), binary);
    EXPECT_TRUE(SecurePrefs::GetBool("B"));
    EXPECT_EQ(SecurePrefs::GetDouble("D"), 0.1);
    // Both types take eight bytes, so only a type recorded with the entry can stop the long's bits
    // from being read as a double.
    EXPECT_EQ(SecurePrefs::GetDouble("L", 2.0), 2.0); // same width, other type
    // Booleans are the exception to the type rule: the int reader accepts them and sees true as 1.
    EXPECT_EQ(SecurePrefs::GetInt("B"), 1);

    EXPECT_EQ(SecurePrefs::GetInt("F", 11), 11); // a float entry is no int
    EXPECT_EQ(SecurePrefs::GetLong("I", 12), 12);
    EXPECT_EQ(SecurePrefs::TryGetString("L"), std::nullopt);
    EXPECT_EQ(SecurePrefs::GetInt("missing", 13), 13);
    EXPECT_TRUE(SecurePrefs::HasKey("I"));
    SecurePrefs::DeleteKey("I");
    EXPECT_FALSE(SecurePrefs::HasKey("I"));
}

TEST_F(SecurePrefsTest, StoresNeitherKeysNorValuesInTheClear) {
    SecurePrefs::SetString("PREFS_SECRET_NAME", "visible text");
    const std::string storedKey = SecurePrefs::StoredKey("PREFS_SECRET_NAME");
    EXPECT_EQ(storedKey.find("SECRET"), std::string::npos);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("PREFS_SECRET_NAME"));
    EXPECT_EQ(Stored("PREFS_SECRET_NAME").find("visible"), std::string::npos);
    // The two names differ only in their last letter and must still get different stored keys.
    EXPECT_NE(storedKey, SecurePrefs::StoredKey("PREFS_SECRET_NAMF"));
}

TEST_F(SecurePrefsTest, TamperedEntriesReadAsAbsentAndAreLoggedOnce) {
    SecurePrefs::SetInt("COINS", 10);
    // A second entry sealed under the same installation key. Its text is sound in itself, so only
    // its place can give it away.
    SecurePrefs::SetInt("GEMS", 99999);
    const std::string coins = SecurePrefs::StoredKey("COINS");
    const std::string gems = Stored("GEMS");

    // A value copied under another key fails: the key is bound into the seal.
    ::testing::internal::CaptureStderr();
    // Puts the sealed 99999 of GEMS under the stored key of COINS.
    Engine::PlayerPrefs::SetString(coins, gems);
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), -1);
    // The repeated read fails again but must not add a second log line for the same key.
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), -1);
    EXPECT_FALSE(SecurePrefs::HasKey("COINS"));
    EXPECT_EQ(LogCount("SecurePrefs.Get(COINS)"), 1u);

    // One flipped bit anywhere in the sealed bytes fails too.
    std::vector<std::uint8_t> sealed = *Platform::Base64Decode(gems);
    // First, middle and last byte, so damage at either end is noticed as well as damage inside.
    for (std::size_t at : {std::size_t{0}, sealed.size() / 2, sealed.size() - 1}) {
        // Starts from the intact bytes each time, so exactly one bit is wrong in every round.
        std::vector<std::uint8_t> flipped = sealed;
        flipped[at] ^= 0x01;
        Engine::PlayerPrefs::SetString(SecurePrefs::StoredKey("GEMS"), Platform::Base64Encode(flipped));
        EXPECT_EQ(SecurePrefs::GetInt("GEMS", -1), -1) << at;
    }
    Engine::PlayerPrefs::SetString(SecurePrefs::StoredKey("GEMS"), "not base64");
    EXPECT_EQ(SecurePrefs::GetInt("GEMS", -1), -1);
    Engine::PlayerPrefs::SetInt(SecurePrefs::StoredKey("GEMS"), 5); // another type in the engine's store
    EXPECT_EQ(SecurePrefs::GetInt("GEMS", -1), -1);
    // Five reads of GEMS have failed by now: three flipped bits, one text that is no Base64 and
    // one int entry. They share a single log line.
    EXPECT_EQ(LogCount("SecurePrefs.Get(GEMS)"), 1u);
    // The player hears of it once, whichever values fail.
    const std::string told = ::testing::internal::GetCapturedStderr();
    // Standard error carries one line for the whole run and names COINS, which failed first. The
    // failures of GEMS add nothing there, though they have a log line of their own.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("COINS failed its check"), std::string::npos) << told;

    // The intact original is accepted again, and a new write replaces the damage.
    Engine::PlayerPrefs::SetString(SecurePrefs::StoredKey("GEMS"), gems);
    // A failed check is not held against the key: once the sound text is back, the value reads
    // again.
    EXPECT_EQ(SecurePrefs::GetInt("GEMS", -1), 99999);
    SecurePrefs::SetInt("COINS", 11);
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), 11);
}

TEST_F(SecurePrefsTest, ACharacterChangedToAByteOutsideTheAlphabetIsTamperingToo) {
    // Seal until the stored text holds a '/': a lenient decoder read bytes from 0x80 up as '/'.
    std::string text;
    // Every write seals the same 10 into a different text. A given text may lack the '/', so the
    // loop tries up to 200 times.
    for (int attempt = 0; attempt < 200 && text.find('/') == std::string::npos; ++attempt) {
        SecurePrefs::SetInt("COINS", 10);
        text = Stored("COINS");
    }
    // Stops the test before the loop below would index the text with npos.
    ASSERT_NE(text.find('/'), std::string::npos);
    // 0xaf is '/' (0x2f) with the high bit set, so a decoder that masked that bit would get the
    // right character back. 0x80 and 0xff are the ends of the range above ASCII.
    for (const int byte : {0x80, 0xaf, 0xff}) {
        std::string changed = text;
        changed[changed.find('/')] = static_cast<char>(byte);
        Engine::PlayerPrefs::SetString(SecurePrefs::StoredKey("COINS"), changed);
        EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), -1) << byte;
        EXPECT_FALSE(SecurePrefs::HasKey("COINS")) << byte;
    }
    // The untouched text still opens, so the refusals above came from the changed byte alone.
    Engine::PlayerPrefs::SetString(SecurePrefs::StoredKey("COINS"), text);
    EXPECT_EQ(SecurePrefs::GetInt("COINS", -1), 10);
}

TEST_F(SecurePrefsOnDiskTest, ValuesLastAcrossRunsUnderTheInstallationKey) {
    SecurePrefs::SetFloat("BEST", 12.75f);
    const std::filesystem::path keyFile = SecurePrefs::KeyFilePath();
    EXPECT_EQ(keyFile, folder() / "prefs.key");
    ASSERT_TRUE(std::filesystem::exists(keyFile));
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    struct stat info {};
    // The mode is read straight from the file system: only the owner may read or write the key.
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Engine::PlayerPrefs::Close();
    // OpenStore() also resets the protected store, so both the key and the value have to come back
    // from their files.
    OpenStore(); // a new run
    EXPECT_EQ(SecurePrefs::GetFloat("BEST", -1.0f), 12.75f);

    // Another installation's key opens nothing; a damaged key file is moved aside and replaced.
    {
        // Truncates the key file to five bytes where 32 are needed.
        std::ofstream damaged(keyFile, std::ios::binary | std::ios::trunc);
        damaged << "short";
    }
    Engine::PlayerPrefs::Close();
    OpenStore();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SecurePrefs::GetFloat("BEST", -1.0f), -1.0f);
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The replaced key and the value it can no longer open are reported together in one line, not
    // one line each.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("key file " + keyFile.string() + " was damaged"), std::string::npos) << told;
    // A new key of full length stands in the place of the damaged one.
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    std::size_t movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        movedAside += entry.path().filename().string().rfind("prefs.key.corrupt-", 0) == 0 ? 1 : 0;
    // The damaged file is kept under another name and not deleted.
    EXPECT_EQ(movedAside, 1u);
    EXPECT_EQ(LogCount("damaged key file"), 1u);

    // A lost key file is replaced silently by the key file code; the values it sealed are gone.
    SecurePrefs::SetFloat("BEST", 3.5f);
    // Removing the file makes the next run create a new key, while BEST is still sealed with the
    // old one.
    std::filesystem::remove(keyFile);
    Engine::PlayerPrefs::Close();
    OpenStore();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SecurePrefs::GetFloat("BEST", -1.0f), -1.0f);
    EXPECT_EQ(SecurePrefs::GetFloat("BEST", -1.0f), -1.0f);
    // A write under the new key must work at once, although the old value could not be opened.
    SecurePrefs::SetFloat("BEST", 4.5f);
    const std::string lost = ::testing::internal::GetCapturedStderr();
    // Two failed reads and a write lead to one message in all.
    EXPECT_EQ(std::count(lost.begin(), lost.end(), '\n'), 1) << lost;
    EXPECT_NE(lost.find("is not the one that sealed"), std::string::npos) << lost;
    Engine::PlayerPrefs::Close();
    OpenStore(); // the new key is the one on record now
    ::testing::internal::CaptureStderr();
    // The new run reads 4.5 and prints nothing, so the notice about a changed key does not return
    // at every start.
    EXPECT_EQ(SecurePrefs::GetFloat("BEST", -1.0f), 4.5f);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SecurePrefsOnDiskTest, OpeningRemovesWhatKilledWritersLeftBehind) {
    // A writer killed while it replaces a file leaves its temporary file beside the target.
    const auto killedWriterLeftovers = [this] {
        std::size_t count = 0;
        for (const std::string& name : Leftovers(folder()))
            count += name.rfind("saved.bin.tmp-", 0) == 0 ? 1 : 0;
        return count;
    };
    // Whether the kill lands in the middle of a write is chance, so up to ten writers are tried
    // with waits from 30 to 93 ms.
    for (int attempt = 0; attempt < 10 && killedWriterLeftovers() == 0; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Four MiB make each write last long enough for the kill to have a fair chance of
            // interrupting it.
            const std::vector<std::uint8_t> bytes(4 << 20, 0x5a);
            // The child never leaves this loop. If it did, it would go on with the test and tear
            // down the folder its parent uses.
            for (;;)
                Platform::WriteFileAtomically(folder() / "saved.bin", bytes);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * attempt));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // Without a real leftover the rest of the test would prove nothing about killed writers.
    ASSERT_GT(killedWriterLeftovers(), 0u);
    const auto write = [](const std::filesystem::path& path) { std::ofstream(path) << "left"; };
    write(folder() / "prefs.key.tmp-0123456789abcdef");
    write(folder() / "notes.tmp-not-a-writers"); // not a name a writer makes
    // A folder whose name fits the writers' pattern; it must stay.
    std::filesystem::create_directories(folder() / "kept.tmp-00000000000000ff");
    // Two hours back makes everything made so far look abandoned.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::last_write_time(entry.path(), longAgo);
    // Written after the loop that ages the entries, so it keeps the present time. Moving it above
    // the loop would make it look abandoned too.
    write(folder() / "busy.tmp-00000000000000aa"); // a writer at work right now

    Engine::PlayerPrefs::Close();
    OpenStore();
    // Uses the protected store once, so that its key file is in place before the folder is listed.
    SecurePrefs::SetInt("COINS", 3);
    std::vector<std::string> temporary;
    for (const std::string& name : Leftovers(folder()))
        if (name.find(".tmp-") != std::string::npos)
            temporary.push_back(name);
    // What stays is the recent file, the folder and the file whose ending does not fit the
    // pattern. The aged leftovers of saved.bin and prefs.key are gone.
    EXPECT_EQ(temporary, (std::vector<std::string>{"busy.tmp-00000000000000aa", "kept.tmp-00000000000000ff",
                                                   "notes.tmp-not-a-writers"}));
}

TEST_F(SecurePrefsTest, RacingFirstUsesAgreeOnOneKey) {
    const std::filesystem::path keyFile = folder() / "raced.key";
    constexpr int kProcesses = 8;
    int pipes[kProcesses][2];
    for (int i = 0; i < kProcesses; ++i) {
        // Made before the fork so that the child inherits its writing end.
        ASSERT_EQ(::pipe(pipes[i]), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Platform::SecretKey key = Platform::LoadOrCreateKeyFile(keyFile).key;
            // The child reports its key and leaves through _exit. Returning from the test body
            // would run TearDown and delete the folder while the others still race in it.
            const bool written =
                ::write(pipes[i][1], key.data(), key.size()) == static_cast<ssize_t>(key.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(pipes[i][1]);
    }
    std::vector<Platform::SecretKey> keys(kProcesses);
    for (int i = 0; i < kProcesses; ++i) {
        // Blocks until that child has written. The parent has closed its own writing end, so a
        // child that dies early ends the read instead of hanging it.
        ASSERT_EQ(::read(pipes[i][0], keys[i].data(), keys[i].size()), static_cast<ssize_t>(keys[i].size()));
        ::close(pipes[i][0]);
    }
    for (int i = 0; i < kProcesses; ++i) {
        // Children are collected in whatever order they finish; only their exit status matters
        // here.
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Platform::KeyFileResult now = Platform::LoadOrCreateKeyFile(keyFile);
    // One more use finds the file in place, and the loop below compares all eight reported keys
    // with it.
    EXPECT_FALSE(now.created);
    for (const Platform::SecretKey& key : keys)
        EXPECT_EQ(key, now.key);
    // The processes that lost the race must clean up after themselves: no temporary file may
    // remain.
    EXPECT_EQ(Leftovers(folder()), (std::vector<std::string>{"raced.key"}));
}

TEST_F(SecurePrefsTest, WithoutAKeyFileValuesLastForTheRun) {
    // With a folder at that path, no key can be read from it or saved to it.
    std::filesystem::create_directories(SecurePrefs::KeyFilePath()); // a folder where the file belongs
    // Forgets any key already held, so the next use has to try the key file.
    SecurePrefs::Reset();
    ::testing::internal::CaptureStderr();
    SecurePrefs::SetInt("RUN_ONLY", 4);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("last until the game closes"), std::string::npos) << told;
    // The value is still sealed and opened with a key held in memory, so it reads back within the
    // run.
    EXPECT_EQ(SecurePrefs::GetInt("RUN_ONLY"), 4);
    EXPECT_EQ(LogCount("protected values last for this run only"), 1u);
}

} // namespace
