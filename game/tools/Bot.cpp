#include "game/tools/Bot.h"
#include "game/tools/BotHands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/data/PreferenceKeys.h"
#include "core/pools/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "game/common/board/BoardInvariants.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/common/data/goals/CollectCandyGoal.h"
#include "game/common/data/goals/CollectCollectableGoal.h"
#include "game/common/data/goals/CollectElementGoal.h"
#include "game/common/data/goals/CollectSpecialBlockGoal.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/common/pieces/TilePool.h"
#include "game/scenes/GameScene.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"

namespace Quillfen::Game::Tools {

using namespace Engine;
using namespace Common;

namespace {
constexpr float kFrame = Templates::kFrameTime;
// The most frames one fast step may run (the prediction loops are bounded by it).
constexpr uint64_t kMaxSkip = 60 * 60;
// The reshuffle notice stays 3 s; the board takes no taps while it shows.
constexpr uint64_t kNoticeFrames = 3 * 60;

using Orientation = Candy::Orientation;

// How a cell's link lies, in the snapshot's tables.
constexpr uint8_t kLink = 1;         // the cell holds a link (specials included)
constexpr uint8_t kAlongRow = 2;     // it counts along its row
constexpr uint8_t kAlongColumn = 4;  // it counts along its column
constexpr uint8_t kDouble = 8;       // a double link: a corner
constexpr uint8_t kTurnable = 16;    // a tap turns it

}  // namespace

// What the incomplete goals of the level still ask for.
struct Bot::Wants {
    bool colour[6] = {};
    bool element[5] = {};
    bool block[3] = {};
    bool collectables = false;

    explicit Wants(const GameBoard& board) {
        const GameState& s = board.gameState;
        for (const auto& goal : board.level->goals) {
            if (!goal || goal->IsComplete(s)) continue;
            if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal.get())) {
                colour[static_cast<int>(g->candyType) % 6] = true;
            } else if (auto* e = dynamic_cast<const CollectElementGoal*>(goal.get())) {
                const int k = static_cast<int>(e->elementType);
                if (k > 0 && k < 5) element[k] = true;
                // A thick coat of syrup wears down to the thin one.
                if (e->elementType == ElementType::Syrup1) element[static_cast<int>(ElementType::Syrup2)] = true;
            } else if (auto* b = dynamic_cast<const CollectSpecialBlockGoal*>(goal.get())) {
                block[static_cast<int>(b->specialBlockType) % 3] = true;
            } else if (dynamic_cast<const DestroyAllChocolateGoal*>(goal.get())) {
                block[static_cast<int>(SpecialBlockType::Chocolate)] = true;
            } else if (dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
                collectables = true;
            }
        }
    }
};

struct Bot::CellView {
    GameObject* piece = nullptr;
    Candy* link = nullptr;  // any link, specials included
    bool special = false;   // striped, wrapped or colour bomb: a tap fires it
    bool ice = false;       // taps on ice are ignored
    bool turnable = false;
};

Bot::Bot(const std::filesystem::path& assetsRoot, Options options)
    : options_(std::move(options)),
      ownContext_(options_.context ? nullptr : std::make_unique<Context>()),
      ctx_(options_.context ? options_.context : ownContext_.get()),
      random_(options_.seed * 2654435761u + 0xB07u),
      boosterHands_(std::make_unique<BoosterHands>()) {
    ContextScope scope(*ctx_);
    Context& ctx = *ctx_;
    if (ownContext_) {
        ctx.neverDrawn = !options_.drawn;
        Templates::SetUpHeadless(ctx, assetsRoot);
    }
    if (options_.reducedMotion) ctx.accessibility.reducedMotion = true;
    ctx.tasks.onError = [this](const std::string& message) {
        if (failure_.empty()) failure_ = fmt::format("frame {}: {}", ctx_->time.frameCount, message);
    };
    ctx.stash = options_.stash;
    ctx.Seed(options_.seed);
    ctx.Step(kFrame);
    const int level = options_.level;
    auto source = options_.levelSource;
    auto configuration = options_.configurationSource;
    const bool goals = options_.showGoals, hold = options_.holdStart;
    ctx.scenes.Register("Game", [level, source, configuration, goals, hold](Context& c) {
        Templates::BuildBoardScene(c, level, source, goals, configuration, hold);
    });
    ctx.scenes.LoadScene("Game");
    ctx.FlushDestroys();
    board_ = ctx.FindObjectOfType<GameBoard>();
    scene_ = ctx.FindObjectOfType<Scenes::GameScene>();
    if (!board_ || !scene_) throw std::runtime_error("the game scene has no board");
    if (options_.cells) {
        cleared_.assign(board_->tiles.size(), 0);
        board_->clearedCells = &cleared_;
    }
    if (options_.boosters) {
        // One pack of each booster the level offers, kept where the game keeps its stock.
        for (const auto& [type, available] : board_->level->availableBoosters) {
            auto it = board_->gameConfig.ingameBoosterAmount.find(type);
            if (available && it != board_->gameConfig.ingameBoosterAmount.end())
                ctx.prefs->SetInt(Core::PreferenceKeys::NumBoosters(static_cast<int>(type)), it->second);
        }
    }
    startTime_ = ctx.time.time;
    startFrame_ = ctx.time.frameCount;
    capFrames_ = static_cast<uint64_t>(std::llround(std::max(0.0, options_.maxSeconds) * 60.0));
    if (options_.replay) StartReplay();
}

Bot::Bot(GameBoard& board, uint32_t seed) : random_(seed * 2654435761u + 0xB07u) {
    options_.seed = seed;
    board_ = &board;
}

Bot::~Bot() {
    if (!ownContext_) return;
    ContextScope scope(*ctx_);
    if (board_) board_->clearedCells = nullptr;
    if (ctx_->stash && board_ && board_->tilePool) Core::ObjectPool::StashInstances(board_->tilePool->AllPools());
    ctx_->DestroyAll();
}

Bot::Result Bot::PlayGame(const std::filesystem::path& assetsRoot, Options options) {
    Bot bot(assetsRoot, std::move(options));
    return bot.Play();
}

bool Bot::AtRest() const { return board_->AtRest(); }

bool Bot::CanTap() const { return AtRest() && ctx_->time.frameCount >= noticeUntil_ && !scene_->HasOpenPopup(); }

bool Bot::Over() const {
    // A won game is over once its award has fired: the score and the stars count its specials, as the game's do.
    return !failure_.empty() || (scene_->gameFinished && !scene_->AwardRunning()) ||
           ctx_->time.frameCount - startFrame_ >= capFrames_;
}

Bot::Result Bot::Play() {
    while (PlayMove()) {
    }
    return CurrentResult();
}

bool Bot::PlayMove() {
    while (!Over() && !CanTap()) Advance();
    if (Over()) return false;
    if (options_.think > 0 && board_->level && board_->level->limitType == LimitType::Time) {
        // It thinks before it taps: the countdown (and whatever else is due) runs on.
        thinkUntil_ = ctx_->time.frameCount + static_cast<uint64_t>(std::llround(options_.think * 60.0));
        while (!Over() && ctx_->time.frameCount < thinkUntil_) Advance();
        while (!Over() && !CanTap()) Advance();
        if (Over()) return false;
    }
    const bool boosterLeft = options_.maxBoosters < 0 || boostersUsed_ < options_.maxBoosters;
    if (options_.boosters && boosterLeft && UseBooster()) {
        while (!Over() && !CanTap()) Advance();
        return !Over();
    }
    const auto cell = ChooseCell();
    nothingToTap_ = !cell;
    if (!cell && options_.checkInvariants && failure_.empty() && board_->HasPossibleMove()) {
        // The board has a move (the hint's rule) and keeps it: the bot would wait for ever.
        failure_ = fmt::format("frame {}: the bot finds no tap, but the board has a move\n{}", ctx_->time.frameCount,
                               BoardText::Print(*board_));
        return false;
    }
    if (cell) {
        Tap(*cell);
    } else {
        Advance();  // nothing to tap: let time run (a countdown, a reshuffle)
    }
    while (!Over() && !CanTap()) Advance();
    return !Over();
}

Bot::Result Bot::CurrentResult() const {
    Result r;
    r.seed = options_.seed;
    r.finished = scene_->gameFinished;
    r.won = scene_->won;
    r.stalled = !r.finished && nothingToTap_ && failure_.empty();
    r.stuck = board_->stuck;
    if (board_->level) {
        const auto& goals = board_->level->goals;
        for (size_t i = 0; i < goals.size(); ++i)
            if (goals[i] && !goals[i]->IsComplete(board_->gameState)) r.unmetGoals.push_back(static_cast<int>(i));
    }
    r.score = board_->gameState.score;
    r.stars = r.won ? scene_->StarsFor(r.score) : 0;
    r.taps = taps_;
    r.movesUsed = moves_;
    r.cascades = cascadesBefore_ + board_->consecutiveCascades;
    r.boosters = options_.boosters;
    r.boostersUsed = boostersUsed_;
    r.seconds = ctx_->time.time - startTime_;
    r.frames = ctx_->time.frameCount - startFrame_;
    r.steps = steps_;
    r.board = BoardText::Print(*board_);
    r.failure = failure_;
    r.limitLeft = r.won ? scene_->limitLeftAtWin : board_->currentLimit;
    r.timeLimit = board_->level && board_->level->limitType == LimitType::Time;
    r.reshuffles = scene_->regenerateNotices;
    if (board_->level)
        for (const auto& goal : board_->level->goals)
            r.goalShares.push_back(goal ? goal->Share(board_->gameState) : 0.0);
    r.actions = actions_;
    if (options_.cells) {
        r.cleared = cleared_;
        r.layersLeft.assign(board_->tiles.size(), 0);
        const int w = board_->width();
        for (size_t i = 0; i < r.layersLeft.size(); ++i)
            r.layersLeft[i] =
                board_->CellElement(static_cast<int>(i) % w, static_cast<int>(i) / w) != ElementType::None;
    }
    return r;
}

std::string Bot::Result::ToJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["won"] = won;
    j["score"] = score;
    j["movesUsed"] = movesUsed;
    j["cascades"] = cascades;
    if (boosters) j["boostersUsed"] = boostersUsed;
    j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    j["stuck"] = stuck;
    return j.dump();
}

void Bot::Advance() {
    Context& ctx = *ctx_;
    if (options_.fastStepping) {
        const uint64_t played = ctx.time.frameCount - startFrame_;
        uint64_t room = capFrames_ > played ? std::min(kMaxSkip, capFrames_ - played) : 1;
        // The bot's own deadline is an event too: it taps in the frame the notice closes.
        if (noticeUntil_ > ctx.time.frameCount) room = std::min(room, noticeUntil_ - ctx.time.frameCount);
        if (thinkUntil_ > ctx.time.frameCount) room = std::min(room, thinkUntil_ - ctx.time.frameCount);
        if (stepLimit_ > ctx.time.frameCount) room = std::min(room, stepLimit_ - ctx.time.frameCount);
        ctx.FastStep(kFrame, static_cast<int>(room));
    } else {
        ctx.Step(kFrame);
    }
    ++steps_;
    if (!failure_.empty()) return;
    if (scene_->regenerateNotices != noticesSeen_) {
        noticesSeen_ = scene_->regenerateNotices;
        noticeUntil_ = ctx.time.frameCount + kNoticeFrames;
    }
    if (options_.checkInvariants) {
        if (auto rule = CheckBoardInvariants(*board_)) {
            failure_ = fmt::format("frame {}: {}\n{}", ctx.time.frameCount, *rule, BoardText::Print(*board_));
            return;
        }
    }
    if (turnPending_ && board_->turnsInFlight() == 0) {
        // The turn has ended: it made a match when the board started settling.
        turnPending_ = false;
        if (board_->inputLocked || board_->gravityStepsInFlight() > 0) {
            ++moves_;
            cascadesBefore_ += cascadesAtTap_;
        }
    }
}

// An action before the next frame: the frame that will see it.
void Bot::Record(PlayAction::Kind kind, BoosterType booster, int cell, int other) {
    if (options_.record) actions_.push_back({kind, ctx_->time.frameCount - startFrame_ + 1, booster, cell, other});
}

void Bot::Tap(int index) {
    Context& ctx = *ctx_;
    const Vec2 world = board_->tilePositions[static_cast<size_t>(index)];
    const Vec2 screen = ctx.mainCamera ? ctx.mainCamera->WorldToScreenPoint(world) : Vec2{};
    ++taps_;
    Record(PlayAction::Kind::Tap, BoosterType::Lollipop, index);
    if (cells_[static_cast<size_t>(index)].turnable) {
        turnPending_ = true;
        cascadesAtTap_ = board_->consecutiveCascades;
    }
    ctx.input.InjectPress(screen);
    Advance();
    if (!failure_.empty()) return;
    ctx.input.InjectRelease(screen);
    Advance();
}

void Bot::Snapshot() {
    const GameBoard& b = *board_;
    const int w = b.width(), h = b.height();
    const size_t n = static_cast<size_t>(w * h);
    cells_.assign(n, CellView{});
    paddedWidth_ = w + 4;
    const size_t padded = static_cast<size_t>(paddedWidth_ * (h + 4));
    colour_.assign(padded, 0);
    lie_.assign(padded, 0);
    seenTurned_.assign(n, -1);
    windowsReady_ = false;
    // Locals throughout: a store to the byte table could otherwise alias anything.
    CellView* const cells = cells_.data();
    uint8_t* const lies = lie_.data();
    int32_t* const colours = colour_.data();
    GameObject* const* const tiles = b.tiles.data();
    uint64_t signature = 0;
    for (int y = 0, i = 0; y < h; ++y) {
        size_t p = PaddedCell(0, y);
        for (int x = 0; x < w; ++x, ++i, ++p) {
            CellView& c = cells[i];
            c.piece = tiles[i];
            if (!c.piece) continue;
            c.link = c.piece->GetComponent<Candy>();
            c.special = GameBoard::IsSpecialCandy(c.piece);
            c.ice = b.CellElement(x, y) == ElementType::Ice;
            c.turnable = c.link && !c.special && !c.ice && c.link->currentOrientation != Orientation::Both;
            if (!c.link) continue;
            uint8_t lie = kLink;
            if (c.link->CountsHorizontally()) lie |= kAlongRow;
            if (c.link->CountsVertically()) lie |= kAlongColumn;
            if (c.link->currentOrientation == Orientation::Both) lie |= kDouble;
            if (c.turnable) lie |= kTurnable;
            lies[p] = lie;
            colours[p] = static_cast<int32_t>(c.link->color);
            signature ^= CellKey(c.piece, i, static_cast<int>(c.link->currentOrientation));
        }
    }
    signature_ = signature;
    // A match (or a blast) starts afresh; a free turn adds its board to the ones seen.
    if (moves_ != movesAtSeen_) {
        seen_.clear();
        movesAtSeen_ = moves_;
    }
    if (!Seen(signature_)) seen_.push_back(signature_);

    standingKnown_ = false;
}

// Does the board hold a match as it stands? The detectors' lines and corners,
// read off the tables (the padding holds no link); worked out when first asked.
bool Bot::StandingMatch() {
    if (standingKnown_) return standingMatch_;
    standingKnown_ = true;
    const int w = board_->width(), h = board_->height();
    const size_t row = 1, column = static_cast<size_t>(paddedWidth_);
    standingMatch_ = false;
    for (int y = 0; y < h && !standingMatch_; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t p = PaddedCell(x, y);
            const uint8_t lie = lie_[p];
            if (!(lie & kLink)) continue;
            const int32_t colour = colour_[p];
            auto same = [&](size_t q, uint8_t bits) {
                return (lie_[q] & (kLink | bits)) == (kLink | bits) && colour_[q] == colour;
            };
            if (((lie & kAlongRow) && same(p + row, kAlongRow) && same(p + 2 * row, kAlongRow)) ||
                ((lie & kAlongColumn) && same(p + column, kAlongColumn) && same(p + 2 * column, kAlongColumn)) ||
                ((lie & kDouble) && (same(p + row, kAlongRow) || same(p - row, kAlongRow)) &&
                 (same(p + column, kAlongColumn) || same(p - column, kAlongColumn)))) {
                standingMatch_ = true;
                break;
            }
        }
    }
    return standingMatch_;
}

// A cell's part of the board's signature: the piece there and the way it lies.
uint64_t Bot::CellKey(int index, int orientation) const {
    return CellKey(cells_[static_cast<size_t>(index)].piece, index, orientation);
}

uint64_t Bot::CellKey(const GameObject* piece, int index, int orientation) {
    uint64_t z = reinterpret_cast<uintptr_t>(piece) * 0x9E3779B97F4A7C15ull;
    z ^= (static_cast<uint64_t>(index) << 2 | static_cast<uint64_t>(orientation)) * uint64_t{0xBF58476D1CE4E5B9ull};
    z = (z ^ (z >> 31)) * 0x94D049BB133111EBull;
    return z ^ (z >> 29);
}

uint64_t Bot::TurnedSignature(int index) const {
    const Candy* link = cells_[static_cast<size_t>(index)].link;
    const int before = static_cast<int>(link->currentOrientation);
    const int after = link->currentOrientation == Orientation::Horizontal ? static_cast<int>(Orientation::Vertical)
                                                                          : static_cast<int>(Orientation::Horizontal);
    return signature_ ^ CellKey(index, before) ^ CellKey(index, after);
}

bool Bot::Seen(uint64_t signature) const { return std::find(seen_.begin(), seen_.end(), signature) != seen_.end(); }

bool Bot::SeenTurned(int index) {
    int8_t& known = seenTurned_[static_cast<size_t>(index)];
    if (known < 0) known = Seen(TurnedSignature(index)) ? 1 : 0;
    return known != 0;
}

namespace {
// Nothing of the colour of padded cell p next to it (a cell with no link reads
// as colour 0): turning it makes no match.
inline bool NothingOfItsColourBeside(const int32_t* colours, size_t p, size_t column) {
    const int32_t colour = colours[p];
    return colours[p - 1] != colour && colours[p + 1] != colour && colours[p - column] != colour &&
           colours[p + column] != colour;
}
}  // namespace

// Whether turning the (turnable) link at padded cell p can make a match; false
// only where the snapshot proves the detectors would find none. A match the
// board holds at rest (a new board may) goes off with any turn that leaves it
// be: then every turn goes to the detectors. Otherwise only a line through the
// turned link or a corner it is an arm of can match. The padding holds no link.
bool Bot::MayMatch(size_t p) {
    if (StandingMatch()) return true;
    const int32_t colour = colour_[p];
    const size_t column = static_cast<size_t>(paddedWidth_);
    if (NothingOfItsColourBeside(colour_.data(), p, column)) return false;
    auto same = [&](size_t q, uint8_t bits) {
        return (lie_[q] & (kLink | bits)) == (kLink | bits) && colour_[q] == colour;
    };
    // Not a double link: it turns to lie along its row unless it does now.
    const bool horizontal = !(lie_[p] & kAlongRow);
    const uint8_t along = horizontal ? kAlongRow : kAlongColumn;
    const size_t step = horizontal ? 1 : column, across = horizontal ? column : 1;
    const bool previous = same(p - step, along), next = same(p + step, along);
    if ((previous && (next || same(p - 2 * step, along))) || (next && same(p + 2 * step, along))) return true;
    // No line of three: only a double link of its colour next to it can help.
    const bool doubleAlong = same(p - step, kDouble) || same(p + step, kDouble);
    if (!doubleAlong && !same(p - across, kDouble) && !same(p + across, kDouble)) return false;
    // The turn matches only as an arm of a corner: a double link of its
    // colour beside it along the way it turns to, with a link of its colour
    // lying the other way on either side of that corner.
    const uint8_t acrossBits = horizontal ? kAlongColumn : kAlongRow;
    auto arm = [&](size_t corner) {
        return same(corner, kDouble) && (same(corner + across, acrossBits) || same(corner - across, acrossBits));
    };
    return arm(p - step) || arm(p + step);
}

bool Bot::TurnMayMatch(int index) {
    const int w = board_->width();
    if (MayMatch(PaddedCell(index % w, index / w))) return true;
    if (!options_.checkInvariants || !failure_.empty()) return false;
    Candy* link = cells_[static_cast<size_t>(index)].link;
    const Orientation before = link->currentOrientation;
    link->currentOrientation = before == Orientation::Horizontal ? Orientation::Vertical : Orientation::Horizontal;
    const bool matches = !board_->FindMatches().empty();
    link->currentOrientation = before;
    if (matches)
        failure_ =
            fmt::format("frame {}: the bot's quick look passed over the turn of ({}, {}), which makes a match\n{}",
                        board_->context().time.frameCount, index % w, index / w, BoardText::Print(*board_));
    return false;
}

// The value of turning the link at `index`, or 0 when the turn makes no match.
int Bot::TurnValue(int index, const Wants& wants, size_t* largestMatch) {
    const GameBoard& b = *board_;
    const int w = b.width(), h = b.height();
    Candy* link = cells_[static_cast<size_t>(index)].link;
    const Orientation before = link->currentOrientation;
    const Orientation after = before == Orientation::Horizontal ? Orientation::Vertical : Orientation::Horizontal;
    if (!TurnMayMatch(index)) return 0;

    link->currentOrientation = after;
    const std::vector<Match> kept = b.FindMatches();
    link->currentOrientation = before;
    if (kept.empty()) return 0;

    std::vector<const GameObject*>& pieces = matchedPieces_;
    std::vector<const GameObject*>& blockers = matchedBlockers_;
    pieces.clear();
    blockers.clear();
    size_t largest = 0;
    int value = 0;
    for (const Match& m : kept) {
        largest = std::max(largest, m.tiles.size());
        for (const GameObject* t : m.tiles) {
            if (!t || std::find(pieces.begin(), pieces.end(), t) != pieces.end()) continue;
            pieces.push_back(t);
            const int i = b.IndexOf(t);
            if (i < 0) continue;
            const int px = i % w, py = i / w;
            const CellView& cell = cells_[static_cast<size_t>(i)];
            value += 10;
            if (cell.special) value += 20;  // it fires
            if (cell.link && wants.colour[static_cast<int>(cell.link->color) % 6]) value += 12;
            const int element = static_cast<int>(b.CellElement(px, py));
            if (element > 0 && element < 5 && wants.element[element]) value += 15;
            if (wants.collectables) {
                value += py;  // lower pieces let the collectables come down
                for (int j = py - 1; j >= 0; --j) {
                    const GameObject* above = cells_[static_cast<size_t>(px + j * w)].piece;
                    if (above && above->GetComponent<Collectable>()) {
                        value += 8;
                        break;
                    }
                }
            }
            for (auto [nx, ny] :
                 {std::pair{px - 1, py}, std::pair{px + 1, py}, std::pair{px, py - 1}, std::pair{px, py + 1}}) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const GameObject* n = cells_[static_cast<size_t>(nx + ny * w)].piece;
                const SpecialBlock* block = n ? n->GetComponent<SpecialBlock>() : nullptr;
                if (!block || !block->destructable || !wants.block[static_cast<int>(block->type) % 3]) continue;
                if (std::find(blockers.begin(), blockers.end(), n) == blockers.end()) blockers.push_back(n);
            }
        }
    }
    value += 25 * static_cast<int>(blockers.size());
    if (largestMatch) *largestMatch = largest;
    if (largest >= 5) {
        value += 30;
    } else if (largest == 4) {
        value += 15;
    }
    return value;
}

void Bot::PrepareWindows() {
    if (windowsReady_) return;
    windowsReady_ = true;
    // Every cell of the board is written below; the padding stays 0.
    const size_t size = lie_.size();
    if (stretchRow_.size() != size) {
        stretchRow_.assign(size, 0);
        stretchColumn_.assign(size, 0);
    }
    // One walk from the board's last cell back: the stretches to the right and
    // below are known when a cell's turn comes. The window starts are listed
    // backwards, then turned round into the board's order.
    const int w = board_->width(), h = board_->height();
    const size_t column = static_cast<size_t>(paddedWidth_);
    windowStarts_.clear();
    const uint8_t* const lies = lie_.data();
    const int32_t* const colours = colour_.data();
    int32_t* const stretchRow = stretchRow_.data();
    int32_t* const stretchColumn = stretchColumn_.data();
    for (int y = h - 1; y >= 0; --y) {
        size_t p = PaddedCell(w - 1, y);
        for (int x = w - 1; x >= 0; --x, --p) {
            const uint8_t lie = lies[p];
            const int i = x + y * w;
            int32_t row = 0, down = 0;
            if (lie & kLink) {
                const int32_t colour = colours[p];
                if (lie & (kAlongRow | kTurnable)) row = 1 + (colours[p + 1] == colour ? stretchRow[p + 1] : 0);
                if (lie & (kAlongColumn | kTurnable))
                    down = 1 + (colours[p + column] == colour ? stretchColumn[p + column] : 0);
                if (lie & kDouble) windowStarts_.push_back(i * 3 + 2);
            }
            stretchRow[p] = row;
            stretchColumn[p] = down;
            if (down >= 3) windowStarts_.push_back(i * 3 + 1);
            if (row >= 3) windowStarts_.push_back(i * 3);
        }
    }
    std::reverse(windowStarts_.begin(), windowStarts_.end());
}

// Windows of `length` cells of one colour along a row or column (and, for
// three, the corners of a double link with a link on each arm), each link lying
// the right way or turnable to it, by the turns they still need. Calls
// visit(cost, cells, count, needsTurn) for each window that needs at least one
// and at most maxCost, in the order of their first cells (a row's window, then
// a column's, then the corners).
template <class Visit>
void Bot::ForEachWindow(int length, int maxCost, Visit visit) {
    PrepareWindows();
    const int w = board_->width(), h = board_->height();
    const size_t column = static_cast<size_t>(paddedWidth_);
    int window[5];
    bool needsTurn[5];
    for (const int start : windowStarts_) {
        const int i = start / 3, kind = start % 3;
        const int x = i % w, y = i / w;
        const size_t p = PaddedCell(x, y);
        if (kind < 2) {
            // A straight window: one colour, each link lying along or turnable, as far as its stretch goes.
            const bool row = kind == 0;
            if ((row ? stretchRow_ : stretchColumn_)[p] < length) continue;
            const size_t step = row ? 1 : column;
            const uint8_t along = row ? kAlongRow : kAlongColumn;
            const int unpaddedStep = row ? 1 : w;
            int cost = 0;
            for (int k = 0; k < length; ++k) {
                window[k] = i + k * unpaddedStep;
                needsTurn[k] = !(lie_[p + step * static_cast<size_t>(k)] & along);
                cost += needsTurn[k] ? 1 : 0;
            }
            if (cost > 0 && cost <= maxCost) visit(cost, window, length, needsTurn);
            continue;
        }
        if (length != 3) continue;
        // A double link lies along both; its arms each along their own.
        for (int dx : {1, -1}) {
            for (int dy : {1, -1}) {
                if (x + dx < 0 || x + dx >= w || y + dy < 0 || y + dy >= h) continue;
                const size_t arms[2] = {p + static_cast<size_t>(dx), p + static_cast<size_t>(dy) * column};
                const uint8_t alongs[2] = {kAlongRow, kAlongColumn};
                int cost = 0;
                bool ok = true;
                for (int k = 0; k < 2 && ok; ++k) {
                    const uint8_t l = lie_[arms[k]];
                    needsTurn[k + 1] = !(l & alongs[k]);
                    const bool sameColour = (l & kLink) && colour_[arms[k]] == colour_[p];
                    if (!sameColour || (needsTurn[k + 1] && !(l & kTurnable))) {
                        ok = false;
                    } else if (needsTurn[k + 1]) {
                        ++cost;
                    }
                }
                if (!ok || cost == 0 || cost > maxCost) continue;
                window[0] = i, window[1] = i + dx, window[2] = i + dy * w;
                needsTurn[0] = false;
                visit(cost, window, 3, needsTurn);
            }
        }
    }
}

// The first link to turn of the window of three fewest turns from matching whose
// turn brings back no board seen since the last match; nothing when there is none.
std::optional<int> Bot::BestLineTurn() {
    int bestCost = 4;
    std::vector<int>& choices = lineChoices_;
    choices.clear();
    ForEachWindow(3, 3, [&](int cost, const int* window, int count, const bool* needsTurn) {
        if (cost > bestCost) return;
        int first = -1;
        for (int k = 0; k < count && first < 0; ++k)
            if (needsTurn[k] && !SeenTurned(window[k])) first = window[k];
        if (first < 0) return;
        if (cost < bestCost) {
            bestCost = cost;
            choices.clear();
        }
        if (std::find(choices.begin(), choices.end(), first) == choices.end()) choices.push_back(first);
    });
    if (choices.empty()) return std::nullopt;
    return choices[static_cast<size_t>(random_.Range(0, static_cast<int>(choices.size())))];
}

bool Bot::UseBooster() {
    GameBoard& b = *board_;
    if (!b.level || b.currentlyAwarding) return false;
    Context& ctx = *ctx_;
    auto stock = [&](BoosterType t) {
        return ctx.prefs->GetInt(Core::PreferenceKeys::NumBoosters(static_cast<int>(t)));
    };
    if (stock(BoosterType::Lollipop) + stock(BoosterType::Bomb) + stock(BoosterType::Switch) +
            stock(BoosterType::ColorBomb) <=
        0)
        return false;
    Snapshot();
    const Wants wants(b);
    const int w = b.width(), h = b.height(), n = w * h;
    bool anyTurn = false;
    for (int i = 0; i < n && !anyTurn; ++i)
        anyTurn = cells_[static_cast<size_t>(i)].turnable && TurnValue(i, wants) > 0;
    const bool lastMoves = b.level->limitType == LimitType::Moves && b.currentLimit <= 2;
    if (anyTurn && !lastMoves) return false;

    // Ties go to the bot's own generator.
    auto pickBest = [&](const std::vector<std::pair<int, int>>& scored) -> std::optional<int> {
        int best = 0;
        std::vector<int> choices;
        for (const auto& [index, value] : scored) {
            if (value <= 0 || value < best) continue;
            if (value > best) best = value, choices.clear();
            choices.push_back(index);
        }
        if (choices.empty()) return std::nullopt;
        return choices[static_cast<size_t>(random_.Range(0, static_cast<int>(choices.size())))];
    };
    auto wantedBlock = [&](const GameObject* piece) {
        const SpecialBlock* block = piece ? piece->GetComponent<SpecialBlock>() : nullptr;
        return block && block->destructable && wants.block[static_cast<int>(block->type) % 3];
    };

    // The switch: the exchange of neighbours whose matches take the most pieces,
    // judged by the board's detectors on the exchanged cells.
    if (stock(BoosterType::Switch) > 0) {
        std::vector<std::pair<int, int>> scored;  // index * 2 + (0 right, 1 down)
        auto exchange = [&](int a, int c) {
            std::swap(b.tiles[static_cast<size_t>(a)], b.tiles[static_cast<size_t>(c)]);
            for (int k : {a, c})
                if (auto* t = b.tiles[static_cast<size_t>(k)] ? b.tiles[static_cast<size_t>(k)]->GetComponent<Tile>()
                                                              : nullptr)
                    t->x = k % w, t->y = k / w;
        };
        for (int i = 0; i < n; ++i) {
            for (int dir = 0; dir < 2; ++dir) {
                const int j = dir == 0 ? i + 1 : i + w;
                if ((dir == 0 && i % w == w - 1) || j >= n) continue;
                if (!b.tiles[static_cast<size_t>(i)] || !b.tiles[static_cast<size_t>(j)]) continue;
                exchange(i, j);
                int taken = 0;
                for (const Match& m : b.FindMatches()) taken += static_cast<int>(m.tiles.size());
                exchange(i, j);
                scored.emplace_back(i * 2 + dir, taken);
            }
        }
        if (auto pick = pickBest(scored)) {
            const int i = *pick / 2;
            const int j = *pick % 2 == 0 ? i + 1 : i + w;
            if (b.SwitchWithBooster(boosterHands_->Of(BoosterType::Switch), b.tiles[static_cast<size_t>(i)],
                                    b.tiles[static_cast<size_t>(j)])) {
                Record(PlayAction::Kind::UseSwitch, BoosterType::Switch, i, j);
                ++boostersUsed_;
                while (!Over() && b.turnsInFlight() > 0) Advance();
                if (b.inputLocked || b.gravityStepsInFlight() > 0) ++moves_;
                return true;
            }
        }
    }

    std::optional<std::pair<BoosterType, int>> use;
    if (stock(BoosterType::Bomb) > 0) {
        std::vector<std::pair<int, int>> scored;
        scored.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const CellView& c = cells_[static_cast<size_t>(i)];
            if (!c.piece || c.piece->GetComponent<Unbreakable>() || c.piece->GetComponent<Collectable>()) continue;
            int value = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const GameObject* p = b.GetTile(i % w + dx, i / w + dy);
                    const Tile* t = p ? p->GetComponent<Tile>() : nullptr;
                    if (!t || !t->destructable) continue;
                    value += wantedBlock(p) ? 3 : 1;
                }
            scored.emplace_back(i, value);
        }
        if (auto pick = pickBest(scored)) use = {BoosterType::Bomb, *pick};
    }
    if (!use && stock(BoosterType::ColorBomb) > 0) {
        std::vector<std::pair<int, int>> scored;
        for (int i = 0; i < n; ++i) {
            const CellView& c = cells_[static_cast<size_t>(i)];
            if (!c.link || c.special) continue;
            scored.emplace_back(i, wants.colour[static_cast<int>(c.link->color) % 6] ? 2 : 1);
        }
        if (auto pick = pickBest(scored)) use = {BoosterType::ColorBomb, *pick};
    }
    if (!use && stock(BoosterType::Lollipop) > 0) {
        std::vector<std::pair<int, int>> scored;
        scored.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) scored.emplace_back(i, wantedBlock(cells_[static_cast<size_t>(i)].piece) ? 1 : 0);
        if (auto pick = pickBest(scored)) use = {BoosterType::Lollipop, *pick};
    }
    if (!use) return false;
    if (!b.PickForBooster(boosterHands_->Of(use->first), b.tiles[static_cast<size_t>(use->second)])) return false;
    Record(PlayAction::Kind::Use, use->first, use->second);
    ++boostersUsed_;
    return true;
}

// A free turn towards a line of five, else four, of one colour that then needs
// one more turn: a turn that itself makes no match and brings back no board seen.
std::optional<int> Bot::SetUpLine() {
    std::vector<int>& choices = lineChoices_;
    for (int length : {5, 4}) {
        choices.clear();
        ForEachWindow(length, 2, [&](int cost, const int* window, int count, const bool* needsTurn) {
            if (cost != 2) return;
            for (int k = 0; k < count; ++k) {
                if (!needsTurn[k]) continue;
                if (turnValues_[static_cast<size_t>(window[k])] > 0 || SeenTurned(window[k])) continue;
                if (std::find(choices.begin(), choices.end(), window[k]) == choices.end()) choices.push_back(window[k]);
            }
        });
        if (!choices.empty()) return choices[static_cast<size_t>(random_.Range(0, static_cast<int>(choices.size())))];
    }
    return std::nullopt;
}

std::optional<int> Bot::ChooseCell() {
    if (!board_->level) return std::nullopt;
    Snapshot();
    const int n = static_cast<int>(cells_.size());
    const int w = board_->width();
    const Wants wants(*board_);
    std::vector<int>& choices = choices_;
    choices.clear();

    // A special piece: it fires without spending a move. With collectables
    //    waiting, the lowest first, so that they come down.
    int bestRow = -1;
    for (int i = 0; i < n; ++i) {
        const CellView& c = cells_[static_cast<size_t>(i)];
        if (!c.piece || c.ice || !c.special) continue;
        const int row = wants.collectables ? i / w : 0;
        if (row < bestRow) continue;
        if (row > bestRow) {
            bestRow = row;
            choices.clear();
        }
        choices.push_back(i);
    }
    if (!choices.empty()) return choices[static_cast<size_t>(random_.Range(0, static_cast<int>(choices.size())))];

    // The most valuable turn that makes a match.
    int best = 0;
    size_t bestLargest = 0;
    turnValues_.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (!cells_[static_cast<size_t>(i)].turnable) continue;
        size_t largest = 0;  // TurnValue takes the quick look (TurnMayMatch) first
        const int value = TurnValue(i, wants, &largest);
        turnValues_[static_cast<size_t>(i)] = value;
        if (value <= 0 || value < best) continue;
        if (value > best) {
            best = value;
            choices.clear();
        }
        bestLargest = std::max(bestLargest, largest);
        choices.push_back(i);
    }

    // No match of four or more to be had: a free turn towards one first.
    if (bestLargest < 4) {
        if (auto setup = SetUpLine()) return setup;
    }
    if (!choices.empty()) return choices[static_cast<size_t>(random_.Range(0, static_cast<int>(choices.size())))];

    // A step towards the line nearest to matching.
    if (auto line = BestLineTurn()) return line;

    return std::nullopt;
}

}  // namespace Quillfen::Game::Tools
