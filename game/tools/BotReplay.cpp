// A recorded game played again: the bot's hands give each recorded action in its frame,
// through the game's input (a press on a cell, as the bot's taps and the player's are) or
// through the same call the recorder made (the bot's boosters, the player's booster button
// and continue), and choose nothing.
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/tools/Bot.h"
#include "game/tools/BotHands.h"
#include "game/ui/hud/BoosterBar.h"

namespace Quillfen::Game::Tools {

using namespace Engine;
using namespace Common;
using Kind = PlayAction::Kind;

namespace {

// What is given before a frame runs: the pointer (its update reads it) or the bot's booster.
struct BeforeFrame {
    enum class What { Press, Move, Release, Use, UseSwitch };
    uint64_t frame = 0;
    What what = What::Press;
    int cell = -1, other = -1;
    BoosterType booster = BoosterType::Lollipop;
    uint64_t recorded = 0;  // the action's own frame, for messages
};

bool InFrame(Kind kind) {
    return kind == Kind::Mode || kind == Kind::ModeOff || kind == Kind::Continue || kind == Kind::Start ||
           kind == Kind::Pause || kind == Kind::Resume;
}

}  // namespace

// The actions given within a frame, where the game itself makes them: the booster
// button and the continue offer are handled before the frame's updates (the interface's
// events), so are these. The context owns it; it reaches only the scene.
struct Bot::ReplaySteps final : EngineSystem {
    Context& ctx;
    Scenes::GameScene& scene;
    uint64_t startFrame;
    std::vector<PlayAction> actions;  // in-frame ones, in order
    size_t next = 0;
    std::vector<BeforeFrame> inputs;  // before-frame ones, in order
    size_t nextInput = 0;
    std::string* failure;

    ReplaySteps(Context& c, Scenes::GameScene& s, uint64_t start, std::string* f)
        : ctx(c), scene(s), startFrame(start), failure(f) {}

    uint64_t Played() const { return ctx.time.frameCount - startFrame; }

    void EarlyUpdate() override {
        const uint64_t frame = Played();
        for (; next < actions.size() && actions[next].frame <= frame; ++next) {
            const PlayAction& a = actions[next];
            if (a.frame == frame) Perform(a);
        }
    }
    int FramesUntilDue(float, int maxFrames) const override {
        if (next >= actions.size()) return maxFrames;
        const uint64_t frame = Played();
        const uint64_t due = actions[next].frame > frame ? actions[next].frame - frame : 1;
        return static_cast<int>(std::min<uint64_t>(due, static_cast<uint64_t>(std::max(1, maxFrames))));
    }

    void Perform(const PlayAction& a) {
        switch (a.kind) {
            case Kind::Mode: {
                UI::BuyBoosterButton* button = nullptr;
                if (auto* bar = ctx.FindObjectOfType<UI::BoosterBar>()) {
                    for (UI::BuyBoosterButton* b : {bar->button1, bar->button2, bar->button3, bar->button4})
                        if (b && b->boosterType == a.booster) button = b;
                }
                if (!button) {
                    Fail(fmt::format("frame {}: the level has no {} button", a.frame, ToString(a.booster)));
                    return;
                }
                scene.EnableBoosterMode(button);
                break;
            }
            case Kind::ModeOff:
                scene.DisableBoosterMode();
                break;
            case Kind::Pause:
                scene.pausedByReplay = true;
                break;
            case Kind::Resume:
                scene.pausedByReplay = false;
                break;
            case Kind::Start:
                if (scene.gameStarted) {
                    Fail(fmt::format("frame {}: play has started already", a.frame));
                    return;
                }
                scene.StartGame();
                break;
            case Kind::Continue:
                if (!scene.HasOpenPopup() || scene.InPlayOrContinueOffer() == false) {
                    Fail(fmt::format("frame {}: there is no continue offer to take", a.frame));
                    return;
                }
                scene.CloseCurrentPopup();
                scene.Continue();
                break;
            default:
                break;
        }
    }
    void Fail(std::string message) {
        if (failure && failure->empty()) *failure = std::move(message);
    }
};

uint64_t Bot::FramesPlayed() const { return ctx_->time.frameCount - startFrame_; }

void Bot::StartReplay() {
    // No cap: the recording says how long the game lasts.
    capFrames_ = std::numeric_limits<uint64_t>::max() / 4;
    auto steps = std::make_unique<ReplaySteps>(*ctx_, *scene_, startFrame_, &failure_);
    using What = BeforeFrame::What;
    for (const PlayAction& a : *options_.replay) {
        if (InFrame(a.kind)) {
            steps->actions.push_back(a);
            continue;
        }
        auto& in = steps->inputs;
        switch (a.kind) {
            case Kind::Tap:
                in.push_back({a.frame, What::Press, a.cell, -1, a.booster, a.frame});
                in.push_back({a.frame + 1, What::Release, a.cell, -1, a.booster, a.frame});
                break;
            // Switch mode: the pointer as the player moved it (pressed on a cell, let go, or
            // moved while held onto the other cell of a switch).
            case Kind::Press:
                in.push_back({a.frame, What::Press, a.cell, -1, a.booster, a.frame});
                break;
            case Kind::Release:
                in.push_back({a.frame, What::Release, -1, -1, a.booster, a.frame});
                break;
            case Kind::Drag:
                in.push_back({a.frame, What::Move, a.other, -1, a.booster, a.frame});
                break;
            case Kind::Use:
                in.push_back({a.frame, What::Use, a.cell, -1, a.booster, a.frame});
                break;
            case Kind::UseSwitch:
                in.push_back({a.frame, What::UseSwitch, a.cell, a.other, a.booster, a.frame});
                break;
            default:
                break;
        }
    }
    std::stable_sort(steps->actions.begin(), steps->actions.end(),
                     [](const PlayAction& a, const PlayAction& b) { return a.frame < b.frame; });
    std::stable_sort(steps->inputs.begin(), steps->inputs.end(),
                     [](const BeforeFrame& a, const BeforeFrame& b) { return a.frame < b.frame; });
    replaySteps_ = steps.get();
    ctx_->AddSystem(std::move(steps));
}

void Bot::ReplayBeforeFrame(uint64_t frame) {
    ReplaySteps& steps = *replaySteps_;
    GameBoard& b = *board_;
    const int w = b.width();
    const auto cellName = [w](int cell) { return fmt::format("({}, {})", cell % w, cell / w); };
    const auto screen = [&](int cell) {
        const Vec2 world = b.tilePositions[static_cast<size_t>(cell)];
        return ctx_->mainCamera ? ctx_->mainCamera->WorldToScreenPoint(world) : Vec2{};
    };
    for (; steps.nextInput < steps.inputs.size() && steps.inputs[steps.nextInput].frame <= frame; ++steps.nextInput) {
        const BeforeFrame& in = steps.inputs[steps.nextInput];
        if (in.frame != frame) continue;
        const bool onBoard = (in.what == BeforeFrame::What::Release && in.cell < 0) ||
                             (in.cell >= 0 && static_cast<size_t>(in.cell) < b.tiles.size() &&
                              (in.other < 0 || static_cast<size_t>(in.other) < b.tiles.size()));
        if (!onBoard) {
            steps.Fail(fmt::format("frame {}: cell {} is not on the board", in.recorded, in.cell));
            return;
        }
        using What = BeforeFrame::What;
        switch (in.what) {
            case What::Press:
                ctx_->input.InjectPress(screen(in.cell));
                break;
            case What::Move:
                ctx_->input.InjectMove(screen(in.cell));
                break;
            case What::Release:
                ctx_->input.InjectRelease(in.cell >= 0 ? screen(in.cell) : ctx_->input.mousePosition());
                break;
            case What::Use:
                if (!b.PickForBooster(boosterHands_->Of(in.booster), b.tiles[static_cast<size_t>(in.cell)])) {
                    steps.Fail(fmt::format("frame {}: the {} on {} was refused", in.recorded, ToString(in.booster),
                                           cellName(in.cell)));
                    return;
                }
                ++boostersUsed_;
                break;
            case What::UseSwitch:
                if (!b.SwitchWithBooster(boosterHands_->Of(BoosterType::Switch), b.tiles[static_cast<size_t>(in.cell)],
                                         b.tiles[static_cast<size_t>(in.other)])) {
                    steps.Fail(fmt::format("frame {}: the switch of {} and {} was refused", in.recorded,
                                           cellName(in.cell), cellName(in.other)));
                    return;
                }
                ++boostersUsed_;
                break;
        }
    }
}

bool Bot::ReplayTo(uint64_t frame) {
    if (!replaySteps_) return false;
    ContextScope scope(*ctx_);
    ReplaySteps& steps = *replaySteps_;
    while (failure_.empty() && FramesPlayed() < frame) {
        const uint64_t next = FramesPlayed() + 1;
        ReplayBeforeFrame(next);
        if (!failure_.empty()) break;
        // Run on, at most to the frame before the next input, to the next action within a
        // frame (the system says so to the fast step) and to the end asked for.
        uint64_t until = frame;
        if (steps.nextInput < steps.inputs.size()) until = std::min(until, steps.inputs[steps.nextInput].frame - 1);
        until = std::max(until, next);
        stepLimit_ = startFrame_ + until;
        Advance();
    }
    stepLimit_ = 0;
    return failure_.empty();
}

}  // namespace Quillfen::Game::Tools
