// What a game shows must not change how it plays: the bot plays the same seeds
// in a game that is drawn (every widget, effect and connector made) and in one
// nobody sees, and the games must agree. The padlock levels matter most: their
// goal completes through its interface element when there is one, and without.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/data/goals/GameState.h"
#include "game/common/hud/GameUi.h"
#include "game/templates/GameSetup.h"
#include "game/tools/Bot.h"

using Quillfen::Game::Tools::Bot;
using namespace Quillfen::Game::Common;

namespace {

Bot::Result Play(int level, uint32_t seed, bool drawn) {
    Bot::Options o;
    o.level = level;
    o.seed = seed;
    o.drawn = drawn;
    o.maxSeconds = 600;
    return Bot::PlayGame(QUILLFEN_TEST_LEVEL_ASSETS, o);
}

}  // namespace

TEST(DrawnGame, PlaysAsTheGameNobodySees) {
    // Levels 5 and 8 of the fixtures are won by destroying every padlock.
    int padlockWins = 0;
    for (int level : {5, 8, 2}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const Bot::Result unseen = Play(level, seed, false);
            const Bot::Result drawn = Play(level, seed, true);
            ASSERT_EQ(unseen.failure, "");
            ASSERT_EQ(drawn.failure, "");
            EXPECT_TRUE(unseen.finished);
            EXPECT_EQ(drawn.ToJson(), unseen.ToJson());
            EXPECT_EQ(drawn.unmetGoals, unseen.unmetGoals);
            EXPECT_EQ(drawn.board, unseen.board);
            EXPECT_EQ(drawn.frames, unseen.frames);
            if (level != 2 && unseen.won) ++padlockWins;
        }
    }
    EXPECT_GT(padlockWins, 0) << "some game must have completed a padlock goal";
}

// The padlock goal completes on the refresh after the last padlock went, once,
// whether an element shows it (its tick comes with it), no interface is there at
// all, or the interface has no element for it.
TEST(DrawnGame, APadlockGoalCompletesOnARefreshWhateverShowsIt) {
    enum class Shown { ByItsElement, NoInterface, NoElement };
    for (const Shown shown : {Shown::ByItsElement, Shown::NoInterface, Shown::NoElement}) {
        SCOPED_TRACE(static_cast<int>(shown));
        Quillfen::Engine::Context ctx;
        Quillfen::Engine::ContextScope scope(ctx);
        Quillfen::Game::Templates::SetUpHeadless(ctx, QUILLFEN_TEST_LEVEL_ASSETS);
        auto* ui = ctx.CreateObject("GameUi")->AddComponent<GameUi>();
        if (shown != Shown::NoInterface)
            ui->goalGroup = Quillfen::Engine::CreateUiObject("Goals", nullptr)->transform();
        if (shown == Shown::NoElement) ui->goalTemplate = "UI/NoSuchElement";
        std::vector<std::unique_ptr<Goal>> goals;
        goals.push_back(std::make_unique<DestroyAllChocolateGoal>());
        auto& goal = static_cast<DestroyAllChocolateGoal&>(*goals.front());
        ui->SetGoals(goals, true);
        GameState state;
        state.Reset();
        ui->UpdateGoals(state);
        EXPECT_FALSE(goal.IsComplete(state));
        state.destroyedAllChocolates = true;
        ui->UpdateGoals(state);
        EXPECT_TRUE(goal.IsComplete(state));
        const auto elements = ui->GoalElements();
        ASSERT_EQ(elements.size(), shown == Shown::ByItsElement ? 1u : 0u);
        if (!elements.empty()) {
            EXPECT_TRUE(elements.front()->IsCompleted());
        }
        EXPECT_FALSE(goal.Refresh(state)) << "completed once";
    }
}
