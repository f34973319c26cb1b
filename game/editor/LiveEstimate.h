#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/tools/BotSimulation.h"

namespace Quillfen::Game::Editor {

// What the editor's estimate panel shows of the bot games played so far.
struct EstimateFigures {
    uint64_t revision = 0;  // of the level they were played on
    int games = 0;          // played so far
    int plannedGames = 0;   // the estimate ends at this many
    double seconds = 0;     // since the level changed
    int wins = 0;
    double winRate = 0, winLow = 0, winHigh = 0;  // share, and its 95 % interval
    bool timeLimit = false;                       // "left" counts seconds, else moves
    Tools::Percentiles left;                      // moves (or seconds) left among won games
    Tools::Percentiles score;                     // every game's score
    int suggested[3] = {0, 0, 0};                 // star thresholds from the won games' scores
    std::string failure;                          // a game failed: what it said

    bool Done() const { return games >= plannedGames || !failure.empty(); }
};

// The figures of games played so far. Suggested stars: one star at the score
// that 95 % of the won games reach, two at the median won game, three at the
// score the best fifth of won games reach, each rounded down to tens; none
// without a win.
EstimateFigures FiguresOf(const Tools::LevelStats& stats);

// Plays seeded bot games of the level being edited in the background, on worker
// threads (each game in its own engine context, as `simulate` plays them), in
// growing batches, so that a first estimate comes quickly and firms up: after
// each batch the figures of all games so far are published. A new level (Start)
// drops the games of the old one at the next batch. Game k plays seed + k, so
// the same level always gives the same figures.
class LiveEstimate {
public:
    struct Options {
        int games = 1000;
        int jobs = 4;
        uint32_t seed = 1;
        // The games done after each batch: small first, for a quick first figure.
        std::vector<int> steps{40, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    };

    LiveEstimate(std::filesystem::path assetsRoot, Options options);
    ~LiveEstimate();
    LiveEstimate(const LiveEstimate&) = delete;
    LiveEstimate& operator=(const LiveEstimate&) = delete;

    // Estimates this level (a level file's text, read and checked as the game
    // reads it) in place of whatever ran before.
    void Start(std::string levelText, uint64_t revision);
    // Drops the level: nothing runs until the next Start.
    void Stop();
    // The figures of the latest batch of the latest level, if a batch has
    // finished.
    std::optional<EstimateFigures> Latest() const;
    // Waits until the latest level's estimate is done (or `seconds` pass); true
    // when done.
    bool WaitUntilDone(double seconds) const;

private:
    void Run();

    std::filesystem::path root_;
    Options options_;
    mutable std::mutex lock_;
    mutable std::condition_variable wake_;
    std::string text_;
    uint64_t revision_ = 0;
    uint64_t request_ = 0;  // counts Starts and Stops
    bool wanted_ = false;
    bool quit_ = false;
    std::optional<EstimateFigures> latest_;
    std::thread worker_;
};

}  // namespace Quillfen::Game::Editor
