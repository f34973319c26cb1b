/*
 * Checks the tally of a level in progress and the goals judged against it. The first test fills a
 * state, resets it and counts again, so it covers both the clearing and the zero entries that
 * Reset creates. The table test then resets a new state for each case, plays some events into it,
 * builds a goal and compares its completion and its text. The small helpers below produce the
 * functions that the table stores, so nothing is shared between cases.
 */
#include "game/common/data/goals/GameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/common/data/RecordTypes.h"

namespace Quillfen::Game::Common {
namespace {

TEST(GameState, ResetPutsEveryKindAtZero) {
    GameState state;
    // A state that was never reset has no element entries at all; the zero entries checked below
    // come from Reset.
    EXPECT_TRUE(state.collectedElements.empty());
    state.score = 120;
    state.AddCandy(CandyColor::Red);
    state.AddElement(ElementType::Honey);
    state.destroyedAllChocolates = true;

    state.Reset();
    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.destroyedAllChocolates);
    // Only Red was added, yet six colours are present: Reset creates an entry for each kind
    // instead of just zeroing those already there. The element count of five includes None.
    EXPECT_EQ(state.collectedCandies.size(), 6u);
    EXPECT_EQ(state.collectedElements.size(), 5u);
    EXPECT_TRUE(state.collectedElements.contains(ElementType::None));
    EXPECT_EQ(state.collectedSpecialBlocks.size(), 3u);
    EXPECT_EQ(state.collectedCollectables.size(), 2u);
    for (const auto& [color, count] : state.collectedCandies) EXPECT_EQ(count, 0);
    for (const auto& [element, count] : state.collectedElements) EXPECT_EQ(count, 0);

    // Counting goes on from the zeros, each kind by itself: two Purple give 2 and leave Red at 0.
    state.AddCandy(CandyColor::Purple);
    state.AddCandy(CandyColor::Purple);
    state.AddSpecialBlock(SpecialBlockType::Chocolate);
    state.AddCollectable(CollectableType::Cherry);
    EXPECT_EQ(state.collectedCandies[CandyColor::Purple], 2);
    EXPECT_EQ(state.collectedCandies[CandyColor::Red], 0);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::Chocolate], 1);
    EXPECT_EQ(state.collectedCollectables[CollectableType::Cherry], 1);
}

// The goal is stored as a function that builds it, because gtest copies the parameters and a
// unique_ptr cannot be copied.
struct GoalCase {
    const char* name;
    std::function<std::unique_ptr<Goal>()> make;
    std::function<void(GameState&)> play;
    bool complete;
    const char* text;
};

class GoalTable : public ::testing::TestWithParam<GoalCase> {};

// The goal is built after the events were played, so it cannot have watched them: its answer has
// to come from the state passed in or from its own flag.
TEST_P(GoalTable, CompletionAndText) {
    const GoalCase& c = GetParam();
    GameState state;
    state.Reset();
    c.play(state);
    const auto goal = c.make();
    EXPECT_EQ(goal->IsComplete(state), c.complete);
    EXPECT_EQ(goal->ToString(), c.text);
}

// Captures the arguments by value, so the returned function can run long after the table was
// built, and each call makes a new goal.
template <class G, class... Args>
std::function<std::unique_ptr<Goal>()> Make(Args... args) {
    return [=] { return std::make_unique<G>(args...); };
}

// Repeats one event on the same state: Times(9, add Red) leaves Red at 9, and an n of 0 leaves the
// state as it was.
std::function<void(GameState&)> Times(int n, std::function<void(GameState&)> step) {
    return [=](GameState& s) {
        for (int i = 0; i < n; ++i) step(s);
    };
}

// For goals that must be complete without any event, through a zero amount or their own flag.
const auto kNothing = [](GameState&) {};

// Make can pass constructor arguments only, so the flag is set here on the finished goal.
std::unique_ptr<Goal> CompletedPadlockGoal() {
    auto goal = std::make_unique<DestroyAllChocolateGoal>();
    goal->completed = true;
    return goal;
}

// The cases sit around each goal's limit: 999 of 1000 points fails and exactly 1000 passes, and
// three Marshmallow against a goal of two show that a surplus still counts as complete. The last
// lambda turns the name into a part of the test's name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GameState, GoalTable,
    ::testing::Values(
        GoalCase{"ScoreJustShort", Make<ReachScoreGoal>(1000), [](GameState& s) { s.score = 999; }, false,
                 "Reach 1000 points"},
        GoalCase{"ScoreExactlyReached", Make<ReachScoreGoal>(1000), [](GameState& s) { s.score = 1000; }, true,
                 "Reach 1000 points"},
        GoalCase{"CandiesOfOtherColours", Make<CollectCandyGoal>(CandyColor::Purple, 5),
                 Times(9, [](GameState& s) { s.AddCandy(CandyColor::Red); }), false, "Collect 5 Purple"},
        GoalCase{"CandiesCollected", Make<CollectCandyGoal>(CandyColor::Purple, 5),
                 Times(5, [](GameState& s) { s.AddCandy(CandyColor::Purple); }), true, "Collect 5 Purple"},
        GoalCase{"AmountZeroIsCompleteAtOnce", Make<CollectCandyGoal>(CandyColor::Blue, 0), kNothing, true,
                 "Collect 0 Blue"},
        GoalCase{"ElementsShort", Make<CollectElementGoal>(ElementType::Syrup2, 2),
                 [](GameState& s) { s.AddElement(ElementType::Syrup2); }, false, "Collect 2 Syrup2"},
        GoalCase{"ElementsCollected", Make<CollectElementGoal>(ElementType::Honey, 1),
                 [](GameState& s) { s.AddElement(ElementType::Honey); }, true, "Collect 1 Honey"},
        GoalCase{"BlockersOfOtherKind", Make<CollectSpecialBlockGoal>(SpecialBlockType::Marshmallow, 1),
                 [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Chocolate); }, false, "Collect 1 Marshmallow"},
        GoalCase{"BlockersCollected", Make<CollectSpecialBlockGoal>(SpecialBlockType::Marshmallow, 2),
                 Times(3, [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Marshmallow); }), true,
                 "Collect 2 Marshmallow"},
        GoalCase{"CollectablesShort", Make<CollectCollectableGoal>(CollectableType::Watermelon, 2),
                 [](GameState& s) { s.AddCollectable(CollectableType::Watermelon); }, false, "Collect 2 Watermelon"},
        GoalCase{"CollectablesCollected", Make<CollectCollectableGoal>(CollectableType::Cherry, 1),
                 [](GameState& s) { s.AddCollectable(CollectableType::Cherry); }, true, "Collect 1 Cherry"},
        // The padlock goal follows its own flag, which its interface element sets.
        GoalCase{"PadlocksGoneButNoRefreshYet", Make<DestroyAllChocolateGoal>(),
                 [](GameState& s) { s.destroyedAllChocolates = true; }, false, "Destroy all padlocks"},
        GoalCase{"PadlockGoalMarkedComplete", CompletedPadlockGoal, kNothing, true, "Destroy all padlocks"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace Quillfen::Game::Common
