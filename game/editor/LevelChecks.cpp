#include "game/editor/LevelChecks.h"

#include <fmt/format.h>

#include <charconv>

#include <algorithm>
#include <set>

#include "game/common/board/GameBoard.h"
#include "game/common/board/design/LevelAnalysis.h"
#include "game/common/data/Level.h"

namespace Quillfen::Game::Editor {

namespace {

// The number after a path's first part ("/goals/3/amount" -> 3), -1 when none.
int IndexAfter(const std::string& path, std::string_view head) {
    if (path.rfind(head, 0) != 0) return -1;
    const char* begin = path.data() + head.size();
    const char* end = path.data() + path.size();
    int index = -1;
    const auto [stop, failed] = std::from_chars(begin, end, index);
    if (failed != std::errc() || (stop != end && *stop != '/')) return -1;
    return index;
}

}  // namespace

int CellOfPath(const std::string& path) { return IndexAfter(path, "/tiles/"); }

std::string CheckMessage::Where(int width) const {
    if (cell >= 0 && width > 0) return fmt::format("cell ({}, {})", cell % width, cell / width);
    if (const int goal = IndexAfter(path, "/goals/"); goal >= 0) return fmt::format("goal {}", goal + 1);
    if (path.empty() || path == "/") return "level";
    std::string field = path.substr(1);
    if (const auto slash = field.find('/'); slash != std::string::npos) field.resize(slash);
    return field;
}

std::vector<CheckMessage> CheckLevel(const Common::Level& level, std::optional<int> fileNumber) {
    std::vector<CheckMessage> out;
    for (const auto& problem : level.CheckConsistency(fileNumber))
        out.push_back({true, problem.path, problem.reason, CellOfPath(problem.path), {}});
    if (!out.empty()) return out;  // what can be won is worth asking only of a board that can be built
    const Common::LevelFindings findings = Common::AnalyseLevel(level);
    for (const auto& problem : findings.errors)
        out.push_back({true, problem.path, problem.reason, CellOfPath(problem.path), {}});
    for (const auto& problem : findings.warnings)
        out.push_back({false, problem.path, problem.reason, CellOfPath(problem.path), {}});
    // A message about the first of a column's cells that no refill reaches is about the cells
    // under it too, as far as the run goes.
    const auto sealedList = Common::GameBoard::CellsRefillNeverReaches(level);
    const std::set<int> sealed(sealedList.begin(), sealedList.end());
    for (CheckMessage& m : out) {
        if (m.cell < 0) continue;
        m.cells.push_back(m.cell);
        if (!sealed.contains(m.cell)) continue;
        for (int below = m.cell + level.width; sealed.contains(below); below += level.width) m.cells.push_back(below);
    }
    return out;
}

}  // namespace Quillfen::Game::Editor
