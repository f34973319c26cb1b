#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Quillfen::Game::Tools {
struct LevelStats;
}

namespace Quillfen::App {

struct SimulateOptions {
    std::string assetsDir;
    const char* argv0 = nullptr;
    std::vector<std::string> levels;  // numbers, ranges "1-15" or level files
    int games = 1000;
    uint32_t seed = 1;
    int jobs = 0;  // 0: every core
    bool boosters = false;
    bool json = false;
    std::string plot;  // an .svg or .png file
};

// `quillfen simulate LEVEL...`: plays seeded bot games of each level and prints
// its figures, a few lines a level or (--json) one JSON object a line. Returns 0;
// 1 for a level that is missing or unreadable, a game that failed or a chart that
// could not be written; 2 when the assets cannot be found or the options are bad.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

// Draws the win rate of each level with its 95 % interval and the share of games
// reaching one, two and three stars, as an SVG or PNG chart (by the file's
// extension). Returns an empty string, or what went wrong.
std::string PlotLevels(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file);

}  // namespace Quillfen::App
