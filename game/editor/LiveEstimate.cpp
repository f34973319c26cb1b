/*
 * Runs the estimate on one background thread that sleeps until a level is wanted, then plays it
 * batch by batch and publishes figures after each. Start and Stop change the shared state under
 * lock_ and raise request_; the worker remembers the number it began with and gives up between
 * batches once it differs. Games are played with the lock released, so callers are not held up by
 * them. The condition variable serves both ways: it wakes the worker for work and waiting callers
 * for results.
 */
#include "game/editor/LiveEstimate.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/data/DataError.h"
#include "game/common/data/Level.h"

namespace Quillfen::Game::Editor {

// Leaves revision, plannedGames, seconds and failure for Run to fill; until plannedGames is set,
// Done() is true.
EstimateFigures FiguresOf(const Tools::LevelStats& stats) {
    // The simulator's own estimate of the games (Tools::Estimate): one rule in one place.
    const Tools::LevelEstimate& e = stats.estimate;
    EstimateFigures f;
    f.games = stats.games;
    f.wins = e.win.hits;
    f.winRate = e.win.share;
    f.winLow = e.win.low;
    f.winHigh = e.win.high;
    f.timeLimit = stats.timeLimit;
    f.left = {e.left.p10, e.left.p50, e.left.p90};
    f.score = {e.score.p10, e.score.p50, e.score.p90};
    for (int k = 0; k < 3; ++k) f.suggested[k] = e.suggested[k];
    return f;
}

LiveEstimate::LiveEstimate(std::filesystem::path assetsRoot, Options options)
    : root_(std::move(assetsRoot)), options_(std::move(options)) {
    // Started in the body, when the members that Run uses are already constructed.
    worker_ = std::thread([this] { Run(); });
}

LiveEstimate::~LiveEstimate() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
        // Makes a running estimate stop at its next check, so join waits for the current batch at
        // most, not for all the planned games.
        ++request_;
    }
    wake_.notify_all();
    worker_.join();
}

void LiveEstimate::Start(std::string levelText, uint64_t revision) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The same level again (the editor's scene built anew): its games go on, or stand.
        const bool same = revision == revision_ && levelText == text_;
        // After Stop neither condition holds, so the same level is played again from the start.
        if (same && (wanted_ || (latest_ && latest_->Done()))) return;
        text_ = std::move(levelText);
        revision_ = revision;
        wanted_ = true;
        ++request_;
        latest_.reset();
    }
    wake_.notify_all();
}

void LiveEstimate::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        wanted_ = false;
        ++request_;
        latest_.reset();
    }
    wake_.notify_all();
}

std::optional<EstimateFigures> LiveEstimate::Latest() const {
    std::lock_guard<std::mutex> guard(lock_);
    return latest_;
}

// Also true when no level is wanted, as after Stop, so true does not promise that Latest has
// figures.
bool LiveEstimate::WaitUntilDone(double seconds) const {
    std::unique_lock<std::mutex> guard(lock_);
    return wake_.wait_for(guard, std::chrono::duration<double>(seconds),
                          [this] { return !wanted_ || (latest_ && latest_->Done()); });
}

void LiveEstimate::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return quit_ || wanted_; });
        if (quit_) return;
        const uint64_t request = request_;
        // Copied under the lock, since Start may replace text_ while the games run.
        const std::string text = text_;
        const uint64_t revision = revision_;
        guard.unlock();

        const auto started = std::chrono::steady_clock::now();
        Tools::SimulatedLevel level{"edited level", 1,
                                    [text] { return Common::Level::FromFileText("edited level", text); }};
        std::vector<Tools::GameRecord> records;
        std::unique_ptr<Common::Level> data;
        std::string failure;
        try {
            data = Common::Level::FromFileText("edited level", text);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        std::vector<int> steps = options_.steps;
        // The planned total closes the list, and larger steps are cut to it: with 250 games the
        // targets are 40, 100, 200 and 250, and later steps are skipped as already played.
        steps.push_back(options_.games);
        Tools::SimulationOptions sim;
        sim.jobs = options_.jobs;
        for (int target : steps) {
            // A text that failed to load leaves data null, so this must come before Summarise uses
            // it.
            if (!failure.empty()) break;
            target = std::min(target, options_.games);
            const int played = static_cast<int>(records.size());
            if (target <= played) continue;
            {
                std::lock_guard<std::mutex> check(lock_);
                if (request_ != request) break;
            }
            sim.games = target - played;
            // Carries the seeds on across batches: with seed 1 and 40 games played, the next batch
            // starts at 41.
            sim.seed = options_.seed + static_cast<uint32_t>(played);
            try {
                auto batch = Tools::Simulate(root_, {level}, sim);
                for (auto& r : batch.front().records) records.push_back(r);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            Tools::SimulationOptions all = sim;
            // The records reach back to the first game, so the summary takes the first seed.
            all.seed = options_.seed;
            EstimateFigures figures = FiguresOf(Tools::Summarise(level, *data, all, records));
            figures.revision = revision;
            figures.plannedGames = options_.games;
            figures.failure = failure;
            figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // Check and write share one lock, so figures of a dropped level cannot overwrite the
            // reset made by Start or Stop.
            std::lock_guard<std::mutex> publish(lock_);
            if (request_ != request) break;
            latest_ = figures;
            wake_.notify_all();
        }
        // No game was recorded, so the figures carry only the failure, which is enough to make
        // Done() true.
        if (!failure.empty() && records.empty()) {
            std::lock_guard<std::mutex> publish(lock_);
            if (request_ == request) {
                EstimateFigures figures;
                figures.revision = revision;
                figures.plannedGames = options_.games;
                figures.failure = failure;
                latest_ = figures;
                wake_.notify_all();
            }
        }
        guard.lock();
        // Done with this level: wait for the next one (or go on at once if it came
        // meanwhile).
        if (request_ == request) wanted_ = false;
        wake_.notify_all();
    }
}

}  // namespace Quillfen::Game::Editor
