// Gravity and refill: the heartbeat that settles the board after every change.
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/HoleTile.h"
#include "game/common/data/SpecialBlockTile.h"
#include "game/common/pieces/SpecialBlock.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
bool IsFixed(const GameObject* t) { return IsPieceKind(t, Tile::Kind::Block); }
// A cell record whose piece is fixed for the whole level: a block with no way to break it.
bool IsFixedForGood(const LevelTile* cell) {
    const auto* block = dynamic_cast<const SpecialBlockTile*>(cell);
    return block && block->type == SpecialBlockType::Unbreakable;
}
}  // namespace

std::vector<int> GameBoard::CellsRefillNeverReaches(const Level& level) {
    std::vector<int> sealed;
    const int w = level.width, h = level.height;
    if (w <= 0 || h <= 0 || level.tiles.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return sealed;
    auto cell = [&](int x, int y) { return level.tiles[static_cast<size_t>(x + y * w)].get(); };
    // As in the refill pass: a column fills from the top down to its first fixed piece, and
    // the fall pass brings nothing past one either; every other fixed piece breaks in time.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (dynamic_cast<const HoleTile*>(cell(x, y)) || IsFixedForGood(cell(x, y))) continue;
            for (int above = 0; above < y; ++above) {
                if (IsFixedForGood(cell(x, above))) {
                    sealed.push_back(x + y * w);
                    break;
                }
            }
        }
    }
    return sealed;
}

void GameBoard::ApplyGravity() { StartTask(ApplyGravityAsync(0.0f)); }

int GameBoard::CountRunning(std::vector<uint64_t>& ids) const {
    const TweenManager& tweens = context().tweens;
    std::erase_if(ids, [&tweens](uint64_t id) { return !tweens.IsTweening(id); });
    return static_cast<int>(ids.size());
}

Task GameBoard::ApplyGravityAsync(float delay) {
    ++gravityStepsInFlight_;
    struct Count {  // the step count drops however the task ends
        int& n;
        ~Count() { --n; }
    } count{gravityStepsInFlight_};

    ClearSuggestedMatch();
    if (suggestedMatchTask) StopTask(suggestedMatchTask);
    inputLocked = true;
    co_await Wait(delay);
    ApplyGravityInternal();
    UpdatePossibleSwaps();
    co_await Wait(1.0f);
    if (currentlyAwarding) {
        if (gameScene) gameScene->CheckEndGame();
    } else if (!HandleMatches(false)) {
        // At rest.
        if (suggestedMatchTask) StopTask(suggestedMatchTask);
        ExpandChocolate();
        inputLocked = false;
        explodedChocolate = false;
        suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
    }
    if (CheckCollectables()) ApplyGravity();
    if (gameScene) gameScene->CheckEndGame();
    UpdateConnectors(false);
}

void GameBoard::ApplyGravityInternal() {
    const int w = width(), h = height();
    fallSoundPlayed_ = false;
    auto land = [this](GameObject* piece, bool withSound) {
        if (!piece->activeInHierarchy()) return;
        if (auto* animator = piece->GetComponent<Animator>()) {
            animator->SetTrigger("Falling");
            if (withSound && !fallSoundPlayed_) {
                fallSoundPlayed_ = true;
                PlaySound("CandyFalling");
            }
        }
    };
    // Fall pass, bottom row first: each piece drops to the lowest empty cell (not
    // a hole) above the next fixed block below it. Walking up a column, the empty
    // cells met so far form a queue, lowest first; a fixed block empties it.
    gravityRows_.resize(static_cast<size_t>(std::max(0, w * h)));
    gravityOpen_.resize(static_cast<size_t>(std::max(0, w)));
    for (int x = 0; x < w; ++x) {
        int* open = gravityRows_.data() + static_cast<size_t>(x) * static_cast<size_t>(h);
        int head = 0, tail = 0;
        for (int y = h - 1; y >= 0; --y) {
            GameObject* piece = GetTile(x, y);
            if (!piece) {
                if (!IsHole(x, y)) open[tail++] = y;
                continue;
            }
            if (IsFixed(piece)) {
                head = tail = 0;
                continue;
            }
            if (head == tail) continue;
            const int dest = open[head];
            SetTile(piece, x, dest);
            SetTile(nullptr, x, y);
            if (GetTile(x, dest)) ++head;  // a cell the grid does not hold stays empty
            if (!IsHole(x, y)) open[tail++] = y;
            // The piece's row follows the grid at once, not when it lands: a second tap's
            // match or a blast can reach it while it falls, and its layers, its
            // neighbours and its own blast must be those of the cell it is in.
            if (auto* t = piece->GetComponent<Tile>()) t->y = dest;
            fallTweens_.push_back(Tween::Move(piece, tilePositions[static_cast<size_t>(x + dest * w)], 0.5f)
                                      .SetEase(Ease::InQuad)
                                      .OnComplete([piece, land] { land(piece, true); })
                                      .id());
        }
        // What is left in the queue: the empty cells above the top fixed block.
        gravityOpen_[static_cast<size_t>(x)] = {head, tail};
    }
    // Refill pass: new pieces start stacked above the top cell and fill those
    // cells from the top down (new pieces change no other column's cells).
    for (int x = 0; x < w; ++x) {
        const int* open = gravityRows_.data() + static_cast<size_t>(x) * static_cast<size_t>(h);
        const auto [head, tail] = gravityOpen_[static_cast<size_t>(x)];
        int n = tail - head;
        if (n == 0) continue;
        const Vec2 top = tilePositions[static_cast<size_t>(x)];
        for (int k = tail - 1; k >= head; --k) {
            const int y = open[k];
            GameObject* piece = CreateTile(x, y, true);
            piece->transform()->SetPosition({top.x, top.y + tileH * static_cast<float>(n)});
            fallTweens_.push_back(Tween::Move(piece, tilePositions[static_cast<size_t>(x + y * w)], 0.5f)
                                      .SetEase(Ease::InQuad)
                                      .OnComplete([piece, land] { land(piece, false); })
                                      .id());
            SetTile(piece, x, y);
            --n;
        }
    }
}

}  // namespace Quillfen::Game::Common
