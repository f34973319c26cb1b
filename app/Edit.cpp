/*
 * Runs the level editor, or, given a file to estimate, plays that level's games and prints the
 * figures. For the editor, the level is opened first, so a bad argument ends the run before a
 * window appears; then come the start file checks, the platform, audio, templates and estimate,
 * and last the scene and its frames. One session holds the document, the status text and the
 * estimate for the registered scenes. The screenshot is taken while the scene still exists, before
 * the teardown.
 */
#include "app/Edit.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/StartChecks.h"
#include "core/data/DataError.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Assets.h"
#include "engine/services/Preferences.h"
#include "game/common/data/Level.h"
#include "game/editor/EditorScene.h"
#include "game/editor/LiveEstimate.h"
#include "game/scenes/BackKey.h"
#include "game/templates/GameSetup.h"

namespace Quillfen::App {

namespace fs = std::filesystem;
using namespace Engine;
using Game::Editor::EditorSession;
using Game::Editor::EstimateFigures;
using Game::Editor::LiveEstimate;

namespace {

// Parses the text once to report a bad level before any game is played, then polls the running
// estimate and prints a line whenever the number of games has changed. The closing figures come
// from the last line's data. Returns 1 for an unreadable or invalid file, an estimate with no
// games, or one that reports a failure.
int RunEstimate(const EditOptions& options, const fs::path& root, std::ostream& out, std::ostream& err) {
    std::ifstream in(options.estimate, std::ios::binary);
    std::error_code ec;
    if (!in || !fs::is_regular_file(options.estimate, ec)) {
        err << "quillfen: cannot read the level file " << options.estimate << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        (void)Game::Common::Level::FromFileText(options.estimate, text.str());
    } catch (const Core::DataError& e) {
        err << "quillfen: " << e.what() << "\n";
        return 1;
    }
    LiveEstimate::Options o;
    o.games = options.games;
    o.jobs = options.jobs;
    LiveEstimate estimate(root, o);
    estimate.Start(text.str(), 1);
    int shown = 0;
    std::optional<EstimateFigures> last;
    while (true) {
        // Whether it is done is asked before the figures are fetched. The other way round, the
        // last batch could arrive between the two calls and the loop would end without printing
        // it.
        const bool done = estimate.WaitUntilDone(0.005);
        // shown starts at 0, so figures for 0 games never fill last; if the estimate then ends,
        // the branch below reports it instead of reading an empty optional.
        if (auto f = estimate.Latest(); f && f->games != shown) {
            shown = f->games;
            last = f;
            out << fmt::format("{:>5} games  {:6.3f} s  won {:5.1f} % (95 % {:.1f} to {:.1f} %)\n", f->games,
                               f->seconds, 100 * f->winRate, 100 * f->winLow, 100 * f->winHigh);
        }
        if (done && last) break;
        if (done && !last) {
            err << "quillfen: the estimate played no game\n";
            return 1;
        }
    }
    const EstimateFigures& f = *last;
    if (!f.failure.empty()) {
        err << "quillfen: " << f.failure << "\n";
        return 1;
    }
    out << fmt::format("{} left among wins: median {:g}, 10th {:g}, 90th {:g}\n", f.timeLimit ? "seconds" : "moves",
                       f.left.p50, f.left.p10, f.left.p90);
    out << fmt::format("score: median {:g}, 10th {:g}, 90th {:g}\n", f.score.p50, f.score.p10, f.score.p90);
    if (f.wins) out << fmt::format("suggested stars: {} / {} / {}\n", f.suggested[0], f.suggested[1], f.suggested[2]);
    // 1000 games in 0.5 s give 2000 games/s; a time of 0 prints 0 instead of dividing by it.
    out << fmt::format("{} games in {:.3f} s on {} threads ({:.0f} games/s)\n", f.games, f.seconds, options.jobs,
                       f.seconds > 0 ? f.games / f.seconds : 0.0);
    return 0;
}

// The level to edit: a game's level by number, a file, or a new level beside
// the working folder.
bool OpenLevel(EditorSession& session, const EditOptions& options, const fs::path& root, std::ostream& err) {
    if (options.level.empty()) {
        fs::path file = "new-level.json";
        // Takes the first free name: with new-level.json and new-level-2.json present, it stops at
        // new-level-3.json. The document gets an absolute path, which no longer depends on the
        // working folder.
        for (int n = 2; fs::exists(file); ++n) file = fmt::format("new-level-{}.json", n);
        session.document.StartNew(fs::absolute(file));
        session.status = "A new level: it will be saved as " + file.string();
        return true;
    }
    const LevelArgument parsed = ParseLevelArgument(options.level);
    fs::path file =
        parsed.number ? root / "Levels" / (std::to_string(*parsed.number) + ".json") : fs::path(parsed.file);
    std::error_code ec;
    // A missing level number is an error, but a missing file name starts a new level at that path.
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!fs::exists(file, ec)) {
        if (parsed.number) {
            err << "quillfen: This level does not exist. (level " << options.level << ")\n";
            return false;
        }
        session.document.StartNew(fs::absolute(file));
        session.status = "A new level: it will be saved as " + file.filename().string();
        return true;
    }
    std::string error;
    if (!session.document.Open(fs::absolute(file), error)) {
        err << "quillfen: " << error << "\n";
        return false;
    }
    session.status = "Opened " + file.filename().string();
    return true;
}

}  // namespace

int RunEdit(const EditOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path root = Assets::Locate(options.assetsDir, options.argv0);
    if (root.empty() || !fs::is_regular_file(root / "game_configuration.json")) {
        err << "quillfen: cannot find the game's assets; pass --assets DIR\n";
        return 2;
    }
    if (!options.estimate.empty()) return RunEstimate(options, root, out, err);

    // Declared before the context, so it is destroyed after it: the scenes registered below are
    // given this session.
    EditorSession session;
    if (!OpenLevel(session, options, root, err)) return 1;

    Context ctx;
    ctx.headless = options.headless;
    ctx.screenWidth = options.width;
    ctx.screenHeight = options.height;
    ctx.assets.SetRoot(root);
    ctx.Seed(1);
    // Playing from the editor touches no player's progress: the preferences live
    // in memory.
    ctx.prefs = std::make_unique<MemoryPreferenceStore>();
    StartFiles files;
    if (const int status = CheckStartFiles(root, !options.headless, files, err)) return status;

    std::unique_ptr<Platform> platform;
    if (options.headless) {
        platform = std::make_unique<HeadlessPlatform>(ctx);
    } else {
        SdlPlatform::Options look;
        look.title = "Quillfen Links: level editor";
        look.width = options.width;
        look.height = options.height;
        if (auto icon = ctx.assets.SpritePath("App_Icon")) look.icon = icon->string();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // An SDL_VIDEODRIVER that is set and not empty skips this test, since a chosen driver may
        // need neither X nor Wayland.
        if (!(asked && *asked) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
            err << "quillfen: no display to show the editor on; start it from a "
                   "desktop session, or use --headless\n";
            return 2;
        }
        try {
            auto sdl = std::make_unique<SdlPlatform>(ctx, look);
            sdl->renderer().text().SetFaces(files.faces);
            platform = std::move(sdl);
        } catch (const std::exception& e) {
            err << "quillfen: cannot open the editor's window (" << e.what() << ")\n";
            return 2;
        }
    }
    ctx.audio = std::make_unique<AudioSystem>(ctx.assets, !options.headless && !files.muted);
    Game::Templates::RegisterGameTemplates(ctx);
    ctx.templates.Instantiate("Core/SoundManager");
    GameObject* keeper = ctx.CreateObject("Persistent");
    keeper->DontDestroyOnLoad();
    keeper->AddComponent<Game::Scenes::BackKey>();

    if (!options.noEstimate) {
        LiveEstimate::Options o;
        o.games = options.games;
        o.jobs = options.jobs;
        session.estimate = std::make_unique<LiveEstimate>(root, o);
    }
    Game::Editor::RegisterEditorScenes(ctx, session);
    int status = 0;
    try {
        ctx.scenes.LoadScene("EditorScene");
        ctx.FlushDestroys();
        long frames = options.frames;
        // A negative count, the default, becomes a single frame when headless; a window passes it
        // on unchanged.
        if (options.headless && frames < 0) frames = 1;
        RunFrames(ctx, *platform, frames);
        // A picture of the editor shows the estimate it is making.
        if (options.headless && session.estimate) {
            session.estimate->WaitUntilDone(30);
            // Two more frames let the scene pick up the figures that came in during the wait,
            // before the screenshot below.
            RunFrames(ctx, *platform, 2);
        }
    } catch (const Core::DataError& e) {
        err << "quillfen: " << e.what() << "\n";
        status = 1;
    }
    if (!options.screenshot.empty() && status == 0 && !platform->SaveScreenshot(ctx, options.screenshot)) {
        err << "quillfen: could not write " << options.screenshot << "\n";
        status = 1;
    }
    // The guard is dropped before the teardown starts. Objects are then destroyed while the audio
    // and the session still exist, the audio goes while the assets it was built on are still
    // there, and the estimate goes last.
    ctx.quitGuard = nullptr;
    ctx.DestroyAll();
    ctx.audio.reset();
    session.estimate.reset();
    return status;
}

}  // namespace Quillfen::App
