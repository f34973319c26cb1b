#pragma once
#include <functional>

#include "engine/scene/Context.h"
#include "engine/scene/Object.h"

namespace Quillfen::Game::Common {

// What the economy asks of the level being played: whether a game is at stake,
// so that quitting now gives it up and costs a life. The scene a level is played
// in carries one and answers through inPlayOrContinueOffer; while it exists it is
// its context's instance (no level loaded, there is none).
class GameAtStake final : public Engine::Component {
public:
    GameAtStake() { frameHooks_ = false; }
    // A game is being played or waits at its continue offer.
    std::function<bool()> inPlayOrContinueOffer;

    bool InPlayOrContinueOffer() const { return inPlayOrContinueOffer && inPlayOrContinueOffer(); }
    void Awake() override { context().SetInstance(this); }
};

}  // namespace Quillfen::Game::Common
