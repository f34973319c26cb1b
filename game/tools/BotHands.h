#pragma once
// The bot's hands on the four boosters (for Bot.cpp and BotReplay.cpp only).
#include "game/common/board/BoosterButton.h"
#include "game/tools/Bot.h"

namespace Quillfen::Game::Tools {

// The bot's hand on a booster: which one, and the stock it shows (nowhere).
struct BotBoosterButton final : Common::BoosterButton {
    Common::BoosterType type;
    explicit BotBoosterButton(Common::BoosterType t) : type(t) {}
    Common::BoosterType Booster() const override { return type; }
    void UpdateAmount(int) override {}
};

struct Bot::BoosterHands {
    BotBoosterButton hands[4] = {
        BotBoosterButton(Common::BoosterType::Lollipop), BotBoosterButton(Common::BoosterType::Bomb),
        BotBoosterButton(Common::BoosterType::Switch), BotBoosterButton(Common::BoosterType::ColorBomb)};
    BotBoosterButton* Of(Common::BoosterType t) { return &hands[static_cast<int>(t)]; }
};

}  // namespace Quillfen::Game::Tools
