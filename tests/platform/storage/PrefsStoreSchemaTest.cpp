// Files that other tools have touched: keys stored as TEXT, tables of another schema, and a
// schema changed under an open store so that it refuses our rows.

#include "platform/storage/PrefsStore.h"

#include "platform/storage/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {

using Platform::PrefsStore;
using PrefsTest::ReadFile;
using PrefsTest::TempFolder;

// Runs `sql` on the file as another tool would; fails the test when SQLite refuses it.
void RunSql(const std::filesystem::path& path, const std::string& sql) {
    // sqlite3_exec runs the statements in order and stops at the first that fails. The message it
    // may leave in error belongs to the caller, and sqlite3_free accepts null. ASSERT_EQ returns
    // from this helper alone, so the calling test goes on after a failed open.
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error != nullptr ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(connection);
}

// Counts line ends, so a last line without one is not counted. The tests use it to check that a
// store said exactly one thing.
std::size_t Lines(const std::string& said) {
    return static_cast<std::size_t>(std::count(said.begin(), said.end(), '\n'));
}

// SQLite treats a TEXT key and a BLOB key with the same bytes as different, and a BLOB column
// keeps text as text. A delete or replace aimed at the BLOB form alone would miss these rows.
// Memory would hide that while the store is open, so each change is checked again after a reopen.
TEST(PrefsStoreSchema, AKeyStoredAsTextIsReadReplacedAndDeletedForGood) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    { PrefsStore store(path); }
    // The columns are key, type and value. Type 0 reads back as a 32-bit int and type 3 as a
    // string, as the first checks below show.
    RunSql(path, "INSERT INTO prefs VALUES('text.gone', 0, 5); INSERT INTO prefs VALUES('text.kept', 3, 'words');"
                 "INSERT INTO prefs VALUES('text.replaced', 0, 1);");
    {
        PrefsStore store(path);
        EXPECT_EQ(store.Get<std::int32_t>("text.gone"), 5);
        EXPECT_EQ(store.Get<std::string>("text.kept"), "words");
        EXPECT_TRUE(store.DeleteKey("text.gone"));
        EXPECT_TRUE(store.Set("text.replaced", std::int32_t{2}));
    }
    {
        PrefsStore store(path);
        EXPECT_FALSE(store.HasKey("text.gone"));
        EXPECT_EQ(store.Get<std::string>("text.kept"), "words");
        EXPECT_EQ(store.Get<std::int32_t>("text.replaced"), 2);
        EXPECT_TRUE(store.DeleteKey("text.replaced"));
    }
    PrefsStore store(path);
    // Had the replacement left the old TEXT row beside the new one, deleting the key could let the
    // 1 show through again here.
    EXPECT_FALSE(store.HasKey("text.replaced"));
    EXPECT_TRUE(store.movedAsidePath().empty());
}

TEST(PrefsStoreSchema, ATableOfAnotherSchemaIsMovedAsideAndItsValuesCarriedOver) {
    // The trigger and index cases share this table and row and differ only in the object added
    // after them, so that object alone must be enough to have the file moved aside.
    const std::string ours = "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    // The cast makes the key a BLOB; the bare literal 'coins' would be stored as TEXT.
    const std::string row = "INSERT INTO prefs(key, type, value) VALUES(CAST('coins' AS BLOB), 0, 5);";
    struct Case {
        const char* name;
        std::string sql;
        const char* key; // the key under which the row reads back
    };
    // In the trigger case the row goes in before the trigger exists, as it would be refused
    // afterwards. The INTEGER key 12 has to be carried over as the text key "12".
    const Case cases[] = {
        {"an INTEGER key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES(12, 0, 5);",
         "12"},
        {"an extra NOT NULL column",
         "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, owner TEXT NOT NULL);"
         "INSERT INTO prefs VALUES(CAST('coins' AS BLOB), 0, 5, 'tool');",
         "coins"},
        {"a trigger that refuses rows",
         ours + row + "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;", "coins"},
        {"an index of its own", ours + row + "CREATE UNIQUE INDEX one_of_each ON prefs(value);", "coins"},
        {"a text key column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value);"
                              "INSERT INTO prefs VALUES('coins', 0, 5);",
         "coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.db";
        RunSql(path, c.sql);
        const std::string original = ReadFile(path);

        ::testing::internal::CaptureStderr();
        std::filesystem::path moved;
        {
            PrefsStore store(path);
            moved = store.movedAsidePath();
            // The value was put in by the other schema, so finding 5 here proves it was copied
            // into the fresh file's store and not just set aside.
            EXPECT_EQ(store.Get<std::int32_t>(c.key), 5);
            EXPECT_TRUE(store.Set("fresh", std::int32_t{1}));
            EXPECT_TRUE(store.isPersistent());
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(ReadFile(moved), original) << "the moved file must be kept as it was";
        EXPECT_EQ(Lines(said), 1u) << said;
        EXPECT_NE(said.find(moved.string()), std::string::npos) << said;

        ::testing::internal::CaptureStderr();
        PrefsStore reopened(path);
        // Silence on the second open shows that the fresh file has the expected shape. If it did
        // not, the store would move a file aside on each start.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(reopened.movedAsidePath().empty());
        EXPECT_EQ(reopened.Get<std::int32_t>(c.key), 5);
        EXPECT_EQ(reopened.Get<std::int32_t>("fresh"), 1);
    }
}

// Here the file turns bad after a successful open, so the store has to recover in the middle of a
// Set. What it already held must reach the fresh file along with the new value.
TEST(PrefsStoreSchema, AWriteRefusedByTheFileMovesItAsideAndKeepsEverySetting) {
    TempFolder folder;
    const auto path = folder / "prefs.db";
    PrefsStore store(path);
    ASSERT_TRUE(store.Set("kept", std::string("old")));
    ASSERT_TRUE(store.Set("gone", std::int32_t{1}));
    // Another tool changes the schema while the store is open: every insert now fails.
    RunSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(store.Set("new", std::int64_t{7})); // on disk in the fresh file
    EXPECT_TRUE(store.DeleteKey("gone"));
    EXPECT_TRUE(store.Set("kept", std::string("newer")));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Three changes but one message: the first Set meets the trigger and moves the file, and the
    // other two already work on the fresh one.
    EXPECT_EQ(Lines(said), 1u) << said;
    ASSERT_FALSE(store.movedAsidePath().empty());
    EXPECT_NE(said.find("refused"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(store.movedAsidePath()));

    // The first store is still open, so these values can only come from the file and not from its
    // memory.
    PrefsStore reopened(path);
    EXPECT_EQ(reopened.Get<std::string>("kept"), "newer");
    EXPECT_EQ(reopened.Get<std::int64_t>("new"), 7);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_TRUE(reopened.movedAsidePath().empty());
}

} // namespace
