// Recorded games played again: the bot's (plain, with boosters, with thought on a level of
// time) and a player's kept by the game, fast-stepped and frame by frame; a replay that
// was tampered with, or does not read, says what is wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"
#include "game/tools/Bot.h"
#include "game/tools/LastGames.h"
#include "game/tools/Replay.h"
#include "game/ui/hud/BoosterBar.h"

using namespace Quillfen;
using namespace Quillfen::Game::Tools;
namespace fs = std::filesystem;

namespace {

const fs::path kLevels = QUILLFEN_TEST_LEVEL_ASSETS;

// The options come by value, so setting the level and the record flag here leaves the caller's
// copy as it was. A failed game is reported without stopping: the replay is still built and
// returned. Its size is read from the bot's own board after play, so the bot must outlive the
// game.
Replay Recorded(int level, Bot::Options options) {
    options.level = level;
    options.record = true;
    Bot bot(kLevels, options);
    const Bot::Result result = bot.Play();
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    return ReplayOfBotGame(std::to_string(level), options, result, bot.board().width(), bot.board().height());
}

}  // namespace

TEST(Replay, BotGamesPlayAgainAsRecordedThroughTheirText) {
    struct Case {
        const char* name;
        int level;
        uint32_t seed;
        bool boosters;
        double think;
    };
    const Case cases[] = {
        {"a score level", 1, 3, false, 0},
        {"boosters on a level of blockers", 5, 2, true, 0},
        {"thought on a level of time", 4, 1, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bot::Options options;
        options.seed = c.seed;
        options.boosters = c.boosters;
        options.think = c.think;
        const Replay recorded = Recorded(c.level, options);
        ASSERT_GT(recorded.actions.size(), 3u);
        if (c.boosters) {
            // A booster shows in the recording as an action of some kind other than Tap. Whether
            // the bot uses one depends on the seed, and without this check the case could pass
            // with no booster replayed.
            const bool used = std::any_of(recorded.actions.begin(), recorded.actions.end(),
                                          [](const auto& a) { return a.kind != Game::Common::PlayAction::Kind::Tap; });
            EXPECT_TRUE(used) << "the game used no booster: choose another seed";
        }
        std::string error;
        // The same text twice over makes a file of two games, so the parser must stop at the first
        // one's end and carry nothing into the second. Comparing the second game's text with the
        // original covers that and the round trip at once.
        const std::vector<Replay> read = ParseReplays(recorded.ToText() + recorded.ToText(), error);
        ASSERT_EQ(read.size(), 2u) << error;
        EXPECT_EQ(read[1].ToText(), recorded.ToText());
        for (bool fast : {true, false}) {
            const ReplayOutcome again = PlayReplay(kLevels, read[0], {}, fast);
            EXPECT_TRUE(again.matches) << (fast ? "fast: " : "frame by frame: ") << again.problem;
            EXPECT_EQ(again.result.score, recorded.score);
        }
    }
}

TEST(Replay, ATamperedReplaySaysHowItEndsOtherwise) {
    Bot::Options options;
    options.seed = 3;
    const Replay recorded = Recorded(1, options);
    struct Case {
        const char* name;
        std::function<void(Replay&)> tamper;
        const char* says;
    };
    // Each change breaks a different check. The moved tap stays on the board through the modulo:
    // on 7 by 7, cell 48 becomes 0. Flipping the lowest bit of the hash makes sure it differs, and
    // a width of 8 disagrees with the level's 7.
    const Case cases[] = {
        {"a tap moved", [](Replay& r) { r.actions[2].cell = (r.actions[2].cell + 1) % (r.width * r.height); },
         "recorded"},
        {"a better score claimed", [](Replay& r) { r.score += 10; }, "recorded won with score"},
        {"another board", [](Replay& r) { r.boardHash ^= 1; }, "the board at frame"},
        {"another level's size", [](Replay& r) { r.width += 1; }, "the level's board is 7x7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case spoils its own copy, so the changes do not add up from one case to the next.
        Replay changed = recorded;
        c.tamper(changed);
        const ReplayOutcome again = PlayReplay(kLevels, changed, {});
        EXPECT_FALSE(again.matches);
        EXPECT_NE(again.problem.find(c.says), std::string::npos) << again.problem;
        EXPECT_EQ(again.problem.find('\n'), std::string::npos) << "one line";
    }
    struct Bad {
        std::string text;
        const char* error;
    };
    const Bad bad[] = {
        {"level 1\n", "line 1: expected \"quillfen-replay 1\", not \"level 1\""},
        {"quillfen-replay 1\nlevel 1\nseed 1\nsize 7 7\ntap 5 9 0\n", "line 5: cannot read \"tap 5 9 0\""},
        {"quillfen-replay 1\nlevel 1\nseed 1\nsize 7 7\ntap 5 1 1\n", "line 6: the last game has no end line"},
        {"quillfen-replay 1\nlevel 1\nsize 7 7\ntap 9 1 1\ntap 5 1 1\n", "line 5: the frames go back"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_TRUE(ParseReplays(b.text, error).empty());
        EXPECT_EQ(error, b.error);
    }
}

// A player's game, as a window plays it: the goals popup first, presses on cells through
// the input, a bomb picked with its button, a switch by two taps, a while in the pause
// menu. The game keeps it when the end popup opens, and the kept game plays again to the
// same end.
TEST(Replay, APlayersGameIsKeptAndPlaysAgainAsItWent) {
    std::string pattern = (fs::temp_directory_path() / "quillfen-replay-XXXXXX").string();
    // mkdtemp writes the directory's real name over the six X's in place, so the string must be
    // writable and may be copied to a path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        Engine::Context ctx;
        Engine::ContextScope scope(ctx);
        Game::Templates::SetUpHeadless(ctx, kLevels);
        ctx.Seed(77);
        auto keeper = std::make_unique<LastGames>(ctx, dir / "replays");
        // The context takes ownership of the keeper below, so this plain pointer is good only
        // while the context holds it.
        LastGames* kept = keeper.get();
        ctx.AddSystem(std::move(keeper));
        ctx.Step(Game::Templates::kFrameTime);
        ctx.scenes.Register("Game", [](Engine::Context& c) { Game::Templates::BuildBoardScene(c, 1, {}, true); });
        ctx.scenes.LoadScene("Game");
        ctx.FlushDestroys();
        auto* board = ctx.FindObjectOfType<Game::Common::GameBoard>();
        auto* scene = ctx.FindObjectOfType<Game::Scenes::GameScene>();
        ASSERT_TRUE(board && scene);
        ctx.prefs->SetInt("num_boosters_1", 2);
        ctx.prefs->SetInt("num_boosters_2", 2);
        // The hand draws from a generator of its own, so choosing cells takes nothing from the
        // context's seeded one, on which the game's course depends.
        Engine::Random hand(5);
        const auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) ctx.Step(Game::Templates::kFrameTime);
        };
        // The release is injected but not stepped: it waits for the caller's next step, so each
        // use must be followed by one.
        const auto tap = [&](int cell, int held) {
            const auto screen = ctx.mainCamera->WorldToScreenPoint(board->tilePositions[static_cast<size_t>(cell)]);
            ctx.input.InjectPress(screen);
            step(held);
            ctx.input.InjectRelease(screen);
        };
        bool bomb = false, swapped = false, paused = false;
        // The loop ends when the kept file appears, or after 36000 passes. The counter counts
        // passes, not frames played: the pause below plays 400 frames within a single pass.
        for (int frame = 0; frame < 60 * 600 && !fs::exists(kept->FileFor(1)); ++frame) {
            // A press every 23 frames, on a cell chosen by the hand; once, the bomb's button first.
            if (frame % 23 == 0 && scene->gameStarted && !scene->gameFinished && !scene->HasOpenPopup()) {
                auto* bar = ctx.FindObjectOfType<Game::UI::BoosterBar>();
                ASSERT_NE(bar, nullptr);
                // The three branches exclude each other, so a pass does at most one of them, and
                // the flags let each happen once. With presses on multiples of 23, the bomb comes
                // at pass 621 at the earliest, the switch at 1518 and the pause at 2507.
                if (!bomb && frame > 600 && board->AtRest()) {
                    bar->button2->OnButtonPressed();
                    // This branch does not continue, so the tap at the end of the block lands on a
                    // random cell with the bomb picked.
                    bomb = true;
                    step(1);
                } else if (!swapped && frame > 1500 && board->AtRest()) {
                    // The switch: two taps on neighbours, held a few frames each.
                    bar->button3->OnButtonPressed();
                    swapped = true;
                    step(3);
                    // On a board 7 wide, cells 8 and 9 are the second and third of the second row,
                    // so they touch.
                    tap(8, 4);
                    step(9);
                    tap(9, 3);
                    step(2);
                    continue;
                } else if (!paused && frame > 2500) {
                    scene->OnPauseButtonPressed();
                    step(200);
                    scene->OnPauseButtonPressed();
                    paused = true;
                    continue;
                }
                tap(hand.Range(0, board->width() * board->height()), 1);
            }
            step(1);
        }
        ASSERT_TRUE(fs::exists(kept->FileFor(1))) << kept->Problem();
        ctx.DestroyAll();
    }
    std::ifstream in(dir / "replays" / "1.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::vector<Replay> read = ParseReplays(text.str(), error);
    // The text is already in memory, so the directory can go before the checks, and a failing one
    // leaves no files behind.
    fs::remove_all(dir);
    ASSERT_EQ(read.size(), 1u) << error << "\n" << text.str();
    const Replay& game = read[0];
    EXPECT_TRUE(game.heldStart);
    EXPECT_GT(game.actions.size(), 5u);
    using Kind = Game::Common::PlayAction::Kind;
    // Press and Release are looked for separately because this game came through the input, with
    // presses held over several frames.
    for (Kind kind : {Kind::Mode, Kind::Press, Kind::Release, Kind::Pause, Kind::Resume, Kind::Start})
        EXPECT_TRUE(
            std::any_of(game.actions.begin(), game.actions.end(), [kind](const auto& a) { return a.kind == kind; }))
            << static_cast<int>(kind) << "\n"
            << text.str();
    for (bool fast : {true, false}) {
        const ReplayOutcome again = PlayReplay(kLevels, game, {}, fast);
        EXPECT_TRUE(again.matches) << again.problem << "\n" << text.str();
    }
}
