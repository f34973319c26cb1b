/*
 * Checks the life of pooled objects: built on demand or ahead of time, handed out, returned and
 * handed out again. GetObject takes a waiting copy or builds one, ReturnObject deactivates it and
 * puts it back, and Reset brings back those still out. In these tests instances() holds the
 * waiting copies while createdCount() counts the ones built. The last test steps the Context frame
 * by frame so that AutoKillPooled returns its own object.
 */
#include <gtest/gtest.h>

#include "core/pools/ObjectPool.h"
#include "engine/scene/Context.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Core;

namespace {
// Sets the size before a test calls Initialize. The builder captures withAutoKill by value because
// it runs after this function has returned.
ObjectPool* MakePool(Context& ctx, int initialSize, bool withAutoKill = false) {
    GameObject* holder = ctx.CreateObject("pool");
    auto* pool = holder->AddComponent<ObjectPool>();
    pool->initialSize = initialSize;
    pool->templateBuilder = [withAutoKill](Transform* parent) {
        GameObject* g = CreateGameObject("copy", parent);
        if (withAutoKill) g->AddComponent<AutoKillPooled>();
        return g;
    };
    return pool;
}
}  // namespace

TEST(ObjectPools, GrowOnDemandAndNeverHandOutTwice) {
    Context ctx;
    ObjectPool* pool = MakePool(ctx, 0);
    GameObject* a = pool->GetObject();
    GameObject* b = pool->GetObject();
    EXPECT_NE(a, b) << "an uninitialised pool makes a copy on each call";
    EXPECT_EQ(pool->createdCount(), 2);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_EQ(a->GetComponent<PooledObject>()->pool, pool);
    pool->ReturnObject(a);
    pool->ReturnObject(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->instances().size(), 1u) << "returning twice leaves one entry";
    EXPECT_EQ(pool->GetObject(), a);
    // The pool held only a, which the line before took out, so this call builds a third copy.
    EXPECT_NE(pool->GetObject(), a);
    EXPECT_EQ(pool->createdCount(), 3);
}

TEST(ObjectPools, InitializeAndReset) {
    Context ctx;
    ObjectPool* pool = MakePool(ctx, 3);
    pool->Initialize();
    EXPECT_EQ(pool->instances().size(), 3u);
    pool->Reset();
    EXPECT_EQ(pool->instances().size(), 3u) << "nothing out, nothing to return";
    GameObject* a = pool->GetObject();
    GameObject* b = pool->GetObject();
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    pool->Reset();
    EXPECT_EQ(pool->instances().size(), 3u);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
    EXPECT_EQ(pool->createdCount(), 3);
}

TEST(ObjectPools, AutoKillReturnsInTheFrameItsTimeIsReached) {
    Context ctx;
    ObjectPool* pool = MakePool(ctx, 1, true);
    pool->Initialize();
    ctx.Step(1 / 60.0f);
    GameObject* fx = pool->GetObject();
    int frames = 0;
    // The limit of 1000 frames ends the loop if the object is never returned.
    while (fx->activeSelf() && frames < 1000) {
        ctx.Step(1 / 60.0f);
        ++frames;
    }
    // Start and the first Update share a frame: 120 frames of 1/60 s reach 2.0 s.
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(pool->instances().size(), 1u);
    // The timer starts again on reuse.
    GameObject* again = pool->GetObject();
    // The pool's single copy comes back, so fx can be watched for the second run as well.
    EXPECT_EQ(again, fx);
    frames = 0;
    while (fx->activeSelf() && frames < 1000) {
        ctx.Step(1 / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 120);
}
