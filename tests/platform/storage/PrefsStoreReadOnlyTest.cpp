// A store file that cannot be written, or that lies in a folder that cannot be written: its
// values are still read, changes last for the run, and nothing is moved or lost.

#include "platform/storage/PrefsStore.h"

#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

using Platform::PrefsStore;
using PrefsTest::CountFiles;
using PrefsTest::ReadFile;
using PrefsTest::RunUnprivileged;
using PrefsTest::TempFolder;

TEST(PrefsStoreReadOnly, AFileThatCannotBeWrittenIsReadAndKept) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool fileOwnedByChild; // the child owns the file, so only the folder stops it
    };
    // Mode 0555 on the folder forbids making or renaming files in it, even when the file itself
    // may be written. In the second case the folder is open to all, so moving the file aside would
    // be possible there and must still not happen.
    const Case cases[] = {
        {"a read-only folder", 0555, 0644, false},
        {"a read-only file", 0777, 0444, false},
        {"a writable file in a read-only folder", 0555, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.db";
        {
            PrefsStore store(path);
            store.Set("coins", std::int32_t{5});
            store.Set("name", std::string("hero"));
        }
        // Taken after the scope above has closed the store, so these are the bytes at rest that
        // the child must leave alone.
        const std::string before = ReadFile(path);
        // Only root may give a file away. Without root the file already belongs to the user
        // running the test.
        if (c.fileOwnedByChild && ::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);

        // Each failed check sets its own bit, so exit code 5 means that checks 1 and 4 failed. The
        // six bits add up to 63 at most and cannot be mistaken for 77, the code for a child that
        // could not drop its rights.
        const PrefsTest::ChildRun run = RunUnprivileged([&path] {
            PrefsStore store(path);
            int failed = 0;
            failed |= store.Get<std::int32_t>("coins") == 5 ? 0 : 1;
            failed |= store.Get<std::string>("name") == "hero" ? 0 : 2;
            failed |= store.isReadOnly() && !store.isPersistent() ? 0 : 4;
            // Both calls return false because the change is not durable, yet the next check sees
            // it applied in memory.
            failed |= !store.Set("coins", std::int32_t{6}) && !store.DeleteKey("name") ? 0 : 8;
            failed |= store.Get<std::int32_t>("coins") == 6 && !store.HasKey("name") ? 0 : 16;
            failed |= store.movedAsidePath().empty() ? 0 : 32;
            return failed;
        });
        ::chmod(folder.path().c_str(), 0755);
        if (run.exitCode == 77)
            GTEST_SKIP() << "cannot drop root's rights here";
        EXPECT_EQ(run.exitCode, 0) << "failed checks (bits): " << run.exitCode << "\n" << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_NE(run.errors.find("changes will not last"), std::string::npos) << run.errors;

        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(CountFiles(folder.path(), "prefs.db.corrupt"), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        // The child's 6 and its deletion of the name lived in its own memory, so the old values
        // are back.
        PrefsStore reopened(path);
        EXPECT_EQ(reopened.Get<std::int32_t>("coins"), 5);
        EXPECT_EQ(reopened.Get<std::string>("name"), "hero");
    }
}

} // namespace
