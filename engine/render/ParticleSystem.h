#pragma once
#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace Quillfen::Engine {

// Bursts of short-lived sprites (explosions, sparkles, coin showers), simulated
// in world space on the context's clock. Each system draws from its own
// generator, seeded from the context's seed, so effects never change the
// game's random draws.
class ParticleSystem : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    ParticleSystem() { frameHooks_ = false; }
    struct MinMax {
        float min = 0.0f, max = 0.0f;
    };

    std::string sprite;  // asset name; empty draws plain squares
    int sortingOrder = 10;
    bool additive = false;          // glows add to what lies below
    MinMax lifetime{0.4f, 0.8f};    // seconds
    MinMax speed{1.5f, 3.5f};       // world units per second
    float direction = 90.0f;        // degrees, counter-clockwise from +x (90 = up)
    float spread = 360.0f;          // degrees around `direction`
    float gravity = 0.0f;           // world units per second², pulling down
    float drag = 0.0f;              // share of the speed lost per second
    float emitRadius = 0.0f;        // particles start anywhere within this disc
    MinMax startSize{0.18f, 0.3f};  // world units
    MinMax endSize{0.0f, 0.0f};
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    MinMax startRotation{0.0f, 360.0f};
    MinMax rotationSpeed{-180.0f, 180.0f};  // degrees per second
    int burstCount = 12;                    // what Play() emits
    bool playOnEnable = false;              // burst each time the object is switched on
    int maxParticles = 512;

    void Play() { Burst(burstCount); }
    void Burst(int count);
    void Stop() { Clear(); }
    void Clear() { particles_.clear(); }
    int alive() const { return static_cast<int>(particles_.size()); }
    bool isPlaying() const { return !particles_.empty(); }
    void Reseed(uint32_t seed) {
        rng_.seed(seed);
        seeded_ = true;
    }

    void Simulate(float dt);
    void AppendDrawItems(const Camera::View& view, DrawList& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
        float size0 = 0, size1 = 0;
        float rotation = 0, spin = 0;
    };
    float Draw(MinMax range);
    void EnsureSeeded();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
};

}  // namespace Quillfen::Engine
