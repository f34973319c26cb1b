/*
 * Starts tweens on objects of a Context, steps it in frames of 1/60 s and compares transforms,
 * values and callback counts with the expected state on given frames. The tweens live in
 * ctx.tweens, which the last two tests expect to be empty once everything has finished, been
 * cancelled or lost its target. Callbacks write to variables of the test body by reference, so
 * those must outlive the stepping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

TEST(Tweens, FinishOnTimeWithEasingAndCallbacks) {
    Context ctx;
    GameObject* g = ctx.CreateObject("g");
    int completed = 0;
    Tween::Move(g, {10, 0}, 0.5f).OnComplete([&] { ++completed; });
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        ctx.Step(1 / 60.0f);
        xs.push_back(g->transform()->position().x);
    }
    EXPECT_EQ(completed, 1) << "30 frames of 1/60 s finish a 0.5 s tween";
    EXPECT_FLOAT_EQ(xs.back(), 10.0f);
    // Index 14 is the state after the 15th step, at 0.25 s of 0.5 s.
    EXPECT_NEAR(xs[14], 5.0f, 1e-3) << "linear by default: halfway at half time";
    // Leaves out the last sample: the target must not be reached before frame 30.
    EXPECT_EQ(std::count(xs.begin(), xs.end() - 1, 10.0f), 0);

    GameObject* h = ctx.CreateObject("h");
    Tween::Move(h, {10, 0}, 0.5f).SetEase(Ease::InQuad);
    for (int i = 0; i < 15; ++i) ctx.Step(1 / 60.0f);
    // Half the time squared is 0.25, and 0.25 of 10 is 2.5.
    EXPECT_NEAR(h->transform()->position().x, 2.5f, 1e-3) << "ease-in-quad: a quarter at half time";
}

TEST(Tweens, KindsReachTheirTargets) {
    Context ctx;
    GameObject* parent = ctx.CreateObject("p");
    parent->transform()->localPosition = {5, 5};
    GameObject* g = ctx.CreateObject("g", parent->transform());
    // Starts outside the tween's range, so a value left untouched cannot pass for a result.
    float value = -1;
    Tween::LocalMove(g, {1, 2}, 0.2f);
    Tween::RotateZ(g, 90, 0.2f);
    Tween::Scale(g, {2, 3}, 0.2f);
    Tween::Value(g, 0, 100, 0.2f).OnUpdate([&](float v) { value = v; });
    for (int i = 0; i < 12; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(g->transform()->localPosition, (Vec2{1, 2}));
    // The parent stands at (5, 5), so the local (1, 2) is (6, 7) in the world.
    EXPECT_EQ(g->transform()->position(), (Vec2{6, 7}));
    EXPECT_FLOAT_EQ(g->transform()->localRotation, 90);
    EXPECT_EQ(g->transform()->localScale, (Vec2{2, 3}));
    EXPECT_FLOAT_EQ(value, 100);
    // Turns by an angle instead of to one: from the 90 reached above to 180.
    Tween::RotateZBy(g, 90, 0.1f);
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(g->transform()->localRotation, 180);
}

TEST(Tweens, SequencesRunStepByStep) {
    Context ctx;
    GameObject* g = ctx.CreateObject("g");
    std::vector<uint64_t> at;
    auto seq = Tween::Sequence(g);
    seq.Append(Tween::Move(g, {1, 0}, 0.1f));
    seq.Append(0.1f);
    seq.Append([&] { at.push_back(ctx.time.frameCount); });
    seq.Append(Tween::Move(g, {1, 1}, 0.1f));
    // The call takes no time, so the total is 0.1 s for each move and 0.1 s for the pause.
    EXPECT_NEAR(seq.duration(), 0.3f, 1e-6);
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(g->transform()->position(), (Vec2{1, 0}));
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    ASSERT_EQ(at.size(), 1u);
    // Six frames of movement and six of pause put the call on frame 12, the last frame of the
    // pause.
    EXPECT_EQ(at[0], 12u);
    EXPECT_EQ(g->transform()->position().y, 0) << "the second move starts after the pause";
    for (int i = 0; i < 6; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(g->transform()->position(), (Vec2{1, 1}));
}

TEST(Tweens, ASequenceCallDiesWithItsOwner) {
    Context ctx;
    GameObject* g = ctx.CreateObject("g");
    bool called = false;
    Tween::Sequence(g).Append(0.1f).Append([&] { called = true; });
    ctx.Destroy(g);
    for (int i = 0; i < 12; ++i) ctx.Step(1 / 60.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(ctx.tweens.Count(), 0u);
}

TEST(Tweens, CancelAndTargetDeathStopWithoutCallbacks) {
    Context ctx;
    GameObject* a = ctx.CreateObject("a");
    GameObject* b = ctx.CreateObject("b");
    int callbacks = 0;
    const uint64_t id = Tween::Move(a, {10, 0}, 0.2f).OnComplete([&] { ++callbacks; }).id();
    Tween::Move(b, {10, 0}, 0.2f).OnComplete([&] { ++callbacks; });
    // Two steps put both tweens under way, so they are stopped in the middle and not before their
    // first update.
    ctx.Step(1 / 60.0f);
    ctx.Step(1 / 60.0f);
    ctx.tweens.Cancel(id);
    ctx.Destroy(b);
    // 20 more frames are well past the 12 that a 0.2 s tween takes, so a surviving tween would
    // have called back by now.
    for (int i = 0; i < 20; ++i) ctx.Step(1 / 60.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_LT(a->transform()->position().x, 10.0f);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(ctx.tweens.Count(), 0u);
}
