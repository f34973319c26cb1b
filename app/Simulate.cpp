/*
 * Runs batches of bot games over a list of levels and reports the figures. Output file names and
 * level arguments are checked first, because the simulation is the long part. Simulate then plays
 * the whole list in one call, with the levels to compare placed last, and returns the statistics
 * that the text or JSON output, the comparison and the charts are made from. The figures are
 * printed and flushed before a chart is drawn, so a chart that fails still leaves them on the
 * output.
 */
#include "app/Simulate.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "core/data/JsonReader.h"
#include "engine/services/Assets.h"
#include "engine/services/TextFile.h"
#include "game/common/data/Level.h"
#include "game/tools/BotSimulation.h"
#include "game/tools/LevelEstimate.h"

namespace Quillfen::App {

using namespace Game::Tools;

namespace {

// Works with the rounded inverse of the step, since 1 / 1e-4 need not come out as exactly 10000.
// With that step 0.123456 becomes 1234.56, then 1235, then 0.1235.
double RoundTo(double v, double step) {
    const double scale = std::round(1.0 / step);
    return std::round(v * scale) / scale;
}

// Eight digits at most, so that std::stoi on an accepted string cannot overflow an int.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Numbers, ranges "A-B" and level files, in the order given.
bool ParseLevels(const std::vector<std::string>& arguments, const Engine::Assets& assets,
                 std::vector<SimulatedLevel>& out, std::ostream& err) {
    for (const std::string& arg : arguments) {
        const size_t dash = arg.find('-');
        // Both sides of the first dash must be numbers, so a file name such as "my-level.json"
        // falls through to the file branch.
        if (IsNumber(arg) || (dash != std::string::npos && dash > 0 && IsNumber(arg.substr(0, dash)) &&
                              IsNumber(arg.substr(dash + 1)))) {
            // Without a dash the position is npos, and substr takes the whole argument as a range
            // of one level.
            const int from = std::stoi(arg.substr(0, dash));
            const int to = dash == std::string::npos ? from : std::stoi(arg.substr(dash + 1));
            if (from < 1 || to < from) {
                err << "quillfen: simulate: bad level range " << arg << "\n";
                return false;
            }
            // A missing level stops the parse with the earlier ones already in the list; the
            // caller gives up on false and does not use it.
            for (int n = from; n <= to; ++n) {
                if (!Core::FileUtils::FileExists(assets, "Levels/" + std::to_string(n))) {
                    err << "quillfen: This level does not exist. (level " << n << ")\n";
                    return false;
                }
                out.push_back({std::to_string(n), n, {}});
            }
            continue;
        }
        Engine::TextFileRead read = Engine::ReadTextFile(arg);
        if (!read.text) {
            err << "quillfen: simulate: " << arg << " is neither a level number nor a readable level file";
            // A missing file needs no reason in brackets, as the sentence already says it; other
            // errors are added.
            if (read.error != "no such file") err << " (it " << read.error << ")";
            err << "\n";
            return false;
        }
        // The text is read now but parsed only when the closure is called, and each call makes a
        // separate Level. A faulty text therefore shows up as a thrown DataError and not as a
        // message from this function. The number 1 is a placeholder; the name is what tells a file
        // from a numbered level.
        SimulatedLevel level{arg, 1, [file = arg, content = std::move(*read.text)] {
                                 auto result = Core::JsonReader::ReadText<Game::Common::Level>(content, file);
                                 if (!result.Ok()) throw Core::DataError(file, std::move(result.problems));
                                 return std::make_unique<Game::Common::Level>(std::move(result.value));
                             }};
        out.push_back(std::move(level));
    }
    return true;
}

// "quillfen: [#########           ]  450/1000 games" on one line of the terminal.
class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    void Show(int done, int total) {
        if (!shown_ || total <= 0) return;
        // Guards lastFilled_ and keeps the parts of one line together when several threads report
        // progress.
        std::lock_guard<std::mutex> lock(lock_);
        // Widened to long before multiplying by the bar's width. For 450 of 1000 games this gives
        // 13 of 30 marks.
        const int width = 30, filled = static_cast<int>(static_cast<long>(done) * width / total);
        // Redraws only when the bar grows, or at the very end, so thousands of games cause about
        // thirty writes.
        if (filled == lastFilled_ && done != total) return;
        lastFilled_ = filled;
        std::fprintf(stderr, "\rquillfen: [%s%s] %d/%d games", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total);
        // Blanks the finished bar with 70 spaces and returns to the line's start, leaving the
        // terminal clean for what follows.
        if (done == total) std::fprintf(stderr, "\r%*s\r", width + 40, "");
        std::fflush(stderr);
    }

private:
    bool shown_;
    std::mutex lock_;
    int lastFilled_ = -1;
};

}  // namespace

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path root = Engine::Assets::Locate(options.assetsDir, options.argv0);
    if (root.empty()) {
        err << "quillfen: cannot find the game's assets; pass --assets DIR\n";
        return 2;
    }
    if (!options.plot.empty()) {
        const std::string ext = std::filesystem::path(options.plot).extension().string();
        if (ext != ".svg" && ext != ".png") {
            err << "quillfen: simulate: --plot takes an .svg or .png file, not " << options.plot << "\n";
            return 2;
        }
    }
    if (!options.heatmap.empty() && std::filesystem::path(options.heatmap).extension() != ".png") {
        err << "quillfen: simulate: --heatmap takes a .png file, not " << options.heatmap << "\n";
        return 2;
    }
    Engine::Assets assets(root);
    std::vector<SimulatedLevel> levels;
    if (!ParseLevels(options.levels, assets, levels, err)) return 1;
    // The two versions compared come last; each must name one level.
    if (!options.compare.empty()) {
        for (const std::string& arg : options.compare) {
            // Counting what one argument added tells a range from a single level: "3-5" adds three
            // and is refused, "3-3" adds one and passes.
            const size_t before = levels.size();
            if (!ParseLevels({arg}, assets, levels, err)) return 1;
            if (levels.size() != before + 1) {
                err << "quillfen: simulate: --compare takes two levels, not the range " << arg << "\n";
                return 2;
            }
        }
    }

    ProgressBar bar(isatty(STDERR_FILENO) != 0);
    SimulationOptions sim;
    sim.games = options.games;
    sim.seed = options.seed;
    // hardware_concurrency() may return 0 when the count is unknown; at least one job is used.
    sim.jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    sim.boosters = options.boosters;
    sim.maxBoosters = options.maxBoosters;
    sim.think = options.think;
    sim.cells = !options.heatmap.empty();
    // The callback refers to the local bar, which lives until this function returns and so
    // outlasts the Simulate call.
    sim.progress = [&bar](int done, int total) { bar.Show(done, total); };

    std::vector<LevelStats> stats;
    try {
        stats = Simulate(root, levels, sim);
    } catch (const Core::DataError& e) {
        err << "quillfen: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "quillfen: simulate: " << e.what() << "\n";
        return 1;
    }
    for (size_t i = 0; i < stats.size(); ++i) {
        if (options.json) {
            out << stats[i].ToJson() << "\n";
        } else {
            out << (i ? "\n" : "") << stats[i].ToText();
        }
    }
    if (!options.compare.empty() && stats.size() >= 2) {
        // The compared levels were appended last, so their figures are the last two, whatever
        // other levels were given.
        const LevelStats& a = stats[stats.size() - 2];
        const LevelStats& b = stats.back();
        const RateComparison c = CompareRates(a.wins, a.games, b.wins, b.games);
        if (options.json) {
            nlohmann::ordered_json j;
            j["compare"] = {{"a", a.name},
                            {"b", b.name},
                            {"winRateA", RoundTo(c.a.share, 1e-4)},
                            {"winRateB", RoundTo(c.b.share, 1e-4)},
                            {"difference", RoundTo(c.difference, 1e-4)},
                            {"interval", {RoundTo(c.low, 1e-4), RoundTo(c.high, 1e-4)}},
                            {"z", RoundTo(c.z, 1e-3)},
                            {"p", RoundTo(c.p, 1e-6)},
                            {"significant", c.significant}};
            out << j.dump() << "\n";
        } else {
            // The comparison holds shares from 0 to 1. They are scaled to percentages only in this
            // text; the JSON above keeps them as shares.
            out << fmt::format(
                "\ncompare {} and {}: win rate {:.1f} % and {:.1f} %, a difference of {:+.1f} points (95 % interval "
                "{:+.1f} to {:+.1f})\n  {} at 95 % (two-proportion z = {:.2f}, p = {:.4f})\n",
                a.name, b.name, 100 * c.a.share, 100 * c.b.share, 100 * c.difference, 100 * c.low, 100 * c.high,
                c.significant ? "significant" : "not significant", c.z, c.p);
        }
    }
    out << std::flush;
    if (!options.heatmap.empty()) {
        // A failure here returns at once, so the plot is not drawn after a failed heat map.
        if (std::string problem = DrawHeatmap(stats, options.heatmap); !problem.empty()) {
            err << "quillfen: simulate: " << problem << "\n";
            return 1;
        }
    }
    if (!options.plot.empty()) {
        if (std::string problem = PlotLevels(stats, options.plot); !problem.empty()) {
            err << "quillfen: simulate: " << problem << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Quillfen::App
