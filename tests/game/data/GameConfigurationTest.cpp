/*
 * Tests the game configuration from its built-in values to the file the game ships. Short JSON
 * texts go through a helper that reads them into an object, and the tests then check how the
 * entries merge into the defaults, which score or screen override a lookup picks, and which paths
 * the consistency check reports. Reading and consistency are separate steps: a text can read
 * without a problem and still be reported. The file loader joins the two, so the last test expects
 * an exception where the earlier ones expect a list of problems.
 */
#include "game/common/data/GameConfiguration.h"

#include <gtest/gtest.h>

#include <set>

#include "core/data/FileUtils.h"

namespace Quillfen::Game::Common {
namespace {

using Core::JsonReader;
using D = DailyBonusType;

// Reads a configuration from text under the file name the game uses. A problem is recorded with
// its description but does not stop the test, since a gtest ASSERT cannot be used in a function
// that returns a value; the caller then goes on with whatever was read.
GameConfiguration Read(std::string_view text) {
    auto result = JsonReader::ReadText<GameConfiguration>(text, "game_configuration.json");
    EXPECT_TRUE(result.Ok()) << (result.problems.empty() ? "" : result.problems[0].Describe(""));
    return std::move(result.value);
}

// These values matter beyond an empty file: entries that a file leaves out keep them, as the merge
// test below shows.
TEST(GameConfiguration, DefaultsOfTheConstructor) {
    const GameConfiguration config;
    EXPECT_EQ(config.dailyBonus, (std::vector<DailyBonusItem>{{D::Coins1, 10},
                                                              {D::Coins2, 20},
                                                              {D::Coins3, 30},
                                                              {D::Coins3, 40},
                                                              {D::Coins4, 50},
                                                              {D::Coins5, 100},
                                                              {D::Coins6, 300}}));
    // The wheel has the seven prizes of the daily bonus and an eighth of 500; both lists are
    // compared in order, as the position decides which prize an entry of the file changes.
    EXPECT_EQ(config.spinWheelItems, (std::vector<SpinWheelItem>{{D::Coins1, 10},
                                                                 {D::Coins2, 20},
                                                                 {D::Coins3, 30},
                                                                 {D::Coins3, 40},
                                                                 {D::Coins4, 50},
                                                                 {D::Coins5, 100},
                                                                 {D::Coins6, 300},
                                                                 {D::Coins6, 500}}));
    const std::map<BoosterType, int> ones{
        {BoosterType::Lollipop, 1}, {BoosterType::Bomb, 1}, {BoosterType::Switch, 1}, {BoosterType::ColorBomb, 1}};
    EXPECT_EQ(config.ingameBoosterAmount, ones);
    // The loop would pass on an empty map, so the size is checked after it.
    for (const auto& [booster, cost] : config.ingameBoosterCost) EXPECT_EQ(cost, 100);
    EXPECT_EQ(config.ingameBoosterCost.size(), 4u);
    // Zero is not playable: the consistency check reports it at "/maxLives", so a usable file has
    // to give its own value.
    EXPECT_EQ(config.maxLives, 0);
    EXPECT_FALSE(config.adsGameIdIos.has_value());
}

// Maps merge by key and prize lists by position. An entry overwrites just the fields it names, an
// empty one leaves the default at its place as it was, and entries past the end of the defaults
// are added.
TEST(GameConfiguration, FileEntriesMergeIntoTheDefaults) {
    const GameConfiguration config = Read(R"({
        "ingameBoosterCost": {"Bomb": 250},
        "dailyBonus": [{"amount": 15}, {"type": "Lives"}, {"type": "Bomb", "amount": 2}],
        "spinWheelItems": [{}, {}, {}, {}, {}, {}, {}, {"amount": 900},
                           {"type": "Switch", "amount": 1}, {"type": "Coins2"}]
    })");
    EXPECT_EQ(config.ingameBoosterCost, (std::map<BoosterType, int>{{BoosterType::Lollipop, 100},
                                                                    {BoosterType::Bomb, 250},
                                                                    {BoosterType::Switch, 100},
                                                                    {BoosterType::ColorBomb, 100}}));
    // The first entry gives only an amount, so Coins1 stays and 10 becomes 15; the second gives
    // only a type, so Coins2 becomes Lives and the 20 stays. The third gives both, and days four
    // to seven, not in the file, keep their defaults.
    EXPECT_EQ(config.dailyBonus, (std::vector<DailyBonusItem>{{D::Coins1, 15},
                                                              {D::Lives, 20},
                                                              {D::Bomb, 2},
                                                              {D::Coins3, 40},
                                                              {D::Coins4, 50},
                                                              {D::Coins5, 100},
                                                              {D::Coins6, 300}}));
    // Ten entries in the file against eight defaults: eight are merged and two added.
    ASSERT_EQ(config.spinWheelItems.size(), 10u);
    EXPECT_EQ(config.spinWheelItems[6], (SpinWheelItem{D::Coins6, 300}));
    EXPECT_EQ(config.spinWheelItems[7], (SpinWheelItem{D::Coins6, 900}));
    EXPECT_EQ(config.spinWheelItems[8], (SpinWheelItem{D::Switch, 1}));
    // An added entry has no default beneath it, so the amount it leaves out is 0.
    EXPECT_EQ(config.spinWheelItems[9], (SpinWheelItem{D::Coins2, 0}));
}

// Overrides are searched in file order, and the default score applies when none fits. The entry
// without a "$type" belongs to no kind of tile or element, so its 999 must not turn up in any
// lookup.
TEST(GameConfiguration, ScoreLookupsTakeTheFirstMatchingOverride) {
    const GameConfiguration config = Read(R"({
        "defaultTileScore": 7,
        "scoreOverrides": [
            {"score": 999},
            {"$type": "Quillfen.Game.Common.TileScore", "type": "SpecialCandy", "score": 60},
            {"$type": "Quillfen.Game.Common.ElementScore", "type": "Honey", "score": 30},
            {"$type": "Quillfen.Game.Common.TileScore", "type": "SpecialCandy", "score": 80},
            {"$type": "Quillfen.Game.Common.TileScore", "type": "NormalCandy", "score": 20},
            {"$type": "Quillfen.Game.Common.ElementScore", "type": "Honey", "score": 50}
        ]
    })");
    // SpecialCandy is listed with 60 and later with 80, and the first wins; the last two kinds
    // have no override and get the default 7.
    const std::pair<TileScoreType, int> tiles[] = {{TileScoreType::SpecialCandy, 60},
                                                   {TileScoreType::NormalCandy, 20},
                                                   {TileScoreType::SpecialBlock, 7},
                                                   {TileScoreType::Collectable, 7}};
    for (const auto& [kind, score] : tiles) EXPECT_EQ(config.GetTileScore(kind), score) << ToString(kind);
    const std::pair<ElementType, int> elements[] = {{ElementType::Honey, 30}, {ElementType::Ice, 7}};
    for (const auto& [kind, score] : elements) EXPECT_EQ(config.GetElementScore(kind), score) << ToString(kind);

    // The untyped entry still takes up index 0, so the typed ones begin at 1. A cast to a
    // reference throws if the entry was read as another type.
    EXPECT_EQ(dynamic_cast<const TileScore&>(*config.scoreOverrides[1]).ToString(), "SpecialCandy: 60");
    EXPECT_EQ(dynamic_cast<const ElementScore&>(*config.scoreOverrides[2]).ToString(), "Honey: 30");
}

// An override counts only if width and height both match. There is no nearest size or aspect
// ratio, and of two entries with the same size the first is used.
TEST(GameConfiguration, ZoomAndCanvasScalingNeedTheExactScreenSize) {
    const GameConfiguration config = Read(R"({
        "defaultZoomLevel": 1.25, "defaultCanvasScalingMatch": 0.5,
        "resolutionOverrides": [
            {"name": "tall", "width": 1080, "height": 2340, "zoomLevel": 1.4, "canvasScalingMatch": 0},
            {"name": "tablet", "width": 1536, "height": 2048, "zoomLevel": 1.6, "canvasScalingMatch": 1},
            {"name": "tablet again", "width": 1536, "height": 2048, "zoomLevel": 9, "canvasScalingMatch": 9}
        ]
    })");
    struct Case {
        int width, height;
        float zoom, match;
    };
    // 1080x1920 has no entry and gets the defaults, and so does 2340x1080, which is the "tall"
    // size turned on its side. The tall entry's scaling match of 0 must come back as 0, not be
    // taken for a missing value and replaced by 0.5.
    for (const Case& c : {Case{1080, 1920, 1.25f, 0.5f}, Case{1080, 2340, 1.4f, 0.0f}, Case{2340, 1080, 1.25f, 0.5f},
                          Case{1536, 2048, 1.6f, 1.0f}}) {
        EXPECT_FLOAT_EQ(config.GetZoomLevel(c.width, c.height), c.zoom) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(c.width, c.height), c.match) << c.width << "x" << c.height;
    }
}

// Loads the configuration from the game's real assets, so a change to that file can fail here.
// Some values are fixed exactly, while prices and scores only need to be above 0 or in the right
// order.
TEST(GameConfiguration, ShippedFileIsCompleteAndSensible) {
    const auto config =
        Core::FileUtils::LoadJsonFile<GameConfiguration>(Engine::Assets(QUILLFEN_TEST_ASSETS), "game_configuration");
    EXPECT_EQ(config.maxLives, 5);
    EXPECT_EQ(config.timeToNextLife, 1800);
    EXPECT_EQ(config.numExtraMoves, 5);
    EXPECT_EQ(config.numExtraTime, 15);
    EXPECT_GT(config.livesRefillCost, 0);
    EXPECT_GT(config.extraMovesCost, 0);
    EXPECT_GT(config.levelCoins, 0);
    // Every prize shown is one the file writes: no built-in default is left over.
    EXPECT_EQ(config.dailyBonus.size(), 7u);
    EXPECT_EQ(config.spinWheelItems.size(), 8u);
    for (const auto kind : {TileScoreType::NormalCandy, TileScoreType::SpecialCandy, TileScoreType::SpecialBlock,
                            TileScoreType::Collectable}) {
        EXPECT_GT(config.GetTileScore(kind), 0);
    }
    // The lookups fall back to the default score, so being above 0 does not prove an override
    // exists; this order does need at least one, as two fallbacks would be equal.
    EXPECT_GT(config.GetTileScore(TileScoreType::SpecialCandy), config.GetTileScore(TileScoreType::NormalCandy));
    // A 9-column board (8 cells between the outer centres) is fully visible with a margin.
    EXPECT_GT(config.GetZoomLevel(1080, 1920) * 8.0f, 9.0f);
    std::set<std::string> storeIds;
    for (const auto& item : config.iapItems) {
        EXPECT_GT(item.numCoins, 0);
        // Inserting into a set reports false in its second member when the value is already there,
        // which exposes a store id used twice.
        EXPECT_TRUE(storeIds.insert(item.storeId).second) << "duplicate store id " << item.storeId;
    }
    // Also keeps the loop above from passing on an empty list.
    EXPECT_GE(storeIds.size(), 3u);
}

}  // namespace
}  // namespace Quillfen::Game::Common

namespace Quillfen::Game::Common {
namespace {

// Values that read cleanly but break the game: each names its path.
TEST(GameConfiguration, ConsistencyNamesTheFieldAtFault) {
    // The fields a configuration needs to pass, without the braces, so that a case can append its
    // own fields and have only those at fault.
    const std::string sound = R"("maxLives": 5, "timeToNextLife": 1800, "defaultZoomLevel": 1.2)";
    struct Case {
        std::string text;
        std::vector<std::string> paths;
    };
    // The paths are compared in order, so they follow the order of the checks and not that of the
    // text. A field left out is judged by its default: without "maxLives" the value is 0 and is
    // reported. In the screen overrides the first entry has no name and passes, the second is
    // reported as a whole for its 0x0 size, and the third, which gives no zoom, at its
    // "zoomLevel".
    const Case cases[] = {
        {"{" + sound + "}", {}},
        {R"({"timeToNextLife": 1800, "defaultZoomLevel": 1.2})", {"/maxLives"}},
        {R"({"maxLives": -1, "timeToNextLife": 0, "defaultZoomLevel": 1.2})", {"/maxLives", "/timeToNextLife"}},
        {R"({"maxLives": 5, "timeToNextLife": 1800, "defaultZoomLevel": -0.5})", {"/defaultZoomLevel"}},
        {"{" + sound + R"(, "resolutionOverrides": [{"width": 1080, "height": 1920, "zoomLevel": 1.4},
                                                    {"name": "none", "width": 0, "height": 0, "zoomLevel": 1},
                                                    {"width": 768, "height": 1024}]})",
         {"/resolutionOverrides/1", "/resolutionOverrides/2/zoomLevel"}},
        {"{" + sound + R"(, "livesRefillCost": -120, "extraMovesCost": -1, "spinWheelCostIncrement": -50,
                          "levelCoins": -20, "ingameBoosterCost": {"Bomb": -200},
                          "ingameBoosterAmount": {"Switch": -3}, "iapItems": [{"numCoins": 100}, {"numCoins": -100}],
                          "dailyBonus": [{"type": "Coins1", "amount": -10}],
                          "spinWheelItems": [{}, {}, {}, {}, {}, {}, {}, {"amount": -500}]})",
         {"/livesRefillCost", "/extraMovesCost", "/spinWheelCostIncrement", "/levelCoins", "/ingameBoosterCost/Bomb",
          "/ingameBoosterAmount/Switch", "/iapItems/1/numCoins", "/dailyBonus/0/amount", "/spinWheelItems/7/amount"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const auto& problem : Read(c.text).CheckConsistency()) paths.push_back(problem.path);
        EXPECT_EQ(paths, c.paths) << c.text;
    }
    // A file that lists fewer prizes keeps the defaults for the rest, so the short lists are made
    // on the object itself.
    GameConfiguration config = Read("{" + sound + "}");
    config.dailyBonus.clear();
    // Drops the eighth slot; seven prizes would do for the daily bonus but not for the wheel.
    config.spinWheelItems.resize(7);
    std::vector<std::string> lines;
    for (const auto& problem : config.CheckConsistency()) lines.push_back(problem.path + ": " + problem.reason);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "/dailyBonus: holds 0 prizes; the daily bonus needs one for each of its 7 days",
                         "/spinWheelItems: holds 7 prizes; the wheel needs one for each of its 8 slots"}));
}

// The game's own loader refuses such a file as it refuses one that does not read.
TEST(GameConfiguration, LoaderRefusesAnUnusableFile) {
    // Reaching FAIL means that the load went through. The exception's text gives file, path and
    // reason, and an exact match also shows that the zoom is the only problem reported.
    try {
        (void)Core::FileUtils::LoadJsonFile<GameConfiguration>(
            Engine::Assets(std::string(QUILLFEN_TEST_FIXTURES) + "/unusable_config"), "game_configuration");
        FAIL() << "a configuration without a zoom must not load";
    } catch (const Core::DataError& e) {
        EXPECT_STREQ(e.what(),
                     "game_configuration.json: /defaultZoomLevel: is 0; the board is drawn only with a zoom above 0");
    }
}

}  // namespace
}  // namespace Quillfen::Game::Common
