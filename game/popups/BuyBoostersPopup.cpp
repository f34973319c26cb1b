/*
 * Shows one booster type with its pack size and price, and sells a pack for coins while a level is
 * being played. SetBooster must run before Start, because it stores the type whose price Start
 * compares with the coins. A press on the buy button works out the cost and the new stock, writes
 * the stock to the preferences and hands the same number to the button that opened the shop.
 * OpenCoinsPopup is the side path: it closes this popup, opens the coins shop and arranges for a
 * new instance to come back with the same opener.
 */
#include "game/popups/BuyBoostersPopup.h"

#include <cstring>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/ui/hud/BoosterBar.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;

namespace {
void Play(const char* sound) { Core::SoundManager::Play(sound); }
// A type missing from the configuration counts as 0. The lookup uses find because operator[]
// cannot be called on a const map.
int MapValue(const std::map<BoosterType, int>& map, BoosterType type) {
    auto it = map.find(type);
    return it == map.end() ? 0 : it->second;
}
}  // namespace

BuyBoostersPopup::Texts BuyBoostersPopup::TextsOf(BoosterType type) {
    switch (type) {
        case BoosterType::Lollipop:
            return {Tr("Bolt cutter"), Tr("Destroy one link of your choice on the board.")};
        case BoosterType::Bomb:
            return {Tr("Bomb"), Tr("Destroy all the adjacent links.")};
        case BoosterType::Switch:
            return {Tr("Switch"), Tr("Switch two links.")};
        case BoosterType::ColorBomb:
            return {Tr("Color bomb"), Tr("Destroy all the links of the same random color.")};
    }
    // Reached only by a value that none of the cases names; the name and description are then
    // blank.
    return {"", ""};
}

bool BuyBoostersPopup::InGameScene() const {
    const Core::BaseScene* scene = parentScene.Get();
    return scene && std::strcmp(scene->SceneName(), "GameScene") == 0;
}

// The cast picks the BoosterButton overload. Without it the call would resolve to this same
// function and recurse without end.
void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton* pressed) { SetBooster(static_cast<BoosterButton*>(pressed)); }

// A null opener is accepted: the popup then shows the Lollipop booster, and a purchase has no
// button to update.
void BuyBoostersPopup::SetBooster(BoosterButton* opener) {
    buyButton = opener;
    type_ = opener ? opener->Booster() : BoosterType::Lollipop;
    const Texts texts = TextsOf(type_);
    if (boosterImage) {
        switch (type_) {
            case BoosterType::Lollipop:
                boosterImage->sprite = lollipopSprite;
                break;
            case BoosterType::Bomb:
                boosterImage->sprite = bombSprite;
                break;
            case BoosterType::Switch:
                boosterImage->sprite = switchSprite;
                break;
            case BoosterType::ColorBomb:
                boosterImage->sprite = colorBombSprite;
                break;
        }
        // Runs after the sprite is assigned, so that the size comes from the new picture and not
        // from the previous one.
        boosterImage->SetNativeSize();
    }
    if (boosterNameText) boosterNameText->text = texts.name;
    if (boosterDescriptionText) boosterDescriptionText->text = texts.description;
    if (auto* manager = PuzzleMatchManager::instance()) {
        if (boosterAmountText)
            boosterAmountText->text = std::to_string(MapValue(manager->gameConfig.ingameBoosterAmount, type_));
        if (boosterCostText)
            boosterCostText->text = std::to_string(MapValue(manager->gameConfig.ingameBoosterCost, type_));
    }
    context().changed = true;
}

void BuyBoostersPopup::Start() {
    Popup::Start();
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->coinsSystem) return;
    const int coins = manager->coinsSystem->Coins();
    if (numCoinsText) numCoinsText->text = std::to_string(coins);
    // Having exactly the price is enough: at a cost of 100, a balance of 100 leaves the button on
    // and 99 turns it off. Outside the game scene this is false whatever the balance, so the price
    // is not reddened there.
    const bool short_ = InGameScene() && MapValue(manager->gameConfig.ingameBoosterCost, type_) > coins;
    if (short_) {
        if (boosterCostText) boosterCostText->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
        if (button) {
            if (buttonImage) buttonImage->color = Color(0.5f, 0.5f, 0.5f, 0.5f);
            button->interactable = false;
        }
    }
    // Coins are sold in a level only: the shop outside one sells nothing either.
    if (coinsShopButton) coinsShopButton->SetActive(InGameScene());
    if (getCoinsButton) getCoinsButton->SetActive(short_);
}

void BuyBoostersPopup::OpenCoinsPopup() {
    Core::BaseScene* scene = parentScene.Get();
    // The closing() test keeps a second press from opening another coins shop while this popup
    // animates away.
    if (!scene || !InGameScene() || closing()) return;
    BoosterButton* opener = buyButton;
    Handle<Core::BaseScene> owner(scene);
    Close();
    scene->OpenPopup<Core::Popup>("Popups/BuyCoinsPopup", [owner, opener](Core::Popup* shop) {
        if (!shop) return;
        shop->onClose.AddListener([owner, opener] {
            if (!owner) return;
            // Once the coins shop has left the stack (its close is still under way here).
            Tween::DelayedCall(owner->gameObject(), 0.0f, [owner, opener] {
                // The scene is tested again because it may have gone between the coins shop's
                // close and this delayed call.
                if (owner)
                    owner->OpenPopup<BuyBoostersPopup>("Popups/BuyBoostersPopup", [opener](BuyBoostersPopup* again) {
                        if (again) again->SetBooster(opener);
                    });
            });
        });
    });
}

void BuyBoostersPopup::OnBuyButtonPressed() {
    const std::string key = Core::PreferenceKeys::NumBoosters(static_cast<int>(type_));
    PreferenceStore& prefs = *context().prefs;
    // A negative stored value counts as no stock, so a pack of 3 bought on top of -1 gives 3.
    const int stock = std::max(prefs.GetInt(key), 0);
    // Every press closes the shop; the purchase plays out while it animates away.
    Close();
    if (!InGameScene()) return;
    auto* manager = PuzzleMatchManager::instance();
    if (!manager || !manager->coinsSystem) return;
    const int cost = MapValue(manager->gameConfig.ingameBoosterCost, type_);
    // The balance is read again here, since Start looked at it only once. When it falls short,
    // nothing is spent or stored.
    if (cost > manager->coinsSystem->Coins()) {
        Play("Button");
        return;
    }
    manager->coinsSystem->SpendCoins(cost);
    if (coinParticles) coinParticles->Play();
    Play("CoinsPopButton");
    // With 2 in stock and a pack of 3, 5 is both saved and shown on the opener.
    const int fresh = stock + MapValue(manager->gameConfig.ingameBoosterAmount, type_);
    prefs.SetInt(key, fresh);
    if (buyButton) buyButton->UpdateAmount(fresh);
}

}  // namespace Quillfen::Game::Popups
