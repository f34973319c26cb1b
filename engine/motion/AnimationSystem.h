#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Context.h"

namespace Quillfen::Engine {

class Animator;
class ParticleSystem;

// Advances the enabled animators and particle systems of a context after
// LateUpdate, on the context's clock. Components join when enabled and leave
// when disabled; the system is added to the context on first use.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Of(Context& ctx);

    void Add(Animator* a) { animators_.push_back(a); }
    void Remove(Animator* a);
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p);

    void PostUpdate() override;
    // Frames until the first clip that does not loop ends (its end is an event:
    // the state changes and onClipEnd runs).
    int FramesUntilDue(float frameTime, int maxFrames) const override;

    // A fresh seed for a particle system's own generator, derived from the
    // context's seed and the order systems asked for one.
    uint32_t NextEffectSeed(uint32_t contextSeed);

    // Idle animations play and nothing else does (no other clip, no particles).
    bool OnlyIdleAnimationsPlaying() const;

    size_t animatorCount() const;
    size_t particleSystemCount() const;
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    explicit AnimationSystem(Context& ctx) : ctx_(ctx) {}
    Context& ctx_;
    std::vector<Animator*> animators_;  // null entries are removed after the pass
    std::vector<ParticleSystem*> particles_;
    uint32_t effectSerial_ = 0;
    bool updating_ = false;
    bool holes_ = false;  // entries removed during a pass, left null until it ends
};

}  // namespace Quillfen::Engine
