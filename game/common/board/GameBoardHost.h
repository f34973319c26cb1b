#pragma once
#include "game/common/data/ComplimentType.h"

namespace Quillfen::Game::Common {

// What the board asks of the scene it is played in. The game scene implements
// it; tools and tests may leave the board without a host.
class GameBoardHost {
public:
    // After every settle and when a countdown reaches 0.
    virtual void CheckEndGame() = 0;
    // After a run of cascades.
    virtual void ShowComplimentText(ComplimentType type) = 0;
    // While the board reshuffles a position with no moves.
    virtual void OpenRegenerateNotice() = 0;
    // At the end of the award sequence of a won level.
    virtual void OpenWinPopup() = 0;
    // A booster has been used, or its pick abandoned.
    virtual void DisableBoosterMode() = 0;
    // The award sequence started (the award notice shows).
    virtual void OpenAwardNotice() {}

protected:
    ~GameBoardHost() = default;
};

}  // namespace Quillfen::Game::Common
