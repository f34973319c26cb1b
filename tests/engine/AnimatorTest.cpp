/*
 * Steps a context frame by frame and checks what the animator does to an object's scale, rotation,
 * position, alpha and glow. A trigger starts a state, whose clip is laid over the object's rest
 * pose; most clips here end back in idle, while some hold their last pose until another trigger or
 * reactivation. The tests also mix clips with tweens and with scale changes from game code, and
 * compare single frames with frames run together.
 */
#include <gtest/gtest.h>

#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

// The members are initialised in the order they are declared, so the context exists before the
// object, and the object before its components.
struct Piece {
    Context ctx;
    GameObject* object = ctx.CreateObject("piece");
    SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
    Animator* animator = object->AddComponent<Animator>();
    Transform* t = object->transform();

    void Run(float seconds) {
        // Rounds rather than truncates, so a quotient such as 5.9999 still gives 6 frames for 0.1
        // s.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) ctx.Step(kFrame);
    }
};

}  // namespace

TEST(Animator, TriggerPlaysItsStateAndReturnsToIdleOnTheClock) {
    struct Case {
        const char* trigger;
        float duration;
    };
    // Each duration is the clip's expected length: the clip must still run at half of it and be
    // over two frames after the whole.
    for (const Case& c : {Case{"Pop", 0.40f}, Case{"Unpressed", 0.28f}, Case{"Falling", 0.32f}, Case{"Happy", 0.70f},
                          Case{"GoalAchieved", 0.50f}, Case{"Open", 0.32f}}) {
        Piece p;
        // A rest scale other than 1 shows that clips multiply the object's own size; a clip that
        // wrote plain values would end at 1.
        p.t->localScale = {2, 2};
        p.animator->SetTrigger(c.trigger);
        EXPECT_EQ(p.animator->currentState(), c.trigger);
        p.Run(c.duration * 0.5f);
        EXPECT_TRUE(p.animator->IsPlaying()) << c.trigger;
        EXPECT_NE(p.animator->pose(), AnimationPose{}) << c.trigger << " moves something half-way";
        // The two extra frames absorb the rounding: \"Unpressed\" takes 0.14 s / (1/60) = 8.4, so
        // 8 frames for the first half and then 10, or 0.30 s against 0.28 s.
        p.Run(c.duration * 0.5f + 2 * kFrame);
        EXPECT_FALSE(p.animator->IsPlaying()) << c.trigger;
        EXPECT_EQ(p.animator->currentState(), Animator::kIdle) << c.trigger;
        EXPECT_EQ(p.t->localScale, (Vec2{2, 2})) << c.trigger << " ends at the rest pose";
        EXPECT_EQ(p.t->localRotation, 0.0f) << c.trigger;
        EXPECT_EQ(p.sprite->animatedAlpha(), 1.0f) << c.trigger;
    }
}

TEST(Animator, PopGrowsFromNothingPastFullSize) {
    Piece p;
    p.animator->SetTrigger("Pop");
    p.ctx.Step(kFrame);
    EXPECT_LT(p.t->localScale.x, 0.2f);
    float peak = 0;
    // Thirty frames are 0.5 s, enough to see the whole 0.40 s clip and its peak.
    for (int i = 0; i < 30; ++i) {
        p.ctx.Step(kFrame);
        peak = std::max(peak, p.t->localScale.x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.02f) << "overshoots";
}

TEST(Animator, PressedHoldsUntilUnpressedAndKillFadesAway) {
    Piece p;
    p.animator->SetTrigger("Pressed");
    p.Run(0.5f);
    EXPECT_NEAR(p.t->localScale.x, 0.9f, 1e-4f) << "stays squashed while held";
    EXPECT_EQ(p.animator->currentState(), "Pressed");
    p.animator->SetTrigger("Unpressed");
    p.Run(0.1f);
    EXPECT_GT(p.t->localScale.x, 1.0f) << "springs past rest";
    p.Run(0.3f);
    EXPECT_EQ(p.t->localScale, (Vec2{1, 1}));

    p.animator->SetTrigger("Kill");
    p.Run(0.5f);
    EXPECT_EQ(p.t->localScale, (Vec2{0, 0})) << "an exploded piece stays gone";
    EXPECT_EQ(p.sprite->animatedAlpha(), 0.0f);
    // The clip is over, yet its last pose still applies; unlike \"Pop\", this state does not fall
    // back to idle by itself.
    EXPECT_FALSE(p.animator->IsPlaying());
    // Back to its pool and out again: at rest.
    p.object->SetActive(false);
    p.object->SetActive(true);
    EXPECT_EQ(p.t->localScale, (Vec2{1, 1}));
    EXPECT_EQ(p.sprite->animatedAlpha(), 1.0f);
    EXPECT_EQ(p.animator->currentState(), Animator::kIdle);
}

TEST(Animator, SuggestedMatchBreathesThreeTimesThenRestsUntilReset) {
    Piece p;
    p.animator->SetTrigger("SuggestedMatch");
    // Three rounds of 1 s each end at 3 s, so half a second later the state is still current but
    // at rest.
    p.Run(3.5f);
    EXPECT_FALSE(p.animator->IsPlaying()) << "a hint left alone stops pulsing";
    EXPECT_EQ(p.animator->currentState(), "SuggestedMatch");
    EXPECT_EQ(p.t->localScale, (Vec2{1, 1}));
    EXPECT_EQ(p.sprite->animatedGlow(), 0.0f);
    // The second argument is the cap on the answer, returned when no clip end is coming.
    EXPECT_EQ(AnimationSystem::Of(p.ctx).FramesUntilDue(1 / 60.0f, 100), 100) << "nothing left to wait for";
    EXPECT_FALSE(p.ctx.OnlyIdleAnimation()) << "nothing moves at all";

    p.animator->SetTrigger("SuggestedMatch");
    p.Run(2.25f);
    EXPECT_TRUE(p.animator->IsPlaying());
    EXPECT_GT(p.t->localScale.x, 1.01f);
    // 3 s - 2.25 s = 0.75 s, which is 45 frames at 1/60 s; one frame of rounding is allowed.
    EXPECT_NEAR(AnimationSystem::Of(p.ctx).FramesUntilDue(1 / 60.0f, 100), 45, 1) << "the third round ends in 0.75 s";
    EXPECT_TRUE(p.ctx.OnlyIdleAnimation()) << "a window may slow down for a hint";
    p.ctx.tweens.Move(p.object, {1, 0}, 0.5f);
    EXPECT_FALSE(p.ctx.OnlyIdleAnimation()) << "but not while a tween runs";
    // Removes the move so that the reset is the one thing still acting on the object.
    p.ctx.tweens.CancelAll(p.object);
    p.animator->SetTrigger("Reset");
    p.Run(0.1f);
    EXPECT_GT(p.t->localScale.x, 1.0f) << "eases back rather than jumping";
    p.Run(0.2f);
    EXPECT_EQ(p.animator->currentState(), Animator::kIdle);
    EXPECT_EQ(p.t->localScale, (Vec2{1, 1}));
    EXPECT_FALSE(p.animator->Play("NoSuchState"));
    p.animator->SetTrigger("NoSuchTrigger");
    EXPECT_EQ(p.animator->currentState(), Animator::kIdle);
}

TEST(Animator, DoesNotFightTweensThatMoveTurnOrScaleTheObject) {
    Piece p;
    p.ctx.tweens.Move(p.object, {3, -2}, 0.5f);
    p.ctx.tweens.RotateZ(p.object, 90.0f, 0.2f);
    p.animator->SetTrigger("Pressed");
    // 0.25 s is past the end of the 0.2 s turn but halfway through the 0.5 s move, which goes on
    // during the next clip.
    p.Run(0.25f);
    EXPECT_NEAR(p.t->localRotation, 90.0f, 1e-4f) << "the turn lands while pressed";
    EXPECT_NEAR(p.t->localScale.x, 0.9f, 1e-4f);
    p.animator->SetTrigger("Falling");
    p.Run(0.1f);
    p.t->localScale = {1.5f, 1.5f};  // game code sets a new size mid-clip
    // Long enough to finish both the 0.32 s \"Falling\" clip and the move begun at the top.
    p.Run(0.6f);
    EXPECT_NEAR(p.t->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.t->position().y, -2.0f, 1e-4f);
    EXPECT_EQ(p.t->localScale, (Vec2{1.5f, 1.5f})) << "the new size is the new rest pose";

    p.animator->SetTrigger("Happy");  // wiggles the rotation
    p.Run(0.1f);
    // The tween changes the rest scale while the clip is wiggling the rotation; after both end,
    // the object keeps the tween's size and the earlier 90 degree turn.
    p.ctx.tweens.Scale(p.object, {1, 1}, 0.2f);
    p.Run(1.0f);
    EXPECT_NEAR(p.t->localRotation, 90.0f, 1e-4f);
    EXPECT_EQ(p.t->localScale, (Vec2{1, 1}));
}

TEST(Animator, OwnClipsAndTriggerMapping) {
    Piece p;
    AnimationClip spin;
    spin.name = "Spin";
    spin.duration = 0.5f;
    // Each key is a time and a value, with an optional ease. At 0.25 s the turn is at 180 degrees
    // and the offset at its peak of 1.
    spin.rotation.keys = {{0, 0}, {0.5f, 360, Ease::Linear}};
    spin.offsetY.keys = {{0, 0}, {0.25f, 1}, {0.5f, 0}};
    p.animator->AddClip(spin);
    p.animator->MapTrigger("Win", "Spin");
    std::string ended;
    p.animator->onClipEnd = [&](const std::string& s) { ended = s; };
    p.animator->SetTrigger("Win");
    EXPECT_EQ(p.animator->currentState(), "Spin");
    p.Run(0.25f);
    // One frame turns 360 / 0.5 / 60 = 12 degrees, so a tolerance of 8 still catches a clip that
    // is a whole frame off.
    EXPECT_NEAR(p.t->localRotation, 180.0f, 8.0f);
    EXPECT_NEAR(p.t->localPosition.y, 1.0f, 0.02f);
    p.Run(0.3f);
    EXPECT_EQ(ended, "Spin");
    EXPECT_EQ(p.t->localPosition, (Vec2{0, 0}));
    EXPECT_TRUE(p.animator->HasState("Close")) << "the standard states stay available";
}

TEST(Animator, ClipEndsInTheSameFrameWhenFramesAreRunTogether) {
    // Returns the frame number at which the clip reported its end, or 0 if it didn't within the
    // limit of about 200 frames, which also keeps the loop from hanging.
    auto endFrame = [](bool fast, const char* trigger, float speed) {
        Piece p;
        p.animator->speed = speed;
        uint64_t ended = 0;
        p.animator->onClipEnd = [&](const std::string&) { ended = p.ctx.time.frameCount; };
        p.animator->SetTrigger(trigger);
        while (p.ctx.time.frameCount < 200 && ended == 0) {
            if (fast) {
                p.ctx.FastStep(kFrame, 50);
            } else {
                p.ctx.Step(kFrame);
            }
        }
        return ended;
    };
    for (const char* trigger : {"Pop", "Kill", "Close", "Happy"}) {
        // At speed 0.7 the 0.40 s \"Pop\" lasts about 0.571 s, or 34.3 frames, so its end falls
        // between two frames, where merged steps could most easily round differently.
        for (float speed : {1.0f, 0.7f}) {
            const uint64_t single = endFrame(false, trigger, speed);
            // Without this, two runs that both returned 0 would count as equal.
            EXPECT_GT(single, 5u) << trigger;
            EXPECT_EQ(endFrame(true, trigger, speed), single) << trigger << " at speed " << speed;
        }
    }
}
