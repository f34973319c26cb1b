// The simulator's figures: the arithmetic on a hand-made set of games, the
// figures of seeded games, the same figures whatever the number of workers,
// and a short simulation of every shipped level.
#include <gtest/gtest.h>

#include <array>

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
    EXPECT_EQ(
        s.ToJson().rfind(R"({"level":"9","seed":1,"games":10,"boosters":false,"limitType":"Moves","limit":20,)"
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

// The designer's figures on a hand-made set of games: what is left among wins, the
// suggested thresholds, the three-star shares of the faster and slower half, the
// histogram's bins, how close lost games came.
TEST(Simulation, DesignerFiguresOfAHandMadeSetOfGames) {
    // won, score, used, left, stars
    const std::vector<EstimateGame> games = {
        {true, 3215, 12, 8, 3},  {true, 2100, 15, 5, 2}, {true, 1505, 18, 2, 1}, {true, 990, 20, 0, 0},
        {false, 1800, 20, 0, 0}, {true, 3050, 11, 9, 3}, {false, 700, 20, 0, 0}, {true, 2500, 16, 4, 2},
    };
    const LevelEstimate e = Estimate(games);
    EXPECT_EQ(e.win.hits, 6);
    EXPECT_NEAR(e.win.low, 0.4093, 1e-4);  // Wilson's interval for 6 of 8
    // Left among the six wins, sorted: 0 2 4 5 8 9.
    EXPECT_DOUBLE_EQ(e.left.p50, 4.5);
    EXPECT_DOUBLE_EQ(e.left.mean, 28.0 / 6);
    // Six wins cannot show that pace pays (the lowest is 990): all three stars at half of it.
    EXPECT_EQ(e.suggested[0], 490);
    EXPECT_EQ(e.suggested[1], 490);
    EXPECT_EQ(e.suggested[2], 490);
    // By moves used the faster half is 11, 12, 15 (two of three with 3 stars), the slower 16, 18, 20 (none).
    EXPECT_EQ(e.fastHalf, 3);
    EXPECT_DOUBLE_EQ(e.threeStarsFastHalf, 2.0 / 3);
    EXPECT_DOUBLE_EQ(e.threeStarsSlowHalf, 0.0);

    const Histogram h = HistogramOf({5, 7, 7, 9, 14, 25}, 4);
    EXPECT_EQ(h.from, 5);
    EXPECT_EQ(h.width, 6);  // 21 values wide in at most four bins
    EXPECT_EQ(h.counts, (std::vector<int>{4, 1, 0, 1}));

    // Lost games on the level of two goals: half the score, and 3 or 7 of 10 links.
    std::vector<GameRecord> records(3);
    records[0] = {1, true, false, 1500, 12, 3, 30.0, 0, 1};
    records[0].goalShares = {1.0f, 1.0f};
    records[0].limitLeft = 8;
    records[1] = {2, false, true, 500, 20, 1, 60.0, 2, 0};
    records[1].goalShares = {0.5f, 0.3f};
    records[2] = {3, false, false, 500, 20, 1, 60.0, 2, 0};
    records[2].goalShares = {0.5f, 0.7f};
    SimulationOptions options;
    const LevelStats s = Summarise(Numbered(9), TwoGoals(), options, records);
    ASSERT_EQ(s.lostGoalShares.size(), 2u);
    EXPECT_NEAR(s.lostGoalShares[0], 0.5, 1e-6);
    EXPECT_NEAR(s.lostGoalShares[1], 0.5, 1e-6);
    EXPECT_EQ(s.stuckSeeds, (std::vector<uint32_t>{2}));
    EXPECT_NE(s.ToText().find(
                  "  lost games      done of each goal: \"Reach 1000 points\" 50.0 %, \"Collect 10 Blue\" 50.0 %\n"),
              std::string::npos)
        << s.ToText();
    EXPECT_NE(s.ToText().find("  moves left      median 8, 10th 8, 90th 8 among won games\n"), std::string::npos);
    EXPECT_NE(s.ToJson().find(R"("stuckSeeds":[2],)"), std::string::npos) << s.ToJson();
}

// The suggested stars reward pace: three stars at a score that the faster half of the
// wins reaches plainly more often than the slower half, all three at half the lowest
// win when no score above the median does, and a quarter of the goal apart on a score
// level.
TEST(Simulation, SuggestedStarsNeverRewardASlowWin) {
    // Twenty games of each kind, so that a difference between the halves can be plain.
    const auto games = [](std::vector<std::pair<int, int>> usedAndScore) {
        std::vector<EstimateGame> out;
        for (int copy = 0; copy < 20; ++copy)
            for (auto [used, score] : usedAndScore) out.push_back({true, score, static_cast<double>(used), 0, 0});
        return out;
    };
    struct Case {
        const char* what;
        std::vector<EstimateGame> games;
        int scoreGoal;
        std::array<int, 3> stars;
    };
    const Case cases[] = {
        // The 80th percentile (2420) is reached by one game of each half; 3000 only by a fast one.
        {"a higher threshold",
         games({{1, 3000},
                {2, 2100},
                {3, 2000},
                {4, 1000},
                {5, 1000},
                {11, 2500},
                {12, 2400},
                {13, 2300},
                {14, 1000},
                {15, 1000}}),
         0,
         {1000, 2050, 3000}},
        // Every slow win outscores every fast one: no threshold above the median rewards pace.
        {"slow wins score more",
         games({{2, 1000}, {3, 1100}, {4, 1200}, {10, 3000}, {11, 3100}, {12, 3200}}),
         0,
         {500, 500, 500}},
        // A score level: the goal, then a quarter of it at least between the stars.
        {"a score level",
         games({{4, 2500}, {5, 2450}, {6, 2300}, {9, 2100}, {10, 2050}, {11, 2010}}),
         2000,
         {2000, 2500, 3000}},
    };
    for (const Case& c : cases) {
        const LevelEstimate e = Estimate(c.games, c.scoreGoal);
        EXPECT_EQ((std::array<int, 3>{e.suggested[0], e.suggested[1], e.suggested[2]}), c.stars) << c.what;
        EXPECT_GE(e.suggestedFastHalf, e.suggestedSlowHalf) << c.what;
    }
}

TEST(Simulation, ComparedWinRatesAreSignificantOnlyWhenTheyClearlyDiffer) {
    struct Case {
        int winsA, gamesA, winsB, gamesB;
        bool significant;
        double z;
    };
    const Case cases[] = {
        {900, 1000, 500, 1000, true, -19.52},  // 90 % against 50 %
        {520, 1000, 500, 1000, false, -0.89},  // two points apart: noise at this size
        {60, 100, 40, 100, true, -2.83},       // the textbook case: p = 0.0047
        {100, 100, 100, 100, false, 0.0},      // both always won
    };
    for (const Case& c : cases) {
        const RateComparison r = CompareRates(c.winsA, c.gamesA, c.winsB, c.gamesB);
        EXPECT_EQ(r.significant, c.significant) << c.winsA << " of " << c.gamesA << " and " << c.winsB;
        EXPECT_NEAR(r.z, c.z, 0.01) << c.winsA;
        EXPECT_LE(r.low, r.difference);
        EXPECT_GE(r.high, r.difference);
    }
    EXPECT_NEAR(CompareRates(60, 100, 40, 100).p, 0.0047, 1e-4);
}

// With boosters capped the bot spends at most that many; thought on a level of time costs it.
TEST(Simulation, BoostersPerGameAndThoughtChangeWhatTheBotDoes) {
    SimulationOptions options;
    options.games = 12;
    options.jobs = 4;
    options.boosters = true;
    options.maxBoosters = 1;
    const auto capped = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, {Numbered(5)}, options);
    EXPECT_EQ(capped.front().maxBoosters, 1);
    for (int seed = 1; seed <= 3; ++seed) {
        Bot::Options o;
        o.level = 5;
        o.seed = static_cast<uint32_t>(seed);
        o.boosters = true;
        o.maxBoosters = 1;
        EXPECT_LE(Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o).boostersUsed, 1);
    }
    SimulationOptions quick, slow;
    quick.games = slow.games = 12;
    quick.jobs = slow.jobs = 4;
    slow.think = 2;
    const double quickUsed = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, {Numbered(4)}, quick).front().used.p50;
    const LevelStats thought = Simulate(QUILLFEN_TEST_LEVEL_ASSETS, {Numbered(4)}, slow).front();
    EXPECT_GT(thought.used.p50, quickUsed) << "thinking takes time on a level of time";
    EXPECT_NE(thought.ToText().find(", 2 s of thought a tap\n"), std::string::npos) << thought.ToText();
}
