/*
 * Tests how level files are loaded and judged. Levels come from the fixture assets through the
 * same file loader as the configuration, and the tests check that each cell and goal becomes an
 * object of the right class, that a failed load names its file and reason, and that two loads
 * share nothing. The parameterised suite at the end loads the sound level 1 afresh for each case,
 * makes one change and compares the paths reported by the consistency check, so it relies on that
 * fixture being free of problems.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/data/FileUtils.h"
#include "game/common/data/Level.h"
#include "game/common/data/LevelRecords.h"

namespace Quillfen::Game::Common {
namespace {

using Core::DataError;
using Core::FileUtils;
using Core::JsonReader;

Engine::Assets FixtureAssets() { return Engine::Assets(std::filesystem::path(QUILLFEN_TEST_FIXTURES) / "assets"); }

// Returns the cell as a T after checking that its type is exactly T. The typeid comparison is
// stricter than a dynamic_cast: As<LevelTile> must fail for a CandyTile, although that is a
// LevelTile too. The check does not stop the test, so after a failure the static_cast may refer to
// the wrong type; a cell expected to be null must not be passed in.
template <class T>
const T& As(const std::unique_ptr<LevelTile>& tile) {
    EXPECT_NE(tile, nullptr);
    EXPECT_EQ(typeid(*tile), typeid(T));
    return static_cast<const T&>(*tile);
}

// Level 1 of the fixtures has one cell for each form a file can give. The other tests build on its
// contents, so changing that file means checking their indices and numbers as well.
TEST(LevelFile, LoadsEveryCellAndGoalKind) {
    const Level level = FileUtils::LoadJsonFile<Level>(FixtureAssets(), "Levels/1");
    EXPECT_EQ(level.id, 1);
    EXPECT_EQ(level.width, 3);
    EXPECT_EQ(level.height, 3);
    EXPECT_EQ(level.limitType, LimitType::Time);
    EXPECT_EQ(level.limit, 90);
    EXPECT_EQ(level.availableColors,
              (std::vector<CandyColor>{CandyColor::Red, CandyColor::Blue, CandyColor::Green, CandyColor::Purple}));
    EXPECT_EQ(level.score1, 1000);
    EXPECT_EQ(level.score3, 3000);
    EXPECT_TRUE(level.awardSpecialCandies);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Wrapped);
    EXPECT_EQ(level.collectableChance, 10);
    EXPECT_EQ(level.availableBoosters, (std::map<BoosterType, bool>{{BoosterType::Lollipop, true},
                                                                    {BoosterType::Bomb, true},
                                                                    {BoosterType::Switch, false},
                                                                    {BoosterType::ColorBomb, true}}));

    // Three columns by three rows; this stops the test if it fails, because the lines below index
    // up to 8.
    ASSERT_EQ(level.tiles.size(), 9u);
    const auto& candy = As<CandyTile>(level.tiles[0]);
    EXPECT_EQ(candy.elementType, ElementType::Ice);
    EXPECT_EQ(candy.type, CandyType::RandomCandy);
    EXPECT_TRUE(candy.rotate);
    EXPECT_EQ(As<LevelTile>(level.tiles[1]).elementType, ElementType::Honey);  // no "$type": no piece
    // An empty cell stays in the list as a null pointer, so that the cells after it keep their
    // places.
    EXPECT_EQ(level.tiles[2], nullptr);
    // Called only for its type check; a hole has nothing more to compare here.
    As<HoleTile>(level.tiles[3]);
    EXPECT_EQ(As<SpecialCandyTile>(level.tiles[4]).type, SpecialCandyType::ColorBomb);
    const auto& padlock = As<SpecialBlockTile>(level.tiles[5]);
    EXPECT_EQ(padlock.type, SpecialBlockType::Chocolate);
    EXPECT_EQ(padlock.elementType, ElementType::Ice);  // given as the number 2
    EXPECT_EQ(As<CollectableTile>(level.tiles[6]).type, CollectableType::Watermelon);
    EXPECT_EQ(As<CandyTile>(level.tiles[7]).type, CandyType::PurpleCandy);
    EXPECT_FALSE(As<CandyTile>(level.tiles[7]).rotate);
    EXPECT_EQ(As<LevelTile>(level.tiles[8]).elementType, ElementType::Syrup2);

    // The text of a goal shows its kind, amount and target at once, and comparing the list fixes
    // the order as well. The consistency cases below change goals by these indices: 0 is the
    // score, 1 the purple links, 2 the ice.
    std::vector<std::string> goals;
    for (const auto& goal : level.goals) goals.push_back(goal->ToString());
    EXPECT_EQ(goals, (std::vector<std::string>{"Reach 1000 points", "Collect 5 Purple", "Collect 2 Ice",
                                               "Collect 1 Chocolate", "Collect 1 Watermelon", "Destroy all padlocks"}));
    // The argument is the id the file's name calls for, here the 1 of "Levels/1".
    EXPECT_TRUE(level.CheckConsistency(1).empty());
}

// Two ways to fail: a file that is there but holds a goal of no known type, and a file that is
// missing. Both arrive as a DataError.
TEST(LevelFile, FailedLoadsNameFilePathAndReason) {
    const auto assets = FixtureAssets();
    try {
        FileUtils::LoadJsonFile<Level>(assets, "Levels/goal_without_type");
        FAIL() << "a goal without \"$type\" must fail the load";
    } catch (const DataError& error) {
        EXPECT_EQ(error.File(), "Levels/goal_without_type.json");
        // Must stop the test on failure, as the next lines read the first problem.
        ASSERT_EQ(error.Problems().size(), 1u);
        EXPECT_EQ(error.Problems()[0].path, "/goals/0");
        // rfind with position 0 finds the text only at the very start, so this asks whether the
        // message begins this way and leaves its ending open.
        EXPECT_EQ(std::string(error.what())
                      .rfind("Levels/goal_without_type.json: /goals/0: no \"$type\": "
                             "Quillfen.Game.Common.Goal is abstract",
                             0),
                  0u)
            << error.what();
    }

    EXPECT_FALSE(FileUtils::FileExists(assets, "Levels/99"));
    EXPECT_TRUE(FileUtils::FileExists(assets, "Levels/1"));
    try {
        FileUtils::LoadJsonFile<Level>(assets, "Levels/99");
        FAIL() << "a missing asset must fail the load";
    } catch (const DataError& error) {
        // Nothing was read, so the message has no path inside the file, only its name and the
        // reason.
        EXPECT_STREQ(error.what(), "Levels/99: no such data file");
    }
}

// A map keyed by booster may be written as a JSON object or as a list of Key and Value pairs; both
// must give the same map, including the entry that is false.
TEST(LevelFile, BoosterDictionaryFormsAgree) {
    const std::map<BoosterType, bool> expected{{BoosterType::Lollipop, true},
                                               {BoosterType::Bomb, true},
                                               {BoosterType::Switch, false},
                                               {BoosterType::ColorBomb, true}};
    for (const char* text : {
             R"({"availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": false, "ColorBomb": true}})",
             R"({"availableBoosters": [{"Key": "Lollipop", "Value": true}, {"Key": "Bomb", "Value": true},
                                       {"Key": "Switch", "Value": false}, {"Key": "ColorBomb", "Value": true}]})",
         }) {
        const auto result = JsonReader::ReadText<Level>(text, "level.json");
        ASSERT_TRUE(result.Ok()) << text;
        EXPECT_EQ(result.value.availableBoosters, expected) << text;
    }
}

// Changes a cell and a goal of one level and looks at the other. If loads shared their objects,
// for instance through a cache, what happens in one game would show in the next.
TEST(LevelFile, TwoLoadsAreIndependent) {
    const auto assets = FixtureAssets();
    Level first = FileUtils::LoadJsonFile<Level>(assets, "Levels/1");
    const Level second = FileUtils::LoadJsonFile<Level>(assets, "Levels/1");
    first.tiles[0]->elementType = ElementType::None;
    // Goal 5 is the last one, "Destroy all padlocks"; the cast throws if the fixture's goals were
    // reordered.
    dynamic_cast<DestroyAllChocolateGoal&>(*first.goals[5]).completed = true;
    EXPECT_EQ(second.tiles[0]->elementType, ElementType::Ice);
    EXPECT_FALSE(dynamic_cast<const DestroyAllChocolateGoal&>(*second.goals[5]).completed);
}

// One change to a sound level and the problems it must cause.
struct ConsistencyCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    std::function<void(Level&)> change;
    // The id the level should have; without a value the level's own id is not compared, so 40
    // passes.
    std::optional<int> expectedId;
    // The paths in the order they are reported; empty when the changed level is still fine.
    std::vector<std::string> paths;
};

class LevelConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

// The whole list is compared, so a change that sets off a second, unwanted report fails as well.
TEST_P(LevelConsistency, NamesTheFieldAtFault) {
    Level level = FileUtils::LoadJsonFile<Level>(FixtureAssets(), "Levels/1");
    GetParam().change(level);
    std::vector<std::string> paths;
    for (const auto& problem : level.CheckConsistency(GetParam().expectedId)) paths.push_back(problem.path);
    EXPECT_EQ(paths, GetParam().paths);
}

// Some cases rest on the fixture's numbers. Its four colours end with Purple, which goal 1
// collects: removing the last colour makes that goal impossible, and clearing them all reports
// both the goal and the list. A Blue added again lands at index 4, which is the path reported. A
// second score of 500 falls below the first of 1000, while equal scores pass as long as they are
// not all 0. A width of 0 is reported alone, without a second report about the number of cells.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, LevelConsistency,
    ::testing::Values(
        ConsistencyCase{"Sound", [](Level&) {}, 1, {}},
        ConsistencyCase{"IdOtherThanTheFileNumber", [](Level&) {}, 2, {"/id"}},
        ConsistencyCase{"NoFileNumber", [](Level& l) { l.id = 40; }, std::nullopt, {}},
        ConsistencyCase{"TooFewCells", [](Level& l) { l.tiles.pop_back(); }, 1, {"/tiles"}},
        ConsistencyCase{"TooManyCells", [](Level& l) { l.tiles.emplace_back(); }, 1, {"/tiles"}},
        ConsistencyCase{"NoColumns", [](Level& l) { l.width = 0; }, 1, {"/width"}},
        ConsistencyCase{"NoRows", [](Level& l) { l.height = -3; }, 1, {"/height"}},
        ConsistencyCase{"NullGoal", [](Level& l) { l.goals[2].reset(); }, 1, {"/goals/2"}},
        ConsistencyCase{
            "NoColours", [](Level& l) { l.availableColors.clear(); }, 1, {"/goals/1/candyType", "/availableColors"}},
        ConsistencyCase{"BoosterMissing",
                        [](Level& l) { l.availableBoosters.erase(BoosterType::Switch); },
                        1,
                        {"/availableBoosters"}},
        ConsistencyCase{"StarScoresOutOfOrder", [](Level& l) { l.score2 = 500; }, 1, {"/score2"}},
        ConsistencyCase{"TopScoreBelowSecond", [](Level& l) { l.score3 = 1500; }, 1, {"/score3"}},
        ConsistencyCase{"AllScoresZero", [](Level& l) { l.score1 = l.score2 = l.score3 = 0; }, 1, {"/score3"}},
        ConsistencyCase{"EqualScoresAreFine", [](Level& l) { l.score1 = l.score2 = l.score3 = 10; }, 1, {}},
        ConsistencyCase{"TallerThanTheScreen",
                        [](Level& l) {
                            l.height = 31;
                            // 31 rows of 3 columns make 93 cells, so the count still fits and only
                            // the height is at fault.
                            l.tiles.resize(93);
                        },
                        1,
                        {"/height"}},
        ConsistencyCase{"WiderThanTheScreen",
                        [](Level& l) {
                            l.width = 300;
                            // 300 columns of 3 rows, again with a matching count so that "/tiles"
                            // is not reported too.
                            l.tiles.resize(900);
                        },
                        1,
                        {"/width"}},
        ConsistencyCase{"LargestBoardIsFine",
                        [](Level& l) {
                            l.width = 20;
                            l.height = 30;
                            // 20 by 30 is 600 cells. With 31 rows refused above, 30 is the
                            // greatest height that passes.
                            l.tiles.resize(600);
                        },
                        1,
                        {}},
        ConsistencyCase{"NoCellForALink",
                        [](Level& l) {
                            // Nine holes, one of them then replaced by an unbreakable block:
                            // neither kind counts as a place for a link, so the level is refused
                            // although its size and cell count are right.
                            for (auto& cell : l.tiles) cell = std::make_unique<HoleTile>();
                            l.tiles[4] = std::make_unique<SpecialBlockTile>(SpecialBlockType::Unbreakable);
                        },
                        1,
                        {"/tiles"}},
        ConsistencyCase{"OneCellBehindAPadlockIsEnough",
                        [](Level& l) {
                            for (auto& cell : l.tiles) cell = std::make_unique<HoleTile>();
                            // The same board with a Chocolate block in the middle passes: this
                            // block counts as a cell that can hold a link later, and a single one
                            // is enough.
                            l.tiles[4] = std::make_unique<SpecialBlockTile>(SpecialBlockType::Chocolate);
                        },
                        1,
                        {}},
        ConsistencyCase{"NoLimit", [](Level& l) { l.limit = 0; }, 1, {"/limit"}},
        ConsistencyCase{"NegativeLimit", [](Level& l) { l.limit = -30; }, 1, {"/limit"}},
        ConsistencyCase{"NegativeGoalAmount",
                        [](Level& l) { dynamic_cast<CollectElementGoal&>(*l.goals[2]).amount = -1; },
                        1,
                        {"/goals/2/amount"}},
        ConsistencyCase{"NegativeScoreGoal",
                        [](Level& l) { dynamic_cast<ReachScoreGoal&>(*l.goals[0]).score = -5; },
                        1,
                        {"/goals/0/score"}},
        ConsistencyCase{
            "ZeroAmountIsFine", [](Level& l) { dynamic_cast<CollectCandyGoal&>(*l.goals[1]).amount = 0; }, 1, {}},
        ConsistencyCase{
            "GoalColourNeverDrops", [](Level& l) { l.availableColors.pop_back(); }, 1, {"/goals/1/candyType"}},
        ConsistencyCase{"RepeatedColour",
                        [](Level& l) { l.availableColors.push_back(CandyColor::Blue); },
                        1,
                        {"/availableColors/4"}},
        ConsistencyCase{
            "NegativeCollectableChance", [](Level& l) { l.collectableChance = -1; }, 1, {"/collectableChance"}},
        ConsistencyCase{
            "CollectableChanceAbove100", [](Level& l) { l.collectableChance = 101; }, 1, {"/collectableChance"}},
        ConsistencyCase{"CollectableChance100IsFine", [](Level& l) { l.collectableChance = 100; }, 1, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace Quillfen::Game::Common
