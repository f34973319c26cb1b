// The piece kinds: what their explosions reach, their effects and their counters.
#include "core/sound/SoundManager.h"
#include "engine/motion/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "game/common/data/goals/GameState.h"
#include "game/common/pieces/Candy.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/common/pieces/TilePool.h"

namespace Quillfen::Game::Common {

using namespace Engine;

// Runs on both enable and disable, so a piece caught mid-fade at alpha 0.3 and scale 1.2 is back
// to 1 and 1 before its next use. The other colour channels and the rotation are left as they
// were.
void Tile::ResetLook() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color.a = 1.0f;
    transform()->localScale = {1.0f, 1.0f};
}

// The tweens are cancelled before the reset, so that none is left to write over the restored alpha
// and scale.
void Tile::OnDisable() {
    context().tweens.CancelAll(gameObject());
    ResetLook();
}

// A null pool means the kind has no effect: nothing is spawned and null comes back, so callers may
// pass a lookup's result straight in.
GameObject* Tile::SpawnFx(Core::ObjectPool* pool, Vec2 position) {
    if (!pool) return nullptr;
    GameObject* fx = pool->GetObject();
    fx->transform()->SetPosition(position);
    return fx;
}

void Tile::PlaySound(const char* name) const { Core::SoundManager::Play(name); }

// ---------------------------------------------------------------- links

void Candy::SetOrientation(Orientation orientation) {
    currentOrientation = orientation;
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        const std::string& wanted = orientation == Orientation::Both ? doubleChain : chain;
        // A template with no sprite name for this shape keeps the sprite it is showing.
        if (!wanted.empty()) sprite->sprite = wanted;
    }
    transform()->localRotation = orientation == Orientation::Horizontal ? 90.0f : 0.0f;
}

// The trigger is set only while the piece is active in the scene; the result is the piece itself
// either way.
std::vector<GameObject*> Candy::Explode() {
    if (gameObject()->activeInHierarchy()) {
        if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Kill");
    }
    return {gameObject()};
}

void Candy::ShowExplosionFx(FxPool* pool) {
    if (pool) SpawnFx(pool->GetCandyExplosionPool(color), transform()->position());
}

void Candy::UpdateGameState(GameState& state) { state.AddCandy(color); }

// Walks the whole row or column through the piece's own x and y, its own cell included. A 7 wide
// board gives 7 entries, nulls among them; without a board the list is empty.
std::vector<GameObject*> StripedCandy::Explode() {
    std::vector<GameObject*> reached;
    if (board) {
        if (direction == StripeDirection::Horizontal) {
            for (int i = 0; i < board->width(); ++i) reached.push_back(board->GetTile(i, y));
        } else {
            for (int j = 0; j < board->height(); ++j) reached.push_back(board->GetTile(x, j));
        }
    }
    // Refilled on each call, without the nulls, for ShowExplosionFx to read; Explode therefore has
    // to come first.
    cachedTiles.clear();
    for (GameObject* t : reached)
        if (t) cachedTiles.push_back(t);
    return reached;
}

void StripedCandy::ShowExplosionFx(FxPool* pool) {
    Candy::ShowExplosionFx(pool);
    if (pool) {
        for (GameObject* t : cachedTiles) {
            // The pointers were taken in Explode, and a piece may have been destroyed since then.
            if (t && !t->isDestroyed())
                SpawnFx(pool->GetStripedCandyExplosionPool(direction), t->transform()->position());
        }
    }
    PlaySound("LineVerticalHorizontal");
}

// Gives nine entries, row by row from y - 1, with the piece itself in the middle. In the corner
// cell (0, 0) five of them lie off the board and are null.
std::vector<GameObject*> WrappedCandy::Explode() {
    std::vector<GameObject*> reached;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            reached.push_back(dx == 0 && dy == 0 ? gameObject() : (board ? board->GetTile(x + dx, y + dy) : nullptr));
    return reached;
}

void WrappedCandy::ShowExplosionFx(FxPool* pool) {
    Candy::ShowExplosionFx(pool);
    if (pool) SpawnFx(pool->wrappedCandyExplosion, transform()->position());
    PlaySound("CandyWrap");
}

void ColorBomb::ShowExplosionFx(FxPool* pool) {
    if (pool) SpawnFx(pool->colorBombExplosion, transform()->position());
    PlaySound("ColorBomb");
}

// ---------------------------------------------------------------- blockers

void SpecialBlock::ShowExplosionFx(FxPool* pool) {
    if (pool) SpawnFx(pool->GetSpecialBlockExplosion(type), transform()->position());
}

void SpecialBlock::UpdateGameState(GameState& state) { state.AddSpecialBlock(type); }

}  // namespace Quillfen::Game::Common
