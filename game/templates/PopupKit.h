#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Math.h"

namespace Quillfen::Engine {
class Context;
class GameObject;
class Transform;
class Text;
class Image;
class RectTransform;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
}

// The look shared by every popup and menu: rounded panels drawn as SVG at the
// exact size they are shown, the game font, coloured buttons that squash when
// pressed, stars and coins from the piece art.
namespace Quillfen::Game::Templates::Kit {

enum class ButtonStyle { Green, Orange, Blue, Red, Purple, Grey };

namespace Palette {
inline constexpr Engine::Color Cream = Engine::Color::Hex(0xfff4d6);
inline constexpr Engine::Color Ink = Engine::Color::Hex(0x3b2a5c);
inline constexpr Engine::Color Outline = Engine::Color::Hex(0x2a1f3d);
inline constexpr Engine::Color Gold = Engine::Color::Hex(0xffc94a);
inline constexpr Engine::Color Muted = Engine::Color::Hex(0x7c6a9a);
inline constexpr Engine::Color Warning = Engine::Color(0.9f, 0.1f, 0.1f, 1.0f);
}  // namespace Palette

// A rounded rectangle of exactly w x h canvas units (registered once per look).
std::string RoundedRect(Engine::Context& ctx, float w, float h, float radius, uint32_t top, uint32_t bottom,
                        uint32_t stroke, float strokeWidth);

struct PopupFrame {
    Engine::GameObject* root = nullptr;  // carries the popup component, animator and canvas group
    Engine::Transform* safe = nullptr;   // the 1080 x 1920 area, centred and fitted to the window
    Engine::Transform* panel = nullptr;  // the rounded panel; content goes here
    Engine::Text* title = nullptr;
};

// The frame of a popup: a full-screen root (with CanvasGroup and an animator
// playing "Open" and "Close"), the fitted area, a cream panel of `size` with a
// ribbon holding the title. `y` moves the panel up or down in the area.
PopupFrame MakePopupFrame(Engine::Transform* parent, const std::string& name, Engine::Vec2 size,
                          const std::string& title, float y = 0);

// A button with a label, on a panel or a bar: coloured, rounded, with the
// press squash; its click runs `onClick`. `operation` names what it does.
Core::AnimatedButton* MakeButton(Engine::Transform* parent, const std::string& name, const std::string& label,
                                 ButtonStyle style, Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size,
                                 const std::string& operation, std::function<void()> onClick);
// A round button showing a sprite (close, pause, settings).
Core::AnimatedButton* MakeIconButton(Engine::Transform* parent, const std::string& name, const std::string& sprite,
                                     ButtonStyle style, Engine::Vec2 anchor, Engine::Vec2 offset, float size,
                                     const std::string& operation, std::function<void()> onClick);
// The red round close button in the panel's top-right corner.
Core::AnimatedButton* MakeCloseButton(Engine::Transform* panel, const std::string& operation,
                                      std::function<void()> onClick);

// A text in the panel's ink colour, without outline.
Engine::Text* MakeLabel(Engine::Transform* parent, const std::string& name, const std::string& text, float fontSize,
                        Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size,
                        Engine::Color color = Palette::Ink);
// A sprite in a rectangle.
Engine::Image* MakeIcon(Engine::Transform* parent, const std::string& name, const std::string& sprite,
                        Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size);
// A rounded inset well (counts, goal rows).
Engine::Image* MakeWell(Engine::Transform* parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 offset,
                        Engine::Vec2 size);

}  // namespace Quillfen::Game::Templates::Kit
