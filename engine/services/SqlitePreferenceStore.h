#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/services/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Quillfen::Engine {

// Preferences kept in one SQLite file (WAL journal, synchronous=FULL). Reads come from a
// cache filled at open; every Set and Delete is committed before it returns, so neither a
// crash nor a power cut loses a value that was set. Keys and values are always bound, never
// written into SQL text. Reading a key stored as the other kind gives the default.
//
// Another program may change the file meanwhile (another copy of the game, a tool): a read
// first takes in what it committed, and every write runs in one transaction that takes in
// the newest committed values before it writes, so a value this store read and changed
// never replaces a newer one with a stale copy. Where another program changed a key that
// this store changed too but has not saved yet, the committed value wins and this store's
// change is dropped (said once).
//
// A file that is not a preference store (not SQLite, corrupted, failing its quick check, or
// holding a different schema) is moved aside as "<file>.damaged-YYYYMMDD-HHMMSS" (UTC, with a
// "-2", "-3" ... suffix rather than overwriting an earlier one; its -wal and -shm files go
// along) and a fresh store is made in its place. A file that cannot be opened for any other
// reason (locked by another process, no permission, a read-only folder where the WAL journal
// cannot be made) is left alone and never written: its values are still read when a read-only
// connection can read them, and every change lives in memory only. Both are reported through
// LastError() and on stderr.
//
// A write that fails (disk full, read-only medium) still changes what this session reads
// back, so the game stays consistent, and the change is kept to be saved with the next write
// that succeeds. One line says when saving starts failing and one when it works again,
// however many writes fail in between.
//
// Single-threaded, like the rest of the engine.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, Value> All() const override;
    void BeginGroup() override;
    void EndGroup() override;

    const std::filesystem::path& File() const { return file_; }
    // False when no database could be opened for writing: changes then last only as long as
    // this object.
    bool IsPersistent() const { return db_ != nullptr; }
    // The last problem met while opening, reading or writing; empty when there was none.
    const std::string& LastError() const { return lastError_; }
    // Where a damaged file was moved when the store was opened, if one was.
    const std::optional<std::filesystem::path>& DamagedFileMovedTo() const { return damagedMovedTo_; }
    // Writes that could not be committed since the store was opened.
    int FailedWrites() const { return failedWrites_; }
    // True from a failed write until a write succeeds again.
    bool SavingFails() const { return savingFails_; }
    // Changes of this store dropped because another program had changed the same key since.
    int Clashes() const { return clashes_; }

private:
    struct Problem {
        bool damaged = false;  // the file itself is bad and may be moved aside
        std::string message;
    };
    using Values = std::map<std::string, Value>;

    std::optional<Problem> TryOpen();
    std::optional<Problem> RunConstant(const char* sql);
    std::optional<Problem> QuickCheck();
    std::optional<Problem> CheckSchema(bool& empty);
    std::optional<Problem> LoadValues(Values& into) const;
    bool ReadWithoutWriting();
    std::optional<Problem> Prepare(const char* sql, sqlite3_stmt** statement);
    Problem ProblemFromCode(int code, const std::string& doing) const;
    std::optional<std::filesystem::path> MoveAside(std::string& error) const;
    void CloseDatabase();
    // Takes in what other programs committed since this store last looked; false when the
    // file could not be read.
    bool Refresh() const;
    // Saves every unsaved change in one transaction; `what` names them in a report.
    void Save(const std::string& what);
    bool StepWrite(sqlite3_stmt* statement) const;
    void Report(std::string message) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* setIntStatement_ = nullptr;
    sqlite3_stmt* setStringStatement_ = nullptr;
    sqlite3_stmt* deleteKeyStatement_ = nullptr;
    sqlite3_stmt* selectAllStatement_ = nullptr;
    sqlite3_stmt* dataVersionStatement_ = nullptr;
    sqlite3_stmt* beginStatement_ = nullptr;
    sqlite3_stmt* commitStatement_ = nullptr;
    // What this session reads; the file's values as this store last read or wrote them; the
    // keys changed here and not saved yet. Reads bring the first two up to date.
    mutable Values values_;
    mutable Values committed_;
    mutable std::set<std::string> unsaved_;
    mutable long long dataVersion_ = 0;  // the file's change counter at the last look
    mutable std::string lastError_;
    mutable int clashes_ = 0;
    std::optional<std::filesystem::path> damagedMovedTo_;
    int failedWrites_ = 0;
    bool savingFails_ = false;
    int groupDepth_ = 0;  // open BeginGroup calls
};

// The player's store: "<dataDir>/preferences.db", creating the folder when needed.
std::unique_ptr<SqlitePreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

// The user's data folder for the game: SDL's preference path, else one built from
// $XDG_DATA_HOME or $HOME, else a folder "QuillfenLinks" under the working folder.
std::filesystem::path DefaultDataDir();

// The user's cache folder for the game, for files that only make a start quicker and
// may be deleted at any time: "$XDG_CACHE_HOME/quillfen", else "$HOME/.cache/quillfen"
// (a relative $XDG_CACHE_HOME counts as unset); empty when neither can be found.
std::filesystem::path DefaultCacheDir();

}  // namespace Quillfen::Engine
