/*
 * Turns the written name of a key or gamepad button into the navigation action it triggers;
 * several names can share one action.
 */
#include "engine/scene/Input.h"

#include <array>
#include <utility>

namespace Quillfen::Engine {

std::optional<NavKey> Input::NavKeyFromName(std::string_view name) {
    // The row count is part of the type: a size above the rows given would add empty names at the
    // end, and those would match an empty string.
    static constexpr std::array<std::pair<std::string_view, NavKey>, 22> kNames{{
        {"Up", NavKey::Up},
        {"Down", NavKey::Down},
        {"Left", NavKey::Left},
        {"Right", NavKey::Right},
        {"Tab", NavKey::Next},
        {"Shift+Tab", NavKey::Previous},
        {"Return", NavKey::Submit},
        {"Enter", NavKey::Submit},
        {"Space", NavKey::Submit},
        {"Escape", NavKey::Back},
        {"Esc", NavKey::Back},
        {"AC Back", NavKey::Back},
        {"DPadUp", NavKey::Up},
        {"DPadDown", NavKey::Down},
        {"DPadLeft", NavKey::Left},
        {"DPadRight", NavKey::Right},
        {"A", NavKey::Submit},
        {"B", NavKey::Back},
        {"Back", NavKey::Back},
        {"Keypad Enter", NavKey::Submit},
        {"LeftShoulder", NavKey::Previous},
        {"RightShoulder", NavKey::Next},
    }};
    // Whole names are compared, case included, so "up" finds nothing.
    for (const auto& [n, key] : kNames)
        if (n == name) return key;
    return std::nullopt;
}

}  // namespace Quillfen::Engine
