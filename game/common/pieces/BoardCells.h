#pragma once

namespace Quillfen::Engine {
class GameObject;
}

namespace Quillfen::Game::Common {

// What a piece may ask of the board it lies on: the grid's size and the piece
// in a cell (null for an empty cell, a hole or a position off the board).
class BoardCells {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Engine::GameObject* GetTile(int x, int y) const = 0;

protected:
    ~BoardCells() = default;
};

}  // namespace Quillfen::Game::Common
