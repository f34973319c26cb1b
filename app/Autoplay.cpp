#include "app/Autoplay.h"

#include <fmt/format.h>

#include <filesystem>
#include <ostream>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "engine/services/Assets.h"
#include "game/tools/Bot.h"

namespace Quillfen::App {

using Game::Tools::Bot;

namespace {
// What must agree between a fast-stepped game and the same game frame by frame.
std::string Difference(const Bot::Result& fast, const Bot::Result& slow) {
    if (fast.ToJson() != slow.ToJson()) return "fast: " + fast.ToJson() + "\nframe by frame: " + slow.ToJson();
    if (fast.finished != slow.finished || fast.frames != slow.frames || fast.seconds != slow.seconds)
        return fmt::format("finished {} and {}, frames {} and {}, seconds {} and {}", fast.finished, slow.finished,
                           fast.frames, slow.frames, fast.seconds, slow.seconds);
    if (fast.board != slow.board) return "boards differ:\n" + fast.board + "and frame by frame:\n" + slow.board;
    return {};
}
}  // namespace

int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path root = Engine::Assets::Locate(options.assetsDir, options.argv0);
    if (root.empty()) {
        err << "quillfen: cannot find the game's assets; pass --assets DIR\n";
        return 2;
    }
    Engine::Assets assets;
    assets.SetRoot(root);
    if (!Core::FileUtils::FileExists(assets, "Levels/" + std::to_string(options.level))) {
        err << "quillfen: This level does not exist. (level " << options.level << ")\n";
        return 1;
    }
    for (int run = 0; run < options.runs; ++run) {
        Bot::Options game;
        game.level = options.level;
        game.seed = options.seed + static_cast<uint32_t>(run);
        game.checkInvariants = options.checkInvariants;
        Bot::Result result;
        try {
            result = Bot::PlayGame(root, game);
        } catch (const Core::DataError& e) {
            err << "quillfen: " << e.what() << "\n";
            return 1;
        }
        if (!result.failure.empty()) {
            err << "quillfen: seed " << game.seed << ": " << result.failure;
            if (result.failure.back() != '\n') err << "\n";
            return 1;
        }
        out << result.ToJson() << "\n" << std::flush;
        if (options.verify) {
            game.fastStepping = false;
            const Bot::Result slow = Bot::PlayGame(root, game);
            const std::string diff = !slow.failure.empty() ? "frame by frame: " + slow.failure : Difference(result, slow);
            if (!diff.empty()) {
                err << "quillfen: seed " << game.seed << " plays differently frame by frame\n" << diff << "\n";
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace Quillfen::App
