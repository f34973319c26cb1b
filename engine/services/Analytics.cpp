#include "engine/services/Analytics.h"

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
    file_ = std::fopen(file.c_str(), "a");
    if (!file_) {
        Report(fmt::format("analytics: cannot open {}: {}", file.string(), std::strerror(errno)));
        return false;
    }
    path_ = file;
    return true;
}

void Analytics::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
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
    if (file_) {
        // Invalid UTF-8 in a name is replaced rather than thrown: an event never stops the game.
        const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        if (std::fputs(line.c_str(), file_) == EOF || std::fflush(file_) != 0) {
            Report(fmt::format("analytics: cannot write to {}: {}", path_.string(), std::strerror(errno)));
            std::clearerr(file_);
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
