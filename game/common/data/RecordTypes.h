#pragma once
#include "core/data/RecordTypeList.h"
#include "game/common/data/CandyTile.h"
#include "game/common/data/CollectableTile.h"
#include "game/common/data/ElementScore.h"
#include "game/common/data/HoleTile.h"
#include "game/common/data/LevelTile.h"
#include "game/common/data/ScoreOverride.h"
#include "game/common/data/SpecialBlockTile.h"
#include "game/common/data/SpecialCandyTile.h"
#include "game/common/data/TileScore.h"
#include "game/common/data/goals/CollectCandyGoal.h"
#include "game/common/data/goals/CollectCollectableGoal.h"
#include "game/common/data/goals/CollectElementGoal.h"
#include "game/common/data/goals/CollectSpecialBlockGoal.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/data/goals/Goal.h"
#include "game/common/data/goals/ReachScoreGoal.h"

namespace Quillfen::Game::Common {

// Every record class that a data file may name in "$type". A new kind of cell, goal or score
// override is added here and nowhere else.
using DataRecordTypes = Core::RecordTypeList<
    // cells
    LevelTile, CandyTile, SpecialCandyTile, SpecialBlockTile, CollectableTile, HoleTile,
    // goals
    Goal, ReachScoreGoal, CollectCandyGoal, CollectElementGoal, CollectSpecialBlockGoal, CollectCollectableGoal,
    DestroyAllChocolateGoal,
    // score overrides of the configuration
    ScoreOverride, TileScore, ElementScore>;

// Found by the data reader through argument lookup on any record of this namespace.
template <class T>
DataRecordTypes KnownRecordTypes(const T*);

}  // namespace Quillfen::Game::Common
