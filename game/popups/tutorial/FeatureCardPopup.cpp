/*
 * Steps through the feature cards in cards_, with page_ as the index of the one on display.
 * SetCards restarts at the first card, and each press of the button turns to the next or, on the
 * last, closes the popup.
 */
#include "game/popups/tutorial/FeatureCardPopup.h"

#include <fmt/format.h>

#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillfen::Game::Popups {

void FeatureCardPopup::SetCards(std::vector<Teaching::Feature> cards) {
    cards_ = std::move(cards);
    page_ = 0;
    ShowPage();
}

void FeatureCardPopup::ShowPage() {
    // With no cards the widgets stay as they were, and a press closes the popup, since 0 + 1 < 0
    // is false.
    if (cards_.empty()) return;
    const Teaching::Card& card = Teaching::CardOf(cards_[static_cast<size_t>(page_)]);
    if (titleText) titleText->text = Tr(card.title);
    if (picture) picture->sprite = card.sprite;
    if (sentenceText) sentenceText->text = Tr(card.sentence);
    const bool several = cards_.size() > 1;
    if (pageText) {
        pageText->text = several ? fmt::format("{} / {}", page_ + 1, cards_.size()) : "";
        pageText->gameObject()->SetActive(several);
    }
    const bool last = page_ + 1 >= static_cast<int>(cards_.size());
    if (buttonText) buttonText->text = last ? Tr("OK") : Tr("Next");
    // Stored on display, so cards not reached before an early close stay unmarked.
    Teaching::MarkShown(context(), card.feature);
    context().changed = true;
}

void FeatureCardPopup::OnNextButtonPressed() {
    if (closing()) return;
    if (page_ + 1 < static_cast<int>(cards_.size())) {
        ++page_;
        ShowPage();
    } else {
        Close();
    }
}

}  // namespace Quillfen::Game::Popups
