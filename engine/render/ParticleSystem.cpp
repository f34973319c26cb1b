/*
 * Emits, moves and draws short-lived particles. Burst fills particles_ with randomly drawn values,
 * Simulate ages and moves them and removes the dead, and AppendDrawItems turns the rest into draw
 * items without changing them. Enabling registers the component with the animation system and the
 * context's drawables; disabling undoes both and drops its particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/motion/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

// Seeding waits for the first burst, so a Reseed made earlier is kept.
void ParticleSystem::EnsureSeeded() {
    if (seeded_) return;
    Context& ctx = context();
    Reseed(AnimationSystem::Of(ctx).NextEffectSeed(ctx.seed));
}

float ParticleSystem::Draw(MinMax range) {
    // The top 24 bits fit a float exactly, so u is at least 0 and below 1.
    const float u = static_cast<float>(rng_() >> 8) / static_cast<float>(1u << 24);
    return range.min + (range.max - range.min) * u;
}

void ParticleSystem::Burst(int count) {
    if (count <= 0 || !isActiveAndEnabled() || context().neverDrawn) return;
    EnsureSeeded();
    // Reduced motion: half the particles, living half as long.
    const bool reduced = context().accessibility.reducedMotion;
    if (reduced) count = (count + 1) / 2;
    const Vec2 origin = transform()->position();
    // Particles beyond the limit are dropped, not queued: with 505 of 512 alive, a burst of 12
    // adds 7.
    const int room = std::max(0, maxParticles - alive());
    count = std::min(count, room);
    particles_.reserve(particles_.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = (direction + Draw({-spread * 0.5f, spread * 0.5f})) * kDegToRad;
        const float v = Draw(speed);
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.position = origin;
        if (emitRadius > 0) {
            const float a = Draw({0.0f, 6.2831853f});
            // The square root spreads the points evenly over the disc's area; without it they
            // would crowd at the centre.
            const float r = emitRadius * std::sqrt(Draw({0.0f, 1.0f}));
            p.position += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        // The lower bound keeps p.life above zero, as AppendDrawItems divides by it.
        p.life = std::max(0.01f, Draw(lifetime) * (reduced ? 0.5f : 1.0f));
        p.size0 = Draw(startSize);
        p.size1 = Draw(endSize);
        p.rotation = Draw(startRotation);
        p.spin = Draw(rotationSpeed);
        particles_.push_back(p);
    }
    context().changed = true;
}

void ParticleSystem::Simulate(float dt) {
    if (particles_.empty()) return;
    // Frames run together (fast stepping) move in steps of at most 1/30 s.
    while (dt > 0.0f && !particles_.empty()) {
        const float step = std::min(dt, 1.0f / 30.0f);
        dt -= step;
        // Held at zero or above, so that a strong drag stops a particle instead of reversing it.
        const float damping = drag > 0 ? std::max(0.0f, 1.0f - drag * step) : 1.0f;
        for (Particle& p : particles_) {
            p.age += step;
            p.velocity.y -= gravity * step;
            p.velocity = p.velocity * damping;
            p.position += p.velocity * step;
            p.rotation += p.spin * step;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    }
    // Also set when the last particle has just died, so that the picture is drawn again without
    // it.
    context().changed = true;
}

void ParticleSystem::AppendDrawItems(const Camera::View& view, DrawList& out) const {
    if (particles_.empty()) return;
    const float ppu = view.pixelsPerUnit;
    const float camRot = view.rotation;
    const Vec2 screen = view.screen;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float size = (p.size0 + (p.size1 - p.size0) * t) * ppu;
        const Color c = Color::Lerp(startColor, endColor, t);
        if (size < 0.25f || c.a <= 0.0f) continue;
        const Vec2 centre = view.WorldToScreen(p.position);
        // The margin is a full size, not half, because a turned square reaches about 0.71 of its
        // size from the centre.
        if (centre.x + size < 0 || centre.y + size < 0 || centre.x - size > screen.x || centre.y - size > screen.y)
            continue;
        DrawItem& it = out.emplace_back();
        it.kind = sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
        it.sprite = sprite;
        it.dst = {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
        it.rotation = p.rotation - camRot;
        it.color = c;
        it.additive = additive;
    }
}

void ParticleSystem::OnEnable() {
    AnimationSystem::Of(context()).Add(this);
    context().drawables.Add(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* s = context().GetSystem<AnimationSystem>()) s->Remove(this);
    context().drawables.Remove(this);
    Clear();
}

}  // namespace Quillfen::Engine
