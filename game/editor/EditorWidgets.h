#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Draw.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {
class Button;
class Image;
class Text;
class Transform;
class RectTransform;
}  // namespace Quillfen::Engine

// The editor's widgets, in the look of the game's menus (rounded wells, the
// game font, coloured buttons), laid out from the top-left corner of their
// parent in canvas units.
namespace Quillfen::Game::Editor::Widgets {

// What the help line says while the pointer is over an object (or a child of
// it).
class Hint final : public Engine::Component {
public:
    Hint() { frameHooks_ = false; }
    std::string text;
};

// What a right click on an object (or a child of it) does: ten steps of a stepper.
class RightClick final : public Engine::Component {
public:
    RightClick() { frameHooks_ = false; }
    std::function<void()> action;
};
// Gives a button its right click.
void OnRightClick(Engine::Button* button, std::function<void()> action);

enum class Look { Green, Orange, Blue, Red, Purple, Grey, Dark };

// The rectangle x, y (from the parent's top-left corner, y down), w x h.
Engine::RectTransform* At(Engine::RectTransform* rt, float x, float y, float w, float h);

// A rounded well with a gold title, for a panel of the editor.
Engine::Transform* Panel(Engine::Transform* parent, const std::string& name, const std::string& title, float x, float y,
                         float w, float h);

// A pressable rounded button: acts at once on a click (no animation delay),
// with a label.
Engine::Button* MakeButton(Engine::Transform* parent, const std::string& name, const std::string& label, Look look,
                           float x, float y, float w, float h, std::function<void()> onClick,
                           const std::string& hint = "");
// A button showing a sprite on a dark tile (the palette, colours, boosters).
Engine::Button* SpriteButton(Engine::Transform* parent, const std::string& name, const std::string& sprite, float x,
                             float y, float size, std::function<void()> onClick, const std::string& hint = "",
                             float spriteRotation = 0);
// A text from the top-left corner, left aligned unless told otherwise.
Engine::Text* Label(Engine::Transform* parent, const std::string& name, const std::string& text, float fontSize,
                    float x, float y, float w, float h, Engine::Color color,
                    Engine::TextAlign align = Engine::TextAlign::MiddleLeft);
// "name   [-] value [+]": the value text, for the caller to keep up to date. A right click
// on - or + takes ten steps.
Engine::Text* Stepper(Engine::Transform* parent, const std::string& name, const std::string& title, float x, float y,
                      float w, const std::function<void(int direction)>& onStep, const std::string& hint);

// A gold ring of size x size, to lay over the chosen one of a row of tiles.
Engine::Image* Ring(Engine::Transform* parent, const std::string& name, float size);

// The label of a button (its first text).
Engine::Text* LabelOf(Engine::Button* button);

}  // namespace Quillfen::Game::Editor::Widgets
