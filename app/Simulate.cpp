#include "app/Simulate.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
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

namespace Quillfen::App {

using namespace Game::Tools;

namespace {

bool IsNumber(const std::string& s) {
    return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Numbers, ranges "A-B" and level files, in the order given.
bool ParseLevels(const SimulateOptions& options, const Engine::Assets& assets, std::vector<SimulatedLevel>& out,
                 std::ostream& err) {
    for (const std::string& arg : options.levels) {
        const size_t dash = arg.find('-');
        if (IsNumber(arg) || (dash != std::string::npos && dash > 0 && IsNumber(arg.substr(0, dash)) &&
                              IsNumber(arg.substr(dash + 1)))) {
            const int from = std::stoi(arg.substr(0, dash));
            const int to = dash == std::string::npos ? from : std::stoi(arg.substr(dash + 1));
            if (from < 1 || to < from) {
                err << "quillfen: simulate: bad level range " << arg << "\n";
                return false;
            }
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
            if (read.error != "no such file") err << " (it " << read.error << ")";
            err << "\n";
            return false;
        }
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
        std::lock_guard<std::mutex> lock(lock_);
        const int width = 30, filled = static_cast<int>(static_cast<long>(done) * width / total);
        if (filled == lastFilled_ && done != total) return;
        lastFilled_ = filled;
        std::fprintf(stderr, "\rquillfen: [%s%s] %d/%d games", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total);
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
    Engine::Assets assets(root);
    std::vector<SimulatedLevel> levels;
    if (!ParseLevels(options, assets, levels, err)) return 1;

    ProgressBar bar(isatty(STDERR_FILENO) != 0);
    SimulationOptions sim;
    sim.games = options.games;
    sim.seed = options.seed;
    sim.jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    sim.boosters = options.boosters;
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
    out << std::flush;
    if (!options.plot.empty()) {
        if (std::string problem = PlotLevels(stats, options.plot); !problem.empty()) {
            err << "quillfen: simulate: " << problem << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Quillfen::App
