/*
 * Turns a preset into a two-motor rumble on a game controller. Play records the request before
 * trying the hardware, so the log and counts grow even with no controller attached. Between calls
 * the controller is remembered by its SDL instance id, which Rumble and CloseController turn back
 * into a handle before use.
 */
#include "engine/services/Haptics.h"

#include <SDL.h>

namespace Quillfen::Engine {

Haptics::~Haptics() { CloseController(); }

RumblePattern Haptics::PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0x0000, 0x3000, 15};
        case HapticPreset::MediumImpact:
            return {0x6000, 0x6000, 40};
        case HapticPreset::Success:
            return {0x4000, 0xA000, 120};
        case HapticPreset::Failure:
            return {0xB000, 0x3000, 250};
    }
    return {};
}

void Haptics::Play(HapticPreset preset) {
    if (!enabled_) return;
    // The enum value is the index, so a fifth preset would need a larger counts_ array.
    ++counts_[static_cast<std::size_t>(preset)];
    played_.push_back(preset);
    // With 64 entries kept, the 65th push drops the oldest.
    if (played_.size() > KeptLog) played_.pop_front();

    Rumble(PatternOf(preset));
}

// Uses the first attached controller, opened on first use and again after it is unplugged.
// The controller is looked up by instance id each time, so a handle SDL has since freed
// is never touched.
void Haptics::Rumble(const RumblePattern& pattern) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* controller = controllerId_ >= 0 ? SDL_GameControllerFromInstanceID(controllerId_) : nullptr;
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller) {
        controllerId_ = -1;
        // Here i is a device index, not an instance id; a controller that fails to open leaves
        // null and the search goes on.
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        }
        if (!controller) return;
        controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    }
    if (SDL_GameControllerRumble(controller, pattern.lowFrequency, pattern.highFrequency, pattern.durationMs) == 0) {
        ++rumbles_;
    }
}

void Haptics::CloseController() {
    // Once the controller subsystem has shut down there is no handle left to close, so only the id
    // is reset.
    if (controllerId_ >= 0 && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(controllerId_)) {
            SDL_GameControllerClose(controller);
        }
    }
    controllerId_ = -1;
}

}  // namespace Quillfen::Engine
