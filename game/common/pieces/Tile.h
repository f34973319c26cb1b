#pragma once
#include <cstdint>
#include <vector>

#include "core/pools/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "game/common/pieces/BoardCells.h"

namespace Quillfen::Game::Common {

class GameState;
class FxPool;

// Any piece on the board: a pooled scene object that knows its cell. What its
// explosion reaches, its effects and its counter vary by kind.
class Tile : public Engine::Behaviour {
public:
    Tile() { frameHooks_ = false; }
    BoardCells* board = nullptr;
    int x = 0;
    int y = 0;
    bool destructable = true;  // a template value
    // What the piece is, fixed by its class: the board's hot loops ask this of
    // the one piece an object holds instead of looking up each kind.
    enum class Kind : uint8_t { Link, Special, Block, Collectable };
    Kind kind() const { return kind_; }
    // A striped or wrapped link or a colour bomb.
    bool isSpecial() const { return kind_ == Kind::Special; }

    // The cells the explosion reaches; entries may be null (empty cells,
    // holes, positions off the board).
    virtual std::vector<Engine::GameObject*> Explode() = 0;
    virtual void ShowExplosionFx(FxPool* pool) = 0;
    virtual void UpdateGameState(GameState& state) = 0;

    // A piece taken from (or returned to) its pool starts opaque at unit scale.
    void OnEnable() override { ResetLook(); }
    // Back in its pool a piece keeps none of its tweens: a turn or fall that was
    // still running must not move (or count for) the piece's next use.
    void OnDisable() override;

protected:
    Kind kind_ = Kind::Link;
    // Takes an effect from a pool and puts it at a world position.
    static Engine::GameObject* SpawnFx(Core::ObjectPool* pool, Engine::Vec2 position);
    void PlaySound(const char* name) const;

private:
    void ResetLook();
};

// The piece an object holds is of this kind (false for null or no piece).
inline bool IsPieceKind(const Engine::GameObject* object, Tile::Kind kind) {
    const Tile* t = object ? object->GetComponent<Tile>() : nullptr;
    return t && t->kind() == kind;
}

}  // namespace Quillfen::Game::Common
