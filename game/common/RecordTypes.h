#pragma once
#include "core/RecordTypeList.h"
#include "game/common/CandyTile.h"
#include "game/common/CollectCandyGoal.h"
#include "game/common/CollectCollectableGoal.h"
#include "game/common/CollectElementGoal.h"
#include "game/common/CollectSpecialBlockGoal.h"
#include "game/common/CollectableTile.h"
#include "game/common/DestroyAllChocolateGoal.h"
#include "game/common/ElementScore.h"
#include "game/common/Goal.h"
#include "game/common/HoleTile.h"
#include "game/common/LevelTile.h"
#include "game/common/ReachScoreGoal.h"
#include "game/common/ScoreOverride.h"
#include "game/common/SpecialBlockTile.h"
#include "game/common/SpecialCandyTile.h"
#include "game/common/TileScore.h"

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
