// Taps: a plain link turns a quarter turn, a special piece fires.
#include "engine/motion/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/services/Haptics.h"
#include "game/common/board/BoardFocus.h"
#include "game/common/board/GameBoard.h"
#include "game/common/hud/GameUi.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/common/play/PlayLog.h"

namespace Quillfen::Game::Common {

using namespace Engine;

// A key and the mouse end in the same place: both log the tapped cell, then call PressPiece. They
// differ in the release, which for a key has to be played here, since no button-up event follows
// it.
void GameBoard::HandleInput() {
    if (inputLocked || currentlyAwarding) return;
    Context& ctx = context();
    // A key on the focused cell is a tap there: pressed and let go in one frame.
    auto* focus = GetComponent<BoardFocus>();
    if (focus && focus->TakeSubmit()) {
        // An empty cell gives null, so the tap does nothing and is not logged.
        if (GameObject* piece = GetTile(focus->x, focus->y)) {
            // The log holds a flat cell index: on a board 9 wide, (2, 3) is 2 + 3 * 9 = 29. It is
            // written before PressPiece, so a tap that PressPiece refuses is logged as well.
            if (auto* log = ctx.GetSystem<PlayLog>())
                log->Add(PlayAction::Kind::Tap, {}, focus->x + focus->y * width());
            PressPiece(piece);
            // PressPiece may have exploded a special piece, hence the check that it is still
            // active.
            if (selectedTile == piece && piece->activeInHierarchy())
                if (auto* animator = piece->GetComponent<Animator>()) animator->SetTrigger("Unpressed");
        }
    }
    if (ctx.input.GetMouseButtonDown(0)) {
        drag = true;
        Collider2D* hit = nullptr;
        if (ctx.mainCamera)
            hit = Physics2D::OverlapPoint(ctx, ctx.mainCamera->ScreenToWorldPoint(ctx.input.mousePosition()));
        if (hit && hit->gameObject()->tag == "Tile") {
            const int i = IndexOf(hit->gameObject());
            if (focus && i >= 0) focus->FollowPointer(i % width(), i / width());
            if (auto* log = ctx.GetSystem<PlayLog>(); log && i >= 0) log->Add(PlayAction::Kind::Tap, {}, i);
            PressPiece(hit->gameObject());
        }
    }
    if (ctx.input.GetMouseButtonUp(0)) {
        drag = false;
        // The release goes to the piece that was pressed, wherever the pointer is by now.
        if (selectedTile && selectedTile->activeInHierarchy())
            if (auto* animator = selectedTile->GetComponent<Animator>()) animator->SetTrigger("Unpressed");
    }
}

void GameBoard::PressPiece(GameObject* piece) {
    Context& ctx = context();
    const int i = IndexOf(piece);
    // tapAllowed is optional: when it is not set, no cell is refused here.
    if (i >= 0 && tapAllowed && !tapAllowed(i)) return;
    // The index is tested first, because -1 would give a cell off the board.
    if (i < 0 || CellElement(i % width(), i / width()) == ElementType::Ice || IsPieceKind(piece, Tile::Kind::Block))
        return;
    selectedTile = piece;
    if (auto* animator = piece->GetComponent<Animator>()) animator->SetTrigger("Pressed");
    if (piece->GetComponent<Candy>() && !IsSpecialCandy(piece)) {
        RotateCandy(piece->GetComponent<Candy>());
    } else if (IsSpecialCandy(piece)) {
        auto* tile = piece->GetComponent<Tile>();
        // A special fires alone, so it stands for both halves of the combo. Without a combo
        // nothing is fired and gravity does not start.
        if (auto combo = comboDetector.GetCombo(tile, tile)) {
            if (piece->GetComponent<ColorBomb>()) {
                combo->Resolve(*this, tiles, fxPool);
            } else {
                ExplodeTile(piece, true);
            }
            StartTask(ApplyGravityAsync(0.5f));
            if (ctx.haptics) ctx.haptics->Play(HapticPreset::MediumImpact);
        }
    }
}

void GameBoard::RotateCandy(Candy* candy) {
    if (!candy || candy->currentOrientation == Candy::Orientation::Both) return;
    const bool toVertical = candy->currentOrientation == Candy::Orientation::Horizontal;
    // The new direction counts at once, while the picture still turns for 0.2 seconds: a match
    // search during the turn already sees the link lying the new way.
    candy->currentOrientation = toVertical ? Candy::Orientation::Vertical : Candy::Orientation::Horizontal;
    const float target = toVertical ? 0.0f : 90.0f;
    if (context().haptics) context().haptics->Play(HapticPreset::Selection);
    UpdateConnectors(true);
    GameObject* piece = candy->gameObject();
    // The callback holds bare pointers to the board, the piece and its link, so all three must
    // live until the turn ends or the tween must be stopped first. HandleMatches runs last because
    // it reads the fields set before it to place and direct a special.
    turnTweens_.push_back(Tween::RotateZ(piece, target, 0.2f)
                              .OnComplete([this, piece, candy] {
                                  lastSelectedTile = piece;
                                  lastSelectedCandyColor = candy->color;
                                  if (const int i = IndexOf(piece); i >= 0) {
                                      lastSelectedTileX = i % width();
                                      lastSelectedTileY = i / width();
                                  }
                                  swapDirection = candy->currentOrientation == Candy::Orientation::Horizontal
                                                      ? SwapDirection::Horizontal
                                                      : SwapDirection::Vertical;
                                  HandleMatches(true);
                                  UpdateConnectors(false);
                              })
                              .id());
}

void GameBoard::PerformMove() {
    ClearSuggestedMatch();
    if (level && level->limitType == LimitType::Moves) {
        // Stops at 0: from 1 it goes to 0, and from 0 it stays there.
        currentLimit = std::max(currentLimit - 1, 0);
        if (gameUi) gameUi->SetLimit(currentLimit);
    }
}

}  // namespace Quillfen::Game::Common
