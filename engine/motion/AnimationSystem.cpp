/*
 * Runs a context's animators and particle systems once a frame and answers how soon something is
 * due. Both kinds sit in lists of plain pointers that the system does not own, so a component must
 * remove itself before it is destroyed. Removal during PostUpdate leaves a null entry, which is
 * why the other methods test for null.
 */
#include "engine/motion/AnimationSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/motion/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace Quillfen::Engine {

AnimationSystem& AnimationSystem::Of(Context& ctx) {
    if (auto* s = ctx.GetSystem<AnimationSystem>()) return *s;
    // The constructor is private, which rules out make_unique; the raw pointer is taken before
    // ownership moves to the context.
    std::unique_ptr<AnimationSystem> owned(new AnimationSystem(ctx));
    AnimationSystem* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

template <class T>
static void RemoveFrom(std::vector<T*>& list, T* item, bool updating, bool& holes) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // PostUpdate walks the lists by index. Erasing here would shift the later entries down and
    // make it skip one.
    if (updating) {
        *it = nullptr;  // compacted after the pass
        holes = true;
    } else {
        list.erase(it);
    }
}

void AnimationSystem::Remove(Animator* a) { RemoveFrom(animators_, a, updating_, holes_); }
void AnimationSystem::Remove(ParticleSystem* p) { RemoveFrom(particles_, p, updating_, holes_); }

void AnimationSystem::PostUpdate() {
    // Poses and particles are only seen: a game nobody sees (the bot's) moves none.
    if (ctx_.neverDrawn) return;
    // Only the particles take this step; animators work out their time from the context's clock.
    const float dt = ctx_.time.deltaTime;
    updating_ = true;
    // Components enabled during the pass join next frame.
    const size_t animators = animators_.size();
    // Indexing stays valid if a component enabled by a callback makes the vector grow, where an
    // iterator would not.
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i]; a && a->IsPlaying()) a->Advance();  // the others have nothing to do
    const size_t systems = particles_.size();
    for (size_t i = 0; i < systems; ++i)
        if (ParticleSystem* p = particles_[i]) p->Simulate(dt);
    updating_ = false;
    if (holes_) {
        holes_ = false;
        std::erase(animators_, nullptr);
        std::erase(particles_, nullptr);
    }
}

int AnimationSystem::FramesUntilDue(float frameTime, int maxFrames) const {
    if (ctx_.neverDrawn) return maxFrames;  // nothing moves (see PostUpdate)
    int frames = maxFrames;
    for (const Animator* a : animators_) {
        if (!a || frames <= 1 || !a->IsPlaying()) continue;
        const float left = a->SecondsToClipEnd();
        // Negative means no end to wait for, as with a clip that loops for ever. A loop with a set
        // number of rounds does count.
        if (left < 0) continue;
        const float perFrame = frameTime * a->speed;
        if (perFrame <= 0) continue;
        // Rounded towards sooner: an early answer costs a frame, a late one misses the end.
        const int k = static_cast<int>(std::ceil(left / perFrame - 1e-3f));
        // With 0.25 s left at speed 1 and 60 frames a second this is 15; the small subtraction
        // keeps a rounding error from making it 16. The answer is at least 1, even for a clip
        // already at its end.
        frames = std::min(frames, std::max(1, k));
    }
    return frames;
}

// The serial goes up with each call, so the same context seed and the same order of calls give the
// same seeds.
uint32_t AnimationSystem::NextEffectSeed(uint32_t contextSeed) {
    // SplitMix-style scramble of (seed, serial).
    uint64_t z = (static_cast<uint64_t>(contextSeed) << 32) + (++effectSerial_) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

// False as well when nothing plays at all; a single live particle is enough to refuse.
bool AnimationSystem::OnlyIdleAnimationsPlaying() const {
    bool idle = false;
    for (const Animator* a : animators_) {
        if (!a || !a->IsPlaying()) continue;
        if (!a->IsPlayingIdle()) return false;
        idle = true;
    }
    for (const ParticleSystem* p : particles_)
        if (p && p->alive() > 0) return false;
    return idle;
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}
size_t AnimationSystem::particleSystemCount() const {
    return static_cast<size_t>(std::count_if(particles_.begin(), particles_.end(), [](auto* p) { return p; }));
}

}  // namespace Quillfen::Engine
