#pragma once
#include <string_view>

#include "game/common/data/LevelTile.h"

namespace Quillfen::Game::Common {

// A collectable, to be brought down to the bottom row.
struct CollectableTile : LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CollectableTile";

    CollectableType type = CollectableType::Cherry;

    CollectableTile() = default;
    explicit CollectableTile(CollectableType kind, ElementType element = ElementType::None)
        : LevelTile(element), type(kind) {}

    template <class V>
    void Fields(V& v) {
        v("type", type);
        LevelTile::Fields(v);  // the layer after the piece, as the level files have it
    }
};

}  // namespace Quillfen::Game::Common
