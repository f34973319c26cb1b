/*
 * Picks the character's sprite from the stored avatar, then runs a coroutine that plays a limited
 * number of dances. Start does both in that order, while ShowChosenAvatar can also be called alone
 * to apply a new choice.
 */
#include "game/ui/map/Girl.h"

#include "core/data/PreferenceKeys.h"
#include "core/widgets/Accessibility.h"
#include "engine/motion/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Game::UI {

void Girl::Start() {
    ShowChosenAvatar();
    StartTask(Dance());
}

void Girl::ShowChosenAvatar() {
    auto* sprite = GetComponent<Engine::SpriteRenderer>();
    if (!sprite) return;
    const auto* prefs = context().prefs.get();
    // Without a preference store the girl is shown, as for a stored 0.
    const bool boy = prefs && prefs->GetInt(Core::PreferenceKeys::AvatarSelected) != 0;
    const std::string& chosen = boy ? boySprite : girlSprite;
    if (sprite->sprite == chosen) return;
    sprite->sprite = chosen;
    context().changed = true;
}

Engine::Task Girl::Dance() {
    for (int i = 0; i < dances; ++i) {
        co_await Engine::Wait(pause);
        // The setting is read again after each pause, so a change takes effect from the next
        // dance; a skipped dance still counts towards the total.
        if (Core::Accessibility::ReducedMotion()) continue;  // she stands still
        if (auto* animator = GetComponent<Engine::Animator>()) animator->SetTrigger("Happy");
        co_await Engine::Wait(0.3f);
        PlayParticles();
    }
}

void Girl::PlayParticles() {
    if (particles) particles->Play();
}

}  // namespace Quillfen::Game::UI
