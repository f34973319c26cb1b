// The game scene's end of a level, seen from the records it leaves: analytics
// reports and what paying for the continue offer gives back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/tools/ScenarioRunner.h"

namespace {

using Quillfen::Game::Tools::ScenarioRunner;

const std::string kLevels = std::string(QUILLFEN_TEST_SCENARIOS) + "/levels/";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A board whose first turn (cell 2,1) makes a line of three red links.
const char* kRedLine = R"(board
UB UB UB UB UB
R- R- R| B| G|
B| G| O| B| G|
O| B| G| O| B|
G| O| B| G| O|
)";

TEST(GameScene, TheLastMoveThatWinsSendsOneCompletedReport) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run(Lines("seed 3\nlevel " + kLevels + "one_move.json\n" + kRedLine + "tap 2 1\nsettle\nwait 1\n")), 0)
        << err.str();
    std::vector<std::string> events;
    for (const auto& e : runner.context().analytics->Events()) events.push_back(e.dump());
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_NE(events[0].find("\"game_started\""), std::string::npos);
    EXPECT_NE(events[1].find("\"completed\":true"), std::string::npos) << events[1];
}

TEST(GameScene, PayingAtTheContinueOfferGivesTheExtraMovesAndKeepsTheGame) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    const std::string blue = std::string(kRedLine).replace(std::string(kRedLine).find("R- R- R|"), 8, "B- B- B|");
    ASSERT_EQ(runner.Run(Lines("seed 3\npref num_coins 500\nlevel " + kLevels + "one_move.json\n" + blue +
                               "tap 2 1\nsettle\nwait 1\nclick OnPlayButtonPressed\nwait 0.5\n")),
              0)
        << err.str();
    auto* board = runner.board();
    ASSERT_NE(board, nullptr);
    auto* scene = runner.context().FindObjectOfType<Quillfen::Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->gameFinished) << "play goes on";
    EXPECT_EQ(board->currentLimit, 5) << "the configured extra moves";
    EXPECT_EQ(board->gameState.score, 60) << "with the same score";
    EXPECT_EQ(runner.context().prefs->GetInt("num_coins"), 500 - 90);
    EXPECT_FALSE(scene->HasOpenPopup());
}

}  // namespace
