// What a game shows must not change how it plays: the bot plays the same seeds
// in a game that is drawn (every widget, effect and connector made) and in one
// nobody sees, and the games must agree. The padlock levels matter most: their
// goal completes through its interface element when there is one, and without.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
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

// A window draws again only the rectangles that changed: through taps, falls, bursts,
// floating scores and the moves counter, the picture it keeps is at every step the one a
// whole frame draws (where no picture stood in at another size for a frame): no pixel is
// left behind.
TEST(DrawnGame, FramesDrawnInPartShowWhatAWholeFrameShows) {
    Bot::Options o;
    o.level = 3;
    o.seed = 2;
    o.drawn = true;
    Bot bot(QUILLFEN_TEST_LEVEL_ASSETS, o);
    Quillfen::Engine::Context& ctx = bot.context();
    Quillfen::Engine::ContextScope scope(ctx);
    ctx.screenWidth = 360;
    ctx.screenHeight = 640;
    Quillfen::Engine::HeadlessPlatform platform(ctx);
    Quillfen::Engine::Renderer& r = platform.renderer();
    SDL_Surface* s = platform.surface();
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    std::vector<uint8_t> kept(bytes);
    int compared = 0, partial = 0;
    for (int frame = 0; frame < 900; ++frame) {
        std::optional<Quillfen::Engine::Vec2> tap;
        if (bot.AtRest())
            if (const std::optional<int> cell = bot.ChooseCell())
                tap = ctx.mainCamera->WorldToScreenPoint(bot.board().tilePositions[static_cast<size_t>(*cell)]);
        if (tap) ctx.input.InjectPress(*tap);
        ctx.Step(1 / 60.0f);
        if (tap) ctx.input.InjectRelease(*tap);
        const uint64_t before = r.stats().framesPartial;
        if (!r.Render(ctx) || r.stats().framesPartial == before || !r.lastFrameExact() || frame % 3) continue;
        ++partial;
        std::memcpy(kept.data(), s->pixels, bytes);
        r.Invalidate();
        ASSERT_TRUE(r.Render(ctx));
        if (!r.lastFrameExact()) continue;
        ++compared;
        // SDL blends pairs of pixels at once: where a rectangle's edge splits a pair, a
        // channel may come out a level apart. A stale pixel is far more than that.
        size_t apart = 0;
        for (size_t i = 0; i < bytes; ++i)
            apart += std::abs(static_cast<int>(kept[i]) - static_cast<int>(static_cast<uint8_t*>(s->pixels)[i])) > 2;
        ASSERT_EQ(apart, 0u) << "frame " << frame;
    }
    EXPECT_GT(compared, 30) << partial << " frames drawn in part";
}
