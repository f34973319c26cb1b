#include "game/tools/LevelEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace Quillfen::Game::Tools {

namespace {
constexpr double kZ95 = 1.959963984540054;

double PercentileOfSorted(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

int RoundDownTo10(double v) { return static_cast<int>(std::floor(v / 10.0)) * 10; }
}  // namespace

Proportion WilsonInterval(int hits, int trials) {
    Proportion p;
    p.hits = hits;
    p.trials = trials;
    if (trials <= 0) return p;
    const double n = trials, s = hits / n, z = kZ95;
    const double centre = (s + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(s * (1 - s) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    p.share = s;
    p.low = std::max(0.0, centre - half);
    p.high = std::min(1.0, centre + half);
    return p;
}

Spread SpreadOf(std::vector<double> values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.p10 = PercentileOfSorted(values, 0.1);
    s.p50 = PercentileOfSorted(values, 0.5);
    s.p90 = PercentileOfSorted(values, 0.9);
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    return s;
}

Histogram HistogramOf(const std::vector<int>& values, int bins) {
    Histogram h;
    if (values.empty() || bins < 1) return h;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    h.from = *lo;
    const long range = static_cast<long>(*hi) - *lo + 1;
    h.width = static_cast<int>(std::max<long>(1, (range + bins - 1) / bins));
    h.counts.assign(static_cast<size_t>((range + h.width - 1) / h.width), 0);
    for (int v : values) h.counts[static_cast<size_t>((static_cast<long>(v) - h.from) / h.width)] += 1;
    return h;
}

LevelEstimate Estimate(const std::vector<EstimateGame>& games, int scoreGoal) {
    LevelEstimate e;
    std::vector<double> left, scores, winning;
    std::vector<const EstimateGame*> wins;
    for (const EstimateGame& g : games) {
        scores.push_back(g.score);
        if (!g.won) continue;
        wins.push_back(&g);
        left.push_back(g.left);
        winning.push_back(g.score);
    }
    e.win = WilsonInterval(static_cast<int>(wins.size()), static_cast<int>(games.size()));
    e.left = SpreadOf(left);
    e.score = SpreadOf(scores);
    e.winningScore = SpreadOf(winning);
    // The wins by what they used (the order of the games breaks ties), split in two halves.
    std::stable_sort(wins.begin(), wins.end(),
                     [](const EstimateGame* a, const EstimateGame* b) { return a->used < b->used; });
    const size_t half = wins.size() / 2;
    e.fastHalf = static_cast<int>(half);
    e.slowHalf = static_cast<int>(wins.size() - half);
    // The share of each half that a threshold of three stars gives three stars.
    const auto halves = [&](auto&& three) {
        int fast3 = 0, slow3 = 0;
        for (size_t i = 0; i < wins.size(); ++i) (i < half ? fast3 : slow3) += three(*wins[i]);
        return std::pair{e.fastHalf ? static_cast<double>(fast3) / e.fastHalf : 0.0,
                         e.slowHalf ? static_cast<double>(slow3) / e.slowHalf : 0.0};
    };
    std::tie(e.threeStarsFastHalf, e.threeStarsSlowHalf) = halves([](const EstimateGame& g) { return g.stars >= 3; });
    if (!winning.empty()) {
        std::sort(winning.begin(), winning.end());
        // On a score level the stars stand a quarter of the goal apart at least.
        const int gap = scoreGoal > 0 ? static_cast<int>(std::ceil(scoreGoal / 40.0)) * 10 : 10;
        int s1 = scoreGoal > 0 ? scoreGoal : RoundDownTo10(winning.front());
        int s2 = std::max(s1 + gap, RoundDownTo10(PercentileOfSorted(winning, 0.5)));
        // Three stars at a score that the faster half of the wins reaches clearly more
        // often than the slower half (quick play is skill): of the scores above the
        // median where the difference is plain, the one that gives three stars
        // to the nearest to a fifth of the wins.
        int s3 = std::max(s2 + gap, RoundDownTo10(PercentileOfSorted(winning, 0.8)));
        const auto sharesAt = [&](int t) { return halves([t](const EstimateGame& g) { return g.score >= t; }); };
        double best = std::numeric_limits<double>::infinity();  // off a fifth, of the best pick so far
        for (size_t k = 0; k < winning.size(); ++k) {
            const int t = RoundDownTo10(winning[k]);
            if (t < s2 + gap || (k > 0 && t == RoundDownTo10(winning[k - 1]))) continue;
            const auto [f, sl] = sharesAt(t);
            const double spread =
                std::sqrt(f * (1 - f) / std::max(1, e.fastHalf) + sl * (1 - sl) / std::max(1, e.slowHalf));
            // Three standard errors: many scores are tried, and the pick must hold on other games.
            if (f - sl <= 0 || f - sl < 3 * spread) continue;
            const double off = std::fabs(0.5 * (f + sl) - 0.2);
            if (off < best) best = off, s3 = t;
        }
        if (std::isinf(best) && scoreGoal == 0) {
            // No score above the median rewards pace (the slower wins outscore the award of
            // the faster everywhere): every win earns three stars, at half the lowest win so
            // that other games of the level do too, and a quick win is never worth less.
            s3 = s2 = s1 = RoundDownTo10(winning.front() / 2.0);
        }
        e.suggested[0] = s1, e.suggested[1] = s2, e.suggested[2] = s3;
        std::tie(e.suggestedFastHalf, e.suggestedSlowHalf) = sharesAt(s3);
    }
    return e;
}

RateComparison CompareRates(int winsA, int gamesA, int winsB, int gamesB) {
    RateComparison c;
    c.a = WilsonInterval(winsA, gamesA);
    c.b = WilsonInterval(winsB, gamesB);
    if (gamesA <= 0 || gamesB <= 0) return c;
    const double pa = c.a.share, pb = c.b.share, na = gamesA, nb = gamesB;
    c.difference = pb - pa;
    const double se = std::sqrt(pa * (1 - pa) / na + pb * (1 - pb) / nb);
    c.low = c.difference - kZ95 * se;
    c.high = c.difference + kZ95 * se;
    const double pooled = (winsA + winsB) / (na + nb);
    const double sePooled = std::sqrt(pooled * (1 - pooled) * (1 / na + 1 / nb));
    if (sePooled > 0) {
        c.z = c.difference / sePooled;
        c.p = std::erfc(std::fabs(c.z) / std::sqrt(2.0));
    } else {
        c.z = 0;
        c.p = 1;  // both all wins or all losses: no difference to see
    }
    c.significant = c.p < 0.05;
    return c;
}

}  // namespace Quillfen::Game::Tools
