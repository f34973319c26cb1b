#pragma once
#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

// Lines up the active children of its object in a centred row (goal elements),
// each `spacing` canvas units apart, whenever they change.
class RowLayout : public Engine::Component {
public:
    float spacing = 160.0f;
    void LateUpdate() override;

private:
    size_t arranged_ = static_cast<size_t>(-1);
};

}  // namespace Quillfen::Game::UI
