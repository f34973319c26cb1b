#include <gtest/gtest.h>

#include <map>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

TEST(RandomDraws, IntegerRangesAreHalfOpenAndUniform) {
    Random r(42);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) counts[r.Range(0, 6)]++;
    ASSERT_EQ(counts.size(), 6u) << "only 0..5 come out";
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    for (auto [value, n] : counts) EXPECT_NEAR(n, 10000, 400) << value;  // ~4 sigma
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its minimum";
    EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(RandomDraws, ValuesAreInTheClosedUnitRangeAndSeedsRepeat) {
    Random a(7), b(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = a.Value();
        ASSERT_EQ(v, b.Value());
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    Context ctx;
    ctx.Seed(99);
    const int first = ctx.random.Range(0, 1000000);
    const int shuffle = ctx.shuffleRandom.Range(0, 1000000);
    ctx.Seed(99);
    EXPECT_EQ(ctx.random.Range(0, 1000000), first);
    EXPECT_EQ(ctx.shuffleRandom.Range(0, 1000000), shuffle);
    EXPECT_NE(first, shuffle) << "the two generators are separate streams";
}
