/*
 * Ties a number of points to one kind of piece. The points live in the base class and the kind
 * here, so Fields must call the base version or the score would be left out.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/common/data/Enums.h"
#include "game/common/data/ScoreOverride.h"

namespace Quillfen::Game::Common {

// Points for a destroyed piece of one kind.
struct TileScore : ScoreOverride {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.TileScore";

    TileScoreType type = TileScoreType::NormalCandy;

    TileScore() = default;
    TileScore(TileScoreType kind, int points) : ScoreOverride(points), type(kind) {}

    // "SpecialCandy: 60"
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        ScoreOverride::Fields(v);
        v("type", type);
    }
};

}  // namespace Quillfen::Game::Common
