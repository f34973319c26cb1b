/*
 * Hides its object at start and picks the iOS ad id on iOS, the Android one on any other platform;
 * destruction clears the button's click listeners.
 */
#include "game/ui/rewards/RewardedAdButton.h"

#include <SDL.h>

#include <cstring>

#include "core/widgets/AnimatedButton.h"

namespace Quillfen::Game::UI {

void RewardedAdButton::Awake() { button = GetComponent<Core::AnimatedButton>(); }

void RewardedAdButton::Start() {
    gameObject()->SetActive(false);
    adUnitId = std::strcmp(SDL_GetPlatform(), "iOS") == 0 ? iOSAdUnitId : androidAdUnitId;
}

void RewardedAdButton::OnDestroy() {
    if (button) button->onClick().RemoveAllListeners();
}

}  // namespace Quillfen::Game::UI
