#pragma once
#include <vector>

#include "core/data/DataProblem.h"
#include "game/common/data/Level.h"

namespace Quillfen::Game::Common {

// What a designer learns about a level before playing it, on the board's own rules.
struct LevelFindings {
    std::vector<Core::DataProblem> errors;    // the level cannot be played, or cannot be won
    std::vector<Core::DataProblem> warnings;  // it can, but hardly as the designer meant
};

// Looks at a level that reads cleanly and passes Level::CheckConsistency for what can be
// won. Errors: no cell starts with a link or a special (nothing to tap), no three cells in a
// line where links can stand (no match can ever be made), a score goal beyond kMostPoints, a
// layer goal larger than the layers play can wear away (layers never appear), a goal for a
// blocker the board cannot supply (no marshmallow placed, no padlock to spread from, an
// unbreakable block), more collectables owed than the board can ever drop. Warnings: the
// same goal twice, fewer than three colours, more marshmallows wanted than placed, a padlock
// goal on a board without padlocks (met at the first match), collectables that drop only at
// the one-in-a-hundred draw of collectableChance 0, star scores beyond kMostPoints, and the
// cells no refill ever reaches (GameBoard::CellsRefillNeverReaches), one line a column.
// Every finding carries the JSON path of what it is about.
LevelFindings AnalyseLevel(const Level& level);

// The most points a goal or a star may ask for: far beyond any game of the largest board.
inline constexpr int kMostPoints = 99'999'999;

}  // namespace Quillfen::Game::Common
