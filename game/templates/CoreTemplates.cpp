/*
 * Holds the two lists of sound names and registers the builders of the objects for the game's
 * systems, its sounds and its music. Registering creates none of them: each builder runs when its
 * path is instantiated, and returns the finished object to the caller. The sound manager takes the
 * interface list as it is built, while the board is given its own list by the scene that builds
 * it.
 */
#include "game/templates/CoreTemplates.h"

#include "core/pools/ObjectPool.h"
#include "core/sound/BackgroundMusic.h"
#include "core/sound/SoundFx.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/Audio.h"
#include "game/common/economy/AdsSystem.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::Templates {

using namespace Engine;

// The list is made at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& InterfaceSounds() {
    static const std::vector<std::string> names{"Button",         "BuyPopButton", "CoinsPopButton",
                                                "ComplimentText", "ReachedGoal",  "StarProgressBar",
                                                "Rain",           "Win",          "Lose"};
    return names;
}

const std::vector<std::string>& BoardSounds() {
    static const std::vector<std::string> names{
        "CandyMatch",  "ColorBomb",   "LineVerticalHorizontal", "CandyWrap",    "Honey",        "Syrup",    "Ice",
        "Marshmallow", "Collectable", "ChocolateExpand",        "CandyFalling", "BoosterAward", "Chocolate"};
    return names;
}

void RegisterCoreTemplates(Context& ctx) {
    ctx.templates.Register("Game/PuzzleMatchManager", [](Transform* parent) {
        GameObject* g = CreateGameObject("PuzzleMatchManager", parent);
        g->SetActive(false);  // woken by the loader that asked for it
        // The systems first: the manager finds them when it wakes.
        g->AddComponent<Common::LivesSystem>();
        g->AddComponent<Common::CoinsSystem>();
        g->AddComponent<Common::AdsSystem>();
        g->AddComponent<Common::PuzzleMatchManager>();
        return g;
    });
    ctx.templates.Register("Core/SoundManager", [](Transform* parent) {
        GameObject* g = CreateGameObject("SoundManager", parent);
        auto* pool = g->AddComponent<Core::ObjectPool>();
        pool->initialSize = g->context().neverDrawn ? 0 : 8;  // nobody hears a never-drawn game
        // The pool is given a builder function here instead of a template path. Builder and
        // initial size must both be set before Initialize, which would otherwise have nothing to
        // build from.
        pool->templateBuilder = [](Transform* p) {
            GameObject* fx = CreateGameObject("SoundFx", p);
            fx->AddComponent<AudioSource>();
            fx->AddComponent<Core::SoundFx>();
            return fx;
        };
        pool->Initialize();
        auto* manager = g->AddComponent<Core::SoundManager>();
        manager->sounds = InterfaceSounds();
        return g;
    });
    ctx.templates.Register("Core/BackgroundMusic", [](Transform* parent) {
        GameObject* g = CreateGameObject("BackgroundMusic", parent);
        auto* source = g->AddComponent<AudioSource>();
        source->clip = "Music";
        source->loop = true;
        // Marks the source as music, apart from sound effects. The clip, looping and volume are
        // set before BackgroundMusic is added.
        source->isMusic = true;
        source->SetVolume(0.6f);
        g->AddComponent<Core::BackgroundMusic>();
        return g;
    });
}

}  // namespace Quillfen::Game::Templates
