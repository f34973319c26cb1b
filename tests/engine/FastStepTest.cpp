// Fast stepping runs the frames in which nothing is due as one step; every
// event must still happen in the frame, and at the very time, it happens in
// with one step a frame.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Owner : Component {};

using Log = std::vector<std::string>;

void Note(Log& log, const std::string& what) {
    const Time& t = Context::Current().time;
    log.push_back(fmt::format("{} {:.17g} {}", t.frameCount, t.time, what));
}

// Ends with its owner; its destructor runs when the scheduler lets it go.
struct Farewell {
    Log* log;
    ~Farewell() { Note(*log, "owned task released"); }
};

Task Owned(Log* log) {
    Farewell f{log};
    while (true) co_await Wait(0.25f);
}

Task Frames(Log* log) {
    co_await Wait(0.7f);
    Note(*log, "before next frame");
    co_await NextFrame();
    Note(*log, "next frame");
    co_await EndOfFrame();
    Note(*log, "end of frame");
    co_await Wait(0.0f);
    Note(*log, "zero wait");
}

// Waits of every kind of length, some off the frame grid, each starting tweens.
Task Waits(Log* log, GameObject* mover, GameObject* owner) {
    const float waits[] = {0.5f,  1.0f, 0.2f,  0.0125f, 0.75f,  5.0f,    0.1f,
                           0.35f, 2.4f, 0.05f, 0.0f,    kFrame, 0.3333f, 1.5f};
    for (int i = 0; i < 42; ++i) {
        co_await Wait(waits[i % 14]);
        Note(*log, fmt::format("wait {}", i));
        TweenManager& tweens = Context::Current().tweens;
        const Vec2 to{static_cast<float>(i), static_cast<float>(i % 5)};
        if (i % 3 == 0) {
            tweens.Move(mover, to, 0.5f).SetEase(Ease::InQuad).OnComplete([log, mover] {
                Note(*log, fmt::format("moved to {:.9g} {:.9g}", mover->transform()->position().x,
                                       mover->transform()->position().y));
            });
        }
        if (i % 4 == 1) {
            // Starts after a delay and takes the position it finds then, which an
            // earlier move may still be changing.
            tweens.Move(mover, to * 0.5f, 0.3f).SetDelay(0.2f).OnComplete([log] { Note(*log, "delayed move done"); });
        }
        if (i % 5 == 2) tweens.DelayedCall(nullptr, 0.45f, [log] { Note(*log, "delayed call"); });
        if (i % 7 == 3) {
            // A value tween reports every frame it runs.
            tweens.Value(nullptr, 0.0f, 1.0f, 0.1f).SetDelay(0.05f).OnUpdate([log](float v) {
                Note(*log, fmt::format("value {:.9g}", v));
            });
        }
        if (i % 9 == 4) {
            TweenSequence seq = tweens.Sequence(mover);
            seq.Append(tweens.Scale(mover, {2.0f, 2.0f}, 0.25f));
            seq.Append(0.1f);
            seq.Append([log] { Note(*log, "sequence step"); });
            seq.Append(tweens.Scale(mover, {1.0f, 1.0f}, 0.25f).OnComplete([log] { Note(*log, "sequence end"); }));
        }
        if (i == 20) Context::Current().tasks.Start(Frames(log));
        if (i == 12) {
            // Switched off by a tween's callback: its task ends there and then.
            tweens.DelayedCall(nullptr, 0.1f, [owner] { owner->SetActive(false); });
        }
    }
    Note(*log, "waits done");
}

struct World {
    Log log;  // outlives the context, whose tasks write to it
    Context ctx;
    GameObject* mover = nullptr;
    explicit World() {
        ContextScope scope(ctx);
        mover = ctx.CreateObject("mover");
        GameObject* owner = ctx.CreateObject("owner");
        Owner* o = owner->AddComponent<Owner>();
        ctx.tasks.Start(Owned(&log), o);
        ctx.tasks.Start(Waits(&log, mover, owner));
        // A tween whose end starts a task whose end starts a tween.
        ctx.tweens.RotateZ(mover, 90.0f, 0.2f).OnComplete([this] {
            Note(log, "turned");
            ctx.tasks.Start([](Log* l, GameObject* m) -> Task {
                co_await Wait(1.0f);
                Note(*l, "after turn");
                Context::Current().tweens.RotateZBy(m, -45.0f, 0.6f).OnComplete([l] { Note(*l, "turned back"); });
            }(&log, mover));
        });
    }
};

constexpr uint64_t kFrames = 60 * 40;

}  // namespace

TEST(FastStep, EveryEventLandsInTheSameFrameAtTheSameTime) {
    World slow, fast;
    while (slow.ctx.time.frameCount < kFrames) slow.ctx.Step(kFrame);
    int steps = 0;
    while (fast.ctx.time.frameCount < kFrames) {
        const int frames = fast.ctx.FastStep(kFrame, static_cast<int>(kFrames - fast.ctx.time.frameCount));
        ASSERT_GE(frames, 1);
        ++steps;
    }
    ASSERT_EQ(fast.ctx.time.frameCount, kFrames);
    EXPECT_EQ(fast.ctx.time.time, slow.ctx.time.time);  // the same sum, to the last bit
    EXPECT_EQ(fast.log, slow.log);
    // The run went through every kind of event.
    for (const char* what : {"waits done", "owned task released", "value 1", "sequence end", "end of frame",
                             "zero wait", "turned back", "delayed call", "delayed move done"}) {
        EXPECT_TRUE(std::any_of(slow.log.begin(), slow.log.end(), [&](const std::string& line) {
            return line.find(what) != std::string::npos;
        })) << what;
    }
    const Transform* a = slow.mover->transform();
    const Transform* b = fast.mover->transform();
    EXPECT_EQ(a->position().x, b->position().x);
    EXPECT_EQ(a->position().y, b->position().y);
    EXPECT_EQ(a->localRotation, b->localRotation);
    EXPECT_EQ(a->localScale.x, b->localScale.x);
    // Most frames had nothing to do.
    EXPECT_LT(steps * 3, static_cast<int>(kFrames));
}

TEST(FastStep, TwentyMinutesOfWaitsKeepTheClockExact) {
    // One wake-up a second for twenty minutes: the clock is a float sum, and
    // skipping must add the very same terms.
    auto run = [](bool fast) {
        Context ctx;
        Log log;
        ContextScope scope(ctx);
        ctx.tasks.Start([](Log* l) -> Task {
            while (true) {
                co_await Wait(1.0f);
                Note(*l, "tick");
            }
        }(&log));
        const uint64_t frames = 20 * 60 * 60;
        while (ctx.time.frameCount < frames) {
            if (fast) {
                ctx.FastStep(kFrame, static_cast<int>(frames - ctx.time.frameCount));
            } else {
                ctx.Step(kFrame);
            }
        }
        return log;
    };
    const Log slow = run(false);
    EXPECT_EQ(run(true), slow);
    EXPECT_EQ(slow.size(), 1200u);
}

TEST(FastStep, FramesUntilTheNextEvent) {
    Context ctx;
    ContextScope scope(ctx);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 600);  // nothing at all
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 1), 1);

    ctx.input.InjectPress({10, 10});
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 1);
    ctx.Step(kFrame);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 1);  // the button is still held
    ctx.input.InjectRelease({10, 10});
    ctx.Step(kFrame);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 600);

    TaskHandle wait = ctx.tasks.Start([]() -> Task { co_await Wait(0.5f); }());
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 30);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 20), 20);
    ctx.tasks.Stop(wait);

    GameObject* g = ctx.CreateObject("g");
    ctx.tweens.Move(g, {1, 1}, 0.5f);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 1);  // it starts next frame
    ctx.Step(kFrame);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 29);
    EXPECT_EQ(ctx.FastStep(kFrame, 600), 29);
    EXPECT_FALSE(ctx.tweens.IsTweening(g));
    EXPECT_EQ(g->transform()->position().x, 1.0f);

    ctx.tweens.Scale(g, {2, 2}, 0.5f).SetDelay(1.0f);
    ctx.Step(kFrame);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 59);  // it takes its start scale then
    ctx.FastStep(kFrame, 600);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 30);

    ctx.tweens.Value(nullptr, 0, 1, 1.0f).OnUpdate([](float) {});
    ctx.Step(kFrame);
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 1);  // it reports every frame

    ctx.tasks.Start([]() -> Task { co_await NextFrame(); }());
    EXPECT_EQ(ctx.FramesUntilNextEvent(kFrame, 600), 1);
}

TEST(FastStep, SkippedFramesAddUpInDeltaTime) {
    Context ctx;
    ContextScope scope(ctx);
    ctx.tasks.Start([]() -> Task { co_await Wait(2.0f); }());
    EXPECT_EQ(ctx.FastStep(kFrame, 600), 120);
    EXPECT_EQ(ctx.time.frameCount, 120u);
    EXPECT_FLOAT_EQ(ctx.time.deltaTime, 2.0f);
    ctx.StepFrames(1, kFrame);
    EXPECT_EQ(ctx.time.frameCount, 121u);
    EXPECT_EQ(ctx.time.deltaTime, kFrame);
}

TEST(FastStep, ATweenEndingRightAtTheMarginEndsInTheSameFrame) {
    // Frame-by-frame the elapsed time is a float sum of frame times, and a tween
    // is done once it comes within the engine's margin of its length (1e-4 s).
    // Find a length where adding the skipped frames in one go (after the first
    // frame, in which the tween starts) would round below that sum and so end a
    // frame late: skipping must add them one by one.
    constexpr float kMargin = 1e-4f;
    float sum = 0.0f, length = 0.0f;
    int frames = 0;
    for (int n = 1; n <= 3600 && frames == 0; ++n) {
        sum += kFrame;
        if (n > 1 && kFrame + kFrame * static_cast<float>(n - 1) + kMargin < sum + kMargin) {
            frames = n;
            length = sum + kMargin;
        }
    }
    ASSERT_GT(frames, 0);
    auto endFrame = [&](bool fast) {
        Context ctx;
        ContextScope scope(ctx);
        uint64_t ended = 0;
        ctx.tweens.Value(nullptr, 0, 1, length).OnComplete([&] { ended = ctx.time.frameCount; });
        while (ended == 0 && ctx.time.frameCount < 4000) {
            if (fast) {
                ctx.FastStep(kFrame, 600);
            } else {
                ctx.Step(kFrame);
            }
        }
        return ended;
    };
    EXPECT_EQ(endFrame(false), static_cast<uint64_t>(frames));
    EXPECT_EQ(endFrame(true), static_cast<uint64_t>(frames));
}

TEST(FastStep, ATaskWakingDuringAMoveSeesWhereSingleStepsLeaveIt) {
    // A wait that ends while a move still runs: the task reads the position and
    // stops the move there (a reshuffle swapping a falling piece). Tasks run
    // before tweens in a frame, so the position must be the one the frames
    // skipped over have already made.
    auto stopped = [](bool fast) {
        Context ctx;
        ContextScope scope(ctx);
        GameObject* piece = ctx.CreateObject("piece");
        piece->transform()->SetPosition({0, 5});
        Vec2 seen{-1, -1};
        uint64_t frame = 0;
        ctx.tasks.Start([](GameObject* p) -> Task {
            Context::Current().tweens.Move(p, {0, 0}, 0.5f).SetEase(Ease::InQuad);
            co_return;
        }(piece));
        ctx.tasks.Start([](GameObject* p, Vec2* at, uint64_t* when) -> Task {
            co_await Wait(0.4f);
            *at = p->transform()->position();
            *when = Context::Current().time.frameCount;
            Context::Current().tweens.CancelAll(p);
        }(piece, &seen, &frame));
        while (ctx.time.frameCount < 120) {
            if (fast) {
                ctx.FastStep(kFrame, 120);
            } else {
                ctx.Step(kFrame);
            }
        }
        return std::tuple{frame, seen.y, piece->transform()->position().y};
    };
    const auto slow = stopped(false);
    EXPECT_GT(std::get<1>(slow), 0.0f);  // stopped on its way
    EXPECT_LT(std::get<1>(slow), 5.0f);
    EXPECT_EQ(stopped(true), slow);
}
