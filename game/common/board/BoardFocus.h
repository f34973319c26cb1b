#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/ui/events/IKeyboardFocusHandler.h"

namespace Quillfen::Game::Common {

class GameBoard;

// The keyboard and gamepad focus on the board: a ring over one cell that the arrows
// move; Enter, Space or A press the piece under it through the board's own input
// step, as a tap there would (GameBoard::HandleInput takes it). It gives the focus
// up while the interface covers the middle of the board (a popup's panel). A tap moves
// it to the tapped cell.
class BoardFocus : public Engine::Behaviour, public Engine::IKeyboardFocusHandler {
public:
    GameBoard* board = nullptr;
    int x = 0, y = 0;  // the focused cell

    bool CanTakeFocus() const override;
    bool OnNavigate(Engine::NavKey direction) override;
    void OnSubmit() override;
    void OnFocusChanged(bool focused) override;

    // A key asked for a press on the focused cell in this frame (once).
    bool TakeSubmit();
    void FollowPointer(int cellX, int cellY);
    // The ring is on screen.
    bool ringVisible() const { return ringVisible_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::GameObject* ring_ = nullptr;
    bool placed_ = false;
    bool ringVisible_ = false;
    uint64_t submitFrame_ = UINT64_MAX;
};

}  // namespace Quillfen::Game::Common
