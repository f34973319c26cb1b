#pragma once
#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Quillfen::Engine {

// The game's analytics sink. Each event becomes one JSON line appended to a local file
// (analytics.jsonl in the data folder) and flushed at once; nothing is ever sent anywhere.
// The latest events are also kept in memory, whether a file is open or not.
//   {"event":"game_started","level":"3","time":"2026-12-23T10:00:00Z"}
//   {"event":"game_finished","completed":true,"score":1200,"level":"3","time":"..."}
class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t KeptEvents = 64;

    Analytics() = default;
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Appends to `file`, creating it and its folder when needed. False (and LastError)
    // when it cannot be opened; events are then kept in memory only.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    void GameStarted(const std::string& levelName);
    void GameFinished(bool completed, int score, const std::string& levelName);

    // The latest events, oldest first, and how many were recorded since construction.
    const std::deque<nlohmann::ordered_json>& Events() const { return events_; }
    std::size_t EventCount() const { return eventCount_; }
    // The last problem met opening or writing the file; empty when there was none.
    const std::string& LastError() const { return lastError_; }

private:
    void Record(nlohmann::ordered_json event);
    void Report(std::string message);

    int fd_ = -1;
    std::filesystem::path path_;
    std::deque<nlohmann::ordered_json> events_;
    std::size_t eventCount_ = 0;
    std::string lastError_;
    bool failing_ = false;  // the last write failed (said once until one works again)
};

}  // namespace Quillfen::Engine
