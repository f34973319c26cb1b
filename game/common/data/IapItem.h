/*
 * Holds one coin pack as plain data with a default for each field. Fields hands every member to a
 * visitor under its name, so the same list of names serves whatever visitor is passed in.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// One row of the coins shop.
struct IapItem {
    static constexpr std::string_view kTypeName = "Quillfen.Game.Common.IapItem";

    std::string storeId;  // the store's product identifier
    int numCoins = 0;
    int discount = 0;  // percent
    bool mostPopular = false;
    bool bestValue = false;
    CoinIcon coinIcon = CoinIcon::VerySmall;

    template <class V>
    void Fields(V& v) {
        // These strings are the keys the visitor sees, separate from the member names.
        v("storeId", storeId);
        v("numCoins", numCoins);
        v("discount", discount);
        v("mostPopular", mostPopular);
        v("bestValue", bestValue);
        v("coinIcon", coinIcon);
    }
};

}  // namespace Quillfen::Game::Common
