#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace Quillfen::Engine {

namespace {
std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
}  // namespace

Analytics::~Analytics() { Close(); }

bool Analytics::Open(const std::filesystem::path& file) {
    Close();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Appended to only where it stands in the folder: a link planted in its place is refused,
    // and so is a pipe or a device (opened without waiting for a reader, then looked at).
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        Close();
        Report(fmt::format("quillfen: cannot open {}: not a regular file", file.string()));
        return false;
    }
    if (fd_ < 0) {
        // ENXIO: a pipe that nobody reads.
        Report(fmt::format("quillfen: cannot open {}: {}", file.string(),
                           errno == ENXIO ? "not a regular file" : std::strerror(errno)));
        return false;
    }
    // A regular file: writes wait for the disk as before.
    ::fcntl(fd_, F_SETFL, O_APPEND);
    path_ = file;
    return true;
}

void Analytics::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Analytics::GameStarted(const std::string& levelName) {
    Record({{"event", "game_started"}, {"level", levelName}, {"time", UtcTimestamp()}});
}

void Analytics::GameFinished(bool completed, int score, const std::string& levelName) {
    Record({{"event", "game_finished"},
            {"completed", completed},
            {"score", score},
            {"level", levelName},
            {"time", UtcTimestamp()}});
}

void Analytics::Record(nlohmann::ordered_json event) {
    ++eventCount_;
    if (fd_ >= 0) {
        // Invalid UTF-8 in a name is replaced rather than thrown: an event never stops the game.
        const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        // A line cut short (a full disk) is taken back, so that the file keeps whole lines. A
        // full disk is said once when writing starts failing and once when it works again,
        // not at every event.
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        std::size_t done = 0;
        int error = 0;
        while (done < line.size() && error == 0) {
            const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written == 0 || errno != EINTR) {
                error = written == 0 ? ENOSPC : errno;
            }
        }
        if (error != 0) {
            if (done > 0 && end >= 0) (void)::ftruncate(fd_, end);
            if (!failing_)
                Report(
                    fmt::format("quillfen: cannot write to {}: {}; the game goes on and tries again at the next "
                                "event",
                                path_.string(), std::strerror(error)));
            failing_ = true;
        } else if (failing_) {
            failing_ = false;
            std::fprintf(stderr, "quillfen: writing to %s works again\n", path_.c_str());
        }
    }
    events_.push_back(std::move(event));
    if (events_.size() > KeptEvents) events_.pop_front();
}

void Analytics::Report(std::string message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    lastError_ = std::move(message);
}

}  // namespace Quillfen::Engine
