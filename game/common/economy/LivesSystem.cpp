#include "game/common/economy/LivesSystem.h"

#include "core/PreferenceKeys.h"
#include "engine/Context.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::Common {

namespace Keys = Core::PreferenceKeys;

int LivesSystem::Lives() const { return context().prefs->GetInt(Keys::NumLives); }

void LivesSystem::RemoveLife() {
    const int lives = Lives();
    if (lives <= 0) return;
    context().prefs->SetInt(Keys::NumLives, lives - 1);
    if (onLivesUpdated) onLivesUpdated(lives - 1);
}

void LivesSystem::AddLife() {
    const auto* manager = PuzzleMatchManager::instance();
    const int maxLives = manager ? manager->gameConfig.maxLives : 5;
    const int lives = Lives();
    if (lives >= maxLives) return;
    context().prefs->SetInt(Keys::NumLives, lives + 1);
    if (onLivesUpdated) onLivesUpdated(lives + 1);
}

}  // namespace Quillfen::Game::Common
