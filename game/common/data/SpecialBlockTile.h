#pragma once
#include <string_view>

#include "game/common/data/LevelTile.h"

namespace Quillfen::Game::Common {

// A blocker: marshmallow, padlock or unbreakable block.
struct SpecialBlockTile : LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.SpecialBlockTile";

    SpecialBlockType type = SpecialBlockType::Marshmallow;

    SpecialBlockTile() = default;
    explicit SpecialBlockTile(SpecialBlockType kind, ElementType element = ElementType::None)
        : LevelTile(element), type(kind) {}

    template <class V>
    void Fields(V& v) {
        v("type", type);
        LevelTile::Fields(v);  // the layer after the piece, as the level files have it
    }
};

}  // namespace Quillfen::Game::Common
