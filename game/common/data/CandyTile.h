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
        v("type", type);
        v("rotate", rotate);
        LevelTile::Fields(v);  // the layer after the piece, as the level files have it
    }
    static bool OmitWhenDefault(std::string_view key) { return key == "rotate" || LevelTile::OmitWhenDefault(key); }
};

}  // namespace Quillfen::Game::Common
