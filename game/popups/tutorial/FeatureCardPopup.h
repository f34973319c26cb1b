#pragma once
#include <vector>

#include "core/scenes/Popup.h"
#include "game/popups/tutorial/Teaching.h"

namespace Quillfen::Engine {
class Image;
class Text;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Popups {

// The cards a level opens with, one feature a card: a picture and a sentence.
// "Next" turns to the following card, "OK" on the last one closes; each card
// is stored as shown when it shows.
class FeatureCardPopup : public Core::Popup {
public:
    Engine::Text* titleText = nullptr;
    Engine::Image* picture = nullptr;
    Engine::Text* sentenceText = nullptr;
    Engine::Text* pageText = nullptr;  // "2 / 4" when there are several
    Engine::Text* buttonText = nullptr;

    const char* PopupName() const override { return "FeatureCardPopup"; }
    void SetCards(std::vector<Teaching::Feature> cards);
    void OnNextButtonPressed();
    int page() const { return page_; }
    const std::vector<Teaching::Feature>& cards() const { return cards_; }

private:
    void ShowPage();
    std::vector<Teaching::Feature> cards_;
    int page_ = 0;
};

}  // namespace Quillfen::Game::Popups
