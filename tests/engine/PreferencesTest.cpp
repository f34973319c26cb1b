/*
 * Runs the preference stores through ordinary use and through damage, killed writers, read-only
 * folders, full disks and two stores sharing one file. Tests work on a fresh temporary folder from
 * the fixture, change the store through its public calls, and then usually open a second store on
 * the same file to see what was really saved. Anything that would harm the test process itself,
 * such as file size limits, a dropped user or a sudden kill, happens in a forked child, whose
 * result comes back as an exit status or through a pipe. The order of scopes matters throughout: a
 * store must be closed before its file is read, replaced or damaged.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/Preferences.h"
#include "engine/services/SqlitePreferenceStore.h"

namespace Quillfen::Engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, std::string>;
// The alternative held by the value decides whether a key is written with SetInt or SetString, and
// which getter must return it. Text has to be wrapped in std::string in the tables.
struct Entry {
    std::string key;
    Value value;
};

// Keys and values that would break a store that wrote them into SQL, or lost bytes.
const std::vector<Entry> TrickyEntries = {
    {"num_coins", 100},
    {"lowest", INT_MIN},
    {"highest", INT_MAX},
    {"'); DROP TABLE prefs; --", std::string("x'); DELETE FROM prefs; --")},
    {"quote\"d 'key' ?1 %s", std::string("line\nbreak \"quoted\" \\ 'single'")},
    {"", std::string("the empty key")},
    {"ключ ☃", std::string("värde ✓")},
    {"empty_value", std::string()},
};

// Checks the listed entries and nothing else, so a store with extra keys still passes. The
// fallbacks -7 and "default" must differ from the listed values, or a lost value would look like a
// stored one.
void ExpectHolds(const PreferenceStore& store, const std::vector<Entry>& entries) {
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE("key: " + key);
        EXPECT_TRUE(store.HasKey(key));
        // std::get_if gives null when the variant holds the string, so this one test both picks
        // the branch and fetches the number.
        if (const int* number = std::get_if<int>(&value)) {
            EXPECT_EQ(store.GetInt(key, -7), *number);
            EXPECT_EQ(store.GetString(key, "default"), "default");  // the other kind reads as the default
        } else {
            EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(value));
            EXPECT_EQ(store.GetInt(key, -7), -7);
        }
    }
}

// Writes in list order, one call per entry and with no PreferenceGroup of its own.
void SetAll(PreferenceStore& store, const std::vector<Entry>& entries) {
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value)) {
            store.SetInt(key, *number);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
}

// Binary mode keeps the bytes exact for later comparison. A file that cannot be opened yields an
// empty string, because the iterator is at its end from the start.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// caller opens a store on it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists the main files set aside in a folder and leaves out their SQLite side files:
// "preferences.db.damaged-1" counts, "preferences.db.damaged-1-wal" does not. The order is
// whatever the directory iterator gives, so callers compare against one file or none.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind("preferences.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Runs `body` in a forked child and returns its exit status (or -1 when it did not exit).
int RunInChild(const std::function<int()>& body) {
    // Limits and user changes made by the body die with the child. A gtest failure recorded there
    // would not reach the parent, so bodies report through their return value, of which the exit
    // status keeps 8 bits.
    const pid_t pid = fork();
    // _exit skips exit handlers and stdio flushing, so output buffered before the fork is not
    // printed a second time by the child.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test its own folder, so stores and damaged copies of different tests cannot meet. The
// database file does not exist until a test or a store creates it.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfen-prefs-XXXXXX").string();
        // mkdtemp rewrites the six X characters in place, which is why the pattern is a mutable
        // string and why they stand at its end.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "preferences.db";
    }
    void TearDown() override {
        // The overload with an error code does not throw on a filesystem error, so a failed
        // removal does not turn into a test failure here.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    fs::path file;
};

// Holds both implementations to one contract, so code tested against the memory store can expect
// the same answers from the SQLite one.
TEST_F(PreferencesTest, BothStoresKeepKindsAndDeleteKeys) {
    // The table holds factories, so a store is created inside its own round and closed at the end
    // of it.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<PreferenceStore>()>>> stores = {
        {"memory", [] { return std::make_unique<MemoryPreferenceStore>(); }},
        {"sqlite", [this] { return std::make_unique<SqlitePreferenceStore>(file); }},
    };
    for (const auto& [name, make] : stores) {
        SCOPED_TRACE(name);
        auto store = make();
        EXPECT_FALSE(store->HasKey("num_coins"));
        // Without a fallback argument a missing integer reads as 0; with one, the fallback comes
        // back.
        EXPECT_EQ(store->GetInt("num_coins"), 0);
        EXPECT_EQ(store->GetInt("num_coins", 5), 5);
        EXPECT_EQ(store->GetString("num_coins", "none"), "none");

        SetAll(*store, TrickyEntries);
        ExpectHolds(*store, TrickyEntries);

        // A key written as the other kind changes kind.
        store->SetString("num_coins", "many");
        // The entry was an empty string before. The check below expects GetString to give its
        // fallback again, so the old text must not linger beside the new number.
        store->SetInt("empty_value", 3);
        ExpectHolds(*store, {{"num_coins", std::string("many")}, {"empty_value", 3}});

        // If the key were pasted into the SQL text, this call could end the statement early and
        // drop the table. The entries checked afterwards show that just this key went. Deleting a
        // key that was not set must change nothing.
        store->DeleteKey("'); DROP TABLE prefs; --");
        store->DeleteKey("never_set");
        EXPECT_FALSE(store->HasKey("'); DROP TABLE prefs; --"));
        ExpectHolds(*store, {{"highest", INT_MAX}, {"ключ ☃", std::string("värde ✓")}});

        store->DeleteAll();
        for (const auto& entry : TrickyEntries) EXPECT_FALSE(store->HasKey(entry.key)) << entry.key;
        // Clearing must leave the store usable, not just empty.
        store->SetInt("after_clear", 1);
        EXPECT_EQ(store->GetInt("after_clear"), 1);
    }
}

// Opens the same folder three times: to write, to compare and clear, and to see that the clearing
// was saved too. The inner scopes close one store before the next opens.
TEST_F(PreferencesTest, ValuesSurviveReopen) {
    // Neither folder exists yet, so the store can be persistent only if opening it creates the
    // whole path.
    const fs::path dataDir = dir / "nested" / "data";
    {
        auto store = OpenPreferenceStore(dataDir);
        ASSERT_TRUE(store->IsPersistent()) << store->LastError();
        SetAll(*store, TrickyEntries);
        store->SetString("num_coins", "many");
        store->DeleteKey("lowest");
    }
    // Builds what must remain: "lowest" was deleted and "num_coins" turned from the number 100
    // into text, while the other entries stay as written.
    std::vector<Entry> expected;
    for (const auto& entry : TrickyEntries) {
        if (entry.key == "lowest") continue;
        expected.push_back(entry.key == "num_coins" ? Entry{"num_coins", std::string("many")} : entry);
    }
    {
        auto store = OpenPreferenceStore(dataDir);
        EXPECT_EQ(store->File(), dataDir / "preferences.db");
        EXPECT_EQ(store->LastError(), "");
        ExpectHolds(*store, expected);
        EXPECT_FALSE(store->HasKey("lowest"));
        store->DeleteAll();
    }
    auto store = OpenPreferenceStore(dataDir);
    for (const auto& entry : TrickyEntries) EXPECT_FALSE(store->HasKey(entry.key)) << entry.key;
    EXPECT_TRUE(DamagedCopies(dataDir).empty());

    // The journal mode is recorded in the file itself.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store->File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement has to be finalized first, since sqlite3_close refuses a connection that still
    // has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// A group of writes reaches the file at once when its outer group ends, and not before.
TEST_F(PreferencesTest, GroupedWritesAreSavedTogether) {
    // A separate store on the same file sees what has been committed, not what the first store
    // holds in memory. It closes again before the answer is used.
    auto onDisk = [this](const char* key) {
        SqlitePreferenceStore other(file);
        return other.HasKey(key);
    };
    {
        SqlitePreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent()) << store.LastError();
        {
            PreferenceGroup outer(store);
            store.SetInt("num_lives", 5);
            {
                // The inner group has ended by the time the file is checked, while the outer one
                // is still open. So the check fails if ending a nested group is enough to commit.
                PreferenceGroup inner(store);
                store.SetString("first", "yes");
            }
            EXPECT_EQ(store.GetInt("num_lives"), 5);  // read back at once
            EXPECT_FALSE(onDisk("num_lives")) << "saved before its group ended";
        }
        EXPECT_TRUE(onDisk("num_lives"));
        store.SetInt("after", 1);  // on its own again
        EXPECT_TRUE(onDisk("after"));
    }
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("num_lives"), 5);
    EXPECT_EQ(reopened.GetString("first"), "yes");
    EXPECT_EQ(reopened.FailedWrites(), 0);
}

// A writer killed at an arbitrary point must leave a readable store holding everything it
// had been told was saved.
TEST_F(PreferencesTest, KilledWriterLosesNoCommittedValue) {
    // The child reports a round number through the pipe once both of its writes have returned
    // without failure. A number that arrives is therefore a promise that this round can be read
    // back.
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(reports[0]);
        SqlitePreferenceStore store(file);
        if (!store.IsPersistent()) _exit(2);
        for (int i = 0; i < 1000000; ++i) {
            store.SetInt(fmt::format("level_score_{}", i), i * 10);
            // The length follows the round number up to 499 and then starts again at 0, so round 0
            // stores an empty string and round 300 stores 300 characters.
            store.SetString(fmt::format("text_{}", i), std::string(static_cast<std::size_t>(i % 500), 'x'));
            if (store.FailedWrites() != 0) _exit(3);
            // A write this small to a pipe is not split, so the parent reads whole numbers. When
            // the parent stops reading, the pipe fills up and the child blocks here, long before
            // its million rounds are over.
            if (write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
        _exit(0);
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early.
    // Otherwise the loop would wait forever.
    close(reports[1]);
    constexpr int Wanted = 300;
    // Stays -1 if no report arrives. Reports start at 0 and come in order, so the loop ends after
    // 301 of them with the value 300.
    int committed = -1;
    for (int i = 0; committed < Wanted && read(reports[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) {
        committed = i;
    }
    // SIGKILL cannot be caught, so no destructor runs in the child and the store gets no chance to
    // close its file properly.
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure that the writer and its file locks are gone before the file is opened
    // again.
    waitpid(pid, &status, 0);
    close(reports[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
    ASSERT_EQ(committed, Wanted);

    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.LastError(), "");
    EXPECT_FALSE(store.DamagedFileMovedTo().has_value());
    // The writer may have got past the last number read here. Those later rounds are not checked,
    // because either outcome is acceptable for them.
    for (int i = 0; i <= committed; ++i) {
        ASSERT_EQ(store.GetInt(fmt::format("level_score_{}", i), -1), i * 10) << i;
        ASSERT_EQ(store.GetString(fmt::format("text_{}", i), "?"), std::string(static_cast<std::size_t>(i % 500), 'x'))
            << i;
    }
}

// Makes a real store file and returns its bytes, for damaging.
std::string ValidStoreBytes(const fs::path& file) {
    {
        // The inner scope closes the store before the bytes are read. Closing the last connection
        // moves the write-ahead log into the main file; before that, the main file alone could
        // lack the values.
        SqlitePreferenceStore store(file);
        // The values alone take 300 * 100 = 30000 bytes, so the file reaches well past the first
        // three 4096-byte blocks that the damage cases rely on.
        for (int i = 0; i < 300; ++i) store.SetString(fmt::format("key_{}", i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(file);
    // Clears the path, so the caller can put the damaged version there.
    fs::remove(file);
    return bytes;
}

// Makes a sound SQLite file that holds somebody else's table. It opens without error, so the store
// can reject it only by looking at the schema.
std::string ForeignDatabaseBytes(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndReplaced) {
    // The bytes come from a function because some makers build a real database at the test's own
    // path. They have to run after the folder has been emptied, one case at a time.
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        bool damaged;
    };
    // The cases fail at different depths: no SQLite header, a broken block behind a good header, a
    // file cut to 4196 bytes, and a valid database with the wrong tables. An empty file is not
    // damage, just a store not yet set up.
    const std::vector<Case> cases = {
        {"garbage", [] { return std::string("this is not a database at all, only some text \x01\x02\x03"); }, true},
        {"corrupted page",
         [this] {
             std::string bytes = ValidStoreBytes(file);
             // Overwrites bytes 8192 to 12287, the third block. The header at the front stays
             // intact, so a check of the header alone would miss this.
             for (std::size_t i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = '\xAB';
             return bytes;
         },
         true},
        {"truncated", [this] { return ValidStoreBytes(file).substr(0, 4096 + 100); }, true},
        {"other schema", [this] { return ForeignDatabaseBytes(file); }, true},
        {"empty file", [] { return std::string(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy set aside by the previous case, so that exactly one is expected below.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        const std::string original = c.bytes();
        WriteBytes(file, original);
        {
            SqlitePreferenceStore store(file);
            ASSERT_TRUE(store.IsPersistent()) << store.LastError();
            EXPECT_EQ(store.DamagedFileMovedTo().has_value(), c.damaged);
            EXPECT_EQ(store.LastError().find("damaged") != std::string::npos, c.damaged) << store.LastError();
            // "key_1" was in the bytes of the corrupted and truncated cases. The replacement
            // starts empty and takes over nothing from the damaged file.
            EXPECT_FALSE(store.HasKey("key_1"));
            store.SetInt("num_coins", 42);
            if (c.damaged) {
                const fs::path aside = *store.DamagedFileMovedTo();
                EXPECT_EQ(DamagedCopies(dir), std::vector<fs::path>{aside});
                // Compared with EXPECT_TRUE so that a failure does not print whole binary files.
                EXPECT_TRUE(ReadBytes(aside) == original) << "the damaged file was changed";
            }
        }
        SqlitePreferenceStore reopened(file);
        // The damage is reported by the store that met it. The next one finds a healthy file and
        // has nothing to say.
        EXPECT_EQ(reopened.LastError(), "");
        EXPECT_EQ(reopened.GetInt("num_coins"), 42);
    }
}

TEST_F(PreferencesTest, EarlierDamagedCopyIsNeverOverwritten) {
    WriteBytes(file, "first damaged file");
    // The temporary store is closed at the end of this statement, so the next line can overwrite
    // the fresh database it left behind.
    const auto first = SqlitePreferenceStore(file).DamagedFileMovedTo();
    WriteBytes(file, "second damaged file");
    const auto second = SqlitePreferenceStore(file).DamagedFileMovedTo();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadBytes(*first), "first damaged file");
    EXPECT_EQ(ReadBytes(*second), "second damaged file");
}

// A read-only folder (for root, which may write anywhere, the child drops to an unprivileged
// user over a folder and file it cannot write): the saved values are read and kept for the
// session, the store says that changes will not be kept, and nothing is written.
TEST_F(PreferencesTest, ReadOnlyFolderKeepsTheValuesForTheSessionAndWritesNothing) {
    // The journal mode is kept in the database file and changes what opening needs: a write-ahead
    // log normally wants side files in the folder, which cannot be created here.
    for (const char* journal : {"wal", "delete"}) {
        SCOPED_TRACE(journal);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        {
            SqlitePreferenceStore store(file);
            SetAll(store, TrickyEntries);
        }
        // No store is open at this point. SQLite can leave the write-ahead mode only when no other
        // connection uses the file.
        if (std::string(journal) == "delete") {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        const std::string before = ReadBytes(file);
        const bool root = geteuid() == 0;
        // mkdtemp makes the folder private to its owner, so for root it is opened to 0755: the
        // unprivileged user can then enter and read but not write. An ordinary user takes the
        // write permission from itself instead.
        fs::permissions(dir, root ? fs::perms(0755) : fs::perms(0555));
        fs::permissions(file, root ? fs::perms(0644) : fs::perms(0444));
        const int outcome = RunInChild([this, root] {
            // Giving up root cannot be undone in a process, which is one reason for the child.
            if (root && setuid(65534) != 0) return 10;
            SqlitePreferenceStore store(file);
            int faults = 0;
            for (const auto& [key, value] : TrickyEntries) {
                const int* number = std::get_if<int>(&value);
                if (number ? store.GetInt(key, -7) != *number
                           : store.GetString(key, "?") != std::get<std::string>(value))
                    faults |= 1;
            }
            if (store.LastError().find("changes will not be kept") == std::string::npos) faults |= 2;
            // Changes and deletions must work in memory here. They are not counted as failed
            // writes, because the store is not supposed to try them on the file.
            store.SetInt("num_coins", 7);
            store.DeleteKey("highest");
            if (store.GetInt("num_coins") != 7 || store.HasKey("highest")) faults |= 4;
            if (store.FailedWrites() != 0 || store.IsPersistent()) faults |= 8;
            return faults;
        });
        // Write access comes back before the checks, since the next round and the teardown have to
        // delete files in this folder.
        fs::permissions(dir, fs::perms(0700));
        fs::permissions(file, fs::perms(0644));
        EXPECT_EQ(outcome, 0) << "1: values not read, 2: not said, 4: changes not kept for the session, "
                                 "8: writes tried";
        EXPECT_EQ(ReadBytes(file), before) << "the file was written";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"preferences.db"}) << "no journal, no copy";
        // The child's changes to "num_coins" and "highest" must be gone, leaving the entries as
        // first saved.
        SqlitePreferenceStore again(file);
        ExpectHolds(again, TrickyEntries);
    }
}

// A full disk, made by limiting the size of files this process may write.
TEST_F(PreferencesTest, FailedWriteIsReportedAndLeavesTheStoreReadable) {
    const int outcome = RunInChild([this] {
        SqlitePreferenceStore store(file);
        // Saved before the limit applies, so it has to survive the failed write that follows.
        store.SetString("kept", "yes");
        // Going over the size limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write call returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1, 1};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        store.SetString("lost", std::string(20000, 'z'));
        int faults = 0;
        if (store.FailedWrites() != 1) faults |= 1;
        if (store.LastError().find("\"lost\"") == std::string::npos) faults |= 2;
        if (store.GetString("lost").size() != 20000) faults |= 4;  // this session still reads it back
        return faults;
    });
    EXPECT_EQ(outcome, 0) << "1: not counted, 2: not reported, 4: not kept for the session";

    // The limit ended with the child, so this store opens the file normally and sees just what was
    // committed.
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.LastError(), "");
    EXPECT_EQ(store.GetString("kept"), "yes");
    EXPECT_FALSE(store.HasKey("lost"));
    EXPECT_TRUE(DamagedCopies(dir).empty());
}

// Two stores on one file (two copies of the game, or the game and a tool): each change made
// from what a store reads keeps what the other committed, and a change made from a value read
// before the other's commit never replaces that newer value.
TEST_F(PreferencesTest, TwoStoresOnOneFileNeverSaveAStaleCopy) {
    SqlitePreferenceStore(file).SetInt("num_lives", 150);
    // Both stores open while the value is 150. The sum below comes out right only if b notices the
    // commit made by a: 150 + 49 = 199, then 199 + 50 = 249.
    SqlitePreferenceStore a(file), b(file);
    a.SetInt("num_lives", a.GetInt("num_lives") + 49);
    b.SetInt("num_lives", b.GetInt("num_lives") + 50);
    EXPECT_EQ(a.GetInt("num_lives"), 249);
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("num_lives"), 249);

    const int stale = b.GetInt("num_lives");
    a.SetInt("num_lives", 300);
    a.SetString("next_life_time", "soon");
    // The write of 250 is dropped and counted as a clash, and b then reads 300. The next write, to
    // a key nobody else touched, goes through as usual.
    b.SetInt("num_lives", stale + 1);  // made from 249, after 300 was committed
    b.SetInt("num_coins", 7);
    EXPECT_EQ(b.GetInt("num_lives"), 300);
    EXPECT_EQ(b.GetString("next_life_time"), "soon");
    EXPECT_EQ(b.Clashes(), 1);
    EXPECT_NE(b.LastError().find("\"num_lives\""), std::string::npos) << b.LastError();
    EXPECT_EQ(a.Clashes(), 0);
    a.DeleteKey("next_life_time");
    EXPECT_FALSE(b.HasKey("next_life_time"));
    EXPECT_EQ(a.GetInt("num_coins"), 7);

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.All(), (std::map<std::string, PreferenceStore::Value>{{"num_coins", 7}, {"num_lives", 300}}));
    EXPECT_EQ(a.FailedWrites() + b.FailedWrites(), 0);
}

// The lines a forked child printed on stderr while `body` ran, and its exit status.
std::pair<int, std::vector<std::string>> StderrOfChild(const std::function<int()>& body) {
    int lines[2];
    if (pipe(lines) != 0) return {-1, {}};
    const int status = RunInChild([&] {
        close(lines[0]);
        dup2(lines[1], 2);
        return body();
    });
    // The end of the text is seen only when no write end is left open, and the parent still holds
    // one.
    close(lines[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(lines[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(lines[0]);
    std::vector<std::string> found;
    // Splits at newlines and drops a last piece that has none: "a\nb\nc" gives "a" and "b".
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        found.push_back(text.substr(start, end - start));
    return {status, found};
}

// A disk that fills up while the game runs (a limit on the size of the files this process
// may write) and empties again: one line when saving starts failing, one when it works again,
// and the changes made in between are saved then.
TEST_F(PreferencesTest, AFullDiskIsSaidOnceAndItsChangesAreSavedWhenWritingWorksAgain) {
    const auto [outcome, lines] = StderrOfChild([this] {
        SqlitePreferenceStore store(file);
        store.SetString("kept", "yes");
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit unlimited{};
        if (getrlimit(RLIMIT_FSIZE, &unlimited) != 0) return 10;
        // Lowers the soft limit and keeps the hard one, because an unprivileged process may raise
        // its soft limit again only as far as the hard one.
        const rlimit full{1, unlimited.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 10;
        for (int i = 1; i <= 100; ++i) {
            store.SetInt("num_coins", i);
            store.SetString("next_life_time", std::to_string(i));
        }
        store.DeleteKey("kept");
        int faults = 0;
        // 100 rounds with two writes make 200 failures, and the deletion is number 201.
        if (!store.SavingFails() || store.FailedWrites() != 201) faults |= 1;
        if (store.GetInt("num_coins") != 100 || store.HasKey("kept")) faults |= 2;
        if (setrlimit(RLIMIT_FSIZE, &unlimited) != 0) return 10;
        // This one successful write must also bring the waiting changes into the file. The
        // reopened store below expects the last values of the loop and no "kept" key.
        store.SetInt("num_lives", 5);
        if (store.SavingFails()) faults |= 4;
        return faults;
    });
    EXPECT_EQ(outcome, 0) << "1: failures not counted, 2: not kept for the session, 4: saving still failing";
    // 201 failures still give a single line, and the recovery gives the second.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("quillfen: could not save \"num_coins\" in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("quillfen: saving in ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("works again"), std::string::npos) << lines[1];

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.All(), (std::map<std::string, PreferenceStore::Value>{
                                  {"next_life_time", std::string("100")}, {"num_coins", 100}, {"num_lives", 5}}));
}

// A first start on a full disk: the store file cannot be set up, and nothing was ever saved.
TEST_F(PreferencesTest, AFirstStartOnAFullDiskDoesNotClaimSavedValues) {
    const auto [outcome, lines] = StderrOfChild([this] {
        // The limit is set before the store opens, so even creating the database fails. The store
        // must still serve values from memory.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{1, 1};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 10;
        SqlitePreferenceStore store(file);
        store.SetInt("num_coins", 200);
        return store.GetInt("num_coins") == 200 && !store.IsPersistent() ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("quillfen: ", 0), 0u) << lines[0];
    // No file existed beforehand, so the message must not speak of values that were read.
    EXPECT_EQ(lines[0].find("were read"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("starts afresh"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace Quillfen::Engine
