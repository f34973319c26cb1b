// The game scene's end of a level, seen from the records it leaves: analytics
// reports, what paying for the continue offer gives back, and the popups and
// dark panels left on screen.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "core/scenes/Popup.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/LevelPopups.h"
#include "game/scenes/GameScene.h"
#include "game/tools/ScenarioRunner.h"
#include "game/ui/hud/ProgressBar.h"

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
    ASSERT_EQ(
        runner.Run(Lines("seed 3\nlevel " + kLevels + "one_move.json\n" + kRedLine + "tap 2 1\nsettle\nwait 1\n")), 0)
        << err.str();
    std::vector<std::string> events;
    for (const auto& e : runner.context().analytics->Events()) events.push_back(e.dump());
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_NE(events[0].find("\"game_started\""), std::string::npos);
    EXPECT_NE(events[1].find("\"completed\":true"), std::string::npos) << events[1];
}

// The finished reports of one game, as "completed score level".
std::vector<std::string> Finished(ScenarioRunner& runner) {
    std::vector<std::string> out;
    for (const auto& e : runner.context().analytics->Events())
        if (e["event"] == "game_finished")
            out.push_back(std::string(e["completed"].get<bool>() ? "won " : "lost ") +
                          std::to_string(e["score"].get<int>()) + " " + e["level"].get<std::string>());
    return out;
}

// Each game ends in one report with the score it made and the level played, however
// it ends: a first win (nothing stored yet, progress moving on to the next level), a
// continue bought and then won, a continue refused.
TEST(GameScene, AGameEndsInOneReportOfItsOwnScoreAndLevel) {
    const std::string red = kRedLine;
    std::string blue = red;
    blue.replace(blue.find("R- R- R|"), 8, "B- B- B|");
    const std::string start = "seed 3\npref num_coins 500\nlevel " + kLevels + "one_move.json\n";
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> reports;
    } cases[] = {
        {"won at the first try", start + red + "tap 2 1\nsettle\nwait 1\n", {"won 60 1"}},
        {"continued, then won",
         start + blue + "tap 2 1\nsettle\nwait 1\nclick OnPlayButtonPressed\nwait 0.5\n" + red +
             "tap 2 1\nsettle\nwait 1\n",
         {"won 120 1"}},
        {"continue refused",
         start + blue + "tap 2 1\nsettle\nwait 1\nclick OnExitButtonPressed\nwait 0.5\n",
         {"lost 60 1"}},
        {"left at the continue offer", start + blue + "tap 2 1\nsettle\nwait 1\nquit\n", {"lost 60 1"}},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
        ASSERT_EQ(runner.Run(Lines(c.script)), 0) << c.name << ": " << err.str();
        EXPECT_EQ(Finished(runner), c.reports) << c.name;
    }
}

// Moves left over turn into specials that fire before the win shows: their points are
// the game's too, and the report carries them.
TEST(GameScene, AWinWithAnAwardReportsTheScoreAfterTheAward) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run(Lines("seed 3\nlevel " + kLevels + "award.json\n" + kRedLine + "tap 2 1\nsettle\n")), 0)
        << err.str();
    EXPECT_TRUE(Finished(runner).empty()) << "not before the award has run";
    ASSERT_EQ(runner.Run(Lines("wait 12\n")), 0) << err.str();
    const int score = runner.board()->gameState.score;
    EXPECT_GT(score, 60);
    EXPECT_EQ(Finished(runner), std::vector<std::string>{"won " + std::to_string(score) + " 1"});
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

// The popups open on the game scene and the dark panels still on its canvas.
struct OnScreen {
    std::vector<std::string> popups;
    int darkPanels = 0;
};

OnScreen Shown(ScenarioRunner& runner) {
    OnScreen shown;
    auto* scene = runner.context().FindObjectOfType<Quillfen::Game::Scenes::GameScene>();
    if (!scene || !scene->canvas) return shown;
    for (auto* popup : scene->OpenPopups()) shown.popups.push_back(popup->PopupName());
    for (auto* child : scene->canvas->transform()->children()) {
        auto* g = child->gameObject();
        auto* image = g->GetComponent<Quillfen::Engine::Image>();
        if (g->name == "Panel" && !g->isDestroyed() && image && image->color.a > 0.01f) ++shown.darkPanels;
    }
    return shown;
}

TEST(GameScene, ReplayAndTheWayBackFromTheCoinsShopLeaveOneDarkPanelPerPopup) {
    const std::string blue = std::string(kRedLine).replace(std::string(kRedLine).find("R- R- R|"), 8, "B- B- B|");
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> popups;
    };
    const Case cases[] = {
        {"replay after a win, once the goals popup has gone",
         "seed 3\nlevel " + kLevels + "popups.json\n" + kRedLine + "tap 2 1\nsettle\nwait 1\nclick Replay\nwait 3.5\n",
         {}},
        {"the coins shop closed: the continue offer is back",
         "seed 5\npref num_coins 3\nlevel " + kLevels + "one_move.json\n" + blue +
             "tap 2 1\nsettle\nwait 1\nclick OpenCoinsPopup\nwait 1\nclick OnCloseButtonPressed\nwait 1\n",
         {"NoMovesOrTimePopup"}},
        {"then giving up at the offer",
         "seed 5\npref num_coins 3\nlevel " + kLevels + "one_move.json\n" + blue +
             "tap 2 1\nsettle\nwait 1\nclick OpenCoinsPopup\nwait 1\nclick OnCloseButtonPressed\nwait 1\n"
             "click Give up\nwait 1\n",
         {"LosePopup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
        ASSERT_EQ(runner.Run(Lines(c.script)), 0) << err.str();
        const OnScreen shown = Shown(runner);
        EXPECT_EQ(shown.popups, c.popups);
        EXPECT_EQ(shown.darkPanels, static_cast<int>(c.popups.size()));
    }
}

// The star marks of the progress bar sit where their thresholds put them, unless that
// would pile them up: then each keeps a mark's width from the next, the last at the end.
TEST(ProgressBar, StarMarksNeverSitOnTopOfEachOther) {
    using Quillfen::Game::UI::ProgressBar;
    struct Case {
        float x1, x2;
        std::array<float, 3> placed;
    } cases[] = {
        {200, 500, {200, 500, 800}},  // far apart: as the thresholds say
        {780, 790, {640, 720, 800}},  // all three near the end (700 / 710 / 720 points)
        {300, 770, {300, 720, 800}},  // only the second is too close
        {700, 700, {620, 700, 800}},  // the same threshold twice
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressBar::SpreadMarks(c.x1, c.x2, 800, 80), c.placed) << c.x1 << " " << c.x2;

    // The first level's thresholds lie close together: its marks stay apart on screen.
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_ASSETS, out, err);
    ASSERT_EQ(runner.Run(Lines("seed 1\nlevel 1\nwait 0.5\n")), 0) << err.str();
    auto* bar = runner.context().FindObjectOfType<ProgressBar>();
    ASSERT_NE(bar, nullptr);
    const float width = bar->star1Image->GetComponent<Quillfen::Engine::RectTransform>()->rect().w;
    auto x = [](Quillfen::Game::UI::ProgressStar* s) {
        return s->GetComponent<Quillfen::Engine::RectTransform>()->CanvasPosition().x;
    };
    EXPECT_GE(x(bar->star2Image) - x(bar->star1Image), width * 0.8f - 0.01f);
    EXPECT_GE(x(bar->star3Image) - x(bar->star2Image), width * 0.8f - 0.01f);
}

// A replay rebuilds the board: it must sit where the first game's board sat,
// fitted to the area between the top bar and the boosters, not at the size the
// rebuild alone gives the camera.
TEST(GameScene, AReplayShowsTheBoardAsTheFirstGameDid) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run(Lines("seed 1\nscreen 720 1280\nopen " + kLevels + "popups.json\nwait 3\n")), 0) << err.str();
    auto* camera = runner.context().mainCamera;
    ASSERT_NE(camera, nullptr);
    const float size = camera->orthographicSize;
    const auto position = camera->transform()->localPosition;
    auto* scene = runner.context().FindObjectOfType<Quillfen::Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    scene->RestartGame();
    ASSERT_EQ(runner.Run(Lines("wait 3")), 0) << err.str();
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
    EXPECT_FLOAT_EQ(camera->transform()->localPosition.x, position.x);
    EXPECT_FLOAT_EQ(camera->transform()->localPosition.y, position.y);
}

// The reshuffle is watched: its notice sits above the board and shades it only
// lightly, so the links can be seen flying to their new cells.
TEST(GameScene, TheReshuffleNoticeLeavesTheBoardInSight) {
    std::ostringstream out, err;
    ScenarioRunner runner(QUILLFEN_TEST_LEVEL_ASSETS, out, err);
    ASSERT_EQ(runner.Run(Lines("seed 1\nlevel " + kLevels +
                               "popups.json\nboard\nB| G- R| O- B|\nG- R| O- B| G-\n"
                               "R| O- B| G- R|\nO- B| G- R| O-\nB| G- R| O- B|\nwait 1.7\n")),
              0)
        << err.str();
    auto* scene = runner.context().FindObjectOfType<Quillfen::Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    auto* notice = scene->FindPopup<Quillfen::Game::Popups::RegenLevelPopup>();
    ASSERT_NE(notice, nullptr);
    // Its panel, the one beside it on the scene's stacks.
    ASSERT_EQ(scene->currentPanels.size(), scene->currentPopups.size());
    auto* panel = scene->currentPanels.back().Get();
    ASSERT_NE(panel, nullptr);
    auto* shade = panel->GetComponent<Quillfen::Engine::CanvasGroup>();
    ASSERT_NE(shade, nullptr);
    EXPECT_FLOAT_EQ(shade->alpha, Quillfen::Game::Popups::RegenLevelPopup::kPanelShade);
    // The notice's box ends above the board's top row (screen y grows downwards).
    Quillfen::Engine::RectTransform* box = nullptr;
    for (auto* t : notice->transform()->children()[0]->children())
        if (t->gameObject()->name == "Panel") box = t->gameObject()->GetComponent<Quillfen::Engine::RectTransform>();
    ASSERT_NE(box, nullptr);
    auto* board = runner.board();
    const float boardTop = runner.context().mainCamera->WorldToScreenPoint(board->tilePositions.front()).y;
    const float cellPixels = runner.context().mainCamera->WorldToScreenPoint(board->tilePositions[5]).y - boardTop;
    EXPECT_LT(box->GetWorldRect().y + box->GetWorldRect().h, boardTop - cellPixels / 2);
}

}  // namespace
