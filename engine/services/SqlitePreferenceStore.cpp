#include "engine/services/SqlitePreferenceStore.h"

#include <SDL.h>
#include <fmt/core.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <tuple>
#include <vector>

namespace Quillfen::Engine {

namespace fs = std::filesystem;

namespace {

enum Kind : int { IntKind = 0, StringKind = 1 };

constexpr const char* CreateTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT, "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1)))";
constexpr const char* SetIntSql = "INSERT OR REPLACE INTO prefs(key, ivalue, svalue, kind) VALUES(?1, ?2, NULL, 0)";
constexpr const char* SetStringSql = "INSERT OR REPLACE INTO prefs(key, ivalue, svalue, kind) VALUES(?1, NULL, ?2, 1)";
constexpr const char* DeleteKeySql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* SelectAllSql = "SELECT key, kind, ivalue, svalue FROM prefs";
// Changes when another connection commits, not when this one does.
constexpr const char* DataVersionSql = "PRAGMA data_version";
// The write lock at once: nobody else commits between the look at the newest values and the
// writes made from them.
constexpr const char* BeginSql = "BEGIN IMMEDIATE";
constexpr const char* CommitSql = "COMMIT";

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The path as a file: URI gives it, every byte outside the unreserved set escaped.
std::string UriPath(const fs::path& file) {
    const std::string text = fs::absolute(file).string();
    std::string uri;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri;
}

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {
    auto problem = TryOpen();
    if (!problem) return;
    CloseDatabase();
    values_.clear();
    if (!problem->damaged) {
        if (ReadWithoutWriting()) {
            // A file with nothing in it (a first start on a full disk makes one) holds no saved values.
            if (values_.empty()) {
                Report(
                    fmt::format("quillfen: cannot save the game's values in {} ({}); the game starts afresh, "
                                "and changes will not be kept after it quits",
                                file_, problem->message));
            } else {
                Report(
                    fmt::format("quillfen: cannot write {} ({}); the saved values were read, but changes will "
                                "not be kept after the game quits",
                                file_, problem->message));
            }
            return;
        }
        values_.clear();
        Report(fmt::format("quillfen: cannot open {}: {}; values will not be kept after the game quits", file_,
                           problem->message));
        return;
    }
    std::string moveError;
    const auto aside = MoveAside(moveError);
    if (!aside) {
        Report(
            fmt::format("quillfen: {} is damaged ({}) and could not be moved aside ({}); it is left "
                        "untouched and values will not be kept after the game quits",
                        file_, problem->message, moveError));
        return;
    }
    damagedMovedTo_ = *aside;
    std::string message = fmt::format(
        "quillfen: {} was damaged ({}); it was moved to {} and a fresh store "
        "was started",
        file_, problem->message, *aside);
    if (auto again = TryOpen()) {
        CloseDatabase();
        values_.clear();
        message += fmt::format(", which could not be opened either ({}); values will not be kept after the game quits",
                               again->message);
    }
    Report(std::move(message));
}

SqlitePreferenceStore::~SqlitePreferenceStore() { CloseDatabase(); }

void SqlitePreferenceStore::CloseDatabase() {
    for (sqlite3_stmt** statement :
         {&setIntStatement_, &setStringStatement_, &deleteKeyStatement_, &selectAllStatement_, &dataVersionStatement_,
          &beginStatement_, &commitStatement_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    committed_.clear();
    unsaved_.clear();
}

SqlitePreferenceStore::Problem SqlitePreferenceStore::ProblemFromCode(int code, const std::string& doing) const {
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return Problem{IsDamageCode(code), fmt::format("{}: {}", doing, detail)};
}

std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::Prepare(const char* sql,
                                                                             sqlite3_stmt** statement) {
    const int code = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
    if (code != SQLITE_OK) return ProblemFromCode(code, fmt::format("preparing \"{}\"", sql));
    return std::nullopt;
}

// Runs a statement whose text holds no outside data (pragmas, the schema) to its end.
std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::RunConstant(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (auto problem = Prepare(sql, &statement)) return problem;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    std::optional<Problem> problem;
    if (code != SQLITE_DONE) problem = ProblemFromCode(code, sql);
    sqlite3_finalize(statement);
    return problem;
}

std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::TryOpen() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            return Problem{false, fmt::format("cannot create the folder {}: {}", file_.parent_path(), ec.message())};
        }
    }
    const int openCode =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openCode != SQLITE_OK) return ProblemFromCode(openCode, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Nothing is written before the file is known to be ours: a damaged or foreign file is
    // moved aside exactly as it was found. The quick check is the first read of the header,
    // so a file that is not SQLite fails there.
    if (auto problem = QuickCheck()) return problem;
    bool empty = false;
    if (auto problem = CheckSchema(empty)) return problem;
    // A new file holds nothing to lose yet: it is set up without waiting for the disk
    // (a start cut short leaves it empty, and the next one sets it up again); from the
    // first value on, every change is on the disk before the game goes on.
    if (empty) {
        if (auto problem = RunConstant("PRAGMA synchronous=OFF")) return problem;
    }
    if (auto problem = RunConstant("PRAGMA journal_mode=WAL")) return problem;
    if (empty) {
        if (auto problem = RunConstant(CreateTableSql)) return problem;
    }
    if (auto problem = RunConstant("PRAGMA synchronous=FULL")) return problem;
    if (auto problem = Prepare(SetIntSql, &setIntStatement_)) return problem;
    if (auto problem = Prepare(SetStringSql, &setStringStatement_)) return problem;
    if (auto problem = Prepare(DeleteKeySql, &deleteKeyStatement_)) return problem;
    if (auto problem = Prepare(SelectAllSql, &selectAllStatement_)) return problem;
    if (auto problem = Prepare(DataVersionSql, &dataVersionStatement_)) return problem;
    if (auto problem = Prepare(BeginSql, &beginStatement_)) return problem;
    if (auto problem = Prepare(CommitSql, &commitStatement_)) return problem;
    // The change counter before the values: a commit in between is taken in at the next look.
    const int code = sqlite3_step(dataVersionStatement_);
    if (code != SQLITE_ROW) {
        sqlite3_reset(dataVersionStatement_);
        return ProblemFromCode(code, "reading the change counter");
    }
    dataVersion_ = sqlite3_column_int64(dataVersionStatement_, 0);
    sqlite3_reset(dataVersionStatement_);
    if (auto problem = LoadValues(values_)) return problem;
    committed_ = values_;
    return std::nullopt;
}

// A store that cannot be written (a read-only folder or medium, a file of another user) is
// still read, through a read-only connection that creates no journal: first a plain one, then
// one that takes the file as unchanging, for a WAL file whose shared-memory index cannot be
// made beside it. Nothing is written, and the connection is closed again. False when the
// values could not be read either.
bool SqlitePreferenceStore::ReadWithoutWriting() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return false;
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        values_.clear();
        const std::string uri = "file:" + UriPath(file_) + options;
        const int code =
            sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        bool empty = false;
        const bool read = code == SQLITE_OK && !QuickCheck() && !CheckSchema(empty) && (empty || !LoadValues(values_));
        CloseDatabase();
        if (read) return true;
    }
    values_.clear();
    return false;
}

std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::QuickCheck() {
    sqlite3_stmt* statement = nullptr;
    if (auto problem = Prepare("PRAGMA quick_check", &statement)) return problem;
    std::vector<std::string> lines;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) lines.push_back(ColumnText(statement, 0));
    std::optional<Problem> problem;
    if (code != SQLITE_DONE) {
        problem = ProblemFromCode(code, "quick check");
    } else if (lines.size() != 1 || lines[0] != "ok") {
        problem = Problem{true, "quick check failed: " + (lines.empty() ? std::string("no answer") : lines[0])};
    }
    sqlite3_finalize(statement);
    return problem;
}

// `empty` tells a new database, which still needs its table.
std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::CheckSchema(bool& empty) {
    using Column = std::tuple<std::string, std::string, int>;  // name, declared type, primary key
    const std::vector<Column> expected = {
        {"key", "TEXT", 1}, {"ivalue", "INTEGER", 0}, {"svalue", "TEXT", 0}, {"kind", "INTEGER", 0}};

    sqlite3_stmt* statement = nullptr;
    if (auto problem = Prepare("PRAGMA table_info(prefs)", &statement)) return problem;
    std::vector<Column> columns;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        columns.emplace_back(ColumnText(statement, 1), ColumnText(statement, 2), sqlite3_column_int(statement, 5));
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return ProblemFromCode(code, "reading the schema");
    if (!columns.empty()) {
        if (columns != expected) return Problem{true, "the table prefs has unexpected columns"};
        return std::nullopt;
    }

    // No prefs table: fine for a new, empty database; any other database is not ours.
    if (auto problem = Prepare("SELECT count(*) FROM sqlite_master", &statement)) return problem;
    code = sqlite3_step(statement);
    const int objects = code == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return ProblemFromCode(code, "reading the schema");
    if (objects != 0) return Problem{true, "the database holds no prefs table"};
    empty = true;
    return std::nullopt;
}

// Through a statement of its own when the store is not open yet (the read-only look).
std::optional<SqlitePreferenceStore::Problem> SqlitePreferenceStore::LoadValues(Values& into) const {
    sqlite3_stmt* statement = selectAllStatement_;
    if (!statement) {
        const int code = sqlite3_prepare_v2(db_, SelectAllSql, -1, &statement, nullptr);
        if (code != SQLITE_OK) return ProblemFromCode(code, "reading the values");
    }
    Values read;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        if (sqlite3_column_int(statement, 1) == IntKind) {
            read[std::move(key)] = sqlite3_column_int(statement, 2);
        } else {
            read[std::move(key)] = ColumnText(statement, 3);
        }
    }
    if (statement == selectAllStatement_) {
        sqlite3_reset(statement);
    } else {
        sqlite3_finalize(statement);
    }
    if (code != SQLITE_DONE) return ProblemFromCode(code, "reading the values");
    into = std::move(read);
    return std::nullopt;
}

std::optional<fs::path> SqlitePreferenceStore::MoveAside(std::string& error) const {
    const std::string base = file_.string() + ".damaged-" + UtcStamp();
    std::error_code ec;
    fs::path target = base;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = fmt::format("{}-{}", base, n);
    fs::rename(file_, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A journal left by another connection belongs to the damaged database: it must travel
    // with it (renaming a database without its journal is how SQLite files get corrupted).
    // Their new names keep them paired with the moved file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path journal = file_.string() + suffix;
        if (fs::exists(fs::symlink_status(journal, ec))) fs::rename(journal, target.string() + suffix, ec);
    }
    return target;
}

void SqlitePreferenceStore::Report(std::string message) const {
    std::fprintf(stderr, "%s\n", message.c_str());
    lastError_ = std::move(message);
}

bool SqlitePreferenceStore::Refresh() const {
    if (!db_) return true;
    const int code = sqlite3_step(dataVersionStatement_);
    const long long version = code == SQLITE_ROW ? sqlite3_column_int64(dataVersionStatement_, 0) : dataVersion_;
    sqlite3_reset(dataVersionStatement_);
    if (code != SQLITE_ROW) return false;
    if (version == dataVersion_) return true;
    Values fresh;
    if (LoadValues(fresh)) return false;  // unreadable for now: the next look tries again
    dataVersion_ = version;
    auto valueOf = [](const Values& values, const std::string& key) -> const Value* {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    };
    auto same = [](const Value* a, const Value* b) { return a == b || (a && b && *a == *b); };
    std::set<std::string> keys;
    for (const auto& [key, value] : committed_) keys.insert(key);
    for (const auto& [key, value] : fresh) keys.insert(key);
    for (const std::string& key : keys) {
        const Value* now = valueOf(fresh, key);
        if (same(valueOf(committed_, key), now)) continue;
        // Another program changed this key. A change made here from the older value is stale.
        if (unsaved_.erase(key) != 0 && !same(valueOf(values_, key), now)) {
            if (clashes_++ == 0)
                Report(
                    fmt::format("quillfen: another program changed \"{}\" in {} while this game was changing it "
                                "too; the newer value is kept",
                                key, file_));
        }
        if (now) {
            values_[key] = *now;
        } else {
            values_.erase(key);
        }
    }
    committed_ = std::move(fresh);
    return true;
}

bool SqlitePreferenceStore::StepWrite(sqlite3_stmt* statement) const {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

void SqlitePreferenceStore::Save(const std::string& what) {
    if (!db_ || groupDepth_ > 0 || unsaved_.empty()) return;
    bool saved = StepWrite(beginStatement_);
    if (saved) {
        saved = Refresh();  // the newest committed values, under the write lock
        for (auto it = unsaved_.begin(); saved && it != unsaved_.end(); ++it) {
            const std::string& key = *it;
            const auto value = values_.find(key);
            sqlite3_stmt* statement = deleteKeyStatement_;
            if (value == values_.end()) {
                sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            } else if (const int* number = std::get_if<int>(&value->second)) {
                statement = setIntStatement_;
                sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(statement, 2, *number);
            } else {
                statement = setStringStatement_;
                const std::string& text = std::get<std::string>(value->second);
                sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            saved = StepWrite(statement);
        }
        saved = saved && StepWrite(commitStatement_);
    }
    if (!saved) {
        const std::string error = sqlite3_errmsg(db_);
        // An I/O error may leave the transaction open; end it so that later writes commit.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ++failedWrites_;
        if (!savingFails_)
            Report(
                fmt::format("quillfen: could not save {} in {}: {}; the game goes on with its values and saves "
                            "them as soon as it can",
                            what, file_, error));
        savingFails_ = true;
        return;
    }
    for (const std::string& key : unsaved_) {
        if (const auto value = values_.find(key); value != values_.end()) {
            committed_[key] = value->second;
        } else {
            committed_.erase(key);
        }
    }
    unsaved_.clear();
    if (savingFails_) {
        savingFails_ = false;
        std::fprintf(stderr, "%s\n",
                     fmt::format("quillfen: saving in {} works again; every change is saved", file_).c_str());
    }
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    Refresh();
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    Refresh();
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    Refresh();
    return values_.count(key) != 0;
}

std::map<std::string, PreferenceStore::Value> SqlitePreferenceStore::All() const {
    Refresh();
    return values_;
}

// Without a database (reported at open) the values live in memory only.

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    if (db_) unsaved_.insert(key);
    Save(fmt::format("\"{}\"", key));
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    if (db_) unsaved_.insert(key);
    Save(fmt::format("\"{}\"", key));
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (db_) unsaved_.insert(key);
    Save(fmt::format("the removal of \"{}\"", key));
}

void SqlitePreferenceStore::DeleteAll() {
    if (db_) {
        Refresh();
        for (const auto& [key, value] : committed_) unsaved_.insert(key);
        for (const auto& [key, value] : values_) unsaved_.insert(key);
    }
    values_.clear();
    Save("the removal of every value");
}

// The group's changes wait in the cache and are saved together, in one transaction, when the
// outer group ends.
void SqlitePreferenceStore::BeginGroup() { ++groupDepth_; }

void SqlitePreferenceStore::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    Save("a group of changes");
}

std::unique_ptr<SqlitePreferenceStore> OpenPreferenceStore(const fs::path& dataDir) {
    return std::make_unique<SqlitePreferenceStore>(dataDir / "preferences.db");
}

fs::path DefaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Quillfen", "QuillfenLinks")) {
        std::string text = pref;
        SDL_free(pref);
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        if (!text.empty()) return fs::path(text);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "Quillfen" / "QuillfenLinks";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "Quillfen" / "QuillfenLinks";
    }
    return fs::path("QuillfenLinks");
}

fs::path DefaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "quillfen";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "quillfen";
    return {};
}

}  // namespace Quillfen::Engine
