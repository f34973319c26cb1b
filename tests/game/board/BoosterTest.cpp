// The four boosters and the end-of-level award on small boards.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/data/PreferenceKeys.h"
#include "core/sound/SoundManager.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "game/common/board/Booster.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/scenes/GameScene.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"

using namespace Quillfen::Game::Common;
using namespace Quillfen::Engine;
using QuillfenTest::BoardFixture;
namespace Keys = Quillfen::Core::PreferenceKeys;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Host final : GameBoardHost {
    int endChecks = 0, winPopups = 0, awardNotices = 0, boosterModeEnds = 0;
    void CheckEndGame() override { ++endChecks; }
    void ShowComplimentText(ComplimentType) override {}
    void OpenRegenerateNotice() override {}
    void OpenWinPopup() override { ++winPopups; }
    void DisableBoosterMode() override { ++boosterModeEnds; }
    void OpenAwardNotice() override { ++awardNotices; }
};

struct Button final : BoosterButton {
    BoosterType type;
    int shown = -100;
    explicit Button(BoosterType t) : type(t) {}
    BoosterType Booster() const override { return type; }
    void UpdateAmount(int amount) override { shown = amount; }
};

void RunFor(Context& ctx, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) ctx.Step(kFrame);
}

std::string Pieces(const GameBoard& board) {
    const std::string text = BoardText::Print(board);
    return text.substr(0, text.find("\n\n") + 1);
}

using QuillfenTest::SceneFixture;

template <class F>
Vec2 ScreenOf(F& f, int x, int y) {
    return f.ctx.mainCamera->WorldToScreenPoint(f.board->tilePositions[static_cast<size_t>(x + y * f.board->width())]);
}

}  // namespace

TEST(Boosters, BombOnACornerTakesTheFourCellsOnTheBoardAndSparesWhatCannotBreak) {
    BoardFixture f(R"(
R| G| B| Y| O|
P| UB B| Y| O|
B| B| R| G| O|
)");
    ASSERT_TRUE(f.board->UseBlastBooster(BoosterType::Bomb, f.board->GetTile(0, 0)));
    EXPECT_EQ(Pieces(*f.board), ".. .. B| Y| O|\n.. UB B| Y| O|\nB| B| R| G| O|\n");

    // The tapped piece goes through the same test as its neighbours.
    BoardFixture g(R"(
R| G| B|
P| UB B|
B| B| R|
)");
    GameObject* block = g.board->GetTile(1, 1);
    BombBooster().Resolve(*g.board, block);
    EXPECT_EQ(Pieces(*g.board), ".. .. ..\n.. UB ..\n.. .. ..\n");
}

TEST(Boosters, BoltCutterFiresAStripedLinkAlongItsRow) {
    BoardFixture f(R"(
R| G| B| Y|
P| Bh O| Y|
B| G| R| O|
)");
    ASSERT_TRUE(f.board->UseBlastBooster(BoosterType::Lollipop, f.board->GetTile(1, 1)));
    EXPECT_EQ(Pieces(*f.board), "R| G| B| Y|\n.. .. .. ..\nB| G| R| O|\n");
}

TEST(Boosters, ColourBombBoosterLeavesABombInTheCellAfterAWrappedBlast) {
    BoardFixture f(R"(
R| G| B| Y|
P| Gw O| Y|
B| G| R| O|
Y| R| P| B|
)");
    ASSERT_TRUE(f.board->UseBlastBooster(BoosterType::ColorBomb, f.board->GetTile(1, 1)));
    EXPECT_EQ(Pieces(*f.board), ".. .. .. Y|\n.. ** .. Y|\n.. .. .. O|\nY| R| P| B|\n");
}

TEST(Boosters, UnbreakableBlocksCollectablesAndTheSwitchAreNoBlastTarget) {
    BoardFixture f("UB CH R|");
    EXPECT_FALSE(f.board->UseBlastBooster(BoosterType::Bomb, f.board->GetTile(0, 0)));
    EXPECT_FALSE(f.board->UseBlastBooster(BoosterType::Lollipop, f.board->GetTile(1, 0)));
    EXPECT_FALSE(f.board->UseBlastBooster(BoosterType::Switch, f.board->GetTile(2, 0)));
    EXPECT_EQ(Pieces(*f.board), "UB CH R|\n");
}

TEST(Boosters, ConsumeBoosterNeverGoesBelowZero) {
    struct Case {
        bool stored;
        int before, after;
    };
    for (const Case c : {Case{true, 3, 2}, Case{true, 1, 0}, Case{true, 0, 0}, Case{false, 0, 0}, Case{true, -4, 0}}) {
        BoardFixture f("R|");
        Button button(BoosterType::Switch);
        if (c.stored) f.ctx.prefs->SetInt(Keys::NumBoosters(2), c.before);
        f.board->ConsumeBooster(&button);
        EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(2)), c.after) << c.before;
        EXPECT_EQ(button.shown, c.after);
    }
}

TEST(Boosters, PickOnAnUnbreakableBlockKeepsTheModeAndAPressBesideTheBoardEndsIt) {
    SceneFixture f(R"(
R| G| B|
P| UB B|
B| Y| R|
)");
    Host host;
    f.board->gameScene = &host;
    Button bomb(BoosterType::Bomb);
    f.ctx.prefs->SetInt(Keys::NumBoosters(1), 2);
    const std::string before = Pieces(*f.board);

    f.ctx.input.InjectPress(ScreenOf(f, 1, 1));
    f.board->HandleBoosterInput(&bomb);
    f.ctx.Step(kFrame);
    EXPECT_EQ(host.boosterModeEnds, 0);
    EXPECT_EQ(Pieces(*f.board), before);

    f.ctx.input.InjectRelease(ScreenOf(f, 1, 1));
    f.ctx.Step(kFrame);
    const Vec2 beside = f.ctx.mainCamera->WorldToScreenPoint(f.board->tilePositions[0] - Vec2{3 * f.board->tileW, 0});
    f.ctx.input.InjectPress(beside);
    f.board->HandleBoosterInput(&bomb);
    f.ctx.Step(kFrame);
    EXPECT_EQ(host.boosterModeEnds, 1);
    EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(1)), 2);
    EXPECT_EQ(Pieces(*f.board), before);

    // A pick on a link: the block goes, one booster is spent, the mode ends.
    f.ctx.input.InjectRelease(beside);
    f.ctx.Step(kFrame);
    f.ctx.input.InjectPress(ScreenOf(f, 0, 0));
    f.board->HandleBoosterInput(&bomb);
    EXPECT_EQ(host.boosterModeEnds, 2);
    EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(1)), 1);
    EXPECT_EQ(bomb.shown, 1);
    EXPECT_EQ(Pieces(*f.board), ".. .. B|\n.. UB B|\nB| Y| R|\n");
    // Then the board's gravity pass refills the cells; a booster spends no move.
    RunFor(f.ctx, 2.0f);
    EXPECT_TRUE(f.board->AtRest());
    EXPECT_EQ(Pieces(*f.board).find(".."), std::string::npos);
    EXPECT_EQ(f.board->currentLimit, 30);
}

TEST(Boosters, SwitchIntoALineOfFourMakesAStripedLinkInTheDraggedLinksCell) {
    SceneFixture f(R"(
G| B| Y| O| P|
G- R- B| R- R-
G| Y| R- O| P|
)");
    Host host;
    f.board->gameScene = &host;
    Button sw(BoosterType::Switch);
    f.ctx.prefs->SetInt(Keys::NumBoosters(2), 1);
    // A diagonal drag does nothing until the pointer reaches a neighbour in line.
    f.ctx.input.InjectPress(ScreenOf(f, 2, 2));
    f.board->HandleSwitchBoosterInput(&sw);
    f.ctx.Step(kFrame);
    f.ctx.input.InjectMove(ScreenOf(f, 1, 1));
    f.board->HandleSwitchBoosterInput(&sw);
    f.ctx.Step(kFrame);
    EXPECT_EQ(Pieces(*f.board), "G| B| Y| O| P|\nG- R- B| R- R-\nG| Y| R- O| P|\n");
    f.ctx.input.InjectMove(ScreenOf(f, 2, 1));
    f.board->HandleSwitchBoosterInput(&sw);
    f.ctx.Step(kFrame);
    // The cells are exchanged at once; the slide takes 0.25 s.
    EXPECT_EQ(Pieces(*f.board), "G| B| Y| O| P|\nG- R- R- R- R-\nG| Y| B| O| P|\n");
    EXPECT_EQ(f.board->lastSelectedTileX, 2);
    EXPECT_EQ(f.board->lastSelectedTileY, 1);
    EXPECT_EQ(host.boosterModeEnds, 0);
    // While it slides, no second switch starts on the same booster.
    EXPECT_FALSE(f.board->SwitchWithBooster(&sw, f.board->GetTile(0, 0), f.board->GetTile(1, 0)));
    RunFor(f.ctx, 0.3f);
    EXPECT_EQ(host.boosterModeEnds, 1);
    EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(2)), 0);
    EXPECT_EQ(sw.shown, 0);
    EXPECT_EQ(f.board->currentLimit, 29);  // the match is the player's: one move
    // Four in the row: a striped link in the dragged link's new cell, clearing
    // its row as the last turn lay.
    EXPECT_EQ(BoardText::PieceToken(*f.board, 2, 1), "Rh");
    EXPECT_EQ(f.board->gameState.collectedCandies[CandyColor::Red], 4);
}

// Two taps do what the drag does: the first picks a piece (it lights up), the
// second, on a neighbour in its row or column, switches the two. A second tap on
// the picked piece lets it go; one on any other piece picks that one instead.
TEST(Boosters, TheSwitchAlsoWorksByTwoTaps) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps;
        bool switched;
        const char* picked;  // the cell lit at the end, "" for none
    };
    const Case cases[] = {
        {"TapThenNeighbour", {{2, 2}, {2, 1}}, true, ""},
        {"PickMovesThenSwitches", {{0, 0}, {2, 2}, {2, 1}}, true, ""},
        {"TapTwiceLetsGo", {{2, 2}, {2, 2}}, false, ""},
        {"DiagonalPicksThatOne", {{2, 2}, {1, 1}}, false, "1,1"},
        {"FarPicksThatOne", {{2, 2}, {4, 0}}, false, "4,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture f(R"(
G| B| Y| O| P|
G- R- B| R- R-
G| Y| R- O| P|
)");
        Host host;
        f.board->gameScene = &host;
        Button sw(BoosterType::Switch);
        f.ctx.prefs->SetInt(Keys::NumBoosters(2), 1);
        const std::string before = Pieces(*f.board);
        for (auto [x, y] : c.taps) {
            f.ctx.input.InjectPress(ScreenOf(f, x, y));
            f.board->HandleSwitchBoosterInput(&sw);
            f.ctx.Step(kFrame);
            f.ctx.input.InjectRelease(ScreenOf(f, x, y));
            f.board->HandleSwitchBoosterInput(&sw);
            f.ctx.Step(kFrame);
        }
        GameObject* pick = f.board->switchPick();
        EXPECT_EQ(
            pick ? std::to_string(pick->GetComponent<Tile>()->x) + "," + std::to_string(pick->GetComponent<Tile>()->y)
                 : std::string(),
            c.picked);
        if (pick) {
            EXPECT_EQ(pick->GetComponent<Animator>()->currentState(), "Picked");
        }
        RunFor(f.ctx, 0.3f);
        if (!c.switched) {
            EXPECT_EQ(Pieces(*f.board), before);
            EXPECT_EQ(host.boosterModeEnds, 0);
            EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(2)), 1);
            continue;
        }
        // As the drag from (2,2) to (2,1): four red in the row, a striped link
        // where the first tapped link went; the booster spent, the mode over.
        EXPECT_EQ(BoardText::PieceToken(*f.board, 2, 1), "Rh");
        EXPECT_EQ(f.board->gameState.collectedCandies[CandyColor::Red], 4);
        EXPECT_EQ(host.boosterModeEnds, 1);
        EXPECT_EQ(f.ctx.prefs->GetInt(Keys::NumBoosters(2)), 0);
        EXPECT_EQ(f.board->switchPick(), nullptr);
    }
}

namespace {
int CountSpecials(const GameBoard& board, bool wrappedOnly) {
    int n = 0;
    for (const GameObject* t : board.tiles)
        if (wrappedOnly ? t && t->GetComponent<WrappedCandy>() : GameBoard::IsSpecialCandy(t)) ++n;
    return n;
}
int Count(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}
}  // namespace

TEST(Award, ThreeMovesLeftBecomeWrappedLinksThatFireOneByOneBeforeTheWinPopup) {
    SceneFixture f(R"(
R| G| B| Y|
P| Bh O| Y|
B| G| R| O|
Y| R| P| B|
)");
    Host host;
    f.board->gameScene = &host;
    f.board->level->awardedSpecialCandyType = AwardedSpecialCandyType::Wrapped;
    f.board->currentLimit = 3;
    auto* sounds = Quillfen::Core::SoundManager::instance();
    sounds->TakeRequestLog();
    f.board->AwardSpecialCandies();
    EXPECT_TRUE(f.board->currentlyAwarding);

    RunFor(f.ctx, 0.95f);
    EXPECT_EQ(host.awardNotices, 0);
    RunFor(f.ctx, 0.1f);  // 1.05 s
    EXPECT_EQ(host.awardNotices, 1);
    RunFor(f.ctx, 1.4f);  // 2.45 s
    EXPECT_EQ(CountSpecials(*f.board, true), 0);
    // One link every 0.2 s from 2.5 s on; the limit counts down with them.
    for (int k = 1; k <= 3; ++k) {
        RunFor(f.ctx, 0.2f);
        EXPECT_EQ(CountSpecials(*f.board, true), k) << k;
        EXPECT_EQ(f.board->currentLimit, 3 - k);
    }
    EXPECT_EQ(Count(sounds->TakeRequestLog(), "BoosterAward"), 3);
    EXPECT_EQ(host.winPopups, 0);
    // The three and the striped link already there fire 0.8 s apart (a blast
    // may set off more at once); the win popup opens when none is left.
    const int before = CountSpecials(*f.board, false);
    EXPECT_GE(before, 3);
    int fired = 0;
    for (int step = 0; step < 40 && host.winPopups == 0; ++step) {
        const int n = CountSpecials(*f.board, false);
        RunFor(f.ctx, 0.8f);
        if (CountSpecials(*f.board, false) < n) ++fired;
    }
    EXPECT_EQ(host.winPopups, 1);
    EXPECT_GE(fired, 1);
    EXPECT_EQ(CountSpecials(*f.board, false), 0);
    EXPECT_EQ(f.board->currentLimit, 0);
    RunFor(f.ctx, 3.0f);
    EXPECT_EQ(host.winPopups, 1);
}

TEST(Award, ABoardWithoutPlainLinksEndsTheConversionAndStillOpensTheWinPopup) {
    SceneFixture f(R"(
UB UB UB
UB Bv UB
UB UB UB
)");
    Host host;
    f.board->gameScene = &host;
    f.board->currentLimit = 2;
    f.board->AwardSpecialCandies();
    RunFor(f.ctx, 2.6f);
    // Nothing to convert: the moves stay, the striped link fires.
    EXPECT_EQ(f.board->currentLimit, 2);
    RunFor(f.ctx, 3.0f);
    EXPECT_EQ(host.winPopups, 1);
    EXPECT_EQ(CountSpecials(*f.board, false), 0);
}
