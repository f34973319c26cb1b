/*
 * Checks the random generator's integer ranges and unit values, and that seeding repeats them.
 * Some tests look at the spread of many draws, others compare draw by draw with an equally seeded
 * generator or with fixed numbers. A change in how many raw draws a call consumes shows up as
 * well, since later results would shift.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/scene/Context.h"

using namespace Quillfen::Engine;

TEST(RandomDraws, IntegerRangesAreHalfOpenAndUniform) {
    Random r(42);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) counts[r.Range(0, 6)]++;
    ASSERT_EQ(counts.size(), 6u) << "only 0..5 come out";
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    // A count has a standard deviation of sqrt(60000 * 1/6 * 5/6), about 91, so 400 leaves room
    // for chance. The fixed seed makes the outcome repeatable.
    for (auto [value, n] : counts) EXPECT_NEAR(n, 10000, 400) << value;  // ~4 sigma
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its minimum";
    EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(RandomDraws, ValuesAreInTheClosedUnitRangeAndSeedsRepeat) {
    Random a(7), b(7);
    // They start at the opposite ends, so the first draw replaces both.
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
    // Seeding again must rewind both generators, not just the main one.
    ctx.Seed(99);
    EXPECT_EQ(ctx.random.Range(0, 1000000), first);
    EXPECT_EQ(ctx.shuffleRandom.Range(0, 1000000), shuffle);
    EXPECT_NE(first, shuffle) << "the two generators are separate streams";
}

// Seeded games, scenarios and the browser build draw the same numbers: the ranges are the
// standard library's downscaling of a 32-bit draw (g++'s), on every library.
TEST(RandomDraws, RangesDrawWhatTheDesktopLibraryDraws) {
    struct Case {
        int min, max;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int.
    for (const Case c : {Case{0, 6}, Case{-5, 3}, Case{0, 2}, Case{0, 1000000}, Case{-2147483647 - 1, 2147483647},
                         Case{0, 2147483647}, Case{7, 1 << 30}}) {
        Random ours(12345);
        std::mt19937 engine(12345);
#if defined(__GLIBCXX__)
        // The standard distribution includes both ends, so the half-open 0..6 becomes 0..5 here.
        // Both engines run on through 2000 draws, so one extra raw draw on either side would put
        // them out of step.
        std::uniform_int_distribution<int64_t> dist(c.min, static_cast<int64_t>(c.max) - 1);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Range(c.min, c.max), dist(engine)) << c.min << ".." << c.max;
#else
        for (int i = 0; i < 2000; ++i) {
            const int v = ours.Range(c.min, c.max);
            ASSERT_TRUE(v >= c.min && v < c.max);
        }
#endif
    }
    // The first draws for one seed, pinned so that no library or compiler can move them.
    Random pinned(2026);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(pinned.Range(0, 6));
    EXPECT_EQ(first, (std::vector<int>{1, 4, 2, 5, 5, 5, 0, 4}));
}
