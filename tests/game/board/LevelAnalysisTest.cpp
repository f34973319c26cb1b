// What the validator knows can be won, on the board's own rules.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BoardFixture.h"
#include "game/common/board/design/LevelAnalysis.h"
#include "game/common/data/LevelRecords.h"
#include "game/common/pieces/Tile.h"

namespace Quillfen::Game::Common {
namespace {

// A level from a board text (pieces, then after an empty line the layers), with the
// consistency checks' defaults: 20 moves, four colours, three stars, every booster.
Level LevelOf(const std::string& text) {
    std::string error;
    const auto grid = BoardText::Parse(QuillfenTest::Lines(text), error);
    // A non-fatal check, because a gtest ASSERT needs a void function and this one returns a
    // Level. On a parse failure the case is marked failed and the default Level goes back.
    EXPECT_TRUE(grid) << error;
    Level level;
    if (!grid) return level;
    level.width = grid->width;
    level.height = grid->height;
    level.limit = 20;
    level.availableColors = {CandyColor::Blue, CandyColor::Green, CandyColor::Red, CandyColor::Yellow};
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 300;
    for (BoosterType b : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
        level.availableBoosters[b] = true;
    const std::map<std::string, ElementType> layers{
        {"HO", ElementType::Honey}, {"IC", ElementType::Ice}, {"S1", ElementType::Syrup1}, {"S2", ElementType::Syrup2}};
    // Pieces run row by row, so index i is x + y * width. The /tiles/N paths below count the same
    // way: /tiles/7 on a board three wide is cell (1, 2).
    for (std::size_t i = 0; i < grid->pieces.size(); ++i) {
        // Tokens are compared whole, and one without a branch of its own becomes a random candy.
        // B| therefore just marks a cell that starts with a link; its colour and direction do not
        // reach the level. PL becomes Chocolate, the block the findings call a padlock.
        const std::string& t = grid->pieces[i];
        std::unique_ptr<LevelTile> cell;
        if (t == "##")
            cell = std::make_unique<HoleTile>();
        else if (t == "UB")
            cell = std::make_unique<SpecialBlockTile>(SpecialBlockType::Unbreakable);
        else if (t == "MM")
            cell = std::make_unique<SpecialBlockTile>(SpecialBlockType::Marshmallow);
        else if (t == "PL")
            cell = std::make_unique<SpecialBlockTile>(SpecialBlockType::Chocolate);
        else if (t == "CH")
            cell = std::make_unique<CollectableTile>(CollectableType::Cherry);
        else if (t == "**")
            cell = std::make_unique<SpecialCandyTile>();
        else if (t == "..")
            cell = std::make_unique<LevelTile>();
        else
            cell = std::make_unique<CandyTile>(CandyType::RandomCandy);
        // The guard lets a text carry fewer layers than pieces, or none. A code missing from the
        // map leaves elementType as it was built.
        if (i < grid->layers.size() && layers.contains(grid->layers[i])) cell->elementType = layers.at(grid->layers[i]);
        level.tiles.push_back(std::move(cell));
    }
    return level;
}

std::vector<std::string> Lines(const std::vector<Core::DataProblem>& found) {
    std::vector<std::string> lines;
    for (const auto& p : found) lines.push_back(p.path + ": " + p.reason);
    return lines;
}

// SoundBoard shows that these nine links draw no finding with a plain candy goal, so what other
// cases report on this board comes from their own change.
constexpr const char* kBoard = R"(
B| B| B|
B| B| B|
B| B| B|
)";

// One level and the complete findings expected for it. An empty errors or warnings list is a claim
// too: the analysis must then report none of that kind, since whole vectors are compared, order
// included.
struct Case {
    const char* name;
    const char* board;
    std::function<void(Level&)> change;
    std::vector<std::string> errors, warnings;
};

class Analyse : public testing::TestWithParam<Case> {};

TEST_P(Analyse, FindsWhatCannotBeWonAndWhatIsDoubtful) {
    Level level = LevelOf(GetParam().board);
    // Calling an empty std::function throws, so cases with {} skip this step.
    if (GetParam().change) GetParam().change(level);
    // Comes after the change and stops the test on failure, so the cases show what AnalyseLevel
    // finds beyond the ordinary consistency checks.
    ASSERT_EQ(level.CheckConsistency(std::nullopt), std::vector<Core::DataProblem>{}) << "a fixture the game reads";
    const LevelFindings found = AnalyseLevel(level);
    EXPECT_EQ(Lines(found.errors), GetParam().errors);
    EXPECT_EQ(Lines(found.warnings), GetParam().warnings);
}

// Makes a change that appends one goal of type G. The order of such calls fixes the goal numbers
// in the expected /goals/N paths, starting from 0.
template <class G, class... A>
std::function<void(Level&)> Goals(A... args) {
    // The arguments are captured by value since the lambda runs after Goals has returned. The goal
    // is built inside it because std::function needs a copyable callable, which a captured
    // unique_ptr would not allow.
    return [=](Level& l) { l.goals.push_back(std::make_unique<G>(args...)); };
}

// Case names become part of the gtest names through the last argument, so they must be unique and
// hold just letters, digits and underscores. A score of 2147483647 is an error as a goal but a
// warning as score3, where just a star is lost.
INSTANTIATE_TEST_SUITE_P(
    Level, Analyse,
    testing::Values(
        Case{"SoundBoard", kBoard, Goals<CollectCandyGoal>(CandyColor::Blue, 30), {}, {}},
        Case{"OnlyEmptyCells",
             ".. .. ..\n.. .. ..\n",
             {},
             {"/tiles: no cell starts with a link or a special link: with only empty cells, holes and blocks there is "
              "nothing to tap, and the board never fills"},
             {}},
        Case{"OnlyBlockers",
             "PL MM PL\nMM PL MM\n",
             {},
             {"/tiles: no cell starts with a link or a special link: with only empty cells, holes and blocks there is "
              "nothing to tap, and the board never fills"},
             {}},
        Case{"OneCell",
             "B|",
             {},
             {"/tiles: no three cells in a row or a column can hold links on this 1 x 1 board, so no match can ever "
              "be made"},
             {}},
        Case{"NoLineOfThreeBetweenHoles",
             "B| B| ##\n## B| B|\nB| ## B|\n",
             {},
             {"/tiles: no three cells in a row or a column can hold links on this 3 x 3 board, so no match can ever "
              "be made"},
             {}},
        Case{"ScoreOutOfReach",
             kBoard,
             Goals<ReachScoreGoal>(2147483647),
             {"/goals/0/score: is 2147483647; no game comes near that many points (a goal asks for at most 99999999)"},
             {}},
        Case{"StarOutOfReach",
             kBoard,
             [](Level& l) { l.score3 = 2147483647; },
             {},
             {"/score3: is 2147483647; no game comes near that many points, so the star is never won"}},
        // A two-coat cell gives a Syrup2 and then a Syrup1 layer.
        Case{"LayersEnough",
             "B| B| B|\n\nS2 S1 HO\n",
             [](Level& l) {
                 // The goals ask for exactly what the three cells yield: S2 gives one Syrup2 and
                 // one Syrup1, S1 a second Syrup1, HO one Honey. The next case asks for 3 Syrup1,
                 // one too many, and gets an error.
                 Goals<CollectElementGoal>(ElementType::Syrup1, 2)(l);
                 Goals<CollectElementGoal>(ElementType::Syrup2, 1)(l);
                 Goals<CollectElementGoal>(ElementType::Honey, 1)(l);
             },
             {},
             {}},
        Case{"MoreLayersThanTheBoardHas",
             "B| B| B|\n\nS2 S1 HO\n",
             Goals<CollectElementGoal>(ElementType::Syrup1, 3),
             {"/goals/0/amount: is 3, but play can wear away at most 2 Syrup1 layers (the board has 2; layers never "
              "appear in play)"},
             {}},
        Case{"NoLayerOfTheKind",
             "B| B| B|\n\nHO HO HO\n",
             Goals<CollectElementGoal>(ElementType::Ice, 1),
             {"/goals/0: no cell has a layer of Ice, and layers never appear in play"},
             {}},
        Case{"LayerGoalOfNone",
             kBoard,
             Goals<CollectElementGoal>(ElementType::None, 1),
             {"/goals/0/elementType: None is no layer: nothing ever counts towards this goal"},
             {}},
        // Under the unbreakable block: the honey under the hole is never worn, and the two
        // cells below it get no new pieces, so the one link there wears one coat at most.
        Case{"LayersWhereNoPieceComes",
             "B| UB B|\nB| ## B|\nB| .. B|\nB| B| B|\n\nHO .. ..\n.. HO ..\n.. HO ..\n.. HO ..\n",
             Goals<CollectElementGoal>(ElementType::Honey, 3),
             {"/goals/0/amount: is 3, but play can wear away at most 2 Honey layers (the board has 4, some where no "
              "piece comes or under no refill; layers never appear in play)"},
             {"/tiles/7: the 2 cells from (1, 2) to (1, 3) lie under the unbreakable block at (1, 0): no refill ever "
              "reaches them, so once their pieces are gone they stay empty for good"}},
        Case{"OneSealedCell",
             "B| UB B|\nB| B| B|\nB| ## B|\n",
             {},
             {},
             {"/tiles/4: cell (1, 1) lies under the unbreakable block at (1, 0): no refill ever reaches it, so once "
              "its piece is gone it stays empty for good"}},
        Case{"Blockers",
             "B| B| B|\nMM PL B|\n",
             [](Level& l) {
                 // One MM against 2 asked is expected as a warning; with no MM on the board at
                 // all, the next case expects an error.
                 Goals<CollectSpecialBlockGoal>(SpecialBlockType::Marshmallow, 2)(l);
                 Goals<CollectSpecialBlockGoal>(SpecialBlockType::Chocolate, 5)(l);  // padlocks spread
                 Goals<CollectSpecialBlockGoal>(SpecialBlockType::Unbreakable, 1)(l);
             },
             {"/goals/2/specialBlockType: nothing ever breaks an unbreakable block"},
             {"/goals/0/amount: is 2, but the board has only 1 marshmallow and none appear in play"}},
        Case{"BlockersThatAreNotThere",
             kBoard,
             [](Level& l) {
                 Goals<CollectSpecialBlockGoal>(SpecialBlockType::Marshmallow, 1)(l);
                 Goals<CollectSpecialBlockGoal>(SpecialBlockType::Chocolate, 1)(l);
                 // Unlike the two goals above, this one holds from the start when there is no
                 // padlock, so it is too easy rather than impossible and belongs to the warnings.
                 l.goals.push_back(std::make_unique<DestroyAllChocolateGoal>());
             },
             {"/goals/0: no marshmallow on the board, and none appear in play",
              "/goals/1: no padlock on the board, and padlocks only spread from one already there"},
             {"/goals/2: no padlock on the board, so the goal is met at the first match"}},
        Case{"CollectablesOwed",
             "B| CH B|\nB| B| B|\n",
             [](Level& l) {
                 Goals<CollectCollectableGoal>(CollectableType::Cherry, 1)(l);
                 // No Watermelon lies on the board, so 2 - 0 = 2 have to drop in. The Cherry goal
                 // is covered by the CH cell and draws no finding.
                 Goals<CollectCollectableGoal>(CollectableType::Watermelon, 2)(l);
             },
             {},
             {"/goals/1/amount: 2 more Watermelon than the board holds must drop in, and with collectableChance 0 one "
              "drops only one refill in a hundred"}},
        Case{"CollectablesWithAChance",
             kBoard,
             [](Level& l) {
                 Goals<CollectCollectableGoal>(CollectableType::Cherry, 2)(l);
                 // kBoard holds no Cherry, so both must drop in here as well; the chance of 10 is
                 // what keeps the warning away.
                 l.collectableChance = 10;
             },
             {},
             {}},
        Case{"SameGoalTwice",
             kBoard,
             [](Level& l) {
                 Goals<CollectCandyGoal>(CandyColor::Blue, 10)(l);
                 // Same type and amount as /goals/0 but another colour, so it is no duplicate. The
                 // next goal is one although its amount differs, and the warning lands on the
                 // later of the pair.
                 Goals<CollectCandyGoal>(CandyColor::Red, 10)(l);
                 Goals<CollectCandyGoal>(CandyColor::Blue, 20)(l);
                 Goals<ReachScoreGoal>(100)(l);
                 Goals<ReachScoreGoal>(200)(l);
             },
             {},
             {"/goals/2: asks for the same as /goals/0 (Collect 10 Blue and Collect 20 Blue); the larger one decides",
              "/goals/4: asks for the same as /goals/3 (Reach 100 points and Reach 200 points); the larger one "
              "decides"}},
        Case{"TwoColours",
             kBoard,
             [](Level& l) {
                 l.availableColors = {CandyColor::Red, CandyColor::Blue};
             },
             {},
             {"/availableColors: has 2 colours; with fewer than three nearly every link lines up, and the level plays "
              "itself"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The cells the analysis calls sealed are those the board's own gravity leaves empty once
// everything that can break has broken.
TEST(RefillReach, AgreesWithTheBoardsGravity) {
    // Unbreakable blocks stand at (1, 0), (4, 0) and (3, 2). The hole at (2, 1) has no such block
    // above it, which tests that a hole alone does not cut off the cells below.
    const char* board = R"(
B| UB R| G| UB
B| R| ## G| B|
R| G| B| UB R|
G| MM R| B| G|
B| R| G| PL B|
)";
    const std::vector<int> sealed = GameBoard::CellsRefillNeverReaches(LevelOf(board));
    // With width 5 the index is x + y * 5: column 1 gives 6, 11, 16 and 21, column 3 gives 18 and
    // 23, column 4 gives 9, 14, 19 and 24. Indexes 16 and 23 hold MM and PL, which count because
    // they can break.
    EXPECT_EQ(sealed, (std::vector<int>{6, 9, 11, 14, 16, 18, 19, 21, 23, 24})) << "under the three unbreakable blocks";
    QuillfenTest::BoardFixture f(board);
    GameBoard& b = *f.board;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            Engine::GameObject* piece = b.GetTile(x, y);
            auto* tile = piece ? piece->GetComponent<Tile>() : nullptr;
            // The unbreakable blocks have to stay, since they hold the refill back. MM and PL must
            // go along with the links, or cells 16 and 23 would not turn up empty below.
            if (tile && tile->destructable) {
                b.SetTile(nullptr, x, y);
                piece->SetActive(false);
            }
        }
    }
    // No frame is stepped after this call, so the drops and refills must be complete in the grid
    // when it returns.
    b.ApplyGravityInternal();
    std::vector<int> empty;
    // Rows outside and columns inside give ascending indexes, the order of sealed, so the vectors
    // can be compared directly.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!b.GetTile(x, y) && !b.IsHole(x, y)) empty.push_back(x + y * b.width());
    EXPECT_EQ(empty, sealed);
}

}  // namespace
}  // namespace Quillfen::Game::Common
