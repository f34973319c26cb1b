#pragma once
#include <string_view>

#include "game/common/data/LevelTile.h"

namespace Quillfen::Game::Common {

// A special link placed when the board is built.
struct SpecialCandyTile : LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.SpecialCandyTile";

    SpecialCandyType type = SpecialCandyType::BlueCandyWrapped;

    SpecialCandyTile() = default;
    explicit SpecialCandyTile(SpecialCandyType kind, ElementType element = ElementType::None)
        : LevelTile(element), type(kind) {}

    template <class V>
    void Fields(V& v) {
        v("type", type);
        LevelTile::Fields(v);  // the layer after the piece, as the level files have it
    }
};

}  // namespace Quillfen::Game::Common
