// The kill test: a writer process saves preferences and is killed, round after round, at a
// seeded random moment -- at a random I/O call of the database (inside a transaction, before
// or after the call), right after a random commit (between transactions), or after a random
// time -- and the store it leaves behind must hold exactly what had been committed: every
// value the writer was told was saved, nothing it was not, and no damaged file.
//
//   quillfen_kill_test [--rounds N] [--seed S] [--dir DIR]
//
// Prints the figures and exits 1 when any round lost or invented a value.
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include "engine/services/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Quillfen::Engine::SqlitePreferenceStore;
using Value = std::variant<int, std::string>;

constexpr int kOperations = 300;  // the writer's work in one round, if nothing stops it

// ---- A pass-through database file layer that can kill its process at the n-th I/O call.

struct KillPoint {
    long at = 0;          // the call to stop at (1-based); 0: none
    bool before = false;  // before the call runs, or just after it
};
KillPoint gKill;
long gCalls = 0;
sqlite3_vfs* gReal = nullptr;

void Count(bool before) {
    if (gKill.at == 0) return;
    if (before) ++gCalls;
    if (gCalls == gKill.at && gKill.before == before) raise(SIGKILL);
}

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int ShimClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int ShimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int ShimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    Count(true);
    const int rc = Real(f)->pMethods->xWrite(Real(f), p, n, at);
    Count(false);
    return rc;
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    Count(true);
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    Count(false);
    return rc;
}
int ShimSync(sqlite3_file* f, int flags) {
    Count(true);
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    Count(false);
    return rc;
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int ShimLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int ShimUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int ShimCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int ShimFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int ShimSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int ShimDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShimShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Memory-mapped I/O is left off (the methods stop at version 2), so every write passes here.
const sqlite3_io_methods kShimMethods = {2,
                                         ShimClose,
                                         ShimRead,
                                         ShimWrite,
                                         ShimTruncate,
                                         ShimSync,
                                         ShimFileSize,
                                         ShimLock,
                                         ShimUnlock,
                                         ShimCheckReservedLock,
                                         ShimFileControl,
                                         ShimSectorSize,
                                         ShimDeviceCharacteristics,
                                         ShimShmMap,
                                         ShimShmLock,
                                         ShimShmBarrier,
                                         ShimShmUnmap,
                                         nullptr,
                                         nullptr};

int ShimOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
    if (rc == SQLITE_OK && shim->real->pMethods) shim->base.pMethods = &kShimMethods;
    (void)vfs;
    return rc;
}

sqlite3_vfs gShim;

// Makes the counting layer the default for every connection the writer opens.
void InstallShim() {
    gReal = sqlite3_vfs_find(nullptr);
    gShim = *gReal;
    gShim.zName = "quillfen-kill";
    gShim.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
    gShim.xOpen = ShimOpen;
    gShim.pNext = nullptr;
    sqlite3_vfs_register(&gShim, 1);
}

// ---- The writer's work, the same for the writer and for the checker that replays it.

struct Operation {
    enum Kind { SetInt, SetString, Delete } kind;
    std::string key;
    int number = 0;
    std::string text;
};

Operation MakeOperation(std::mt19937& rng, int i) {
    Operation op;
    // A few hot keys are overwritten and deleted again; most are new.
    const bool hot = rng() % 4 == 0;
    op.key = hot ? "hot_" + std::to_string(rng() % 8) : "level_score_" + std::to_string(i);
    const auto pick = static_cast<unsigned>(rng() % 10);
    if (hot && pick == 0) {
        op.kind = Operation::Delete;
    } else if (pick < 6) {
        op.kind = Operation::SetInt;
        op.number = static_cast<int>(rng());
    } else {
        op.kind = Operation::SetString;
        // Up to a few pages, so that commits span pages and the journal is folded back now and then.
        op.text.assign(rng() % 9000, static_cast<char>('a' + i % 26));
    }
    return op;
}

void Apply(std::map<std::string, Value>& state, const Operation& op) {
    switch (op.kind) {
        case Operation::SetInt:
            state[op.key] = op.number;
            break;
        case Operation::SetString:
            state[op.key] = op.text;
            break;
        case Operation::Delete:
            state.erase(op.key);
            break;
    }
}

void Apply(SqlitePreferenceStore& store, const Operation& op) {
    switch (op.kind) {
        case Operation::SetInt:
            store.SetInt(op.key, op.number);
            break;
        case Operation::SetString:
            store.SetString(op.key, op.text);
            break;
        case Operation::Delete:
            store.DeleteKey(op.key);
            break;
    }
}

// What the writer shares with the checker; it stays readable after the writer is killed.
struct Shared {
    std::atomic<int> opened;     // the store is open and the work begins
    std::atomic<int> committed;  // operations whose Set/Delete has returned
    std::atomic<int> inWrite;    // 1 while a Set/Delete runs
};

enum class Kind { AtIoCall, AfterCommit, AtTime };

struct Round {
    Kind kind;
    KillPoint io;
    int afterCommit = 0;
    std::chrono::microseconds delay{0};
};

[[noreturn]] void Writer(const fs::path& file, uint32_t seed, const Round& round, Shared* shared) {
    if (round.kind == Kind::AtIoCall) {
        InstallShim();
        gKill = round.io;
    }
    SqlitePreferenceStore store(file);
    if (!store.IsPersistent()) _exit(2);
    shared->opened = 1;
    std::mt19937 rng(seed);
    for (int i = 0; i < kOperations; ++i) {
        const Operation op = MakeOperation(rng, i);
        shared->inWrite = 1;
        Apply(store, op);
        if (store.FailedWrites() != 0) _exit(3);
        shared->committed = i + 1;
        shared->inWrite = 0;
        if (round.kind == Kind::AfterCommit && i + 1 == round.afterCommit) raise(SIGKILL);
    }
    _exit(0);
}

bool Holds(const SqlitePreferenceStore& store, const std::map<std::string, Value>& state,
           const std::map<std::string, Value>& universe) {
    for (const auto& [key, value] : universe) {
        const auto it = state.find(key);
        if (it == state.end()) {
            if (store.HasKey(key)) return false;
            continue;
        }
        if (const int* number = std::get_if<int>(&it->second)) {
            if (!store.HasKey(key) || store.GetInt(key, *number ^ 1) != *number) return false;
        } else if (store.GetString(key, "\x01") != std::get<std::string>(it->second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1000;
    uint32_t seed = 1;
    fs::path base = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--dir" && i + 1 < argc) {
            base = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quillfen_kill_test [--rounds N] [--seed S] [--dir DIR]\n");
            return 2;
        }
    }
    if (rounds < 1) {
        std::fprintf(stderr, "quillfen_kill_test: --rounds needs a number above 0\n");
        return 2;
    }
    std::string pattern = (base / "quillfen-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("quillfen_kill_test: cannot make a folder");
        return 2;
    }
    const fs::path dir = pattern;
    auto* shared =
        static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) return 2;

    // One store for all the rounds: each writer opens what the last one left (recovering its
    // journal), and the journal is folded back into the database now and then as it grows.
    const fs::path file = dir / "preferences.db";
    std::map<std::string, Value> saved;  // what the store holds, as checked after the last round
    std::map<std::string, Value> universe;
    std::mt19937 rng(seed);
    int byKind[3] = {0, 0, 0}, finishedByKind[3] = {0, 0, 0};
    int timeInside = 0, timeBetween = 0, finished = 0, lost = 0, damaged = 0, writerFailed = 0;
    long commits = 0, checked = 0, maxBytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        Round round;
        round.kind = static_cast<Kind>(rng() % 3);
        round.io = {static_cast<long>(1 + rng() % 900), rng() % 2 == 0};
        round.afterCommit = static_cast<int>(1 + rng() % kOperations);
        round.delay = std::chrono::microseconds(rng() % 40000);
        const uint32_t workSeed = static_cast<uint32_t>(rng());
        ++byKind[static_cast<int>(round.kind)];

        shared->opened = 0;
        shared->committed = 0;
        shared->inWrite = 0;
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) Writer(file, workSeed, round, shared);
        if (round.kind == Kind::AtTime) {
            while (!shared->opened) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(round.delay);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ++writerFailed;
            continue;
        }
        if (!killed) {
            ++finished;
            ++finishedByKind[static_cast<int>(round.kind)];
        }
        if (round.kind == Kind::AtTime && killed) ++(shared->inWrite ? timeInside : timeBetween);

        // The state after the committed operations, and after one more: the one in flight may
        // have reached the disk before its call returned.
        const int done = shared->committed;
        std::mt19937 replay(workSeed);
        std::map<std::string, Value> state = saved, oneMore = saved;
        for (int i = 0; i < kOperations; ++i) {
            const Operation op = MakeOperation(replay, i);
            if (i < done) Apply(state, op);
            if (i <= done) Apply(oneMore, op);
            universe[op.key] = 0;
        }
        SqlitePreferenceStore store(file);
        if (!store.LastError().empty() || store.DamagedFileMovedTo()) {
            ++damaged;
            break;
        }
        if (Holds(store, state, universe)) {
            saved = std::move(state);
        } else if (Holds(store, oneMore, universe)) {
            saved = std::move(oneMore);
        } else {
            ++lost;
            break;  // the next rounds would only repeat it
        }
        commits += done;
        checked += static_cast<long>(universe.size());
        std::error_code sizeError;
        maxBytes = std::max(maxBytes, static_cast<long>(fs::file_size(file, sizeError)));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::printf("kill test: %d rounds, seed %u, %.1f s\n", rounds, seed, seconds);
    std::printf("  killed at a database I/O call (inside a transaction): %d\n", byKind[0]);
    std::printf("  killed right after a commit (between transactions):   %d\n", byKind[1]);
    std::printf("  killed at a random time:                              %d (%d inside a write, %d between)\n",
                byKind[2], timeInside, timeBetween);
    std::printf("  writer done before its kill point: %d (%d, %d, %d of the kinds above); writer failed: %d\n",
                finished, finishedByKind[0], finishedByKind[1], finishedByKind[2], writerFailed);
    std::printf("  commits before the kills: %ld; keys checked: %ld; database %ld KiB\n", commits, checked,
                maxBytes / 1024);
    std::printf("  rounds that lost or invented a value: %d; damaged or unreadable stores: %d\n", lost, damaged);
    return lost == 0 && damaged == 0 && writerFailed == 0 ? 0 : 1;
}
