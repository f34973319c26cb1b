/*
 * Fills the reward widgets of the daily bonus and the spin wheel with a picture and an amount.
 * Both look the picture up by the bonus type's numeric value, so the order of a widget's
 * itemSprites must follow DailyBonusType.
 */
#include "game/ui/rewards/RewardWidgets.h"

#include <fmt/format.h>

#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillfen::Game::UI {

const std::vector<std::string>& PrizeSprites() {
    // Built on the first call and then shared, so callers can hold on to the reference.
    static const std::vector<std::string> sprites{"Prize_Coins1", "Prize_Coins2", "Prize_Coins3", "Prize_Coins4",
                                                  "Prize_Coins5", "Prize_Coins6", "Heart",        "Prize_Lollipop",
                                                  "Prize_Bomb",   "Prize_Switch", "ColorBomb"};
    return sprites;
}

namespace {
const std::string& SpriteOf(const std::vector<std::string>& sprites, Common::DailyBonusType type) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    const auto i = static_cast<size_t>(type);
    // A type past the end of the list, or any type with an empty list, yields the empty name.
    return i < sprites.size() ? sprites[i] : none;
}
}  // namespace

void DailyBonusWidget::SetInfo(Common::DailyBonusType type, int amount, bool isActive) {
    // Stored apart from the pictures, so the state is kept even when the widget has no images.
    active = isActive;
    if (itemImage) itemImage->sprite = SpriteOf(itemSprites, type);
    if (amountText) amountText->text = fmt::format("x{}", amount);
    if (bgImage) bgImage->sprite = isActive ? activeBgSprite : inactiveBgSprite;
    if (tickImage) tickImage->gameObject()->SetActive(isActive);
    Engine::Context::Current().changed = true;
}

void SpinWheelWidget::SetInfo(Common::DailyBonusType type, int amount) {
    if (itemImage) itemImage->sprite = SpriteOf(itemSprites, type);
    if (amountText) amountText->text = std::to_string(amount);
    Engine::Context::Current().changed = true;
}

}  // namespace Quillfen::Game::UI
