#pragma once
#include <string_view>

#include "game/common/data/LevelTile.h"

namespace Quillfen::Game::Common {

// A link of a fixed colour, or of a random one (RandomCandy). rotate lays it horizontally.
struct CandyTile : LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.CandyTile";

    CandyType type = CandyType::BlueCandy;
    bool rotate = false;

    CandyTile() = default;
    explicit CandyTile(CandyType kind, bool rotated = false, ElementType element = ElementType::None)
        : LevelTile(element), type(kind), rotate(rotated) {}

    template <class V>
    void Fields(V& v) {
        LevelTile::Fields(v);
        v("type", type);
        v("rotate", rotate);
    }
};

}  // namespace Quillfen::Game::Common
