/*
 * Ties every enumeration here to a table of its spellings, so that values can be turned into text
 * and back by shared core code. Each enumeration has one array of name and number pairs in
 * EnumTables and one DescribeEnum overload that returns the array together with the type's own
 * name. ToString starts from a value and goes through Core::EnumName, which picks the overload by
 * the value's type. A new enumerator therefore needs two edits, one in the enumeration and one in
 * its table; a new enumeration needs a table and an overload as well.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "core/data/EnumDescription.h"

// The enumerations of the level and configuration files. Their numbers are part of the file
// format and of preference keys ("num_boosters_0"); never renumber them.
namespace Quillfen::Game::Common {

// Blue to Yellow run in the same order, 0 to 5, as the first six values of CandyType and of
// SpecialCandyType: purple is 3 in all three.
enum class CandyColor : std::int32_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };

enum class CandyType : std::int32_t {
    BlueCandy = 0,
    GreenCandy = 1,
    OrangeCandy = 2,
    PurpleCandy = 3,
    RedCandy = 4,
    YellowCandy = 5,
    // Has no counterpart in CandyColor, whose numbers end at 5, so a 6 must be resolved to a real
    // colour before it is used as one.
    RandomCandy = 6,
};

enum class ElementType : std::int32_t { None = 0, Honey = 1, Ice = 2, Syrup1 = 3, Syrup2 = 4 };

enum class SpecialBlockType : std::int32_t { Marshmallow = 0, Chocolate = 1, Unbreakable = 2 };

enum class SpecialCandyType : std::int32_t {
    BlueCandyWrapped = 0,
    GreenCandyWrapped = 1,
    OrangeCandyWrapped = 2,
    PurpleCandyWrapped = 3,
    RedCandyWrapped = 4,
    YellowCandyWrapped = 5,
    // From here on the names carry no colour, so the number doubles as a CandyColor only below 6:
    // 4 is red, but 7 is a vertical rocket.
    RocketHorizontal = 6,
    RocketVertical = 7,
    WrappedCandy = 8,
    ColorBomb = 9,
};

enum class CollectableType : std::int32_t { Cherry = 0, Watermelon = 1 };

enum class LimitType : std::int32_t { Moves = 0, Time = 1 };

enum class AwardedSpecialCandyType : std::int32_t { Striped = 0, Wrapped = 1 };

// Lollipop is the bolt cutter.
enum class BoosterType : std::int32_t { Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3 };

enum class TileScoreType : std::int32_t { NormalCandy = 0, SpecialCandy = 1, SpecialBlock = 2, Collectable = 3 };

// The six coin kinds differ only in their picture.
enum class DailyBonusType : std::int32_t {
    Coins1 = 0,
    Coins2 = 1,
    Coins3 = 2,
    Coins4 = 3,
    Coins5 = 4,
    Coins6 = 5,
    Lives = 6,
    // The four boosters sit 7 above their BoosterType numbers: Switch is 2 there and 9 here. A
    // plain cast between the two types gives the wrong kind, as BoosterType::Bomb, 1, would become
    // Coins2.
    Lollipop = 7,
    Bomb = 8,
    Switch = 9,
    ColorBomb = 10,
};

enum class CoinIcon : std::int32_t {
    VerySmall = 0,
    Small = 1,
    MediumSmall = 2,
    MediumLarge = 3,
    Large = 4,
    VeryLarge = 5
};

namespace EnumTables {
using V = Core::EnumDescription::Value;
// The numbers in these tables are typed by hand a second time, and the compiler does not compare
// them with the enumerators, so both must be changed together.
inline constexpr V kCandyColor[] = {{"Blue", 0}, {"Green", 1}, {"Orange", 2}, {"Purple", 3}, {"Red", 4}, {"Yellow", 5}};
inline constexpr V kCandyType[] = {{"BlueCandy", 0}, {"GreenCandy", 1},  {"OrangeCandy", 2}, {"PurpleCandy", 3},
                                   {"RedCandy", 4},  {"YellowCandy", 5}, {"RandomCandy", 6}};
inline constexpr V kElementType[] = {{"None", 0}, {"Honey", 1}, {"Ice", 2}, {"Syrup1", 3}, {"Syrup2", 4}};
inline constexpr V kSpecialBlockType[] = {{"Marshmallow", 0}, {"Chocolate", 1}, {"Unbreakable", 2}};
inline constexpr V kSpecialCandyType[] = {
    {"BlueCandyWrapped", 0}, {"GreenCandyWrapped", 1},  {"OrangeCandyWrapped", 2}, {"PurpleCandyWrapped", 3},
    {"RedCandyWrapped", 4},  {"YellowCandyWrapped", 5}, {"RocketHorizontal", 6},   {"RocketVertical", 7},
    {"WrappedCandy", 8},     {"ColorBomb", 9}};
inline constexpr V kCollectableType[] = {{"Cherry", 0}, {"Watermelon", 1}};
inline constexpr V kLimitType[] = {{"Moves", 0}, {"Time", 1}};
inline constexpr V kAwardedSpecialCandyType[] = {{"Striped", 0}, {"Wrapped", 1}};
inline constexpr V kBoosterType[] = {{"Lollipop", 0}, {"Bomb", 1}, {"Switch", 2}, {"ColorBomb", 3}};
inline constexpr V kTileScoreType[] = {
    {"NormalCandy", 0}, {"SpecialCandy", 1}, {"SpecialBlock", 2}, {"Collectable", 3}};
inline constexpr V kDailyBonusType[] = {{"Coins1", 0}, {"Coins2", 1}, {"Coins3", 2},    {"Coins4", 3},
                                        {"Coins5", 4}, {"Coins6", 5}, {"Lives", 6},     {"Lollipop", 7},
                                        {"Bomb", 8},   {"Switch", 9}, {"ColorBomb", 10}};
inline constexpr V kCoinIcon[] = {{"VerySmall", 0},   {"Small", 1}, {"MediumSmall", 2},
                                  {"MediumLarge", 3}, {"Large", 4}, {"VeryLarge", 5}};
}  // namespace EnumTables

// Found by argument lookup from Core::EnumName, Core::EnumFromName and the data reader.
constexpr Core::EnumDescription DescribeEnum(CandyColor) { return {"CandyColor", EnumTables::kCandyColor}; }
// The parameter has no name because only its type matters, for choosing the overload. The
// overloads must stay in the namespace of the enumerations, since argument lookup would not find
// them inside EnumTables.
constexpr Core::EnumDescription DescribeEnum(CandyType) { return {"CandyType", EnumTables::kCandyType}; }
constexpr Core::EnumDescription DescribeEnum(ElementType) { return {"ElementType", EnumTables::kElementType}; }
constexpr Core::EnumDescription DescribeEnum(SpecialBlockType) {
    return {"SpecialBlockType", EnumTables::kSpecialBlockType};
}
constexpr Core::EnumDescription DescribeEnum(SpecialCandyType) {
    return {"SpecialCandyType", EnumTables::kSpecialCandyType};
}
constexpr Core::EnumDescription DescribeEnum(CollectableType) {
    return {"CollectableType", EnumTables::kCollectableType};
}
constexpr Core::EnumDescription DescribeEnum(LimitType) { return {"LimitType", EnumTables::kLimitType}; }
constexpr Core::EnumDescription DescribeEnum(AwardedSpecialCandyType) {
    return {"AwardedSpecialCandyType", EnumTables::kAwardedSpecialCandyType};
}
constexpr Core::EnumDescription DescribeEnum(BoosterType) { return {"BoosterType", EnumTables::kBoosterType}; }
constexpr Core::EnumDescription DescribeEnum(TileScoreType) { return {"TileScoreType", EnumTables::kTileScoreType}; }
constexpr Core::EnumDescription DescribeEnum(DailyBonusType) { return {"DailyBonusType", EnumTables::kDailyBonusType}; }
constexpr Core::EnumDescription DescribeEnum(CoinIcon) { return {"CoinIcon", EnumTables::kCoinIcon}; }

// The value's name as data files spell it ("Purple"); empty for a number with no name.
template <Core::DescribedEnum E>
std::string_view ToString(E value) {
    // The text depends on the type as well as the number: CandyColor::Red gives "Red", while
    // CandyType::RedCandy, also 4, gives "RedCandy".
    return Core::EnumName(value);
}

}  // namespace Quillfen::Game::Common
