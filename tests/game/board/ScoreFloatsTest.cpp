// The points floating up from explosions and the score counting up to its value.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/hud/GameUi.h"
#include "game/common/hud/ScoreFloats.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"

using namespace Quillfen;
using namespace Quillfen::Game::Common;

namespace {

// The game's own board scene on level 1, with the cells of a board text.
struct Scene {
    Engine::Context ctx;
    GameBoard* board = nullptr;
    ScoreFloats* floats = nullptr;

    explicit Scene(const std::string& text) {
        Engine::ContextScope scope(ctx);
        Game::Templates::SetUpHeadless(ctx, QUILLFEN_TEST_LEVEL_ASSETS);  // level 1 of tests/fixtures/levels
        ctx.Seed(1);
        ctx.Step(Game::Templates::kFrameTime);
        ctx.scenes.Register("Game", [](Engine::Context& c) { Game::Templates::BuildBoardScene(c, 1, {}); });
        ctx.scenes.LoadScene("Game");
        ctx.FlushDestroys();
        board = ctx.FindObjectOfType<GameBoard>();
        floats = board->scoreFloats;
        std::string error;
        auto grid = BoardText::Parse(QuillfenTest::Lines(text), error);
        if (!grid || grid->width != board->width() || grid->height != board->height() ||
            !BoardText::Apply(*board, *grid, error))
            ADD_FAILURE() << "bad fixture: " << error;
    }
    ~Scene() {
        Engine::ContextScope scope(ctx);
        ctx.DestroyAll();
    }
    void Run(float seconds) {
        Engine::ContextScope scope(ctx);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) ctx.Step(Game::Templates::kFrameTime);
    }
    void Tap(int x, int y) {
        Engine::ContextScope scope(ctx);
        const Engine::Vec2 p =
            ctx.mainCamera->WorldToScreenPoint(board->tilePositions[static_cast<size_t>(x + y * board->width())]);
        ctx.input.InjectPress(p);
        ctx.Step(Game::Templates::kFrameTime);
        ctx.input.InjectRelease(p);
        ctx.Step(Game::Templates::kFrameTime);
    }
};

// Level 1 is 7 x 7. A red line is made by turning (2,2); the blue column at
// the right is far from it.
const char* const kBoard = R"(
G| O| B| G| P| Y| O|
Y| P| B| O| G| O| B|
R- R- R| B- P| G| B|
O| G| O| P| B- Y| O|
G| B| G| O| P| G| B|
O| Y| P| G| O| B| G|
Y| G| O| B| Y| P| O|
)";

}  // namespace

TEST(ScoreFloats, AMatchFloatsItsPointsOnceAtItsMiddleAndTheScoreCountsUp) {
    Scene s(kBoard);
    ASSERT_NE(s.floats, nullptr);
    auto* countUp = s.board->gameUi->scoreCountUp;
    ASSERT_NE(countUp, nullptr);
    s.Tap(2, 2);
    s.Run(0.25f);  // the turn ends and the line explodes
    const int points = s.board->gameState.score;
    ASSERT_GT(points, 0);
    const auto shown = s.floats->Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].points, points);
    // At the middle cell of the line, on the canvas.
    Engine::ContextScope scope(s.ctx);
    const Engine::Vec2 mid = s.ctx.mainCamera->WorldToScreenPoint(s.board->tilePositions[1 + 2 * 7]);
    auto* canvas = s.floats->GetComponent<Engine::RectTransform>()->canvas();
    const Engine::Vec2 expected = canvas->ScreenToCanvas(mid);
    EXPECT_NEAR(shown[0].canvasPoint.x, expected.x, 1.0f);
    EXPECT_NEAR(shown[0].canvasPoint.y, expected.y, 1.0f);
    // The score is exact at once; its text is still on its way.
    EXPECT_EQ(s.board->gameUi->score, points);
    EXPECT_LT(countUp->shown(), points);
    s.Run(ScoreCountUp::kSeconds);
    EXPECT_EQ(countUp->shown(), points);
    EXPECT_EQ(s.board->gameUi->scoreText->text, std::to_string(points));
    s.Run(ScoreFloats::kLifetime);
    EXPECT_TRUE(s.floats->Showing().empty());
}

TEST(ScoreFloats, PointsOfOneFrameJoinByNeighbourhoodAndTheTextsArePooled) {
    Scene s(kBoard);
    Engine::ContextScope scope(s.ctx);
    const float cell = s.board->tileW;
    const auto at = [&](int x, int y) { return s.board->tilePositions[static_cast<size_t>(x + y * s.board->width())]; };
    // One line of three and its layer, and a cell far away: two floats.
    for (int x = 0; x < 3; ++x) s.floats->Add(20, at(x, 4), cell, 0);
    s.floats->Add(100, at(1, 4), cell);
    s.floats->Add(30, at(6, 0), cell);
    s.floats->Add(0, at(4, 4), cell);  // nothing scored: nothing shown
    s.ctx.Step(Game::Templates::kFrameTime);
    auto shown = s.floats->Showing();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].points, 160);
    EXPECT_EQ(shown[1].points, 30);
    // More at once than the pool shows: the oldest texts are taken again.
    for (int i = 0; i < ScoreFloats::kMostShown + 4; ++i) {
        s.floats->Add(10 + i, at(i % 2 == 0 ? 0 : 6, i % 7), cell);
        s.ctx.Step(Game::Templates::kFrameTime);
    }
    shown = s.floats->Showing();
    EXPECT_EQ(static_cast<int>(shown.size()), ScoreFloats::kMostShown);
    EXPECT_EQ(
        std::max_element(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.points < b.points; })->points,
        10 + ScoreFloats::kMostShown + 3);
}

TEST(ScoreFloats, TheScoreTextShowsALowerValueAtOnce) {
    Scene s(kBoard);
    Engine::ContextScope scope(s.ctx);
    GameUi* ui = s.board->gameUi;
    ui->SetScore(500);
    s.Run(ScoreCountUp::kSeconds / 2);
    EXPECT_GT(ui->scoreCountUp->shown(), 0);
    EXPECT_LT(ui->scoreCountUp->shown(), 500);
    ui->SetScore(0);  // a new game
    EXPECT_EQ(ui->scoreText->text, "0");
    s.Run(1.0f);
    EXPECT_EQ(ui->scoreText->text, "0");
}
