#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataProblem.h"
#include "game/common/data/DailyBonusItem.h"
#include "game/common/data/Enums.h"
#include "game/common/data/IapItem.h"
#include "game/common/data/RecordTypes.h"
#include "game/common/data/ResolutionOverride.h"
#include "game/common/data/SpinWheelItem.h"

namespace Quillfen::Game::Common {

// The game's global tunables, read from "game_configuration". The constructor's defaults for
// the booster dictionaries and the prize lists are merged with the file: a dictionary entry
// in the file replaces its key's default, and the i-th prize in the file updates the i-th
// default prize (further prizes are appended, defaults beyond the file's list stay).
struct GameConfiguration {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.GameConfiguration";

    int maxLives = 0;
    int timeToNextLife = 0;  // seconds
    int livesRefillCost = 0;
    int initialCoins = 0;
    int levelCoins = 0;
    int numExtraMoves = 0;
    int extraMovesCost = 0;
    int numExtraTime = 0;  // seconds
    int extraTimeCost = 0;
    int defaultTileScore = 0;
    std::vector<std::unique_ptr<ScoreOverride>> scoreOverrides;
    std::map<BoosterType, int> ingameBoosterAmount;
    std::map<BoosterType, int> ingameBoosterCost;
    float defaultZoomLevel = 0.0f;
    float defaultCanvasScalingMatch = 0.0f;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::optional<std::string> adsGameIdIos;
    std::optional<std::string> adsGameIdAndroid;
    bool adsTestMode = false;
    int rewardedAdCoins = 0;
    std::vector<IapItem> iapItems;
    std::vector<DailyBonusItem> dailyBonus;
    int spinWheelCost = 0;
    int spinWheelCostIncrement = 0;
    std::vector<SpinWheelItem> spinWheelItems;

    GameConfiguration();

    // Points for a destroyed piece of this kind: the first TileScore of the kind in
    // scoreOverrides, else defaultTileScore.
    int GetTileScore(TileScoreType kind) const;
    // Points for a destroyed layer: the first ElementScore of the kind, else defaultTileScore.
    int GetElementScore(ElementType element) const;
    // The first resolution override for exactly this screen size, else the default.
    float GetZoomLevel(int screenWidth, int screenHeight) const;
    float GetCanvasScalingMatch(int screenWidth, int screenHeight) const;

    // What the game relies on and the reader cannot see: lives that exist and come back
    // (maxLives and timeToNextLife above 0), a zoom above 0 (else the board is not drawn) and
    // resolution overrides for a real screen size, no negative price or prize, and a prize
    // for each day of the daily bonus and each slot of the wheel. Problems carry the JSON
    // path at fault.
    std::vector<Core::DataProblem> CheckConsistency() const;

    template <class V>
    void Fields(V& v) {
        v("maxLives", maxLives);
        v("timeToNextLife", timeToNextLife);
        v("livesRefillCost", livesRefillCost);
        v("initialCoins", initialCoins);
        v("levelCoins", levelCoins);
        v("numExtraMoves", numExtraMoves);
        v("extraMovesCost", extraMovesCost);
        v("numExtraTime", numExtraTime);
        v("extraTimeCost", extraTimeCost);
        v("defaultTileScore", defaultTileScore);
        v("scoreOverrides", scoreOverrides);
        v("ingameBoosterAmount", ingameBoosterAmount);
        v("ingameBoosterCost", ingameBoosterCost);
        v("defaultZoomLevel", defaultZoomLevel);
        v("defaultCanvasScalingMatch", defaultCanvasScalingMatch);
        v("resolutionOverrides", resolutionOverrides);
        v("adsGameIdIos", adsGameIdIos);
        v("adsGameIdAndroid", adsGameIdAndroid);
        v("adsTestMode", adsTestMode);
        v("rewardedAdCoins", rewardedAdCoins);
        v("iapItems", iapItems);
        v("dailyBonus", dailyBonus);
        v("spinWheelCost", spinWheelCost);
        v("spinWheelCostIncrement", spinWheelCostIncrement);
        v("spinWheelItems", spinWheelItems);
    }

private:
    const ResolutionOverride* FindResolutionOverride(int screenWidth, int screenHeight) const;
};

}  // namespace Quillfen::Game::Common
