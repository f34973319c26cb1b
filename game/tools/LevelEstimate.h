#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Quillfen::Game::Tools {

// A share with its 95 % (Wilson) interval: sound near 0 % and 100 % too.
struct Proportion {
    int hits = 0, trials = 0;
    double share = 0, low = 0, high = 0;
};
Proportion WilsonInterval(int hits, int trials);

struct Spread {
    double p10 = 0, p50 = 0, p90 = 0, mean = 0;
    int count = 0;
};
// The 10th, 50th and 90th percentiles (interpolated between neighbours) and the mean.
Spread SpreadOf(std::vector<double> values);

// Counts of whole values in equal bins from `from`, each `width` wide (at most `bins`).
struct Histogram {
    int from = 0, width = 1;
    std::vector<int> counts;
};
Histogram HistogramOf(const std::vector<int>& values, int bins = 10);

// What one game tells the estimate.
struct EstimateGame {
    bool won = false;
    int score = 0;
    double used = 0;  // moves, or seconds on a level of time
    double left = 0;  // moves, or seconds, left at the end
    int stars = 0;    // as the game awards them (0 for a loss)
};

// The figures a designer reads about a level from its games: the win rate and its
// interval, what is left of the limit among won games, the score spread, star
// thresholds suggested by the winning scores, and how often the faster and the slower
// half of the wins (by moves or seconds used) earn three stars.
struct LevelEstimate {
    Proportion win;
    Spread left;   // among won games
    Spread score;  // of every game
    Spread winningScore;
    // Suggested thresholds (multiples of 10; 0 when no game was won): one star for every
    // win (the score goal, or the lowest winning score), two for about half of them (the
    // median), three at a score above the median that the faster half of the wins (by
    // moves or seconds used) reaches plainly (by three standard errors) more often than the slower half,
    // for about a fifth of the wins; where none is, all three at half the lowest win. On a score
    // level the three stand at least a quarter of the goal apart.
    int suggested[3] = {0, 0, 0};
    double suggestedFastHalf = 0, suggestedSlowHalf = 0;    // three-star shares of each half with them
    double threeStarsFastHalf = 0, threeStarsSlowHalf = 0;  // share of 3-star games in each half of the wins
    int fastHalf = 0, slowHalf = 0;                         // games in each half
};
// scoreGoal: the level's score goal, or 0 when it has none.
LevelEstimate Estimate(const std::vector<EstimateGame>& games, int scoreGoal = 0);

// Two win rates compared: B's minus A's with its 95 % interval, and the two-proportion
// z test (pooled) of whether they differ, two-sided.
struct RateComparison {
    Proportion a, b;
    double difference = 0, low = 0, high = 0;
    double z = 0, p = 1;
    bool significant = false;  // at 95 %: p < 0.05
};
RateComparison CompareRates(int winsA, int gamesA, int winsB, int gamesB);

}  // namespace Quillfen::Game::Tools
