// The simulator's figures: the arithmetic on a hand-made set of games, the
// figures of seeded games, the same figures whatever the number of workers,
// and a short simulation of every shipped level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/DataError.h"
#include "game/common/data/Level.h"
#include "game/common/data/goals/CollectCandyGoal.h"
#include "game/common/data/goals/ReachScoreGoal.h"
#include "game/tools/BotSimulation.h"

using namespace Quillfen::Game::Tools;
using Quillfen::Game::Common::Level;

namespace {

SimulatedLevel Numbered(int n) { return {std::to_string(n), n, {}}; }

Level TwoGoals() {
    Level level;
    level.limitType = Quillfen::Game::Common::LimitType::Moves;
    level.limit = 20;
    level.score1 = 1000;
    level.score2 = 2000;
    level.score3 = 3000;
    auto score = std::make_unique<Quillfen::Game::Common::ReachScoreGoal>();
    score->score = 1000;
    auto blue = std::make_unique<Quillfen::Game::Common::CollectCandyGoal>();
    blue->candyType = Quillfen::Game::Common::CandyColor::Blue;
    blue->amount = 10;
    level.goals.push_back(std::move(score));
    level.goals.push_back(std::move(blue));
    return level;
}

}  // namespace

TEST(Simulation, FiguresOfAHandMadeSetOfGames) {
    // seed, won, stuck, score, moves, cascades, seconds, unmet goals, stars
    const std::vector<GameRecord> games = {
        {1, true, false, 3200, 12, 6, 30.0, 0, 3},  {2, true, false, 2100, 15, 3, 40.0, 0, 2},
        {3, true, false, 1500, 18, 2, 50.0, 0, 1},  {4, true, false, 900, 20, 1, 55.0, 0, 0},
        {5, false, false, 1800, 20, 4, 60.0, 2, 0}, {6, false, false, 700, 20, 0, 58.0, 3, 0},
        {7, false, true, 400, 9, 2, 1200.0, 3, 0},  {8, false, false, 1200, 20, 2, 61.0, 2, 0},
        {9, true, false, 2500, 16, 5, 45.0, 0, 2},  {10, false, false, 1000, 20, 0, 59.0, 2, 0},
    };
    SimulationOptions options;
    options.seed = 1;
    const LevelStats s = Summarise(Numbered(9), TwoGoals(), options, games);
    EXPECT_EQ(s.games, 10);
    EXPECT_EQ(s.wins, 5);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);
    EXPECT_NEAR(s.winLow, 0.2366, 1e-4);  // Wilson's interval for 5 of 10
    EXPECT_NEAR(s.winHigh, 0.7634, 1e-4);
    // Moves sorted: 9 12 15 16 18 20 20 20 20 20.
    EXPECT_DOUBLE_EQ(s.used.p10, 11.7);
    EXPECT_DOUBLE_EQ(s.used.p50, 19.0);
    EXPECT_DOUBLE_EQ(s.used.p90, 20.0);
    // Scores sorted: 400 700 900 1000 1200 1500 1800 2100 2500 3200.
    EXPECT_DOUBLE_EQ(s.score.p10, 670.0);
    EXPECT_DOUBLE_EQ(s.score.p50, 1350.0);
    EXPECT_DOUBLE_EQ(s.score.p90, 2570.0);
    // Stars as the game gave them: 3200 -> 3, 2100 and 2500 -> 2, 1500 -> 1, 900 -> 0.
    EXPECT_EQ(s.stars[0], 6);
    EXPECT_EQ(s.stars[1], 1);
    EXPECT_EQ(s.stars[2], 2);
    EXPECT_EQ(s.stars[3], 1);
    EXPECT_DOUBLE_EQ(s.StarShare(1), 0.4);
    EXPECT_DOUBLE_EQ(s.StarShare(3), 0.1);
    EXPECT_DOUBLE_EQ(s.ThreeStarShareOfWins(), 0.2);
    EXPECT_DOUBLE_EQ(s.cascadesPerMove, 25.0 / 170.0);
    EXPECT_EQ(s.stuck, 1);
    ASSERT_EQ(s.hardestGoal, 1);
    EXPECT_EQ(s.goals[1], "Collect 10 Blue");
    EXPECT_EQ(s.hardestGoalUnmet, 5);
    EXPECT_NE(s.ToText().find("hardest goal    \"Collect 10 Blue\", unmet in 5 games (50.0 %)"), std::string::npos)
        << s.ToText();
    EXPECT_EQ(s.ToJson().rfind(R"({"level":"9","seed":1,"games":10,"boosters":false,"limitType":"Moves","limit":20,)"
                               R"("stars":[1000,2000,3000],"goals":["Reach 1000 points","Collect 10 Blue"],"wins":5,)"
                               R"("winRate":0.5,"winInterval":[0.2366,0.7634],"used":{"p10":11.7,"median":19.0,"p90":20.0},)",
                               0),
              0u)
        << s.ToJson();
}

TEST(Simulation, SeededGamesGiveTheSameFiguresOnAnyNumberOfWorkers) {
    SimulationOptions options;
    options.games = 12;
    options.seed = 40;
    options.jobs = 1;
    const std::vector<SimulatedLevel> levels = {Numbered(1), Numbered(3)};
    const auto one = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, levels, options);
    options.jobs = 5;
    int calls = 0, last = 0;
    options.progress = [&](int done, int total) {
        ++calls;  // from the workers, one call at a time
        last = std::max(last, done);
        EXPECT_EQ(total, 24);
    };
    const auto five = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, levels, options);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(five.size(), 2u);
    for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].ToJson(), five[i].ToJson());
    EXPECT_EQ(calls, 24);
    EXPECT_EQ(last, 24);
    // Game k plays seed + k.
    EXPECT_EQ(one[1].records.front().seed, 40u);
    EXPECT_EQ(one[1].records.back().seed, 51u);
    // A worker's later games take the pieces its earlier ones made: each still plays
    // as it does on a board built afresh.
    for (const uint32_t seed : {45u, 51u}) {
        Bot::Options fresh;
        fresh.level = 3;
        fresh.seed = seed;
        const Bot::Result r = Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, fresh);
        const GameRecord& g = one[1].records[seed - 40u];
        EXPECT_EQ(std::make_tuple(r.won, r.score, r.movesUsed, r.cascades, r.seconds),
                  std::make_tuple(g.won, g.score, g.movesUsed, g.cascades, g.seconds))
            << "seed " << seed;
    }
}

TEST(Simulation, FiguresOfSeededGamesOnTheFixtureLevels) {
    // The bot's games on levels 1 (a score in 20 moves) and 6 (collectables,
    // 35 moves) of tests/fixtures/levels. These change when the bot or the
    // board changes how a game goes: check the new figures, then update them.
    SimulationOptions options;
    options.games = 20;
    options.seed = 1;
    options.jobs = 4;
    const auto stats = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, {Numbered(1), Numbered(6)}, options);
    ASSERT_EQ(stats.size(), 2u);
    const LevelStats& easy = stats[0];
    const LevelStats& cargo = stats[1];
    EXPECT_EQ(easy.wins, 20);
    EXPECT_EQ(easy.stuck, 0);
    EXPECT_EQ(easy.hardestGoal, -1);
    EXPECT_EQ(easy.used.p50, 11.5);
    EXPECT_DOUBLE_EQ(easy.used.p10, 8.0);
    EXPECT_EQ(easy.score.p50, 1520.0);
    EXPECT_EQ(easy.stars[1], 20);
    EXPECT_EQ(cargo.wins, 3);
    EXPECT_EQ(cargo.stuck, 0);
    EXPECT_EQ(cargo.hardestGoal, 1);  // the watermelons
    EXPECT_EQ(cargo.hardestGoalUnmet, 17);
    EXPECT_EQ(cargo.used.p50, 35.0);
    EXPECT_EQ(cargo.score.p50, 4750.0);
    EXPECT_DOUBLE_EQ(cargo.score.p90, 5610.0);
    EXPECT_EQ(cargo.stars[2], 2);
    EXPECT_EQ(cargo.stars[3], 0);
}

TEST(Simulation, EveryShippedLevelPlaysWithoutAStuckGame) {
    std::vector<SimulatedLevel> levels;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QUILLFEN_TEST_ASSETS) / "Levels"))
        if (e.path().extension() == ".json") levels.push_back(Numbered(std::stoi(e.path().stem().string())));
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    ASSERT_FALSE(levels.empty());
    SimulationOptions options;
    options.games = 3;
    options.seed = 7;
    options.jobs = 4;
    // A game that fails (a broken rule, a failed task) throws.
    const auto stats = Simulate(QUILLFEN_TEST_ASSETS, levels, options);
    for (const LevelStats& s : stats) {
        EXPECT_EQ(s.stuck, 0) << "level " << s.name;
        EXPECT_EQ(s.games, 3);
    }
}

TEST(Simulation, ABadLevelIsReportedByNameBeforeAnyGame) {
    SimulatedLevel bad{"broken.json", 1, [] {
                           auto level = std::make_unique<Level>();  // no board, no colours, no boosters
                           return level;
                       }};
    SimulationOptions options;
    options.games = 5;
    try {
        Simulate(QUILLFEN_TEST_ASSETS, {bad}, options);
        FAIL() << "a level with no board was simulated";
    } catch (const Quillfen::Core::DataError& e) {
        EXPECT_EQ(e.File(), "broken.json");
        EXPECT_FALSE(e.Problems().empty());
    }
    // A number with no file behind it.
    EXPECT_THROW(Simulate(QUILLFEN_TEST_ASSETS, {Numbered(999)}, options), Quillfen::Core::DataError);
}
