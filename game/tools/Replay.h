#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common/play/PlayLog.h"
#include "game/tools/Bot.h"

namespace Quillfen::Game::Common {
struct Level;
}

namespace Quillfen::Game::Tools {

// One recorded game: enough to play it again and to check that it ends the same. As text
// (a file may hold several, one after another):
//
//   quillfen-replay 1
//   level 12                  a level number, or the path of a level file
//   seed 12345                the seed the board was built from
//   size 9 9                  the board's width and height
//   start at-once             at-once (the bot's games) or recorded (a player's: see play)
//   boosters 2                optional: how the bot used boosters (all, or at most N)
//   think 1                   optional: the bot's seconds of thought before a tap
//   reduced-motion            optional: the player had reduced motion on
//   tap 31 4 2                frame, cell x y: a press read in that frame
//   use 80 Bomb 3 3           the bot's booster on a cell, before the frame
//   use 95 Switch 2 2 3 2     the bot's switch of two cells, before the frame
//   mode 120 Lollipop         the player pressed a booster's button in the frame
//   mode 150 off              the player left booster mode
//   press 160 2 2             switch mode: the player pressed on a cell in the frame
//   release 164               switch mode: and let go
//   drag 170 2 2 2 3          switch mode: the pointer held moved onto the second cell, which switched
//   pause 300                 the pause menu held the board from the frame (resume: let it go)
//   continue 900              the player took the continue offer
//   play 145                  play started (a player's game: its goals popup closed)
//   end 1234 won score 5120 stars 2 board 0123456789abcdef
//
// Frames count from the frame in which the board was built (the next is frame 1), the
// same with fast stepping as frame by frame. The end line gives the frame of the end, the
// result there and a hash of the board text then.
struct Replay {
    std::string level;
    uint32_t seed = 1;
    int width = 0, height = 0;
    bool heldStart = false;  // play starts at the recorded "play" frame (a player's game)
    std::string boosters;    // "", "all" or a number
    double think = 0;
    bool reducedMotion = false;
    std::vector<Common::PlayAction> actions;  // cells as x + y * width
    uint64_t endFrame = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    uint64_t boardHash = 0;

    std::string ToText() const;
};

// The replays of a text, or (error set, naming the line) none.
std::vector<Replay> ParseReplays(const std::string& text, std::string& error);

// A short hash of a board text (64-bit FNV-1a).
uint64_t BoardHash(const std::string& boardText);

// The replay of a game the bot played with options.record.
Replay ReplayOfBotGame(const std::string& level, const Bot::Options& options, const Bot::Result& result, int width,
                       int height);

// How a replayed game ended, and whether it ended as recorded.
struct ReplayOutcome {
    Bot::Result result;
    bool matches = false;
    // What went wrong (a failed game, an action refused, a different board), or how
    // the result differs, in one line; empty when it matches.
    std::string problem;
};

// What the recorded game differs in from the game played again to its end; empty when
// nothing.
std::string ReplayDifference(const Replay& replay, const Bot::Result& result, int width, int height);

// Plays a replay again, headless, on the assets at root (levelSource: for a level file).
// fastStepping false runs it frame by frame. Throws Core::DataError for a level that
// cannot be read.
ReplayOutcome PlayReplay(const std::filesystem::path& assetsRoot, const Replay& replay,
                         std::function<std::unique_ptr<Common::Level>()> levelSource, bool fastStepping = true);

// The bot options that build a replay's game (the level itself aside).
Bot::Options ReplayOptions(const Replay& replay);

}  // namespace Quillfen::Game::Tools
