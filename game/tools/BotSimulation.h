#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/tools/Bot.h"
#include "game/tools/LevelEstimate.h"

namespace Quillfen::Game::Common {
struct Level;
}

namespace Quillfen::Game::Tools {

// What a level designer reads about a level: many seeded bot games and their
// figures. Game k of a level plays seed + k, whichever worker runs it, and the
// figures are taken from the games in seed order, so the same seed gives the
// same figures for any number of workers.
struct SimulationOptions {
    int games = 1000;
    uint32_t seed = 1;
    int jobs = 1;           // worker threads
    bool boosters = false;  // passed to the bot
    int maxBoosters = -1;   // with boosters: at most this many a game (negative: all it has)
    double think = 0;       // the bot's seconds of thought before a tap on a level of time
    bool cells = false;     // keep what happened in each cell (the heat map)
    double maxSeconds = 20 * 60;
    // Called after every game with the games done so far and the total: from the
    // workers, but never two calls at once.
    std::function<void(int done, int total)> progress;
};

// One level to simulate: its number, or a file of its own.
struct SimulatedLevel {
    std::string name;  // "3" or the file's path, as given
    int number = 1;
    std::function<std::unique_ptr<Common::Level>()> source;  // empty: "Levels/<number>"
};

struct Percentiles {
    double p10 = 0, p50 = 0, p90 = 0;
};

struct GameRecord {
    uint32_t seed = 0;
    bool won = false;
    bool stuck = false;
    int score = 0;
    int movesUsed = 0;
    int cascades = 0;
    double seconds = 0;
    uint32_t unmetGoals = 0;  // bit i: goal i incomplete at the end
    int stars = 0;            // as the game awards them: 0 for a loss
    int limitLeft = 0;        // moves, or seconds, left at the end
    int reshuffles = 0;
    std::vector<float> goalShares{};    // how much of each goal was done at the end (0 to 1)
    std::vector<uint32_t> cleared{};    // with SimulationOptions::cells: pieces exploded, by cell
    std::vector<uint8_t> layersLeft{};  // with cells: 1 where a layer remained at the end
};

struct LevelStats {
    std::string name;
    int number = 0;
    uint32_t seed = 0;
    int games = 0;
    bool boosters = false;
    bool timeLimit = false;  // the limit counts seconds: "used" is seconds, else moves
    int limit = 0;
    int score1 = 0, score2 = 0, score3 = 0;
    std::vector<std::string> goals;

    int wins = 0;
    double winRate = 0, winLow = 0, winHigh = 0;  // share, and its 95 % (Wilson) interval
    Percentiles used;                             // moves or seconds used
    Percentiles score;
    int stars[4] = {0, 0, 0, 0};  // games ending with 0 (every loss), 1, 2, 3 stars
    double cascadesPerMove = 0;
    int stuck = 0;
    int hardestGoal = -1;  // the goal most often left unmet, -1 when every game met all
    int hardestGoalUnmet = 0;
    std::vector<GameRecord> records;  // in seed order

    // What a designer reads besides (see LevelEstimate): the win rate's estimate, moves
    // (or seconds) left among won games, the suggested star thresholds, the fast- and
    // slow-half three-star shares.
    int maxBoosters = -1;
    double think = 0;
    LevelEstimate estimate;
    std::vector<double> lostGoalShares;  // of each goal, the mean share done in lost games
    std::vector<uint32_t> stuckSeeds;    // the games counted in `stuck`
    Histogram scoreHistogram, usedHistogram;
    double reshufflesPerMove = 0;
    // With SimulationOptions::cells: the board's size, the pieces exploded in each cell over
    // every game, and in how many lost games each cell kept a layer.
    int width = 0, height = 0;
    std::vector<uint64_t> clearedCells;
    std::vector<int> layerLeftInLosses;
    std::vector<uint8_t> holes;  // 1 for a hole of the board
    bool cells = false;

    // Share of games reaching at least k stars (k = 1..3), and of won games reaching 3.
    double StarShare(int k) const;
    double ThreeStarShareOfWins() const;

    // One JSON object on one line: the figures and every game, for merging shards.
    std::string ToJson() const;
    // The figures for a person, a few lines.
    std::string ToText() const;
};

// The figures of a level from its games (in seed order).
LevelStats Summarise(const SimulatedLevel& level, const Common::Level& data, const SimulationOptions& options,
                     std::vector<GameRecord> records);

// Plays options.games games of every level on options.jobs threads. Throws
// Core::DataError for a level that cannot be read, and std::runtime_error when a
// game fails (a broken rule, a failed task).
std::vector<LevelStats> Simulate(const std::filesystem::path& assetsRoot, const std::vector<SimulatedLevel>& levels,
                                 const SimulationOptions& options);

}  // namespace Quillfen::Game::Tools
