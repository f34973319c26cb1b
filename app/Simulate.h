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
    int maxBoosters = -1;  // with boosters: at most this many a game (negative: all)
    double think = 0;      // seconds of thought a tap on levels of time
    bool json = false;
    std::string plot;                  // an .svg or .png file
    std::string heatmap;               // a .png file
    std::vector<std::string> compare;  // two levels (files or numbers) to compare
};

// `quillfen simulate LEVEL...`: plays seeded bot games of each level and prints
// its figures, a few lines a level or (--json) one JSON object a line. Returns 0;
// 1 for a level that is missing or unreadable, a game that failed or a chart that
// could not be written; 2 when the assets cannot be found or the options are bad.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

// Draws the win rate of each level with its 95 % interval and the share of games
// reaching one, two and three stars, as an SVG or PNG chart (by the file's
// extension). Returns an empty string, or what went wrong.
// Levels 15 to an episode, every fifth a hard one, and the curve's win-rate targets
// (the first three levels at least 90 %, none below 20 %) drawn as lines; SVG text
// stays text.
std::string PlotLevels(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file);

// The heat map of each level (simulated with cells kept): a row of three boards, where
// pieces exploded (darker: more), the cells where none ever did, and the share of lost
// games that kept a layer in each cell. Each board cell is kHeatCell pixels; see
// HeatmapSize. Returns an empty string, or what went wrong.
constexpr int kHeatCell = 32;
std::string DrawHeatmap(const std::vector<Game::Tools::LevelStats>& levels, const std::string& file);
// The size of the heat map's picture, in pixels.
void HeatmapSize(const std::vector<Game::Tools::LevelStats>& levels, int& width, int& height);

}  // namespace Quillfen::App
