#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Context.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// One thing the player (or the bot) did to a game, at the frame it took effect: frames
// count from the frame in which the board was built (the next frame is frame 1).
struct PlayAction {
    enum class Kind {
        Tap,        // a press on a cell, read by that frame's update (and let go in the next)
        Use,        // the bot's booster on a cell, applied by the board's booster code before the frame
        UseSwitch,  // the bot's switch of two cells, before the frame
        Mode,       // the player pressed a booster's button: booster mode, in that frame
        ModeOff,    // the player left booster mode without using it, in that frame
        Press,      // in switch mode: the pointer pressed on a cell, read by that frame's update
        Release,    // in switch mode: the pointer let go, read by that frame's update
        Drag,       // in switch mode: the pointer pressed down moved onto the other cell, which switched
        Continue,   // the player took the continue offer, in that frame
        Start,      // play started (the goals popup closed), in that frame
        Pause,      // the pause menu held the board, from that frame's update
        Resume,     // and let it go
        Lesson,     // play started with the first level's lesson, which a replay does not give
    };
    Kind kind = Kind::Tap;
    uint64_t frame = 0;
    BoosterType booster = BoosterType::Lollipop;
    int cell = -1, other = -1;  // cell index x + y * width
};

// How a game ended, as the game has it when its end popup opens.
struct PlayEnding {
    bool won = false;
    int score = 0;
    int stars = 0;
    uint64_t frame = 0;  // in the frames of PlayAction
};

// What the player does in the level being played, for playing the game again: the taps
// the board took, the boosters, the continue offer taken. A game that keeps its games adds
// one (a subclass that stores them) to its context; the game scene and the board report
// to it, and with none there they do nothing. Before each board is built the level gets a
// seed of its own from the context's generator, and the context is seeded with it, so that
// the game can be rebuilt from the seed alone.
class PlayLog : public Engine::EngineSystem {
public:
    explicit PlayLog(Engine::Context& ctx) : ctx_(ctx) {}

    // The board of a level is about to be built (its first start or a restart).
    void LevelStarting() {
        seed_ = static_cast<uint32_t>(ctx_.random.Range(0, 0x7fffffff));
        ctx_.Seed(seed_);
        startFrame_ = ctx_.time.frameCount;
        actions_.clear();
        active_ = true;
    }
    void Add(PlayAction::Kind kind, BoosterType booster = BoosterType::Lollipop, int cell = -1, int other = -1) {
        if (!active_) return;
        actions_.push_back({kind, ctx_.time.frameCount - startFrame_, booster, cell, other});
    }
    // The game's end popup opens (a win, the continue offer or a loss); `level` is the
    // number of the level played.
    void Ended(int level, bool won, int score, int stars) {
        if (!active_) return;
        GameEnded(level, PlayEnding{won, score, stars, ctx_.time.frameCount - startFrame_});
    }

    uint32_t seed() const { return seed_; }
    const std::vector<PlayAction>& actions() const { return actions_; }

protected:
    virtual void GameEnded(int /*level*/, const PlayEnding& /*ending*/) {}
    Engine::Context& context() { return ctx_; }

private:
    Engine::Context& ctx_;
    uint32_t seed_ = 0;
    uint64_t startFrame_ = 0;
    std::vector<PlayAction> actions_;
    bool active_ = false;
};

}  // namespace Quillfen::Game::Common
