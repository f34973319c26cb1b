#pragma once
#include <string_view>

namespace Quillfen::Game::Common {

// Points for one kind of piece or layer. A bare ScoreOverride names no kind, so no score
// lookup ever matches it; the subclasses TileScore and ElementScore do.
struct ScoreOverride {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.ScoreOverride";

    int score = 0;

    ScoreOverride() = default;
    explicit ScoreOverride(int points) : score(points) {}
    virtual ~ScoreOverride() = default;

    template <class V>
    void Fields(V& v) {
        v("score", score);
    }
};

}  // namespace Quillfen::Game::Common
