// The page has no chart drawing (cairo): `simulate --plot` is the desktop game's.
#include "app/Simulate.h"

namespace Quillfen::App {

std::string PlotLevels(const std::vector<Game::Tools::LevelStats>&, const std::string& file) {
    return "cannot draw " + file + ": charts are drawn by the desktop game";
}

std::string DrawHeatmap(const std::vector<Game::Tools::LevelStats>&, const std::string& file) {
    return "cannot draw " + file + ": charts are drawn by the desktop game";
}

}  // namespace Quillfen::App
