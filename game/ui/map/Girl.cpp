#include "game/ui/map/Girl.h"

#include "core/widgets/Accessibility.h"
#include "engine/motion/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace Quillfen::Game::UI {

void Girl::Start() { StartTask(Dance()); }

Engine::Task Girl::Dance() {
    for (int i = 0; i < dances; ++i) {
        co_await Engine::Wait(pause);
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
