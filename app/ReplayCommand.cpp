/*
 * Plays recorded games again and compares how they end with what the recording says. The replay
 * file is parsed into one or more games, and for each the level is resolved first, then the game
 * runs either headless through PlayReplay or in a window through WindowReplay. Both ways fill a
 * ReplayOutcome, which becomes one JSON line on the output stream. A game that ends differently
 * sets the exit status to 1 and the next one still runs, while an unreadable level, a data error
 * or a stopped window ends the command at once.
 */
#include "app/ReplayCommand.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include <SDL.h>

#include "app/StartChecks.h"
#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Assets.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/templates/GameSetup.h"
#include "game/tools/Replay.h"

namespace Quillfen::App {

namespace fs = std::filesystem;
using namespace Game::Tools;

namespace {

// The caller learns of a failure from ok, since an empty string is also what an empty file gives.
// A directory is refused explicitly because opening one as a stream can succeed on some systems.
std::string ReadFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    ok = in && !fs::is_directory(file, ec);
    std::stringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

// The level a replay names: a number of the assets, or a level file (as recorded, else
// beside the replay file).
bool LevelOf(const Replay& replay, const fs::path& replayFile, const Engine::Assets& assets,
             std::function<std::unique_ptr<Game::Common::Level>()>& source, std::string& problem) {
    const LevelArgument level = ParseLevelArgument(replay.level);
    if (level.number) {
        // The range is tested first, so a number outside 1 to 1000000 is refused without a lookup
        // in the assets.
        if (*level.number < 1 || *level.number > 1000000 ||
            !Core::FileUtils::FileExists(assets, "Levels/" + std::to_string(*level.number))) {
            problem = "This level does not exist. (level " + replay.level + ")";
            return false;
        }
        // The source stays empty for a numbered level; WindowReplay then sets the level number in
        // the bot's options instead.
        return true;
    }
    fs::path file = level.file;
    std::error_code ec;
    // A relative path is tried from the working directory first, then from the replay file's
    // folder, so a replay and its level can be moved together.
    if (!fs::exists(file, ec) && file.is_relative()) file = replayFile.parent_path() / level.file;
    bool ok = false;
    std::string content = ReadFile(file, ok);
    if (!ok) {
        problem = "cannot read the level file " + level.file;
        return false;
    }
    // The closure owns the file's text, so each call parses a new Level from the same content,
    // even if the file changes meanwhile.
    source = [name = file.string(), content = std::move(content)] {
        return Game::Common::Level::FromFileText(name, content);
    };
    return true;
}

// The ordered JSON type keeps the keys in the order they are assigned here, so the printed line
// has a fixed layout.
std::string ResultJson(const Replay& replay, const Bot::Result& r, bool matches) {
    nlohmann::ordered_json j;
    j["level"] = replay.level;
    j["seed"] = replay.seed;
    j["won"] = r.won;
    j["score"] = r.score;
    j["stars"] = r.stars;
    j["frames"] = r.frames;
    j["matches"] = matches;
    return j.dump();
}

// One game in a window: speed game frames for each frame shown; Esc or closing the
// window stops it (status 1: not checked). The player's own presses do not reach it.
int WindowReplay(const fs::path& root, const Replay& replay,
                 std::function<std::unique_ptr<Game::Common::Level>()> source, double speed, Bot::Result& result,
                 int& width, int& height, std::ostream& err) {
    Engine::Context ctx;
    ctx.assets.SetRoot(root);
    StartFiles files;
    // This also fills files.faces, which the renderer needs below, so it has to come before the
    // window is set up.
    if (const int status = CheckStartFiles(root, false, files, err)) return status;
    std::unique_ptr<Engine::SdlPlatform> window;
    try {
        Engine::SdlPlatform::Options look;
        look.title = fmt::format("Quillfen Links: replay of level {}", replay.level);
        window = std::make_unique<Engine::SdlPlatform>(ctx, look);
        window->renderer().text().SetFaces(files.faces);
    } catch (const std::exception& e) {
        err << "quillfen: cannot open the game's window (" << e.what() << ")\n";
        return 2;
    }
    ctx.audio = std::make_unique<Engine::AudioSystem>(ctx.assets, false);
    Game::Templates::RegisterGameTemplates(ctx);
    ctx.templates.Instantiate("Core/SoundManager");

    Bot::Options o = ReplayOptions(replay);
    o.levelSource = std::move(source);
    // Without a source, LevelOf has already accepted the name as a number in range, so the
    // conversion needs no check of its own.
    if (!o.levelSource) o.level = std::atoi(replay.level.c_str());
    o.context = &ctx;
    o.drawn = true;
    int status = 0;
    {
        // The bot uses ctx through its options, so this inner block ends its life before
        // ctx.DestroyAll() runs.
        Bot bot(root, o);
        double owed = 0;
        bool stopped = false;
        while (bot.FramesPlayed() < replay.endFrame) {
            (void)window->NextFrameDelta();
            if (!window->PumpEvents(ctx) || ctx.input.backPressed()) {
                stopped = true;
                break;
            }
            ctx.input.EndFrame();  // the viewer's presses and keys are not the game's
            // Fractions of a game frame carry over to the next shown frame. At speed 0.5 the bot
            // advances on every second shown frame; at 2.5 it advances by 2 and 3 frames in turn.
            owed += speed;
            const auto frames = static_cast<uint64_t>(std::floor(owed));
            owed -= static_cast<double>(frames);
            // The target is capped at endFrame, so a high speed cannot run past the recorded end
            // and change the result.
            if (frames > 0 && !bot.ReplayTo(std::min(replay.endFrame, bot.FramesPlayed() + frames))) break;
            window->Present(ctx);
        }
        // The end stays on screen a moment.
        for (int i = 0; !stopped && i < 90; ++i) {
            (void)window->NextFrameDelta();
            if (!window->PumpEvents(ctx) || ctx.input.backPressed()) break;
            ctx.input.EndFrame();
            window->Present(ctx);
        }
        // The result and board size are copied out while the bot still exists; the caller needs
        // them for ReplayDifference.
        result = bot.CurrentResult();
        width = bot.board().width();
        height = bot.board().height();
        if (stopped) status = 1;
    }
    ctx.DestroyAll();
    // Released by hand so that the audio goes before the window, which is destroyed on return
    // ahead of ctx.
    ctx.audio.reset();
    return status;
}

}  // namespace

int RunReplayCommand(const ReplayCommandOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path root = Engine::Assets::Locate(options.assetsDir, options.argv0);
    if (root.empty()) {
        err << "quillfen: cannot find the game's assets; pass --assets DIR\n";
        return 2;
    }
    bool ok = false;
    const std::string text = ReadFile(options.file, ok);
    if (!ok) {
        err << "quillfen: cannot read " << options.file << "\n";
        return 1;
    }
    std::string error;
    const std::vector<Replay> replays = ParseReplays(text, error);
    if (replays.empty()) {
        err << "quillfen: replay " << options.file << ": " << error << "\n";
        return 1;
    }
    Engine::Assets assets(root);
    int status = 0;
    for (size_t i = 0; i < replays.size(); ++i) {
        const Replay& replay = replays[i];
        const std::string which = replays.size() > 1 ? fmt::format("{} (game {})", options.file, i + 1) : options.file;
        std::function<std::unique_ptr<Game::Common::Level>()> source;
        std::string problem;
        // The games before this one have already been played and printed when a level fails here.
        if (!LevelOf(replay, options.file, assets, source, problem)) {
            err << "quillfen: replay " << which << ": " << problem << "\n";
            return 1;
        }
        ReplayOutcome outcome;
        try {
            if (options.window) {
                int width = 0, height = 0;
                // A status other than 0 means the game was not played to its end, so there is no
                // result line and nothing to compare.
                if (const int shown =
                        WindowReplay(root, replay, source, options.speed, outcome.result, width, height, err)) {
                    if (shown == 1) err << "quillfen: replay " << which << ": stopped before its end\n";
                    return shown;
                }
                outcome.problem = ReplayDifference(replay, outcome.result, width, height);
                outcome.matches = outcome.problem.empty();
            } else {
                outcome = PlayReplay(root, replay, source, !options.frameByFrame);
            }
        } catch (const Core::DataError& e) {
            err << "quillfen: " << e.what() << "\n";
            return 1;
        }
        // Flushed after each game, so a reader of a pipe sees a result as soon as it is known.
        out << ResultJson(replay, outcome.result, outcome.matches) << "\n" << std::flush;
        if (!outcome.matches) {
            err << "quillfen: replay " << which << " does not end as recorded: " << outcome.problem << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace Quillfen::App
