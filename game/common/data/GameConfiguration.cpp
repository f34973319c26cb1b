/*
 * Supplies the default boosters and prizes, answers score and screen lookups, and checks the
 * finished values. The lookups share one pattern: scan a list of overrides in order, take the
 * first match, and fall back to a default field. CheckConsistency reads the same fields but
 * changes nothing; it gathers every problem it finds instead of stopping at the first, so an empty
 * result means that all its checks passed.
 */
#include "game/common/data/GameConfiguration.h"

#include <fmt/format.h>

#include "core/data/EnumDescription.h"

namespace Quillfen::Game::Common {

// Only the maps and prize lists are filled here; the plain numbers keep the zeros of their
// declarations. An object fresh from this constructor therefore fails CheckConsistency three
// times, for maxLives, timeToNextLife and defaultZoomLevel. The 7 daily prizes and 8 wheel prizes
// are exactly the smallest counts that check accepts.
GameConfiguration::GameConfiguration()
    : ingameBoosterAmount{{BoosterType::Lollipop, 1},
                          {BoosterType::Bomb, 1},
                          {BoosterType::Switch, 1},
                          {BoosterType::ColorBomb, 1}},
      ingameBoosterCost{{BoosterType::Lollipop, 100},
                        {BoosterType::Bomb, 100},
                        {BoosterType::Switch, 100},
                        {BoosterType::ColorBomb, 100}},
      // The fourth day repeats Coins3 on purpose.
      dailyBonus{{DailyBonusType::Coins1, 10}, {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
                 {DailyBonusType::Coins3, 40}, {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
                 {DailyBonusType::Coins6, 300}},
      spinWheelItems{{DailyBonusType::Coins1, 10},  {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
                     {DailyBonusType::Coins3, 40},  {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
                     {DailyBonusType::Coins6, 300}, {DailyBonusType::Coins6, 500}} {}

int GameConfiguration::GetTileScore(TileScoreType kind) const {
    for (const auto& entry : scoreOverrides) {
        // The list mixes kinds of override, so the cast picks out the tile scores; other kinds,
        // and null entries, give null and are passed over. A matching score of 0 is returned as 0
        // and does not fall back to the default.
        if (const auto* score = dynamic_cast<const TileScore*>(entry.get()); score && score->type == kind) {
            return score->score;
        }
    }
    return defaultTileScore;
}

int GameConfiguration::GetElementScore(ElementType element) const {
    for (const auto& entry : scoreOverrides) {
        // The cast must come before the comparison, because the two enumerations reuse numbers:
        // SpecialCandy and Honey are both 1, and only the entry's class tells them apart.
        if (const auto* score = dynamic_cast<const ElementScore*>(entry.get()); score && score->type == element) {
            return score->score;
        }
    }
    return defaultTileScore;
}

// Width and height must both match exactly and in this order, so an entry for 1080 x 1920 does not
// serve a 1920 x 1080 screen. The result points into resolutionOverrides and is valid only while
// that vector is unchanged; null means no match.
const ResolutionOverride* GameConfiguration::FindResolutionOverride(int screenWidth, int screenHeight) const {
    for (const auto& entry : resolutionOverrides) {
        if (entry.width == screenWidth && entry.height == screenHeight) return &entry;
    }
    return nullptr;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
    const auto* entry = FindResolutionOverride(screenWidth, screenHeight);
    // A matching entry's zoom is used as it stands, even at 0; the default applies only when no
    // entry matches.
    return entry ? entry->zoomLevel : defaultZoomLevel;
}

float GameConfiguration::GetCanvasScalingMatch(int screenWidth, int screenHeight) const {
    const auto* entry = FindResolutionOverride(screenWidth, screenHeight);
    return entry ? entry->canvasScalingMatch : defaultCanvasScalingMatch;
}

std::vector<Core::DataProblem> GameConfiguration::CheckConsistency() const {
    std::vector<Core::DataProblem> problems;
    // Takes both strings by value so that the temporaries built by the callers can be moved into
    // the list.
    auto add = [&](std::string path, std::string reason) { problems.push_back({std::move(path), std::move(reason)}); };
    if (maxLives <= 0) add("/maxLives", fmt::format("is {}; a player needs at least one life", maxLives));
    if (timeToNextLife <= 0)
        add("/timeToNextLife", fmt::format("is {}; a life takes at least one second to come back", timeToNextLife));
    // NaN fails every comparison, so the test is written the way that catches it.
    if (!(defaultZoomLevel > 0.0f))
        add("/defaultZoomLevel", fmt::format("is {}; the board is drawn only with a zoom above 0", defaultZoomLevel));
    // Counts by index because the position becomes part of the JSON path. One entry can yield two
    // problems: a 0 x 1080 screen with zoom 0 as the first entry is reported at
    // /resolutionOverrides/0 and at /resolutionOverrides/0/zoomLevel.
    for (std::size_t i = 0; i < resolutionOverrides.size(); ++i) {
        const ResolutionOverride& entry = resolutionOverrides[i];
        if (entry.width <= 0 || entry.height <= 0) {
            add(fmt::format("/resolutionOverrides/{}", i),
                fmt::format("is for a {} x {} screen; width and height must be above 0", entry.width, entry.height));
        }
        // Negated like the default zoom's test, so that a NaN is reported here too.
        if (!(entry.zoomLevel > 0.0f)) {
            add(fmt::format("/resolutionOverrides/{}/zoomLevel", i),
                fmt::format("is {}; the board is drawn only with a zoom above 0", entry.zoomLevel));
        }
    }
    // Prices are paid and prizes given as they stand: a negative one would pay the player for
    // buying, or take coins and boosters away as a reward.
    auto notNegative = [&](std::string path, int value, const char* what) {
        // Zero passes, so something may be free or a prize may be nothing; -1 is the first value
        // reported.
        if (value < 0) add(std::move(path), fmt::format("is {}; {} cannot be negative", value, what));
    };
    notNegative("/livesRefillCost", livesRefillCost, "a price");
    notNegative("/extraMovesCost", extraMovesCost, "a price");
    notNegative("/extraTimeCost", extraTimeCost, "a price");
    notNegative("/spinWheelCost", spinWheelCost, "a price");
    notNegative("/spinWheelCostIncrement", spinWheelCostIncrement, "a price");
    notNegative("/initialCoins", initialCoins, "a purse");
    notNegative("/levelCoins", levelCoins, "a prize");
    notNegative("/numExtraMoves", numExtraMoves, "what a continue gives");
    notNegative("/numExtraTime", numExtraTime, "what a continue gives");
    // Entries are named by booster, not by position, as in /ingameBoosterCost/Switch. The loop
    // sees only the keys present, and the map yields them in the order of their numbers.
    for (const auto& [booster, cost] : ingameBoosterCost)
        notNegative(fmt::format("/ingameBoosterCost/{}", Core::EnumName(booster)), cost, "a price");
    for (const auto& [booster, amount] : ingameBoosterAmount)
        notNegative(fmt::format("/ingameBoosterAmount/{}", Core::EnumName(booster)), amount, "a prize");
    for (std::size_t i = 0; i < iapItems.size(); ++i)
        notNegative(fmt::format("/iapItems/{}/numCoins", i), iapItems[i].numCoins, "a prize");
    for (std::size_t i = 0; i < dailyBonus.size(); ++i)
        notNegative(fmt::format("/dailyBonus/{}/amount", i), dailyBonus[i].amount, "a prize");
    for (std::size_t i = 0; i < spinWheelItems.size(); ++i)
        notNegative(fmt::format("/spinWheelItems/{}/amount", i), spinWheelItems[i].amount, "a prize");
    // The daily bonus shows a prize for each day of its week, the wheel one in each of its slots.
    if (dailyBonus.size() < 7)
        add("/dailyBonus",
            fmt::format("holds {} prizes; the daily bonus needs one for each of its 7 days", dailyBonus.size()));
    // Only a shortage is reported: 7 prizes give a problem, while 8 or more pass.
    if (spinWheelItems.size() < 8) {
        add("/spinWheelItems",
            fmt::format("holds {} prizes; the wheel needs one for each of its 8 slots", spinWheelItems.size()));
    }
    return problems;
}

}  // namespace Quillfen::Game::Common
