/*
 * Carries out a blast booster on the piece the player picked and makes the right booster object
 * for a type. The boosters only choose which pieces go and in what order; the explosions
 * themselves are left to GameBoard, and no gravity is started here.
 */
#include "game/common/board/Booster.h"

#include "engine/scene/Object.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/Tile.h"

namespace Quillfen::Game::Common {

using namespace Engine;

void LollipopBooster::Resolve(GameBoard& board, GameObject* tile) { board.ExplodeTile(tile, false); }

void BombBooster::Resolve(GameBoard& board, GameObject* tile) {
    const auto* t = tile ? tile->GetComponent<Tile>() : nullptr;
    if (!t) return;
    const int x = t->x, y = t->y;
    // All nine pieces are looked up before the first one explodes, so the blast works on what
    // stood there at the pick, and the picked piece's coordinates are not needed once it has gone.
    // GetTile gives null off the board, which the loop skips.
    GameObject* const block[9] = {board.GetTile(x - 1, y - 1),
                                  board.GetTile(x, y - 1),
                                  board.GetTile(x + 1, y - 1),
                                  board.GetTile(x - 1, y),
                                  tile,
                                  board.GetTile(x + 1, y),
                                  board.GetTile(x - 1, y + 1),
                                  board.GetTile(x, y + 1),
                                  board.GetTile(x + 1, y + 1)};
    for (GameObject* piece : block) {
        // An earlier blast in the block may have taken this piece already.
        if (!piece || board.IndexOf(piece) < 0) continue;
        const auto* pt = piece->GetComponent<Tile>();
        if (pt && pt->destructable) board.ExplodeTileViaBooster(piece);
    }
}

void ColorBombBooster::Resolve(GameBoard& board, GameObject* tile) {
    const auto* t = tile ? tile->GetComponent<Tile>() : nullptr;
    if (!t) return;
    // The cell is noted before the explosion, because the new bomb needs it after the piece has
    // left.
    const int x = t->x, y = t->y;
    board.ExplodeTile(tile, false);
    // The explosion emptied the cell, whatever else its reach set off.
    board.CreateColorBomb(x, y);
}

std::unique_ptr<Booster> MakeBooster(BoosterType type) {
    switch (type) {
        case BoosterType::Lollipop:
            return std::make_unique<LollipopBooster>();
        case BoosterType::Bomb:
            return std::make_unique<BombBooster>();
        case BoosterType::ColorBomb:
            return std::make_unique<ColorBombBooster>();
        // The switch falls through to the null below, so a caller must test the result before
        // using it.
        case BoosterType::Switch:
            break;
    }
    return nullptr;
}

}  // namespace Quillfen::Game::Common
