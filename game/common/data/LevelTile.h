#pragma once
#include <string_view>

#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// One cell of a level file. A plain LevelTile places no piece, only its layer; the subclasses
// name what stands on the cell.
struct LevelTile {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.LevelTile";

    ElementType elementType = ElementType::None;

    LevelTile() = default;
    explicit LevelTile(ElementType element) : elementType(element) {}
    virtual ~LevelTile() = default;

    template <class V>
    void Fields(V& v) {
        v("elementType", elementType);
    }
    // A written cell leaves out a layer of None.
    static bool OmitWhenDefault(std::string_view key) { return key == "elementType"; }
};

}  // namespace Quillfen::Game::Common
