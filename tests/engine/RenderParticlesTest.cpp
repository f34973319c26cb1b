/*
 * Steps a context frame by frame to check how particles are born, capped, aged and drawn. Particle
 * randomness has to repeat for a seed yet leave the game's own generator alone, which is tested by
 * comparing contexts that differ in one thing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

// Lives of 0.3 to 0.6 seconds set the time scale: the decay test picks its frame counts to fall
// before the shortest and after the longest.
ParticleSystem* Effect(Context& ctx) {
    GameObject* g = ctx.CreateObject("fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->lifetime = {0.3f, 0.6f};
    ps->gravity = 9.8f;
    return ps;
}

// Taking numbers advances the generator, so equal lists from two contexts show that both had made
// the same number of draws before.
std::vector<float> Draws(Context& ctx, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(ctx.random.Value());
    return v;
}

}  // namespace

TEST(RenderParticles, BurstDecaysToNothingWithoutTouchingTheGameRandom) {
    Context quiet, busy;
    quiet.Seed(42);
    busy.Seed(42);
    ParticleSystem* ps = Effect(busy);
    ps->Burst(40);
    EXPECT_EQ(ps->alive(), 40);
    int last = ps->alive();
    for (int frame = 0; frame < 40; ++frame) {  // 0.67 s, past the longest life
        busy.Step(kFrame);
        quiet.Step(kFrame);
        EXPECT_LE(ps->alive(), last) << "nobody is born after the burst";
        last = ps->alive();
        // Eleven steps have run by now, 11 / 60 = 0.18 s, which is less than the shortest life.
        if (frame == 10) {
            EXPECT_GT(ps->alive(), 0) << "still flying at 0.18 s";
        }
    }
    EXPECT_EQ(ps->alive(), 0);
    EXPECT_EQ(Draws(busy, 5), Draws(quiet, 5)) << "effects draw from their own generator";

    ps->maxParticles = 25;
    ps->Play();  // burstCount (12)
    // Play and Burst together ask for 112 particles, and the cap holds across both calls.
    ps->Burst(100);
    EXPECT_EQ(ps->alive(), 25) << "capped";
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->alive(), 0) << "switched off with its object";
    ps->playOnEnable = true;
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->alive(), ps->burstCount) << "a pooled effect bursts when taken";
}

TEST(RenderParticles, SameSeedSameShowerAndParticlesAreDrawn) {
    // Runs a complete small scene and returns where its coins are drawn, in draw list order.
    // Nothing is shared between calls, so differences can come only from the seed.
    auto shower = [](uint32_t seed) {
        Context ctx;
        ctx.Seed(seed);
        ctx.CreateObject("cam")->AddComponent<Camera>();
        ParticleSystem* ps = Effect(ctx);
        ps->sprite = "Coin";
        ps->sortingOrder = 50;
        ps->emitRadius = 0.5f;
        ps->Burst(10);
        ctx.Step(kFrame);
        DrawList list;
        DrawListBuilder().Build(ctx, list);
        std::vector<Rect> rects;
        for (const DrawItem& it : list)
            if (it.sprite == "Coin") rects.push_back(it.dst);
        return rects;
    };
    const auto a = shower(7), b = shower(7), c = shower(8);
    EXPECT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
