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
// One episode's land (hills, trees, ponds and flowers on a clear background), w x h units, with the road through `road`
// (points with y up from the picture's bottom). Returns the generated sprite's name.
std::string Episode(Engine::Context& ctx, int episode, float w, float h, const std::vector<Engine::Vec2>& road);

// The sprite `name` turned counter-clockwise by 0, step, 2 step ... (count
// pictures), each drawn once as it is, for a decoration that turns by showing
// them in turn. Names of generated sprites; empty when the sprite is missing.
std::vector<std::string> Turned(Engine::Context& ctx, const std::string& name, int count, float step);

}  // namespace Quillfen::Game::Templates::MapArt
