/*
 * Plays seeded bot games of the given levels on worker threads and reduces them to figures for a
 * level designer. Simulate loads and checks the levels, then lets workers take game numbers from a
 * shared counter, each game filling its own slot in one array of records. Once the workers have
 * ended, each level's run of records goes to Summarise, which fills a LevelStats and leaves the
 * estimate, histograms and cell counts to Figures. ToJson and ToText only format what is then
 * stored. Workers share the loaded levels and configuration read-only and play on copies, so
 * results depend on the seeds and not on which worker ran a game.
 */
#include "game/tools/BotSimulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <typeinfo>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "engine/services/Assets.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/HoleTile.h"
#include "game/common/data/Level.h"
#include "game/common/data/RecordTypes.h"
#include "game/common/data/goals/Goal.h"

namespace Quillfen::Game::Tools {

using Common::Level;

namespace {

// The value below which a share p of the sorted values lies, interpolated
// between neighbours (the 10th percentile of 1000 games sits between the 100th
// and the 101st).
double Percentile(std::vector<double> sorted, double p) {
    // Without this, size() - 1 below would wrap round to a huge unsigned number.
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    // For 10, 20, 30, 40 and p = 0.9, at is 2.7, so the result lies 0.7 of the way from 30 to 40:
    // 37.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // With a single value, or p = 1, lo is already the last index and has no upper neighbour.
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// Percentile takes its vector by value and sorts that copy, so the caller's values keep their game
// order.
Percentiles PercentilesOf(const std::vector<double>& values) {
    return {Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9)};
}

// To a number of decimals, so that the JSON shows 27.9 and not 27.900000000000002.
double Round(double v, double step) {
    // 1 / step need not come out whole in floating point, so it is rounded first. With step 0.1
    // the scale is 10, and 27.900000000000002 becomes 279 / 10. The step must not exceed 2, or the
    // scale rounds to 0 and is then divided by.
    const double scale = std::round(1.0 / step);
    return std::round(v * scale) / scale;
}

// The level as the board will read it, checked for what the game relies on first, so
// that a bad level is reported once, by its name, before any game starts.
std::unique_ptr<Level> LoadLevel(const std::filesystem::path& root, const SimulatedLevel& level) {
    // A source wins over the number, and must return a level rather than null, since the result is
    // used at once.
    std::unique_ptr<Level> data = level.source ? level.source()
                                               : std::make_unique<Level>(Core::FileUtils::LoadJsonFile<Level>(
                                                     Engine::Assets(root), "Levels/" + std::to_string(level.number)));
    // The number goes along only for a level loaded from "Levels/"; one with a source is checked
    // without it, although its number field still holds some value.
    auto problems = data->CheckConsistency(level.source ? std::nullopt : std::optional<int>(level.number));
    if (!problems.empty())
        throw Core::DataError(level.source ? level.name : "Levels/" + level.name, std::move(problems));
    return data;
}

// A fresh record equal to one read before, without reading its file again: every
// field the reader fills (the level's own field list), the cells and goals copied as
// the classes they are.
template <class T>
void CopyField(T& to, const T& from) {
    // Serves fields that can be copy-assigned. A vector of unique_ptr cannot, and picks the more
    // specialised overload below.
    to = from;
}

// Copies owned polymorphic records one by one, keeping their order and count, so that an index
// means the same cell or goal in the copy.
template <class B>
void CopyField(std::vector<std::unique_ptr<B>>& to, const std::vector<std::unique_ptr<B>>& from) {
    to.clear();
    to.reserve(from.size());
    for (const auto& item : from) {
        std::unique_ptr<B> copy;
        // A null item counts as known and is copied as null, which keeps later indices in place.
        // It also keeps typeid(*item) from being evaluated on a null pointer, which would throw.
        const bool known = !item || Core::AnyRecordType(Common::DataRecordTypes{}, [&](auto type) {
            using T = typename decltype(type)::type;
            // Types that do not derive from B, are abstract or cannot be copied must be dropped at
            // compile time, because the cast and make_unique below would not compile for them.
            if constexpr (std::is_base_of_v<B, T> && !std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
                // The exact type is compared, not tested with dynamic_cast, which would also
                // accept a base class of the item and slice off the derived fields.
                if (typeid(*item) == typeid(T)) {
                    copy = std::make_unique<T>(static_cast<const T&>(*item));
                    return true;
                }
            }
            return false;
        });
        // A record class outside DataRecordTypes ends here with an exception, so that a game never
        // runs on a level with a piece silently left out.
        if (!known)
            throw std::logic_error(std::string("a level record of a type that cannot be copied: ") +
                                   typeid(*item).name());
        to.push_back(std::move(copy));
    }
}

// First pass of CopyRecord: notes where each field of the source lives, in the order Fields()
// visits them. The addresses carry no type and hold only while the source record exists.
struct FieldAddresses {
    std::vector<const void*> fields;
    template <class T>
    void operator()(std::string_view, T& field) {
        fields.push_back(&field);
    }
};

// Second pass of CopyRecord: pairs the n-th field visited in the target with the n-th address
// noted from the source.
struct CopyFields {
    const std::vector<const void*>& fields;
    size_t next = 0;
    template <class T>
    void operator()(std::string_view, T& field) {
        // The cast is right only if Fields() visits the same fields in the same order for both
        // records. A Fields() that skipped a field depending on the record's values would shift
        // each later pair.
        CopyField(field, *static_cast<const T*>(fields[next++]));
    }
};

// T must be default constructible and list its fields through Fields(). A member that Fields()
// does not visit keeps its default in the copy, whatever the source holds.
template <class T>
T CopyRecord(const T& from) {
    FieldAddresses source;
    // Fields() is one template for readers and writers; this visitor only takes the addresses.
    const_cast<T&>(from).Fields(source);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    T to;
    CopyFields copy{source.fields};
    to.Fields(copy);
    return to;
}

std::unique_ptr<Level> CopyLevel(const Level& from) { return std::make_unique<Level>(CopyRecord(from)); }

}  // namespace

namespace {
// The designer's further figures of a level, from its games.
void Figures(LevelStats& s, const Level& data, const SimulationOptions& options,
             const std::vector<GameRecord>& records) {
    // -1 stands both for boosters switched off and for no cap, and ToJson then leaves the cap out.
    s.maxBoosters = options.boosters ? options.maxBoosters : -1;
    // Thought time matters only on a level of time, so a level of moves stores 0 and neither
    // output mentions it.
    s.think = s.timeLimit ? options.think : 0;
    std::vector<EstimateGame> games;
    std::vector<int> scores, used;
    // Relies on Summarise having filled goals and timeLimit already. The entries first collect
    // sums over lost games and become means after the loop.
    s.lostGoalShares.assign(s.goals.size(), 0.0);
    int lost = 0;
    long reshuffles = 0, moves = 0;
    for (const GameRecord& r : records) {
        const double usedHere = s.timeLimit ? r.seconds : r.movesUsed;
        games.push_back({r.won, r.score, usedHere, static_cast<double>(r.limitLeft), r.stars});
        scores.push_back(r.score);
        // Histograms count whole numbers, so seconds are rounded to the nearest: 41.6 goes in as
        // 42.
        used.push_back(static_cast<int>(std::lround(usedHere)));
        if (r.stuck) s.stuckSeeds.push_back(r.seed);
        reshuffles += r.reshuffles;
        moves += r.movesUsed;
        if (r.won) continue;
        ++lost;
        for (size_t g = 0; g < s.lostGoalShares.size() && g < r.goalShares.size(); ++g)
            s.lostGoalShares[g] += r.goalShares[g];
    }
    // Two lost games with 0.2 and 0.6 of a goal done give 0.4. With no losses the shares stay 0
    // and are not divided by 0.
    if (lost > 0)
        for (double& share : s.lostGoalShares) share /= lost;
    // The highest score that a goal asks for, or 0 when no goal is about score.
    int scoreGoal = 0;
    for (const auto& goal : data.goals)
        if (const auto* g = dynamic_cast<const Common::ReachScoreGoal*>(goal.get()))
            scoreGoal = std::max(scoreGoal, g->score);
    s.estimate = Estimate(games, scoreGoal);
    s.scoreHistogram = HistogramOf(scores);
    s.usedHistogram = HistogramOf(used);
    s.reshufflesPerMove = moves ? static_cast<double>(reshuffles) / static_cast<double>(moves) : 0.0;
    s.cells = options.cells;
    // Without this option the cell vectors stay empty and the board's size stays 0.
    if (options.cells) {
        s.width = data.width;
        s.height = data.height;
        // A negative product cast to size_t would ask for an enormous vector.
        const size_t n = static_cast<size_t>(std::max(0, data.width * data.height));
        s.clearedCells.assign(n, 0);
        s.layerLeftInLosses.assign(n, 0);
        s.holes.assign(n, 0);
        // A missing tile fails the cast like any other kind that is not a hole, and so gives 0.
        for (size_t i = 0; i < n && i < data.tiles.size(); ++i)
            s.holes[i] = dynamic_cast<const Common::HoleTile*>(data.tiles[i].get()) != nullptr;
        for (const GameRecord& r : records) {
            // Explosions are summed over won and lost games alike, layers over losses only. As
            // layersLeft holds 1 or 0 for a cell, its sum is a number of games.
            for (size_t i = 0; i < n && i < r.cleared.size(); ++i) s.clearedCells[i] += r.cleared[i];
            if (!r.won)
                for (size_t i = 0; i < n && i < r.layersLeft.size(); ++i) s.layerLeftInLosses[i] += r.layersLeft[i];
        }
    }
}
}  // namespace

// Adds up the games from k stars to 3. With stars {400, 300, 200, 100} in 1000 games, k = 2 gives
// 300 / 1000 = 0.3. k is used as an index, so it must not be negative.
double LevelStats::StarShare(int k) const {
    if (games == 0) return 0;
    int n = 0;
    for (int s = k; s <= 3; ++s) n += stars[s];
    return static_cast<double>(n) / games;
}

double LevelStats::ThreeStarShareOfWins() const { return wins ? static_cast<double>(stars[3]) / wins : 0.0; }

// Takes the records by value because the result ends up owning them. The goals and the kind of
// limit are set first, since the loop and Figures both depend on them.
LevelStats Summarise(const SimulatedLevel& level, const Level& data, const SimulationOptions& options,
                     std::vector<GameRecord> records) {
    LevelStats s;
    s.name = level.name;
    s.number = level.number;
    s.seed = options.seed;
    s.games = static_cast<int>(records.size());
    s.boosters = options.boosters;
    s.timeLimit = data.limitType == Common::LimitType::Time;
    s.limit = data.limit;
    s.score1 = data.score1;
    s.score2 = data.score2;
    s.score3 = data.score3;
    // A null goal still gets an entry, so that goal g here matches bit g of unmetGoals and entry g
    // of goalShares.
    for (const auto& goal : data.goals) s.goals.push_back(goal ? goal->ToString() : "");

    std::vector<double> used, scores;
    std::vector<int> unmet(s.goals.size(), 0);
    long moves = 0, cascades = 0;
    for (const GameRecord& r : records) {
        s.wins += r.won;
        s.stuck += r.stuck;
        used.push_back(s.timeLimit ? r.seconds : r.movesUsed);
        scores.push_back(r.score);
        // The clamp keeps an unexpected star count inside the four-element array.
        s.stars[std::clamp(r.stars, 0, 3)] += 1;
        moves += r.movesUsed;
        cascades += r.cascades;
        // unmetGoals of 5 is binary 101, so goals 0 and 2 were unmet. The mask has 32 bits and a
        // wider shift is undefined, so goals from index 32 on are not counted.
        for (size_t g = 0; g < unmet.size() && g < 32; ++g) unmet[g] += static_cast<int>((r.unmetGoals >> g) & 1u);
    }
    if (s.games > 0) {
        // Wilson's interval: sound near 0 % and 100 % too.
        const double n = s.games, p = s.wins / n, z = 1.959963984540054;
        // With 10 wins in 10 games, centre is about 0.861 and half about 0.139, giving 72 % to 100
        // %. The plain normal interval would shrink to exactly 100 % there.
        const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
        const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
        s.winRate = p;
        // At the extremes, rounding can carry a bound a hair outside 0 to 1.
        s.winLow = std::max(0.0, centre - half);
        s.winHigh = std::min(1.0, centre + half);
    }
    s.used = PercentilesOf(used);
    s.score = PercentilesOf(scores);
    // A ratio of totals, so long games weigh more: 10 cascades in 10 moves and none in another 30
    // give 0.25, not the 0.5 that averaging the games would.
    s.cascadesPerMove = moves ? static_cast<double>(cascades) / static_cast<double>(moves) : 0.0;
    for (size_t g = 0; g < unmet.size(); ++g) {
        // Strictly greater, so the first goal wins a tie: counts of 3, 7, 7 pick goal 1. When no
        // goal was left unmet, hardestGoal keeps its -1.
        if (unmet[g] > s.hardestGoalUnmet) {
            s.hardestGoalUnmet = unmet[g];
            s.hardestGoal = static_cast<int>(g);
        }
    }
    // Must come before the move below, since it still reads the records.
    Figures(s, data, options, records);
    s.records = std::move(records);
    return s;
}

// ordered_json writes keys in the order they are assigned here, so moving a statement changes the
// output. dump() without an indent puts it all on one line.
std::string LevelStats::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = name;
    j["seed"] = seed;
    j["games"] = games;
    j["boosters"] = boosters;
    j["limitType"] = timeLimit ? "Time" : "Moves";
    j["limit"] = limit;
    j["stars"] = {score1, score2, score3};
    j["goals"] = goals;
    j["wins"] = wins;
    j["winRate"] = Round(winRate, 1e-4);
    // A braced list becomes a JSON array unless each element is a pair starting with a string, as
    // in the percentiles below, which become objects.
    j["winInterval"] = {Round(winLow, 1e-4), Round(winHigh, 1e-4)};
    j["used"] = {{"p10", Round(used.p10, 1e-3)}, {"median", Round(used.p50, 1e-3)}, {"p90", Round(used.p90, 1e-3)}};
    j["score"] = {{"p10", Round(score.p10, 1e-3)}, {"median", Round(score.p50, 1e-3)}, {"p90", Round(score.p90, 1e-3)}};
    j["starGames"] = {stars[0], stars[1], stars[2], stars[3]};
    j["threeStarsOfWins"] = Round(ThreeStarShareOfWins(), 1e-4);
    j["cascadesPerMove"] = Round(cascadesPerMove, 1e-4);
    j["stuck"] = stuck;
    // Both branches are wrapped in the same type, as the conditional operator needs, and a
    // hardestGoal of -1 becomes null instead of being used as an index.
    j["hardestGoal"] = hardestGoal >= 0 ? nlohmann::ordered_json(goals[static_cast<size_t>(hardestGoal)])
                                        : nlohmann::ordered_json(nullptr);
    j["hardestGoalUnmet"] = hardestGoalUnmet;
    // Every game, in seed order: [won, score, moves used, seconds, cascades, stuck, unmet goals (bits)].
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const GameRecord& r : records)
        list.push_back(
            {r.won ? 1 : 0, r.score, r.movesUsed, Round(r.seconds, 1e-3), r.cascades, r.stuck ? 1 : 0, r.unmetGoals});
    j["results"] = std::move(list);
    // The designer's further figures, after every field above.
    const auto spread = [](const Spread& v) {
        return nlohmann::ordered_json{{"p10", Round(v.p10, 1e-3)},
                                      {"median", Round(v.p50, 1e-3)},
                                      {"p90", Round(v.p90, 1e-3)},
                                      {"mean", Round(v.mean, 1e-3)}};
    };
    const auto histogram = [](const Histogram& h) {
        return nlohmann::ordered_json{{"from", h.from}, {"width", h.width}, {"counts", h.counts}};
    };
    // When this key is absent, "boosters" tells whether they were off or had no cap.
    if (maxBoosters >= 0) j["boostersPerGame"] = maxBoosters;
    if (think > 0) j["think"] = think;
    j["left"] = spread(estimate.left);
    nlohmann::ordered_json shares = nlohmann::ordered_json::array();
    for (double v : lostGoalShares) shares.push_back(Round(v, 1e-4));
    j["lostGoalShares"] = std::move(shares);
    j["stuckSeeds"] = stuckSeeds;
    j["scoreHistogram"] = histogram(scoreHistogram);
    j["usedHistogram"] = histogram(usedHistogram);
    j["suggestedStars"] = {estimate.suggested[0], estimate.suggested[1], estimate.suggested[2]};
    j["threeStarsFastHalf"] = Round(estimate.threeStarsFastHalf, 1e-4);
    j["threeStarsSlowHalf"] = Round(estimate.threeStarsSlowHalf, 1e-4);
    j["suggestedFastHalf"] = Round(estimate.suggestedFastHalf, 1e-4);
    j["suggestedSlowHalf"] = Round(estimate.suggestedSlowHalf, 1e-4);
    j["reshufflesPerMove"] = Round(reshufflesPerMove, 1e-4);
    return j.dump();
}

std::string LevelStats::ToText() const {
    auto pct = [](double v) { return fmt::format("{:.1f} %", 100.0 * v); };
    std::string out =
        fmt::format("level {}: {} games from seed {}{}{}{}\n", name, games, seed, boosters ? ", boosters" : "",
                    boosters && maxBoosters >= 0 ? fmt::format(" (at most {} a game)", maxBoosters) : "",
                    think > 0 ? fmt::format(", {:g} s of thought a tap", think) : "");
    out += fmt::format("  win rate        {} (95 % interval {} to {}), {} won\n", pct(winRate), pct(winLow),
                       pct(winHigh), wins);
    // Labels that depend on the limit are padded to 15 characters to line up with the fixed ones.
    // The g format drops trailing zeros, so a median of 18.0 shows as 18.
    out += fmt::format("  {:<15} median {:g}, 10th {:g}, 90th {:g} (limit {})\n",
                       timeLimit ? "seconds used" : "moves used", Round(used.p50, 0.1), Round(used.p10, 0.1),
                       Round(used.p90, 0.1), limit);
    out += fmt::format("  score           median {:g}, 10th {:g}, 90th {:g}; stars at {} / {} / {}\n",
                       Round(score.p50, 1), Round(score.p10, 1), Round(score.p90, 1), score1, score2, score3);
    out += fmt::format("  stars           1+: {}, 2+: {}, 3: {} of games; 3 stars in {} of won games\n",
                       pct(StarShare(1)), pct(StarShare(2)), pct(StarShare(3)), pct(ThreeStarShareOfWins()));
    out += fmt::format("  cascades/move   {:.2f}\n", cascadesPerMove);
    out += fmt::format("  stuck games     {}\n", stuck);
    if (hardestGoal >= 0) {
        out +=
            fmt::format("  hardest goal    \"{}\", unmet in {} games ({})\n", goals[static_cast<size_t>(hardestGoal)],
                        hardestGoalUnmet, pct(static_cast<double>(hardestGoalUnmet) / std::max(1, games)));
    } else {
        out += "  hardest goal    none: every game met every goal\n";
    }
    // The designer's further figures.
    const char* unit = timeLimit ? "seconds" : "moves";
    // With no won games there is nothing left over to describe, so the line is omitted.
    if (estimate.left.count > 0) {
        out += fmt::format("  {:<15} median {:g}, 10th {:g}, 90th {:g} among won games\n",
                           timeLimit ? "seconds left" : "moves left", Round(estimate.left.p50, 0.1),
                           Round(estimate.left.p10, 0.1), Round(estimate.left.p90, 0.1));
    }
    if (games > wins && !goals.empty()) {
        std::string shares;
        for (size_t g = 0; g < goals.size() && g < lostGoalShares.size(); ++g)
            shares += fmt::format("{}\"{}\" {}", g ? ", " : "", goals[g], pct(lostGoalShares[g]));
        out += "  lost games      done of each goal: " + shares + "\n";
    }
    if (!stuckSeeds.empty()) {
        std::string seeds;
        // With 13 stuck games this lists the first ten seeds, and the next line adds "and 3 more".
        for (size_t i = 0; i < stuckSeeds.size() && i < 10; ++i)
            seeds += fmt::format("{}{}", i ? ", " : "", stuckSeeds[i]);
        if (stuckSeeds.size() > 10) seeds += fmt::format(" and {} more", stuckSeeds.size() - 10);
        out += "  stuck seeds     " + seeds + "\n";
    }
    // Draws a histogram as one line with a character for each bin, denser for fuller bins and
    // scaled to the fullest.
    const auto bars = [](const Histogram& h) {
        std::string line;
        const int most = h.counts.empty() ? 0 : *std::max_element(h.counts.begin(), h.counts.end());
        static const char* kLevels = " .:-=+*#%@";
        // The division rounds up, so a bin with even one game never looks empty. With 50 in the
        // fullest bin, a count of 1 gives level 1 (.), 25 gives 5 (+) and 50 gives 9 (@); a count
        // of 0 stays blank.
        for (int c : h.counts) line += kLevels[most ? (c * 9 + most - 1) / most : 0];
        // The second number is the last value covered: 4 bins of width 5 from 10 end at 29.
        return fmt::format("{} [{}] {} ({} a bin)", h.from, line,
                           h.from + h.width * static_cast<int>(h.counts.size()) - 1, h.width);
    };
    out += "  score spread    " + bars(scoreHistogram) + "\n";
    out += fmt::format("  {:<15} {}\n", timeLimit ? "seconds spread" : "moves spread", bars(usedHistogram));
    if (wins > 0) {
        out += fmt::format(
            "  suggested stars {} / {} / {} (every win, half the wins, about a fifth of them; "
            "3 stars in {} of the faster half, {} of the slower)\n",
            estimate.suggested[0], estimate.suggested[1], estimate.suggested[2], pct(estimate.suggestedFastHalf),
            pct(estimate.suggestedSlowHalf));
        out += fmt::format("  3 stars by pace faster half of wins {}, slower half {} ({} used)\n",
                           pct(estimate.threeStarsFastHalf), pct(estimate.threeStarsSlowHalf), unit);
    }
    out += fmt::format("  reshuffles/move {:.4f}\n", reshufflesPerMove);
    return out;
}

std::vector<LevelStats> Simulate(const std::filesystem::path& assetsRoot, const std::vector<SimulatedLevel>& levels,
                                 const SimulationOptions& options) {
    std::vector<std::unique_ptr<Level>> data;
    data.reserve(levels.size());
    // All levels are loaded on the calling thread before a worker starts, so a bad one throws
    // straight to the caller. data[i] belongs to levels[i] from here on.
    for (const SimulatedLevel& level : levels) data.push_back(LoadLevel(assetsRoot, level));
    const auto configuration =
        Core::FileUtils::LoadJsonFile<Common::GameConfiguration>(Engine::Assets(assetsRoot), "game_configuration");

    // A negative count plays nothing. With total 0 each worker returns at its first number, before
    // k / games could divide by zero.
    const int games = std::max(0, options.games);
    const int total = games * static_cast<int>(levels.size());
    // Sized once, up front: workers hold references into it and write distinct elements without a
    // lock, so it must not grow while they run.
    std::vector<GameRecord> records(static_cast<size_t>(total));
    std::atomic<int> next{0};
    // Not atomic, so it may be touched only under progressLock.
    int done = 0;
    std::mutex progressLock;
    // Guards both failure and error.
    std::mutex failureLock;
    std::string failure;
    std::exception_ptr error;

    // Workers take the next game from a shared counter; each game writes only its own slot.
    // Each reads every level and the configuration once, from the records above, and
    // gives every game a copy.
    auto work = [&] {
        // This thread's own copies, made when it first meets a level, so a worker copies only the
        // levels it plays.
        std::vector<std::unique_ptr<Level>> read(levels.size());
        Engine::ObjectStash stash;  // this thread's piece pools, from one game to the next
        const Common::GameConfiguration config = CopyRecord(configuration);
        while (true) {
            // fetch_add gives each number to one worker only. Numbers past the end just tell a
            // worker to stop.
            const int k = next.fetch_add(1);
            if (k >= total) return;
            {
                // The first failure keeps further games from starting, while games already under
                // way in other workers run to their end.
                std::lock_guard<std::mutex> lock(failureLock);
                if (error || !failure.empty()) return;
            }
            // Numbers run level by level: with 100 games a level, k = 250 is level index 2 and
            // game 50, which plays seed + 50.
            const size_t index = static_cast<size_t>(k / games);
            const SimulatedLevel& level = levels[index];
            if (!read[index]) read[index] = CopyLevel(*data[index]);
            Bot::Options o;
            o.level = level.number;
            // Each call hands out a new copy, so changes made during a game do not reach the next
            // one. The captured pointer stays valid because read outlives o.
            o.levelSource = [mine = read[index].get()] { return CopyLevel(*mine); };
            o.configurationSource = [&config] { return CopyRecord(config); };
            o.seed = options.seed + static_cast<uint32_t>(k % games);
            o.boosters = options.boosters;
            o.maxBoosters = options.maxBoosters;
            o.think = options.think;
            o.cells = options.cells;
            o.maxSeconds = options.maxSeconds;
            o.stash = &stash;
            try {
                const Bot::Result r = Bot::PlayGame(assetsRoot, o);
                // Only the first failure is kept, with the level and seed needed to play that game
                // again. This slot stays blank, but Simulate throws before the records are
                // summarised.
                if (!r.failure.empty()) {
                    std::lock_guard<std::mutex> lock(failureLock);
                    if (failure.empty()) failure = fmt::format("level {} seed {}: {}", level.name, o.seed, r.failure);
                    return;
                }
                GameRecord& g = records[static_cast<size_t>(k)];
                g.seed = o.seed;
                g.won = r.won;
                g.stuck = r.stuck || !r.finished;  // reshuffles could not mend the board, or the cap
                g.score = r.score;
                g.movesUsed = r.movesUsed;
                g.cascades = r.cascades;
                g.seconds = r.seconds;
                g.stars = r.stars;
                g.limitLeft = r.limitLeft;
                g.reshuffles = r.reshuffles;
                g.goalShares.assign(r.goalShares.begin(), r.goalShares.end());
                g.cleared = r.cleared;
                g.layersLeft = r.layersLeft;
                // Shifting a 32-bit value by 32 or more is undefined, so later goals get no bit;
                // Summarise stops at the same limit.
                for (int goal : r.unmetGoals)
                    if (goal < 32) g.unmetGoals |= 1u << goal;
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                // An exception that left a thread's function would end the program, so the first
                // one is stored and rethrown on the calling thread after the join.
                if (!error) error = std::current_exception();
                return;
            }
            if (options.progress) {
                std::lock_guard<std::mutex> lock(progressLock);  // one call at a time, in order
                // Counting and calling under one lock makes the reported numbers rise by one each
                // time, whatever order the games finish in.
                options.progress(++done, total);
            }
        }
    };
    // At least one worker and no more than there are games. The inner max keeps the upper bound
    // from falling below the lower one when total is 0.
    const int jobs = std::clamp(options.jobs, 1, std::max(1, total));
    // A single job runs on the calling thread, with no thread created.
    if (jobs == 1) {
        work();
    } else {
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(jobs));
        for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
        // The workers refer to local variables of this function, so they must all end before it
        // goes on. The join also makes their writes to records visible here.
        for (auto& t : workers) t.join();
    }
    // An exception takes precedence over a reported failure when both were stored. No lock is
    // needed now that the workers have ended.
    if (error) std::rethrow_exception(error);
    if (!failure.empty()) throw std::runtime_error(failure);

    std::vector<LevelStats> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Level i owns the slots from i * games up to (i + 1) * games: with 1000 games, level
        // index 2 has 2000 to 2999. Slots follow game numbers, so this is seed order whichever
        // worker filled them.
        std::vector<GameRecord> mine(records.begin() + static_cast<long>(i) * games,
                                     records.begin() + static_cast<long>(i + 1) * games);
        out.push_back(Summarise(levels[i], *data[i], options, std::move(mine)));
    }
    return out;
}

}  // namespace Quillfen::Game::Tools
