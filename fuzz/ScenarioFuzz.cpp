// Feeds arbitrary bytes, as lines, to the scenario parser and to the board-text reader. Any
// crash, hang, leak or undefined behaviour is a bug, and so is a result that breaks what the
// parsers promise: a refusal is one line that starts with its line number, and what they
// accept is well formed (every argument of its kind, every board row full and of known tokens).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/board/BoardText.h"
#include "game/tools/ScenarioScript.h"

namespace {

using namespace Quillfen::Game;
namespace Script = Tools::ScenarioScript;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckRefusal(const std::string& error) {
    Require(error.rfind("line ", 0) == 0);
    Require(error.find('\n') == std::string::npos);
}

void CheckGrid(const Common::BoardText::Grid& grid) {
    Require(grid.width > 0 && grid.height > 0);
    Require(grid.pieces.size() == static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
    Require(grid.layers.empty() || grid.layers.size() == grid.pieces.size());
    for (const auto& token : grid.pieces) Require(Common::BoardText::IsPieceToken(token));
    for (const auto& token : grid.layers) Require(Common::BoardText::IsLayerToken(token));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    std::string error;
    if (const auto steps = Script::Parse(lines, error)) {
        for (const Script::Step& step : *steps) {
            Require(step.command && step.line >= 1 && static_cast<std::size_t>(step.line) <= lines.size());
            Require(step.args.size() <= step.command->args.size() &&
                    step.args.size() + step.command->optional >= step.command->args.size());
            for (std::size_t i = 0; i < step.args.size(); ++i) {
                const Script::Arg& arg = step.args[i];
                Require(!arg.text.empty());
                switch (step.command->args[i]) {
                    case Script::ArgKind::Seconds:
                        Require(std::isfinite(arg.seconds) && arg.seconds >= 0 && arg.seconds <= 3600);
                        break;
                    case Script::ArgKind::Seed:
                        Require(arg.integer >= 0 && arg.integer <= std::numeric_limits<std::uint32_t>::max());
                        break;
                    default:
                        break;
                }
            }
            if (step.command->name == "board") CheckGrid(step.grid);
        }
    } else {
        CheckRefusal(error);
    }

    // The same lines read directly as board rows.
    error.clear();
    if (const auto grid = Common::BoardText::Parse(lines, error, 1)) {
        CheckGrid(*grid);
    } else {
        CheckRefusal(error);
    }
    return 0;
}
