/*
 * Guards a data folder with a lock file and replaces files whole. DataFolderLock does its locking
 * in the constructor, and the open descriptor is the lock: it stays open while held. ReplacingFile
 * goes from constructor to Write calls to one Commit; a failure drops the descriptor, after which
 * Write and Commit return false, and the destructor clears away a temporary that still has its
 * name.
 */
#include "engine/services/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

namespace Quillfen::Engine {

namespace fs = std::filesystem;

namespace {

// Reads errno as it stands, so it has to run before any close or other cleanup that may change it.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& dataDir, std::chrono::milliseconds wait) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path file = dataDir / FileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = fmt::format("cannot open {}: {}", file.string(), ErrnoText());
        return;
    }
    // With a wait of 0 one attempt is still made. With 50 ms, attempts fall at about 0, 20, 40 and
    // 60 ms, and the last one gives up, being past the deadline.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            problem_ = fmt::format("cannot lock {}: {}", file.string(), ErrnoText());
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::HeldElsewhere;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

ReplacingFile::ReplacingFile(fs::path file) : file_(std::move(file)) {
    // A fresh name each time: nothing that already stands in the folder under it, a link
    // included, is ever opened (O_EXCL with O_NOFOLLOW refuses every existing name).
    std::random_device entropy;
    std::mt19937_64 names((static_cast<uint64_t>(entropy()) << 32) ^ entropy() ^ static_cast<uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp_ = file_;
        temp_ += fmt::format(".{:016x}.part", names());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        problem_ = fmt::format("cannot create {}: {}", temp_.string(), ErrnoText());
        // No file was created here, so the destructor must not unlink this name: after 64
        // collisions it belongs to another file.
        temp_.clear();
    }
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacingFile::Fail(const char* doing) {
    problem_ = fmt::format("cannot {} {}: {}", doing, temp_.string(), ErrnoText());
    ::close(fd_);
    fd_ = -1;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, and Fail would report a stale one.
            if (written == 0) errno = EIO;
            Fail("write");
            return false;
        }
        // A write may take fewer bytes than asked: of 10, 6 may go, and the next round sends the
        // other 4.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    // Given up before closing: the destructor must not close the descriptor a second time, even
    // when close reports an error.
    fd_ = -1;
    if (::close(fd) != 0) {
        problem_ = fmt::format("cannot write {}: {}", temp_.string(), ErrnoText());
        return false;
    }
    // A rename replaces whatever stands under the file's name, a link itself rather than
    // what it points to.
    if (::rename(temp_.c_str(), file_.c_str()) != 0) {
        problem_ = fmt::format("cannot rename {} to {}: {}", temp_.string(), file_.string(), ErrnoText());
        return false;
    }
    temp_.clear();
    return true;
}

bool ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    ReplacingFile out(file);
    return out.Write(bytes) && out.Commit();
}

}  // namespace Quillfen::Engine
