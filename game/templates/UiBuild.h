#pragma once
#include <string>

#include "engine/render/Draw.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Engine {
class Text;
class Image;
class Canvas;
}  // namespace Quillfen::Engine

// Small helpers that scene and popup layouts are written with.
namespace Quillfen::Game::Templates::Ui {

// A screen-space canvas scaled from the 1080 x 1920 reference.
Engine::Canvas* MakeCanvas(const std::string& name, float match = 0.5f, int sortingOrder = 0);

// Gives a scene's canvas the configured width-or-height match: the
// configuration's default, or the match of its entry for this screen size.
// Without the application manager (nothing configured) the canvas keeps its own.
void UseConfiguredScaling(Engine::Canvas* canvas);

// A rectangle anchored at (ax, ay) of its parent (0..1, y up), at an offset, of a size.
Engine::RectTransform* Place(Engine::RectTransform* rt, Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size);

Engine::Text* MakeText(Engine::Transform* parent, const std::string& name, const std::string& text, float fontSize,
                       Engine::Color color, Engine::TextAlign align = Engine::TextAlign::MiddleCenter);
Engine::Image* MakeImage(Engine::Transform* parent, const std::string& name, const std::string& sprite,
                         Engine::Color color = Engine::Color::White());

}  // namespace Quillfen::Game::Templates::Ui
