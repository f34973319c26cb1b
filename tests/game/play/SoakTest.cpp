// The soak: 200 seeded bot games over the shipped levels, the board's rules
// checked after every step. Every game must end, won or lost, no rule may
// break, and a game played again from its seed must give the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/tools/Bot.h"

using Quillfen::Game::Tools::Bot;

namespace {

constexpr int kGames = 200;

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QUILLFEN_TEST_ASSETS) / "Levels"))
        if (e.path().extension() == ".json") levels.push_back(std::stoi(e.path().stem().string()));
    std::sort(levels.begin(), levels.end());
    return levels;
}

Bot::Result Play(int level, uint32_t seed) {
    Bot::Options o;
    o.level = level;
    o.seed = seed;
    o.checkInvariants = true;
    return Bot::PlayGame(QUILLFEN_TEST_ASSETS, o);
}

class Soak : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(Soak, SeededGamesEndCleanlyAndReplayTheSame) {
    const int level = GetParam();
    const int levels = static_cast<int>(ShippedLevels().size());
    const int games = (kGames + levels - 1) / levels;
    int won = 0, lost = 0;
    for (int g = 0; g < games; ++g) {
        const uint32_t seed = 1000u * static_cast<uint32_t>(level) + static_cast<uint32_t>(g);
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        const Bot::Result r = Play(level, seed);
        ASSERT_EQ(r.failure, "");
        // A board without a move reshuffles (or, beyond mending, ends the game):
        // no game waits for the cap.
        ASSERT_TRUE(r.finished) << r.ToJson() << "\n" << r.board;
        won += r.won;
        lost += r.finished && !r.won;
        if (g % 5 == 0) {
            const Bot::Result again = Play(level, seed);
            EXPECT_EQ(again.ToJson(), r.ToJson());
            EXPECT_EQ(again.board, r.board);
            EXPECT_EQ(again.frames, r.frames);
        }
    }
    std::cout << "level " << level << ": " << games << " games, " << won << " won, " << lost << " lost\n";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Soak, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<int>& testCase) {
                             return "Level" + std::to_string(testCase.param);
                         });
