#include "game/common/economy/PuzzleMatchManager.h"
#include "engine/scene/Context.h"

#include "core/data/FileUtils.h"
#include "core/data/PreferenceKeys.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/LivesSystem.h"

namespace Quillfen::Game::Common {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

void PuzzleMatchManager::Awake() {
    if (!ClaimInstance()) return;
    livesSystem = GetComponent<LivesSystem>();
    coinsSystem = GetComponent<CoinsSystem>();
    gameConfig = configurationSource
                     ? configurationSource()
                     : Core::FileUtils::LoadJsonFile<GameConfiguration>(context().assets, "game_configuration");

    PreferenceStore& prefs = *context().prefs;
    Engine::PreferenceGroup firstRun(prefs);  // a first start's values are saved together
    // Presence, not value, decides: a player with 0 coins keeps 0 coins.
    if (!prefs.HasKey(Keys::NumLives)) prefs.SetInt(Keys::NumLives, gameConfig.maxLives);
    if (!prefs.HasKey(Keys::NumCoins)) prefs.SetInt(Keys::NumCoins, gameConfig.initialCoins);
    if (!prefs.HasKey(Keys::SoundEnabled)) prefs.SetInt(Keys::SoundEnabled, 1);
    if (!prefs.HasKey(Keys::MusicEnabled)) prefs.SetInt(Keys::MusicEnabled, 1);
}

void Loader::Awake() {
    if (PuzzleMatchManager::instance()) return;
    // The template's object comes asleep: it wakes once told where its configuration comes from.
    GameObject* g = context().templates.Instantiate(gameManager);
    if (!g) return;
    if (auto* manager = g->GetComponent<PuzzleMatchManager>()) manager->configurationSource = configurationSource;
    g->SetActive(true);
}

}  // namespace Quillfen::Game::Common
