/*
 * Wraps the popup kit's button makers so that a press plays the click sound and then runs the
 * caller's action. Layout, style and operation name pass through unchanged; only the callback is
 * replaced.
 */
#pragma once
#include <functional>
#include <utility>

#include "core/sound/SoundManager.h"
#include "game/templates/PopupKit.h"

// The kit's buttons for the home scene, the map and their popups: each press
// also clicks ("Button").
namespace Quillfen::Game::Templates::MenuKit {

// The returned function owns the action, so the caller need not keep it.
inline std::function<void()> WithClick(std::function<void()> onClick) {
    return [onClick = std::move(onClick)] {
        // The sound comes first, because the action may close the popup that the button belongs
        // to.
        Core::SoundManager::Play("Button");
        // Calling an empty std::function throws, so a button without an action just clicks.
        if (onClick) onClick();
    };
}

inline Core::AnimatedButton* Button(Engine::Transform* parent, const std::string& name, const std::string& label,
                                    Kit::ButtonStyle style, Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size,
                                    const std::string& operation, std::function<void()> onClick) {
    return Kit::MakeButton(parent, name, label, style, anchor, offset, size, operation, WithClick(std::move(onClick)));
}

inline Core::AnimatedButton* IconButton(Engine::Transform* parent, const std::string& name, const std::string& sprite,
                                        Kit::ButtonStyle style, Engine::Vec2 anchor, Engine::Vec2 offset, float size,
                                        const std::string& operation, std::function<void()> onClick) {
    return Kit::MakeIconButton(parent, name, sprite, style, anchor, offset, size, operation,
                               WithClick(std::move(onClick)));
}

inline Core::AnimatedButton* CloseButton(Engine::Transform* panel, const std::string& operation,
                                         std::function<void()> onClick) {
    return Kit::MakeCloseButton(panel, operation, WithClick(std::move(onClick)));
}

}  // namespace Quillfen::Game::Templates::MenuKit
