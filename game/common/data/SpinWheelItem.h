/*
 * Pairs a prize kind with its amount as plain data. Equality is generated from the members, so a
 * field added later is compared as well.
 */
#pragma once
#include <string_view>

#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// One prize segment of the spin wheel.
struct SpinWheelItem {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.SpinWheelItem";

    DailyBonusType type = DailyBonusType::Coins1;
    int amount = 0;

    bool operator==(const SpinWheelItem&) const = default;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

}  // namespace Quillfen::Game::Common
