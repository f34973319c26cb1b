/*
 * Ties one kind of layer to its points. GameConfiguration keeps such entries behind ScoreOverride
 * pointers and picks them out by their dynamic type and kind.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/common/data/Enums.h"
#include "game/common/data/ScoreOverride.h"

namespace Quillfen::Game::Common {

// Points for a destroyed layer of one kind.
struct ElementScore : ScoreOverride {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.ElementScore";

    ElementType type = ElementType::None;

    ElementScore() = default;
    ElementScore(ElementType kind, int points) : ScoreOverride(points), type(kind) {}

    // "Honey: 10"
    std::string ToString() const;

    // Visits the inherited fields first, then the kind.
    template <class V>
    void Fields(V& v) {
        ScoreOverride::Fields(v);
        v("type", type);
    }
};

}  // namespace Quillfen::Game::Common
