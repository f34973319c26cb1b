/*
 * Decides what a special piece sets off and carries out the colour bomb's effect. GetCombo looks
 * at the components of the two tiles, picks a combo and stores both tiles in it, and Resolve later
 * reads them from there. For a tapped colour bomb, Resolve explodes the bomb, then the links of
 * one colour, and starts gravity last.
 */
#include "game/common/board/Combo.h"
#include "engine/scene/Context.h"

#include "core/sound/SoundManager.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/StripedCandy.h"

namespace Quillfen::Game::Common {

using namespace Engine;

// Either tile may be null and then counts as no special at all. The caller owns the returned
// combo, which keeps plain pointers to the tiles, so it must be resolved while they are still
// valid.
std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    // The second argument is a null pointer that is never read; its type alone says which
    // component to look for.
    auto has = [](Tile* t, auto* kind) {
        using K = std::remove_pointer_t<decltype(kind)>;
        return t && t->template GetComponent<K>() != nullptr;
    };
    std::unique_ptr<Combo> combo;
    const bool bombA = has(tileA, static_cast<ColorBomb*>(nullptr)),
               bombB = has(tileB, static_cast<ColorBomb*>(nullptr));
    const bool wrappedA = has(tileA, static_cast<WrappedCandy*>(nullptr)),
               wrappedB = has(tileB, static_cast<WrappedCandy*>(nullptr));
    const bool stripedA = has(tileA, static_cast<StripedCandy*>(nullptr)),
               stripedB = has(tileB, static_cast<StripedCandy*>(nullptr));
    // The colour bomb is tested first, so one bomb is enough whatever the other tile is. The other
    // combos need a special on both sides: a striped link beside a plain one gives null.
    if (bombA || bombB) {
        combo = std::make_unique<ColorBombOnClick>();
    } else if (wrappedA && wrappedB) {
        combo = std::make_unique<TwoWrappedCandyCombo>();
    } else if ((wrappedA && stripedB) || (stripedA && wrappedB)) {
        combo = std::make_unique<WrappedWithStripedCandyCombo>();
    } else if (stripedA && stripedB) {
        combo = std::make_unique<TwoStripedCandyCombo>();
    } else {
        return nullptr;
    }
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}

void ColorBombCombo::Resolve(GameBoard& board, std::vector<GameObject*>& /*tiles*/, FxPool* fxPool) {
    // When tileA is not the bomb, tileB is taken to be it without a test, so one of the two must
    // be a bomb, as GetCombo ensures.
    Tile* bomb = tileA && tileA->GetComponent<ColorBomb>() ? tileA : tileB;
    // Where the burst goes, read before the bomb returns to its pool.
    const Vec2 at = tileB ? tileB->transform()->position() : bomb->transform()->position();
    board.ExplodeTileNonRecursive(bomb->gameObject());
    if (fxPool && fxPool->colorBombExplosion) fxPool->colorBombExplosion->GetObject()->transform()->SetPosition(at);
    board.PlaySound("ColorBomb");
}

void ColorBombOnClick::Resolve(GameBoard& board, std::vector<GameObject*>& tiles, FxPool* fxPool) {
    ColorBombCombo::Resolve(board, tiles, fxPool);
    const std::vector<CandyColor> colours = board.level->availableColors;
    if (!colours.empty()) {
        const CandyColor chosen =
            colours[static_cast<size_t>(board.context().random.Range(0, static_cast<int>(colours.size())))];
        // Counts down by index and reads each entry afresh, so a cell emptied along the way is
        // skipped as null. With three entries it visits 2, 1, 0 and stops before the unsigned
        // index can wrap; an empty list gives no pass.
        for (size_t i = tiles.size(); i-- > 0;) {
            GameObject* t = tiles[i];
            if (!t) continue;
            if (auto* candy = t->GetComponent<Candy>(); candy && candy->color == chosen)
                board.ExplodeTileNonRecursive(t);
        }
    }
    board.PlaySound("ColorBomb");
    // Gravity starts once, after the bomb and the links have gone, and also when the level lists
    // no colours.
    board.StartTask(board.ApplyGravityAsync(0.0f));
}

}  // namespace Quillfen::Game::Common
