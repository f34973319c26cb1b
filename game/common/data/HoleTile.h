#pragma once
#include <string_view>

#include "game/common/data/LevelTile.h"

namespace Quillfen::Game::Common {

// A hole: no piece and no background tile.
struct HoleTile : LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.HoleTile";

    using LevelTile::LevelTile;

    template <class V>
    void Fields(V& v) {
        LevelTile::Fields(v);
    }
};

}  // namespace Quillfen::Game::Common
