// Several processes with the same preference file open, as instances of the game on one data
// folder: none may take another's work for damage and move the file aside, and every change one
// of them reports durable is in the file afterwards.

#include "platform/storage/PrefsStore.h"

#include "platform/storage/PrefsTestSupport.h"
#include "support/ProcessesAtOnce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::PrefsStore;

constexpr int kProcesses = 4;
constexpr int kWrites = 20;

std::string KeyOf(int process, int write) {
    return "p" + std::to_string(process) + "." + std::to_string(write);
}

// One instance: opens the store and writes its own keys. 0 when the file was used as found and
// every write was durable.
int OpenAndWrite(const std::filesystem::path& path, int index) {
    PrefsStore store(path);
    if (!store.movedAsidePath().empty())
        return 3;
    if (!store.isPersistent())
        return 4;
    for (int i = 0; i < kWrites; ++i)
        if (!store.Set(KeyOf(index, i), static_cast<std::int32_t>(i)))
            return 5;
    return 0;
}

TEST(PrefsStoreShared, ProcessesOpeningOneFileAtOnceKeepItAndAllTheirWrites) {
    // A new file is the narrow case (one process switches it to WAL and makes the table while
    // another looks for it); the last rounds open a file made before.
    for (const bool fresh : {true, true, true, true, true, false, false}) {
        SCOPED_TRACE(fresh ? "a new file" : "an existing file");
        PrefsTest::TempFolder folder;
        const auto path = folder / "prefs.db";
        if (!fresh)
            PrefsStore(path).Set("earlier", std::int32_t{1});
        const std::vector<int> codes =
            TestSupport::RunProcessesAtOnce(kProcesses, [&](int index) { return OpenAndWrite(path, index); });
        for (int index = 0; index < kProcesses; ++index) {
            EXPECT_EQ(codes[static_cast<std::size_t>(index)], 0) << "process " << index;
        }
        EXPECT_EQ(PrefsTest::CountFiles(folder.path(), "prefs.db.corrupt"), 0);
        PrefsStore after(path);
        for (int index = 0; index < kProcesses; ++index) {
            for (int i = 0; i < kWrites; ++i) {
                EXPECT_EQ(after.Get<std::int32_t>(KeyOf(index, i)), i) << KeyOf(index, i);
            }
        }
        if (!fresh) {
            EXPECT_EQ(after.Get<std::int32_t>("earlier"), 1);
        }
    }
}

} // namespace
