/*
 * Builds boards from text or from levels made in code, then checks the pieces, layers, pools,
 * limits, explosions and link connectors that result. Text boards come from BoardFixture; where a
 * test needs tiles, goals or limits set by hand, Rebuild swaps the board's level source and resets
 * the board. Cells are numbered row by row from the top left, so (x, y) is entry x + y * width in
 * the per-cell lists. Pieces and effects are drawn from object pools, and several checks count
 * what is out of a pool instead of searching the scene.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/data/LevelRecords.h"
#include "game/common/hud/GameUi.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/scenes/GameScene.h"

using namespace Quillfen::Game::Common;
using namespace Quillfen::Engine;
using QuillfenTest::BoardFixture;

namespace {

// Objects in use are those the pool has made less those waiting in it. The size is cast first so
// that the subtraction stays signed.
int ActiveIn(Quillfen::Core::ObjectPool* pool) {
    return pool->createdCount() - static_cast<int>(pool->instances().size());
}

// Rebuilds the fixture's board from a level made in code.
void Rebuild(BoardFixture& f, std::function<Level()> make) {
    f.board->levelSource = [make] { return std::make_unique<Level>(make()); };
    f.board->ResetLevelData();
}

// Leaves tiles and goals empty: the caller has to push w * h tiles, row by row from the top.
// nullptr stands for a cell with nothing in it, which is not the same as a hole.
Level Sized(int w, int h) {
    Level level;
    level.id = 1;
    level.width = w;
    level.height = h;
    level.limit = 20;
    level.score1 = level.score2 = level.score3 = 100;
    level.availableColors = {CandyColor::Blue, CandyColor::Red};
    for (BoosterType b : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
        level.availableBoosters[b] = true;
    return level;
}

}  // namespace

TEST(BoardBuild, PlacesPiecesLayersBackgroundAndCamera) {
    BoardFixture f(".. ..");
    Rebuild(f, [] {
        Level l = Sized(3, 2);
        l.tiles.push_back(std::make_unique<CandyTile>(CandyType::RedCandy, true, ElementType::Honey));
        l.tiles.push_back(std::make_unique<HoleTile>());
        l.tiles.push_back(std::make_unique<CollectableTile>());  // a cherry
        l.tiles.push_back(std::make_unique<SpecialBlockTile>(SpecialBlockType::Chocolate, ElementType::Ice));
        l.tiles.push_back(nullptr);
        l.tiles.push_back(std::make_unique<LevelTile>(ElementType::Syrup2));
        auto goal = std::make_unique<CollectCollectableGoal>();
        goal->collectableType = CollectableType::Cherry;
        goal->amount = 3;
        l.goals.push_back(std::move(goal));
        return l;
    });
    GameBoard& b = *f.board;
    // The text shows the pieces first and, after the blank line, the layers. Entry 3 is cell (0,
    // 1), with its block in the upper grid and its ice in the lower one; entry 5 has syrup but no
    // piece.
    EXPECT_EQ(BoardText::Print(b), "R- ## CH\nPL .. ..\n\nHO .. ..\nIC .. S2\n");
    EXPECT_FLOAT_EQ(b.tileW, 1.28f);
    EXPECT_EQ(b.eligibleCollectables.size(), 2u) << "the placed cherry is one of the three owed";
    ASSERT_EQ(b.tilePositions.size(), 6u);
    // The grid is centred on the origin: the first column is at -(3 - 1) / 2 x 1.28 = -1.28 and
    // the top row at (2 - 1) / 2 x 1.28 = 0.64, with y upwards.
    EXPECT_NEAR(b.tilePositions[0].x, -1.28f, 1e-5);
    EXPECT_NEAR(b.tilePositions[0].y, 0.64f, 1e-5);
    EXPECT_NEAR(b.tilePositions[5].x, 1.28f, 1e-5);
    EXPECT_NEAR(b.tilePositions[5].y, -0.64f, 1e-5);
    EXPECT_EQ(b.GetTile(0, 0)->transform()->position(), b.tilePositions[0]);
    EXPECT_FLOAT_EQ(b.GetTile(0, 0)->transform()->localRotation, 90.0f) << "rotate lays the link down";
    // Six cells less one hole. The nullptr cell and the one with only syrup still get a
    // background.
    EXPECT_EQ(ActiveIn(b.tilePool->darkBgTilePool) + ActiveIn(b.tilePool->lightBgTilePool), 5) << "none on the hole";
    EXPECT_EQ(ActiveIn(b.tilePool->arrowDownPool), 3) << "exit arrows under the bottom row";
    ASSERT_TRUE(b.ices[3]);
    EXPECT_EQ(b.ices[3]->GetComponent<SpriteRenderer>()->sortingOrder, 1);
    EXPECT_EQ(b.honeys[0]->GetComponent<SpriteRenderer>()->sortingOrder, -1);
    // One slot per cell although only one has honey, so a cell's index works for each layer; slots
    // without the layer are null.
    EXPECT_EQ(b.honeys.size(), 6u);
    EXPECT_EQ(b.syrups2[5] != nullptr, true);
    // Half the visible height: totalW x zoom x (screen height / width) / 2.
    const float zoom = b.gameConfig.GetZoomLevel(f.ctx.screenWidth, f.ctx.screenHeight);
    // The 2.56 is the distance between the centres of the outer columns, (3 - 1) x 1.28, not the
    // full width of three tiles.
    EXPECT_NEAR(f.ctx.mainCamera->orthographicSize, 2.56f * zoom * (960.0f / 540.0f) * 0.5f, 1e-4);

    // A rebuild returns everything to the pools first.
    Rebuild(f, [] {
        Level l = Sized(2, 1);
        l.tiles.push_back(std::make_unique<HoleTile>());
        l.tiles.push_back(nullptr);
        return l;
    });
    EXPECT_EQ(BoardText::Print(b), "## ..\n\n.. ..\n");
    EXPECT_FLOAT_EQ(b.tileW, 1.28f);
    // Only the nullptr cell has a background now. Leftovers of the first board would raise this
    // count, and its ice and chocolate would show in the next one.
    EXPECT_EQ(ActiveIn(b.tilePool->darkBgTilePool) + ActiveIn(b.tilePool->lightBgTilePool), 1);
    EXPECT_EQ(ActiveIn(b.tilePool->icePool) + ActiveIn(b.tilePool->chocolatePool), 0);
}

// The numbers do not map one to one: 0 and 6 both come out as Bh. The expected text fixes the
// mapping as the board applies it.
TEST(BoardBuild, SpecialCellsMapToTheirPieces) {
    BoardFixture f(".. ..");
    Rebuild(f, [] {
        Level l = Sized(6, 1);
        for (int t : {0, 3, 6, 7, 8, 9})
            l.tiles.push_back(std::make_unique<SpecialCandyTile>(static_cast<SpecialCandyType>(t)));
        return l;
    });
    EXPECT_EQ(BoardText::Print(*f.board), "Bh Ph Bh Gv Ow **\n\n.. .. .. .. .. ..\n");
}

TEST(BoardBuild, LimitsCountdownAndContinue) {
    BoardFixture f(".. ..");
    GameObject* ui = f.ctx.CreateObject("GameUi");
    f.board->gameUi = ui->AddComponent<GameUi>();
    auto* scene = f.ctx.CreateObject("GameScene")->AddComponent<Quillfen::Game::Scenes::GameScene>();
    // The board and the scene point at each other, and both links and the UI are in place before
    // the rebuild, since the limit title is read straight after it.
    scene->gameBoard = f.board;
    f.board->gameScene = scene;
    Rebuild(f, [] {
        // A column of red links lying across it: a move, so no reshuffle ends the game.
        Level l = Sized(1, 3);
        for (int i = 0; i < 3; ++i) l.tiles.push_back(std::make_unique<CandyTile>(CandyType::RedCandy, true));
        l.limitType = LimitType::Time;
        l.limit = 3;
        auto g = std::make_unique<ReachScoreGoal>();
        g->score = 50;
        l.goals.push_back(std::move(g));
        return l;
    });
    EXPECT_EQ(f.board->gameUi->limitTitle, "Time");
    f.board->StartGame();
    EXPECT_EQ(f.board->gameUi->limit, "00:02") << "the first second is taken off at once";
    // 120 steps of 1/60 s are two seconds, taking 00:02 to 00:00. Reaching zero does not end the
    // game yet; that takes the 60 steps after it.
    for (int i = 0; i < 120; ++i) f.ctx.Step(1 / 60.0f);
    EXPECT_EQ(f.board->gameUi->limit, "00:00");
    EXPECT_FALSE(scene->gameFinished);
    for (int i = 0; i < 60; ++i) f.ctx.Step(1 / 60.0f);
    EXPECT_TRUE(scene->gameFinished) << "the next second runs the end-of-game check";
    // No points were scored, so the goal of 50 is missed and the game ends without a win.
    EXPECT_FALSE(scene->won);

    // 3725 s is 1 h 2 min 5 s; the hour is dropped, which leaves 02:05. Setting the field alone
    // does not refresh the text, hence the call that follows.
    f.board->currentLimit = 3725;
    f.board->UpdateLimitText();
    EXPECT_EQ(f.board->gameUi->limit, "02:05") << "minutes within the hour";

    f.board->level->limitType = LimitType::Moves;
    f.board->currentLimit = 0;
    f.board->Continue();
    EXPECT_EQ(f.board->currentLimit, f.board->gameConfig.numExtraMoves);
    EXPECT_EQ(f.board->gameUi->limit, std::to_string(f.board->gameConfig.numExtraMoves));
    f.board->UpdateScore(30);
    f.board->UpdateScore(25);
    EXPECT_EQ(f.board->gameUi->score, 55);
    // UpdateScore takes points to add, not a new total: 30 + 25 = 55, for the score and the
    // progress bar alike.
    EXPECT_EQ(f.board->gameUi->progressScore, 55);
}

TEST(Pieces, ExplosionReachEffectsAndCounters) {
    // The top row mixes holes and pieces, and the lower one has empty cells, so the results show
    // how each kind of gap is reported.
    BoardFixture f("## Bh ## G- R|\nY| Bw .. .. UB");
    GameBoard& b = *f.board;
    auto* striped = b.GetTile(1, 0)->GetComponent<StripedCandy>();
    const auto row = striped->Explode();
    EXPECT_EQ(f.Cells(row), "- 1,0 - 3,0 4,0") << "the whole row, holes as empty entries";
    // cachedTiles keeps the same row without the empty entries, and its three pieces match the
    // three line effects counted below.
    EXPECT_EQ(f.Cells(striped->cachedTiles), "1,0 3,0 4,0");
    striped->ShowExplosionFx(b.fxPool);
    EXPECT_EQ(ActiveIn(b.fxPool->horizontalStripedCandyExplosion), 3) << "a line effect on each piece only";
    EXPECT_EQ(ActiveIn(b.fxPool->blueCandyExplosion), 1);

    auto* wrapped = b.GetTile(1, 1)->GetComponent<WrappedCandy>();
    // The 3x3 block is listed row by row and always has nine entries. Around (1, 1) the gaps are
    // the two holes above, the empty cell to the right and the whole row below the board.
    EXPECT_EQ(f.Cells(wrapped->Explode()), "- 1,0 - 0,1 1,1 - - - -");
    BoardFixture corner("Bw R-\nG| Y|");
    EXPECT_EQ(corner.Cells(corner.board->GetTile(0, 0)->GetComponent<WrappedCandy>()->Explode()),
              "- - - - 0,0 1,0 - 0,1 1,1")
        << "in the top-left corner five of the nine cells are off the board";

    GameState state;
    state.Reset();
    auto* unbreakable = b.GetTile(4, 1)->GetComponent<SpecialBlock>();
    // It clears nothing, not even itself, yet the state update below still counts it as collected.
    EXPECT_TRUE(unbreakable->Explode().empty());
    unbreakable->ShowExplosionFx(b.fxPool);
    unbreakable->UpdateGameState(state);
    EXPECT_EQ(state.CollectedSpecialBlocks(SpecialBlockType::Unbreakable), 1);
    EXPECT_FALSE(unbreakable->destructable);
    wrapped->UpdateGameState(state);
    striped->UpdateGameState(state);
    // The wrapped and the striped candy are both blue, and each adds one to that colour's count.
    EXPECT_EQ(state.CollectedCandies(CandyColor::Blue), 2);

    GameObject* link = b.GetTile(3, 0);
    link->SetActive(false);
    EXPECT_EQ(link->GetComponent<Candy>()->Explode().size(), 1u) << "an inactive link still returns itself";
    // A piece that comes back from its pool is opaque and at unit scale.
    link->SetActive(true);
    link->GetComponent<SpriteRenderer>()->color.a = 0.2f;
    link->transform()->localScale = {0.1f, 0.1f};
    Quillfen::Core::ObjectPool* pool = link->GetComponent<Quillfen::Core::PooledObject>()->pool;
    pool->ReturnObject(link);
    // The pool hands back the very object just returned, so the faded colour and the small scale
    // set above would still show if nothing reset them.
    GameObject* again = pool->GetObject();
    EXPECT_EQ(again, link);
    EXPECT_FLOAT_EQ(again->GetComponent<SpriteRenderer>()->color.a, 1.0f);
    EXPECT_EQ(again->transform()->localScale, (Vec2{1, 1}));
    // ... and without the tweens of its last use: a turn still running must not
    // carry on (and count as a move) on the piece's next use.
    bool turned = false;
    f.ctx.tweens.RotateZ(again, 90, 0.2f).OnComplete([&] { turned = true; });
    pool->ReturnObject(again);
    EXPECT_FALSE(f.ctx.tweens.IsTweening(again));
    // 20 steps are about 0.33 s, longer than the 0.2 s turn, so a tween that had survived the
    // return would have finished and set the flag.
    for (int i = 0; i < 20; ++i) f.ctx.Step(1 / 60.0f);
    EXPECT_FALSE(turned);
}

TEST(Connectors, ShowWhereLinksJoin) {
    BoardFixture f("R- R- B+\nR| .. B|\nR| Bh B|");
    GameBoard& b = *f.board;
    // A candy may lack a connector object, so a null link counts as not shown. `second` picks the
    // other connector, which double links use.
    auto shown = [&](int x, int y, bool second = false) {
        auto* c = b.GetTile(x, y)->GetComponent<Candy>();
        GameObject* g = second ? c->secondLink : c->link;
        return g && g->activeSelf();
    };
    EXPECT_TRUE(shown(0, 0)) << "two lying red links: the left one joins to the right";
    EXPECT_FALSE(shown(1, 0)) << "its right neighbour is another colour";
    EXPECT_TRUE(shown(2, 0)) << "a double link joins down";
    EXPECT_FALSE(shown(2, 0, true)) << "and nothing to the right at the edge";
    EXPECT_TRUE(shown(0, 1));
    EXPECT_FALSE(shown(2, 2)) << "bottom row: nothing below";
    EXPECT_FALSE(shown(1, 0, true)) << "a single link never shows its second connector";
    // Standing the right one up hides the left one's connector.
    b.GetTile(1, 0)->GetComponent<Candy>()->SetOrientation(Candy::Orientation::Vertical);
    b.DetectPossibleSwaps(false);
    EXPECT_FALSE(shown(0, 0));
    // == binds tighter than &&, so only the second call is compared with false: column 0 must have
    // a vertical match and (1, 0), now upright, no horizontal one.
    EXPECT_TRUE(b.HasVerticalMatch(0, 2) && b.HasHorizontalMatch(1, 0) == false);
}
