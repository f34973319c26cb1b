#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataProblem.h"
#include "game/common/data/Enums.h"
#include "game/common/data/RecordTypes.h"

namespace Quillfen::Game::Common {

// The design of one level, as read from "Levels/<number>".
struct Level {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.Level";

    int id = 0;
    int width = 0;
    int height = 0;
    // width x height cells, row-major from the top-left cell; null is a cell with nothing on it.
    std::vector<std::unique_ptr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    int limit = 0;  // moves, or seconds
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<CandyColor> availableColors;  // the order matters to the random draw
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    int collectableChance = 0;  // percent
    std::map<BoosterType, bool> availableBoosters;
    std::string note;  // the designer's own words about the level; the game never reads it

    template <class V>
    void Fields(V& v) {
        v("note", note);
        v("id", id);
        v("width", width);
        v("height", height);
        v("tiles", tiles);
        v("limitType", limitType);
        v("limit", limit);
        v("goals", goals);
        v("availableColors", availableColors);
        v("score1", score1);
        v("score2", score2);
        v("score3", score3);
        v("awardSpecialCandies", awardSpecialCandies);
        v("awardedSpecialCandyType", awardedSpecialCandyType);
        v("collectableChance", collectableChance);
        v("availableBoosters", availableBoosters);
    }

    // The most columns and rows a board may have: the (portrait) screen shows no more.
    static constexpr int kMaxColumns = 20;
    static constexpr int kMaxRows = 30;

    // What the board and the interface rely on and the reader cannot see: a board of 1 to
    // kMaxColumns columns and 1 to kMaxRows rows, one cell record per cell, at least one cell
    // a link can stand on (not a hole, not an unbreakable block), a limit above 0, at least one
    // colour and none twice, a colour for every colour goal, no null goal and no negative goal
    // amount, a collectable chance of 0 to 100, all four boosters named, the star scores in
    // order with a positive top score, and -- when the file's number is known -- the id equal
    // to it. Problems carry the JSON path of the field at fault.
    std::vector<Core::DataProblem> CheckConsistency(std::optional<int> expectedId) const;

    // A level file outside the assets (a designer's or a test's), given as its text: read and
    // checked as the game's own levels are. Throws Core::DataError naming the file.
    static std::unique_ptr<Level> FromFileText(const std::string& file, std::string_view text);
};

}  // namespace Quillfen::Game::Common
