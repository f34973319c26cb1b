/*
 * Holds the focused cell of a board, moves it with the arrow keys and keeps a ring sprite over it.
 * Key and pointer calls only change fields: the cell, or the frame number of a submit. LateUpdate
 * then brings the ring in line with the cell, so it follows whatever happened earlier in the
 * frame. A submit waits for TakeSubmit, which must be called in the same frame to see it.
 */
#include "game/common/board/BoardFocus.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/board/GameBoard.h"

namespace Quillfen::Game::Common {

using namespace Engine;

bool BoardFocus::CanTakeFocus() const {
    if (!board || !board->isActiveAndEnabled() || board->width() <= 0 || board->currentlyAwarding) return false;
    if (board->tilePositions.empty() || !context().mainCamera) return false;
    // Under a popup (its panel takes the clicks) the keys belong to the popup. The middle
    // of the board tells: the bars of the interface may cover a cell at an edge, not that.
    auto* events = context().GetSystem<EventSystem>();
    const Vec2 middle = (board->tilePositions.front() + board->tilePositions.back()) * 0.5f;
    return !events || !events->Raycast(context().mainCamera->WorldToScreenPoint(middle));
}

bool BoardFocus::OnNavigate(NavKey direction) {
    if (!board) return false;
    // The comparisons count as 0 or 1, so Right at x = 3 gives 4. At x = 8 on a board 9 wide the
    // clamp gives 8 again, and the unchanged cell is reported as false.
    const int nx = std::clamp(x + (direction == NavKey::Right) - (direction == NavKey::Left), 0, board->width() - 1);
    const int ny = std::clamp(y + (direction == NavKey::Down) - (direction == NavKey::Up), 0, board->height() - 1);
    if (nx == x && ny == y) return false;
    x = nx;
    y = ny;
    return true;
}

void BoardFocus::OnSubmit() { submitFrame_ = context().time.frameCount; }

void BoardFocus::OnFocusChanged(bool /*focused*/) { context().changed = true; }

bool BoardFocus::TakeSubmit() {
    const bool now = submitFrame_ == context().time.frameCount;
    // Cleared even when the stamp is old. A submit in frame 120 gives true once in frame 120, then
    // false; first asked for in frame 121 it is lost.
    submitFrame_ = UINT64_MAX;
    return now;
}

void BoardFocus::FollowPointer(int cellX, int cellY) {
    x = cellX;
    y = cellY;
}

void BoardFocus::LateUpdate() {
    if (!board || board->width() <= 0) return;
    if (!placed_) {  // the first focus is the middle of the board
        x = board->width() / 2;
        y = board->height() / 2;
        placed_ = true;
    }
    // The board may have another size than when the cell was set: x = 8 becomes 6 on a width of 7.
    x = std::clamp(x, 0, board->width() - 1);
    y = std::clamp(y, 0, board->height() - 1);
    Context& ctx = context();
    auto* events = ctx.GetSystem<EventSystem>();
    // CanTakeFocus is asked again because a popup may have opened since the event system ran at
    // the start of the frame.
    const bool show = events && events->ShowsFocus(this) && CanTakeFocus();
    if (!ring_ && show) {
        ring_ = ctx.CreateObject("BoardFocusRing");
        auto* sprite = ring_->AddComponent<SpriteRenderer>();
        sprite->sprite = "Focus_Ring";
        sprite->sortingOrder = 15;  // over the pieces and their effects, under the top mask
    }
    if (!ring_) return;
    const auto i = static_cast<size_t>(x + y * board->width());
    if (show && i < board->tilePositions.size()) {
        Transform* t = ring_->transform();
        const Vec2 at = board->tilePositions[i];
        auto* sprite = ring_->GetComponent<SpriteRenderer>();
        const Vec2 size{board->tileW, board->tileH};
        // Compared before the assignments below, so a ring at rest does not flag a change each
        // frame.
        if (!(t->localPosition == at) || !(sprite->size == size) || !ring_->activeSelf()) ctx.changed = true;
        t->localPosition = at;
        sprite->size = size;
    }
    if (ring_->activeSelf() != show) {
        ring_->SetActive(show);
        ctx.changed = true;
    }
    ringVisible_ = show && ring_->activeSelf();
}

void BoardFocus::OnDestroy() {
    if (ring_) context().Destroy(ring_);
    ring_ = nullptr;
}

}  // namespace Quillfen::Game::Common
