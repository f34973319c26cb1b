#pragma once
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {
class Context;
}

// The level map's landscape, drawn as SVG at the size it is shown.
namespace Quillfen::Game::Templates::MapArt {

// The flat ground of an episode (under its picture and out to the window's edges).
Engine::Color Ground(int episode);
// One episode's land (hills, trees, ponds and flowers on a clear background), w x h units, with the road through `road` (points with
// y up from the picture's bottom). Returns the generated sprite's name.
std::string Episode(Engine::Context& ctx, int episode, float w, float h, const std::vector<Engine::Vec2>& road);

}  // namespace Quillfen::Game::Templates::MapArt
