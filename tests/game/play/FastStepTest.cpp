// Fast stepping must not change a game: the bot plays the same seeds with
// every frame stepped and with the idle frames skipped, and the games must
// agree in everything they show (score, moves, cascades, the board at the end,
// the frame and the time they ended).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Context.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/scenes/GameScene.h"
#include "game/tools/Bot.h"
#include "tests/game/board/BoardFixture.h"

using Quillfen::Game::Tools::Bot;

namespace {

// The levels these games were recorded on (tests/fixtures/levels).
std::vector<int> FixtureLevels() {
    std::vector<int> levels;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(QUILLFEN_TEST_LEVEL_ASSETS) / "Levels"))
        if (const std::string stem = e.path().stem().string();
            e.path().extension() == ".json" && !stem.empty() &&
            stem.find_first_not_of("0123456789") == std::string::npos)
            levels.push_back(std::stoi(stem));
    std::sort(levels.begin(), levels.end());
    return levels;
}

Bot::Result Play(int level, uint32_t seed, bool fast, double maxSeconds = 120) {
    Bot::Options o;
    o.level = level;
    o.seed = seed;
    o.fastStepping = fast;
    o.checkInvariants = true;
    o.maxSeconds = maxSeconds;  // 120 s is enough for most games; a stalled one stops here
    return Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o);
}

void ExpectTheSameGame(const Bot::Result& fast, const Bot::Result& slow) {
    ASSERT_EQ(slow.failure, "");
    ASSERT_EQ(fast.failure, "");
    EXPECT_EQ(fast.ToJson(), slow.ToJson());
    EXPECT_EQ(fast.board, slow.board);
    EXPECT_EQ(fast.frames, slow.frames);
    EXPECT_EQ(fast.seconds, slow.seconds);  // the same clock, to the last bit
    EXPECT_EQ(fast.taps, slow.taps);
    EXPECT_EQ(fast.finished, slow.finished);
    EXPECT_EQ(fast.stalled, slow.stalled);
    EXPECT_EQ(slow.steps, slow.frames);
}

}  // namespace

class FastStepLevel : public testing::TestWithParam<int> {};

TEST_P(FastStepLevel, TheSameGameFrameByFrameAndFastStepped) {
    const int level = GetParam();
    const uint32_t seed = 7u * static_cast<uint32_t>(level);
    const Bot::Result slow = Play(level, seed, false);
    const Bot::Result fast = Play(level, seed, true);
    ExpectTheSameGame(fast, slow);
    EXPECT_LT(fast.steps * 4, fast.frames);  // most frames are waiting
    // The game went somewhere.
    EXPECT_GT(slow.movesUsed, 0);
    EXPECT_GT(slow.score, 0);
}

INSTANTIATE_TEST_SUITE_P(FixtureLevels, FastStepLevel, testing::ValuesIn(FixtureLevels()),
                         [](const testing::TestParamInfo<int>& testCase) {
                             return "Level" + std::to_string(testCase.param);
                         });

// Games in which a reshuffle lands while links are still falling: the reshuffle's
// wait ends in the frame the fall would end, and a skip over the frames before
// it once left the falling links where the skip began, so the fast game tapped
// other cells from then on.
struct SeedCase {
    int level;
    uint32_t seed;
};

class FastStepSeed : public testing::TestWithParam<SeedCase> {};

TEST_P(FastStepSeed, AReshuffleDuringAFallPlaysTheSame) {
    const auto [level, seed] = GetParam();
    ExpectTheSameGame(Play(level, seed, true, 20 * 60), Play(level, seed, false, 20 * 60));
}

INSTANTIATE_TEST_SUITE_P(Recorded, FastStepSeed,
                         testing::Values(SeedCase{2, 3841}, SeedCase{3, 160}, SeedCase{3, 235}, SeedCase{3, 2261},
                                         SeedCase{3, 6007}, SeedCase{3, 6393}, SeedCase{3, 6526}, SeedCase{5, 661},
                                         SeedCase{5, 797}, SeedCase{5, 1207}, SeedCase{5, 1709}, SeedCase{5, 1738},
                                         SeedCase{5, 1972}, SeedCase{5, 2091}, SeedCase{5, 2100}, SeedCase{5, 2267},
                                         SeedCase{7, 4482}),
                         [](const testing::TestParamInfo<SeedCase>& testCase) {
                             return "Level" + std::to_string(testCase.param.level) + "Seed" +
                                    std::to_string(testCase.param.seed);
                         });

TEST(FastStepGames, TheBotLeavesTheBoardAsItFoundIt) {
    Bot::Options o;
    o.level = 7;
    o.seed = 11;
    Bot bot(QUILLFEN_TEST_LEVEL_ASSETS, o);
    auto& board = bot.board();
    for (int move = 0; move < 8 && bot.PlayMove(); ++move) {
        ASSERT_TRUE(bot.AtRest());
        const std::string before = Quillfen::Game::Common::BoardText::Print(board);
        std::vector<int> orientations;
        for (auto* t : board.tiles) {
            auto* c = t ? t->GetComponent<Quillfen::Game::Common::Candy>() : nullptr;
            orientations.push_back(c ? static_cast<int>(c->currentOrientation) : -1);
        }
        const std::mt19937 random = bot.context().random.engine();
        const auto cell = bot.ChooseCell();
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(Quillfen::Game::Common::BoardText::Print(board), before);
        std::vector<int> after;
        for (auto* t : board.tiles) {
            auto* c = t ? t->GetComponent<Quillfen::Game::Common::Candy>() : nullptr;
            after.push_back(c ? static_cast<int>(c->currentOrientation) : -1);
        }
        EXPECT_EQ(after, orientations);
        EXPECT_TRUE(bot.context().random.engine() == random);  // the board's draws are untouched
    }
}

// The bot's game ends as the player's does: once the moves left have fired as
// specials, whose points count in the score and the stars.
TEST(FastStepGames, AWonGameCountsTheAwardInItsScore) {
    const auto level7 = QuillfenTest::FixtureLevel("7.json");
    const auto play = [&](bool award, uint32_t seed) {
        Bot::Options o;
        o.level = 7;
        o.seed = seed;
        o.levelSource = [level7, award] {
            auto level = level7();
            level->awardSpecialCandies = award;
            return level;
        };
        return Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o);
    };
    int compared = 0;
    for (uint32_t seed = 1; seed <= 12 && compared < 3; ++seed) {
        const Bot::Result with = play(true, seed), without = play(false, seed);
        ASSERT_EQ(with.won, without.won) << seed;
        if (!with.won || with.limitLeft == 0) continue;
        ++compared;
        EXPECT_EQ(with.movesUsed, without.movesUsed) << seed;  // the same game up to the win
        EXPECT_EQ(with.limitLeft, without.limitLeft) << seed;
        EXPECT_GT(with.score, without.score + 60 * with.limitLeft / 2) << seed;  // the specials' points
    }
    EXPECT_EQ(compared, 3);
}

TEST(FastStepGames, MovesAreTheTurnsThatMatched) {
    // On a level of moves the bot's count is the board's: each turn that
    // matched spent one move, and a lost game spent them all.
    for (int level : {1, 2, 7}) {
        Bot::Options o;
        o.level = level;
        o.seed = 5;
        Bot bot(QUILLFEN_TEST_LEVEL_ASSETS, o);
        const Bot::Result r = bot.Play();
        ASSERT_TRUE(r.finished) << level;
        EXPECT_EQ(r.movesUsed, bot.board().level->limit - r.limitLeft) << level;
        // A won game with the award on ends once the moves left have fired as specials.
        if (r.won && bot.board().level->awardSpecialCandies && r.limitLeft > 0) {
            EXPECT_EQ(bot.board().currentLimit, 0) << level;
            EXPECT_FALSE(bot.scene().AwardRunning()) << level;
        }
        if (!r.won) {
            EXPECT_EQ(bot.board().currentLimit, 0) << level;
        }
    }
}

TEST(FastStepGames, NoFreeTurnBringsBackABoardSinceTheLastMatch) {
    // Level 1 seed 8590 once turned one link back and forth 5408 times, to the
    // cap, while a match was one tap away. Between two matches every board the
    // bot leaves at rest must be new, and the games end by the level's limit.
    for (auto [level, seed] : {std::pair{1, 8590u}, std::pair{2, 3u}, std::pair{3, 4u}, std::pair{5, 9u}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        Bot::Options o;
        o.level = level;
        o.seed = seed;
        o.maxSeconds = 600;
        Bot bot(QUILLFEN_TEST_LEVEL_ASSETS, o);
        std::vector<std::string> seen;
        int moves = -1, taps = 0;
        while (bot.PlayMove()) {
            const Bot::Result now = bot.CurrentResult();
            if (now.taps == taps) continue;  // it let time run
            taps = now.taps;
            if (now.movesUsed != moves) {
                moves = now.movesUsed;
                seen.clear();
            }
            std::string board = now.board;
            for (auto* t : bot.board().tiles) {
                auto* c = t ? t->GetComponent<Quillfen::Game::Common::Candy>() : nullptr;
                board += c ? static_cast<char>('0' + static_cast<int>(c->currentOrientation)) : '.';
            }
            EXPECT_EQ(std::count(seen.begin(), seen.end(), board), 0) << board;
            seen.push_back(board);
        }
        EXPECT_TRUE(bot.CurrentResult().finished);
    }
}
