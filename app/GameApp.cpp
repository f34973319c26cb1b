#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>

#include <SDL.h>

#include "app/DemoScene.h"
#include "app/StartChecks.h"
#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "core/data/JsonReader.h"
#include "core/data/PreferenceKeys.h"
#include "core/widgets/Accessibility.h"
#include "engine/audio/Audio.h"
#include "engine/i18n/Translate.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebPreferenceStore.h"
#endif
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFolder.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "engine/services/TextFile.h"
#include "game/common/board/BoardInvariants.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/data/Level.h"
#include "game/popups/tutorial/Teaching.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"
#include "game/templates/MenuScenes.h"
#include "game/tools/LastGames.h"

namespace Quillfen::App {

namespace fs = std::filesystem;
using namespace Engine;

namespace {

bool SetUpAssets(Context& ctx, const Options& options) {
    const fs::path root = Assets::Locate(options.assetsDir, options.argv0);
    // A folder that was found but lacks game_configuration.json is refused too. The root is set
    // only after this test, and the later loads through ctx.assets depend on it.
    if (root.empty() || !fs::is_regular_file(root / "game_configuration.json")) {
        std::cerr << "quillfen: cannot find the game's assets"
                  << (options.assetsDir.empty() ? "; pass --assets DIR" : " in " + options.assetsDir) << "\n";
        return false;
    }
    ctx.assets.SetRoot(root);
    return true;
}

// A broken configuration stops the start with its message (exit status 2).
bool CheckConfiguration(const Context& ctx) {
    // The loaded value is dropped: the load is done here only for the DataError it may throw,
    // before a window opens.
    try {
        (void)Core::FileUtils::LoadJsonFile<Game::Common::GameConfiguration>(ctx.assets, "game_configuration");
        return true;
    } catch (const Core::DataError& e) {
        std::cerr << "quillfen: " << e.what() << "\n";
        return false;
    }
}

// The first screen's pictures rasterised when the game was built: next to the
// assets where the game is installed, next to the executable in a build folder.
std::vector<std::string> ShippedSpriteCaches(const fs::path& assetsRoot) {
    std::vector<std::string> dirs{(assetsRoot / "sprite-cache").string()};
    // SDL may return null here, which leaves only the folder beside the assets. The string belongs
    // to the caller and has to be freed with SDL_free.
    if (char* base = SDL_GetBasePath()) {
        dirs.push_back((fs::path(base) / "sprite-cache").string());
        SDL_free(base);
    }
    return dirs;
}

// The caches' names in the cache folder.
constexpr const char* kFontsFile = "fonts.txt";
constexpr const char* kSpriteCache = "sprite-cache";

// Earlier versions kept the caches in the data folder. They move to the cache folder
// when it has none of its own yet, else (or when they cannot move) they are deleted:
// the data folder then holds only saved data.
void MoveOldCaches(const fs::path& dataDir, const fs::path& cacheDir) {
    if (dataDir.empty()) return;
    for (const char* name : {kFontsFile, kSpriteCache}) {
        const fs::path old = dataDir / name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(old, ec))) continue;
        if (!cacheDir.empty() && !fs::exists(fs::symlink_status(cacheDir / name, ec))) {
            fs::create_directories(cacheDir, ec);
            fs::rename(old, cacheDir / name, ec);
            if (!ec) continue;
        }
        fs::remove_all(old, ec);
    }
}

constexpr const char* kNoDisplay =
    "quillfen: no display to show the game on; start it from a desktop session, or use --headless\n";

uint32_t PickSeed(const Options& options) {
    // Tests whether a seed was given, not its value, so an explicit seed of 0 is kept.
    if (options.seed) return *options.seed;
    return std::random_device{}();
}

// The level a --level or dump argument names: a level of the game, which must exist before a
// board is built, or a level file outside the assets, which the board reads instead.
struct LevelChoice {
    // Stays 1 for a level file. For a level of the game the source below is empty, which tells the
    // two cases apart.
    int number = 1;
    std::function<std::unique_ptr<Game::Common::Level>()> source;
};
std::optional<LevelChoice> ChooseLevel(const Context& ctx, const std::string& arg) {
    const LevelArgument parsed = ParseLevelArgument(arg);
    if (parsed.number) {
        if (*parsed.number < 1) {
            std::cerr << "quillfen: there is no level " << *parsed.number << ": levels start at 1\n";
            return std::nullopt;
        }
        const std::string path = "Levels/" + std::to_string(*parsed.number);
        if (*parsed.number > std::numeric_limits<int>::max() || !Core::FileUtils::FileExists(ctx.assets, path)) {
            std::cerr << "quillfen: This level does not exist. (level " << arg << ")\n";
            return std::nullopt;
        }
        return LevelChoice{static_cast<int>(*parsed.number), {}};
    }
    TextFileRead read = ReadTextFile(parsed.file);
    if (!read.text) {
        std::cerr << "quillfen: cannot read the level file " << parsed.file;
        if (read.error != "no such file") std::cerr << ": " << read.error;
        std::cerr << "\n";
        return std::nullopt;
    }
    return LevelChoice{1, [file = parsed.file, content = std::move(*read.text)] {
                           return Game::Common::Level::FromFileText(file, content);
                       }};
}

// withGoals: the level as a player meets it, its goals popup first, then play.
void RegisterBoardScene(Context& ctx, const char* scene, const LevelChoice& choice, bool withGoals) {
    // Number and source are copied into the builder, which may run after the caller's choice is
    // gone.
    ctx.scenes.Register(scene, [number = choice.number, source = choice.source, withGoals](Context& c) {
        Game::Templates::BuildBoardScene(c, number, source, withGoals);
    });
}

// Checks the board's rules at the end of every frame's updates; a broken rule
// stops the game with the frame, the rule and the board.
struct InvariantBroken : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The exception leaves PostUpdate and ends the frame loop; RunGame catches it, prints it and
// returns status 1.
class InvariantChecker final : public EngineSystem {
public:
    explicit InvariantChecker(Context& ctx) : ctx_(ctx) {}
    void PostUpdate() override {
        auto* board = ctx_.FindObjectOfType<Game::Common::GameBoard>();
        // Scenes without a board, such as a menu, pass unchecked.
        if (!board) return;
        if (auto rule = Game::Common::CheckBoardInvariants(*board))
            throw InvariantBroken("frame " + std::to_string(ctx_.time.frameCount) + ": " + *rule + "\n" +
                                  Game::Common::BoardText::Print(*board));
    }

private:
    Context& ctx_;
};

}  // namespace

int RunGame(const Options& options) {
    // On the heap: on a web page the frames run after this function has returned to the
    // browser (RunFrames does not come back there).
    const auto owned = std::make_unique<Context>();
    Context& ctx = *owned;
    ctx.headless = options.headless;
    if (options.headless && options.width > 0 && options.height > 0) {
        ctx.screenWidth = options.width;
        ctx.screenHeight = options.height;
    }
    if (!SetUpAssets(ctx, options)) return 2;
    if (!CheckConfiguration(ctx)) return 2;
    ctx.Seed(PickSeed(options));
    if (options.clock) ctx.clock.Set(*options.clock);

    std::optional<LevelChoice> choice;
    if (!options.level.empty() && !(choice = ChooseLevel(ctx, options.level))) return 1;
    fs::path dataDir;
#if defined(__EMSCRIPTEN__)
    // A page keeps its preferences in the browser (WebPreferenceStore) and writes no files.
    if (!options.dataDir.empty()) dataDir = options.dataDir;
#else
    if (!options.dataDir.empty() || !options.headless)
        dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
#endif
    // One game at a time on a data folder, or each would save from what it read at its start:
    // a second one waits a moment for the first to close (a quick restart), then says so and
    // leaves.
    std::optional<DataFolderLock> folderLock;
    if (!dataDir.empty()) {
        folderLock.emplace(dataDir, std::chrono::seconds(2));
        if (folderLock->state() == DataFolderLock::State::HeldElsewhere) {
            std::cerr << "quillfen: another copy of the game is using the data folder " << dataDir.string()
                      << "; close it first, or start this one with another --data-dir\n";
            return 2;
        }
    }
    // A window keeps caches that make the next start quicker: the font files found (the
    // next start skips fontconfig's) and the largest pictures rasterised.
    fs::path cacheDir;
#if !defined(__EMSCRIPTEN__)  // a page's files live only as long as the page: no caches
    if (!options.headless) {
        cacheDir = DefaultCacheDir();
        MoveOldCaches(dataDir, cacheDir);
    }
#endif
    StartFiles files;
    const std::string fontsFile = cacheDir.empty() ? "" : (cacheDir / kFontsFile).string();
    if (const int status = CheckStartFiles(ctx.assets.Root(), !options.headless, files, std::cerr, fontsFile))
        return status;
    if (const int status = CheckPiecePictures(ctx.assets.Root(), std::cerr)) return status;

#if defined(__EMSCRIPTEN__)
    if (!options.headless) ctx.prefs = std::make_unique<WebPreferenceStore>();
#else
    if (!dataDir.empty()) {
        ctx.prefs = OpenPreferenceStore(dataDir);
        ctx.analytics->Open(dataDir / Analytics::FileName);
    }
#endif
    Core::Accessibility::Load(ctx);
    // The player's language: the settings' choice, else the locale's.
    Language::SetLocaleDir(Language::FindLocaleDir(ctx.assets.Root(), options.argv0));
    Language::UsePreferred(ctx.prefs ? ctx.prefs->GetString(Core::PreferenceKeys::Language) : "");
    if (options.reducedMotion || options.highContrast)
        Core::Accessibility::Apply(ctx, ctx.accessibility.reducedMotion || options.reducedMotion,
                                   ctx.accessibility.highContrast || options.highContrast);

    std::unique_ptr<Platform> platform;
    SdlPlatform* window = nullptr;
    if (options.headless) {
        auto headless = std::make_unique<HeadlessPlatform>(ctx);
        if (!options.writeSpriteCache.empty()) {
            headless->renderEveryFrame = true;
            // Every size asked for is kept (the build writes several screens' into one folder).
            headless->renderer().sprites().SetDiskCache(options.writeSpriteCache, std::numeric_limits<size_t>::max());
        }
        platform = std::move(headless);
    } else {
        SdlPlatform::Options look;
        look.title = "Quillfen Links";
        look.windowClass = QUILLFEN_APP_ID;
        if (auto icon = ctx.assets.SpritePath("App_Icon")) look.icon = icon->string();
        if (!dataDir.empty())
            if (auto last = LoadWindowPlacement(dataDir / kWindowFile)) {
                look.x = last->x;
                look.y = last->y;
                look.width = last->width;
                look.height = last->height;
                look.scaleWithDesktop = false;  // the size the player left, in screen pixels
                look.fullscreen = last->fullscreen;
            }
        if (options.fullscreen) look.fullscreen = true;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool chosen = asked && *asked;
#ifdef __linux__
        // Neither X nor Wayland: say so in one line (a console may still ask SDL for kmsdrm).
        if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
            std::cerr << kNoDisplay;
            return 2;
        }
#endif
        try {
#if defined(__EMSCRIPTEN__)
            auto sdl = std::make_unique<WebPlatform>(ctx, look);
#else
            auto sdl = std::make_unique<SdlPlatform>(ctx, look);
#endif
            window = sdl.get();
            window->renderer().text().SetFaces(files.faces);
            // The first screen's big pictures, rasterised last time, are copied from their files.
            // The folder is the game's own: a link put in its place is not followed.
            std::error_code ec;
            if (!cacheDir.empty() && !fs::is_symlink(fs::symlink_status(cacheDir / kSpriteCache, ec)))
                window->renderer().sprites().SetDiskCache((cacheDir / kSpriteCache).string());
            window->renderer().sprites().SetShippedCaches(ShippedSpriteCaches(ctx.assets.Root()));
            platform = std::move(sdl);
        } catch (const std::exception& e) {
            std::cerr << "quillfen: cannot open the game's window (" << e.what()
                      << "); start it from a desktop session, or use --headless\n";
            return 2;
        }
        // No display at all: SDL falls back to drawing off screen, where nobody sees the game.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !chosen && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            std::cerr << kNoDisplay;
            return 2;
        }
    }
    ctx.audio = std::make_unique<AudioSystem>(ctx.assets, !options.headless && !files.muted);

    Game::Templates::RegisterGameTemplates(ctx);
    // The game teaches a new player (the lesson, the cards); the tools' contexts do not.
    Game::Popups::Teaching::Enable(ctx, true);
    ctx.templates.Instantiate("Core/BackgroundMusic");
    ctx.templates.Instantiate("Core/SoundManager");

    if (options.checkInvariants) ctx.AddSystem(std::make_unique<InvariantChecker>(ctx));
    // The last game of each level, to play again (`quillfen replay`).
    if (!dataDir.empty()) {
        const LevelArgument level = ParseLevelArgument(options.level);
        ctx.AddSystem(std::make_unique<Game::Tools::LastGames>(
            ctx, dataDir / "replays", options.level.empty() || level.number ? "" : level.file));
    }
    int status = 0;
    try {
        if (choice) {
            Game::Templates::MakePersistentObjects(ctx, options.cursor);
            RegisterBoardScene(ctx, "Level", *choice, true);
            ctx.scenes.LoadScene("Level");
        } else if (options.demo) {
            ctx.scenes.Register("Demo", [](Context& c) { BuildDemoScene(c); });
            ctx.scenes.LoadScene("Demo");
        } else {
            Game::Templates::BeginGame(ctx, options.cursor);
        }
        ctx.FlushDestroys();
        RunFrames(ctx, *platform, options.frames);
    } catch (const Core::DataError& e) {
        std::cerr << "quillfen: " << e.what() << "\n";
        status = 1;
    } catch (const InvariantBroken& e) {
        std::cerr << "quillfen: the board broke a rule at " << e.what();
        status = 1;
    }
    if (!options.screenshot.empty() && status == 0) {
        if (!platform->SaveScreenshot(ctx, options.screenshot)) {
            std::cerr << "quillfen: could not write " << options.screenshot << "\n";
            status = 1;
        }
    }
    if (window && !dataDir.empty()) (void)SaveWindowPlacement(dataDir / kWindowFile, window->placement());
    ctx.DestroyAll();
    ctx.audio.reset();
    return status;
}

int RunDump(const std::string& levelArg, const Options& options) {
    Context ctx;
    ctx.headless = true;
    if (!SetUpAssets(ctx, options)) return 2;
    if (!CheckConfiguration(ctx)) return 2;
    // Without a seed the dump uses 1, not a random one as RunGame does, so repeated dumps start
    // from the same seed.
    ctx.Seed(options.seed.value_or(1));
    Game::Templates::RegisterGameTemplates(ctx);

    try {
        const auto choice = ChooseLevel(ctx, levelArg);
        if (!choice) return 1;
        // No goals popup and no frame: the text shows the board straight after it was built.
        RegisterBoardScene(ctx, "Game", *choice, false);
        ctx.scenes.LoadScene("Game");
        ctx.FlushDestroys();
        const auto* board = ctx.FindObjectOfType<Game::Common::GameBoard>();
        if (!board) return 1;
        std::cout << Game::Common::BoardText::Print(*board);
    } catch (const Core::DataError& e) {
        std::cerr << "quillfen: " << e.what() << "\n";
        return 1;
    }
    ctx.DestroyAll();
    return 0;
}

}  // namespace Quillfen::App
