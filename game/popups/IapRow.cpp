/*
 * Displays one coin offer and credits it when pressed. Fill copies the offer into cachedItem, from
 * which the purchase later takes its amount, so it has to run before the button is used.
 */
#include "game/popups/IapRow.h"

#include <fmt/format.h>

#include "core/sound/SoundManager.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/ui/rewards/CoinFlight.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;

void IapRow::Fill(const IapItem& item) {
    cachedItem = item;
    if (numCoinsText) numCoinsText->text = FormatCoins(item.numCoins);
    if (item.discount >= 1) {
        if (discountText) discountText->text = fmt::format("{}%", item.discount);
    } else if (discount) {
        // Fill only ever hides badges, so the template has to supply them active.
        discount->SetActive(false);
    }
    // At most one badge, most popular first.
    if (item.mostPopular) {
        // An offer with both flags set shows only the most popular badge.
        if (bestValue) bestValue->SetActive(false);
    } else {
        if (mostPopular) mostPopular->SetActive(false);
        if (!item.bestValue && bestValue) bestValue->SetActive(false);
    }
    // As an unsigned index, a negative value would become huge, so the single comparison below
    // rejects it too.
    const auto icon = static_cast<size_t>(item.coinIcon);
    if (coinsImage && icon < coinIcons.size()) {
        coinsImage->sprite = coinIcons[icon];
        coinsImage->SetNativeSize();
    }
    // No payment: the coins are credited at once, so the pack is shown as what it is, free.
    if (priceText) priceText->text = Tr("Free");
}

void IapRow::OnPurchaseButtonPressed() {
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->coinsSystem) return;
    manager->coinsSystem->BuyCoins(cachedItem.numCoins);
    // The coins are already credited here; the flight is decoration and is skipped if either end
    // is missing.
    if (buyCoinsPopup && coinsImage && buyCoinsPopup->numCoinsText)
        UI::CoinFlight::Launch(coinsImage->GetComponent<RectTransform>(),
                               buyCoinsPopup->numCoinsText->GetComponent<RectTransform>(), cachedItem.numCoins);
    Core::SoundManager::Play("Button");
}

}  // namespace Quillfen::Game::Popups
