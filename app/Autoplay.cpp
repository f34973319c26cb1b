/*
 * Resolves the level once, then plays the games in turn, each with a new bot and its own seed. A
 * finished game has its JSON line printed at once; its replay is appended to a string and a
 * second, slow game is compared with it when the options ask for that. The first failure ends the
 * batch, so later seeds are not tried. The replay file is opened only after the last game has
 * passed.
 */
#include "app/Autoplay.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "engine/services/Assets.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/tools/Bot.h"
#include "game/tools/Replay.h"

namespace Quillfen::App {

using Game::Tools::Bot;

namespace {
// What must agree between a fast-stepped game and the same game frame by frame.
std::string Difference(const Bot::Result& fast, const Bot::Result& slow) {
    // The checks stop at the first mismatch, and an empty string means the games agree. Seconds
    // are compared exactly, without a tolerance, so 12.5 against 12.500001 counts as a difference.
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
    std::function<std::unique_ptr<Game::Common::Level>()> source;
    if (!options.levelFile.empty()) {
        std::ifstream in(options.levelFile, std::ios::binary);
        std::error_code ec;
        if (!in || std::filesystem::is_directory(options.levelFile, ec)) {
            err << "quillfen: cannot read the level file " << options.levelFile << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The lambda owns copies of the path and the text, so each call parses the same content
        // even if the file changes during the batch. For a numbered level the source stays empty.
        source = [file = options.levelFile, content = text.str()] {
            return Game::Common::Level::FromFileText(file, content);
        };
    } else if (!Core::FileUtils::FileExists(assets, "Levels/" + std::to_string(options.level))) {
        err << "quillfen: This level does not exist. (level " << options.level << ")\n";
        return 1;
    }
    const std::string levelName = options.levelFile.empty() ? std::to_string(options.level) : options.levelFile;
    std::string replays;
    for (int run = 0; run < options.runs; ++run) {
        Bot::Options game;
        game.level = options.level;
        game.levelSource = source;
        game.record = !options.record.empty();
        // Seeds count up from the first: seed 5 with 3 runs plays 5, 6 and 7. The unsigned sum
        // wraps to 0 after the largest value.
        game.seed = options.seed + static_cast<uint32_t>(run);
        game.checkInvariants = options.checkInvariants;
        Bot::Result result;
        int width = 0, height = 0;
        try {
            Bot bot(root, game);
            result = bot.Play();
            width = bot.board().width();
            height = bot.board().height();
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
        if (game.record) replays += Game::Tools::ReplayOfBotGame(levelName, game, result, width, height).ToText();
        if (options.verify) {
            // Only the stepping changes, so both games start from the same level and seed. The
            // replay above was built before this switch and so describes the first game.
            game.fastStepping = false;
            const Bot::Result slow = Bot::PlayGame(root, game);
            const std::string diff =
                !slow.failure.empty() ? "frame by frame: " + slow.failure : Difference(result, slow);
            if (!diff.empty()) {
                err << "quillfen: seed " << game.seed << " plays differently frame by frame\n" << diff << "\n";
                return 1;
            }
        }
    }
    if (!options.record.empty()) {
        std::ofstream file(options.record, std::ios::binary | std::ios::trunc);
        file << replays;
        // Writing is buffered, so a full disk may show only at the flush; testing the stream
        // before it could miss that.
        file.flush();
        if (!file) {
            err << "quillfen: cannot write the replays to " << options.record << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Quillfen::App
