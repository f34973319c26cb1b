#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/common/data/IapItem.h"

namespace Quillfen::Engine {
class GameObject;
class Text;
class Image;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Popups {

class BuyCoinsPopup;

// One offer of the coins shop. Buying credits the coins at once: there is no
// payment step and no store.
class IapRow : public Engine::Behaviour {
public:
    BuyCoinsPopup* buyCoinsPopup = nullptr;
    Engine::GameObject* mostPopular = nullptr;
    Engine::GameObject* bestValue = nullptr;
    Engine::GameObject* discount = nullptr;
    Engine::Text* discountText = nullptr;
    Engine::Text* numCoinsText = nullptr;
    Engine::Text* priceText = nullptr;
    Engine::Image* coinsImage = nullptr;
    std::vector<std::string> coinIcons;  // by CoinIcon
    Common::IapItem cachedItem;

    void Fill(const Common::IapItem& item);
    void OnPurchaseButtonPressed();
};

}  // namespace Quillfen::Game::Popups
