#pragma once
#include <cstdint>
#include <string>

#include "core/scenes/Popup.h"

namespace Quillfen::Engine {
class Text;
class Transform;
}  // namespace Quillfen::Engine
namespace Quillfen::Game::UI {
class UiSparkles;
}

namespace Quillfen::Game::Popups {

// The coins shop: the balance and one row per offer of the configuration's
// iapItems. A purchase credits the coins at once.
class BuyCoinsPopup : public Core::Popup {
public:
    Engine::Transform* iapItemsParent = nullptr;
    std::string iapRowTemplate = "Popups/IapRow";
    float rowSpacing = 190.0f;  // canvas units from one row to the next, top down
    Engine::Text* numCoinsText = nullptr;
    UI::UiSparkles* coinsParticles = nullptr;

    const char* PopupName() const override { return "BuyCoinsPopup"; }
    void Start() override;
    void OnDestroy() override;
    void OnCoinsChanged(int coins);
    void OnBuyButtonPressed(int numCoins);
    void OnCloseButtonPressed() { Close(); }
    void OpenLoadingPopup() {}
    void CloseLoadingPopup() {}

private:
    uint64_t subscription_ = 0;
};

}  // namespace Quillfen::Game::Popups
