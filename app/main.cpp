// The game and the level designer's tools.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "app/Autoplay.h"
#include "app/Edit.h"
#include "app/GameApp.h"
#include "app/LevelCommand.h"
#include "app/ReplayCommand.h"
#include "app/Simulate.h"
#include "app/StartChecks.h"
#include "app/Validate.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/services/Assets.h"
#include "engine/services/Clock.h"
#include "engine/services/ErrorOutput.h"
#include "game/tools/ScenarioRunner.h"

#ifndef QUILLFEN_VERSION
// Used only when the build does not define the version itself; --version prints whichever stands.
#define QUILLFEN_VERSION "0.0.0"
#endif

namespace {

// A whole number from least to most, refused in words ("\"-1\" is not a number of frames
// (0 or more)") rather than with the parser's range of doubles.
CLI::Validator WholeNumber(long long least, long long most, const std::string& what) {
    // CLI11 takes an empty string from a validator as a pass and any other as the error to show.
    // The lambda copies the limits and the words, because it is stored in the option and runs at
    // parse time, after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            // Reading into a long long first lets a value too big for the option's own type be
            // compared with the limit instead of wrapping. The end must be reached as well: "12x"
            // reads 12 but stops at the x, so it is refused, as are an empty text and "+12".
            if (!text.empty() && error == std::errc() && end == last && value >= least && value <= most) return {};
            return "\"" + text + "\" is not " + what;
        },
        "", "");
}

// "WIDTHxHEIGHT" (or with a capital X), each a whole number of 64 to 8192 pixels, and nothing
// more: no sign, no spaces, no trailing characters.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // Splits at the first x of either case. In "540x960x2" the second side is then "960x2", which
    // from_chars leaves at its x, so the whole text is refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const char* first, const char* last) -> std::optional<int> {
        int value = 0;
        // from_chars would take a minus sign for an int, so the first character must be a digit.
        // Comparing first with last comes before that, since an empty side, as in "x960" or
        // "540x", has no character of its own to look at.
        if (first == last || *first < '0' || *first > '9') return std::nullopt;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || value < 64 || value > 8192) return std::nullopt;
        return value;
    };
    const auto width = side(text.data(), text.data() + x);
    const auto height = side(text.data() + x + 1, text.data() + text.size());
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

}  // namespace

namespace {

// Declares the whole command line, parses it, then hands over to one runner and returns its
// status. The options are bound by reference to the locals here, which hold their defaults until
// cli.parse fills them, so nothing may act on them before that and they must stay alive through
// it. After parsing, each branch copies the shared options its runner needs, such as the assets
// folder and argv0, into that runner's own options. With no subcommand and no --autoplay, the game
// itself runs at the end.
int Run(int argc, char** argv) {
    using Quillfen::App::Options;
    CLI::App cli{"Quillfen Links: turn the chain links, line up three of a colour."};
    cli.set_version_flag("--version", std::string("quillfen ") + QUILLFEN_VERSION);
    Options options;
    options.argv0 = argc > 0 ? argv[0] : nullptr;
    // Bound as a plain number; whether it was given at all is asked of seedOption later, so that
    // --seed 0 differs from no seed.
    uint32_t seed = 0;
    cli.add_option("--data-dir", options.dataDir, "Folder for saved data (preferences, analytics)");
    cli.add_option("--assets", options.assetsDir, "Folder holding the game's assets");
    // One validator serves both this --seed and the one of dump, so the two accept the same range
    // and refuse with the same words.
    const auto seedNumber =
        WholeNumber(0, std::numeric_limits<uint32_t>::max(), "a seed (a whole number from 0 to 4294967295)");
    auto* seedOption = cli.add_option("--seed", seed, "Seed for the random generators")->check(seedNumber);
    cli.add_flag("--headless", options.headless, "Run without a window, on virtual time, muted");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(WholeNumber(0, std::numeric_limits<long>::max(), "a number of frames (0 or more)"));
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    std::string clock;
    auto* clockOption = cli.add_option("--clock", clock,
                                       "Start the local wall clock at \"YYYY-MM-DD HH:MM:SS\" (local time); the game's "
                                       "time moves it on");
    cli.add_option("--level", options.level, "Open this level's board (a level number or a level file)");
    std::string size;
    // Checked with the same ParseSize that reads the size further down, so a malformed size ends
    // as a usage error during parsing and the later readers need no message of their own.
    cli.add_option("--size", size, "With --headless: the screen size, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& v) {
            return ParseSize(v) ? std::string() : std::string("expected WIDTHxHEIGHT, 64 to 8192 pixels each");
        });
    bool autoplay = false, checkInvariants = false, verify = false;
    int runs = 1;
    std::string record;
    cli.add_flag("--autoplay", autoplay,
                 "With --headless and --level (a number or a level file): a bot plays, one JSON line per game");
    cli.add_option("--record", record, "With --autoplay: write every game to this file as a replay");
    cli.add_option("--runs", runs, "Games the bot plays (seeds S, S+1, ...)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max(), "a number of games (1 or more)"));
    cli.add_flag("--check-invariants", checkInvariants, "Check the board's rules after every frame");
    cli.add_flag("--verify", verify, "Play every bot game again frame by frame and require the same result");
    cli.add_flag("--reduced-motion", options.reducedMotion, "Reduced motion for this run (not stored)");
    cli.add_flag("--high-contrast", options.highContrast, "A high-contrast board for this run (not stored)");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
    cli.add_flag("--cursor", options.cursor, "Draw the hand cursor (for recording play)");
    cli.add_flag("--demo", options.demo, "Open the engine's demo scene instead of the game");
    cli.add_option("--write-sprite-cache", options.writeSpriteCache,
                   "With --headless: keep the large pictures in the sizes they are first drawn in this folder, as "
                   "a window keeps them in its cache folder (the build ships them)");

    auto* validate = cli.add_subcommand("validate", "Check level and configuration files");
    std::vector<std::string> files;
    bool strict = false;
    // A missing file is one of the problems validate reports (exit 1), not a usage error.
    validate->add_option("FILE", files, "Level or configuration files")->required();
    validate->add_flag("--strict", strict, "Fail on warnings too, and warn of cells without \"$type\"");

    auto* dump = cli.add_subcommand("dump", "Build a level's board and print it as text");
    std::string dumpLevel;
    uint32_t dumpSeed = 0;
    dump->add_option("LEVEL", dumpLevel, "A level number or the path of a level file")->required();
    // dump has a seed of its own beside the game's, with its own variable, so that the two can be
    // told apart: "--seed 3 dump 12" uses 3, "dump 12 --seed 5" uses 5, and when both are given
    // dump's wins.
    auto* dumpSeedOption = dump->add_option("--seed", dumpSeed, "Seed for the random links")->check(seedNumber);

    auto* scenario = cli.add_subcommand("scenario", "Run a scenario file of board commands");
    std::string scenarioFile;
    scenario->add_option("FILE", scenarioFile, "The scenario")->required();

    auto* simulate = cli.add_subcommand("simulate", "Play seeded bot games of levels and print their figures");
    Quillfen::App::SimulateOptions sim;
    simulate->add_option("LEVEL", sim.levels, "Level numbers, ranges (1-15) or level files");
    simulate->add_option("--games", sim.games, "Games a level (default 1000)")->check(CLI::Range(1, 10000000));
    simulate->add_option("--seed", sim.seed, "Seed of the first game (default 1); game k plays seed + k");
    simulate->add_option("--jobs", sim.jobs, "Worker threads (default: every core)")->check(CLI::Range(1, 1024));
    std::string boosterCount;
    // The value is optional, so it is kept as text: a bare --boosters leaves it empty, which a
    // number could not show. A number that follows is taken as the limit, so "--boosters 12" means
    // at most 12 boosters and not level 12; this is why the help asks for the levels first.
    auto* boostersOption =
        simulate
            ->add_option("--boosters", boosterCount,
                         "Let the bot use the level's boosters; --boosters N: at most N a game (put the levels first)")
            ->expected(0, 1)
            ->check(WholeNumber(0, 1000000, "a number of boosters (0 or more)"));
    simulate->add_option("--think", sim.think, "Seconds the bot thinks before each tap on a level of time (default 0)")
        ->check(CLI::Range(0.0, 600.0));
    simulate->add_option("--heatmap", sim.heatmap,
                         "Draw where pieces explode, cells never cleared and layers left in lost games into this .png");
    simulate
        ->add_option("--compare", sim.compare, "Two versions of a level (files or numbers): the difference in win rate")
        ->expected(2);
    simulate->add_option("--plot", sim.plot, "Draw win rates and stars into this .svg or .png chart");
    simulate->add_flag("--json", sim.json, "One JSON object a level, with every game");

    auto* levelCommand = cli.add_subcommand("level", "Turn a level file into a level text and back");
    // Exactly one of to-text and from-text must follow, so the code after parsing can test those
    // two directly and never has to handle a bare "level".
    levelCommand->require_subcommand(1, 1);
    auto* toText = levelCommand->add_subcommand("to-text", "Print a level as text: its settings, goals and board");
    std::string toTextLevel;
    toText->add_option("FILE", toTextLevel, "A level file, or a level number")->required();
    auto* fromText = levelCommand->add_subcommand("from-text", "Write the level file of a level text");
    std::string fromTextFile, fromTextOutput;
    fromText->add_option("FILE", fromTextFile, "The level text (FILE.txt)")->required();
    fromText->add_option("-o,--output", fromTextOutput, "The level file to write (default: FILE.json; - for stdout)");

    auto* replay = cli.add_subcommand("replay", "Play recorded games again and check that they end as recorded");
    Quillfen::App::ReplayCommandOptions replayOptions;
    replay->add_option("FILE", replayOptions.file, "A replay file (from --record, or the data folder's replays/)")
        ->required();
    replay->add_flag("--window", replayOptions.window, "Show the game in a window as it plays");
    replay
        ->add_option("--speed", replayOptions.speed,
                     "With --window: game frames a shown frame (default 1; 0.5 is half speed)")
        ->check(CLI::Range(0.01, 1000.0));
    replay->add_flag("--frame-by-frame", replayOptions.frameByFrame,
                     "Headless: step every frame on its own (no fast stepping)");

    auto* edit = cli.add_subcommand("edit", "Open the level editor in a window, with a live difficulty estimate");
    Quillfen::App::EditOptions editing;
    edit->add_option("LEVEL", editing.level,
                     "A level number, a level file, or a new file to make (default: a new level)");
    edit->add_option("--estimate", editing.estimate,
                     "No window: play the editor's estimate of this level file and print it");
    edit->add_option("--games", editing.games, "Games of the estimate (default 1000)")->check(CLI::Range(1, 1000000));
    edit->add_option("--jobs", editing.jobs, "Worker threads of the estimate (default 4)")->check(CLI::Range(1, 256));
    edit->add_flag("--no-estimate", editing.noEstimate, "Make no estimate");
    edit->fallthrough();  // the game's options (--headless, --screenshot, --size, --assets) may follow

    // At most one subcommand, and none means the game or the bot. The branches below therefore
    // exclude each other as far as subcommands go.
    cli.require_subcommand(0, 1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with status 0; a wrong command line is a usage
        // error, status 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // options.seed stays empty unless --seed was given, which lets each user choose its own
    // fallback; the bot's games below start from 1.
    if (*seedOption) options.seed = seed;
    // The clock is read here, ahead of every branch, so a bad time ends with status 2 whichever
    // subcommand was named. The scenario branch relies on options.clock being filled by then.
    if (*clockOption) {
        options.clock = Quillfen::Engine::Clock::ParseLocal(clock);
        if (!options.clock) {
            std::cerr << "quillfen: --clock wants \"YYYY-MM-DD HH:MM:SS\", not \"" << clock << "\"\n";
            return 2;
        }
    }
    if (*edit) {
        editing.assetsDir = options.assetsDir;
        editing.argv0 = options.argv0;
        editing.headless = options.headless;
        editing.frames = options.frames;
        editing.screenshot = options.screenshot;
        // ParseSize has already accepted this text, so it is digits, an x or X, and digits, each
        // side within 64 to 8192. The character read into x only steps over the separator. Without
        // --size the editor keeps the width and height EditOptions began with.
        if (!size.empty()) {
            char x = 0;
            std::sscanf(size.c_str(), "%d%c%d", &editing.width, &x, &editing.height);
        }
        return Quillfen::App::RunEdit(editing, std::cout, std::cerr);
    }
    if (*validate) return Quillfen::App::RunValidate(files, std::cout, strict);
    if (*toText)
        return Quillfen::App::RunLevelToText(toTextLevel, options.assetsDir, options.argv0, std::cout, std::cerr);
    if (*fromText) return Quillfen::App::RunLevelFromText(fromTextFile, fromTextOutput, std::cout, std::cerr);
    if (*simulate) {
        // count() tells that --boosters was given, with or without a number. Only a number
        // replaces maxBoosters, and std::stoi cannot fail on it, because the validator let through
        // nothing but whole numbers up to 1000000.
        sim.boosters = boostersOption->count() > 0;
        if (sim.boosters && !boosterCount.empty()) sim.maxBoosters = std::stoi(boosterCount);
        // LEVEL is not marked as required in the parser, since --compare brings its own two
        // levels; one of the two must be there.
        if (sim.levels.empty() && sim.compare.empty()) {
            std::cerr << "quillfen: simulate: LEVEL is required (or --compare A B)\n";
            return 2;
        }
        sim.assetsDir = options.assetsDir;
        sim.argv0 = options.argv0;
        return Quillfen::App::RunSimulate(sim, std::cout, std::cerr);
    }
    if (*replay) {
        replayOptions.assetsDir = options.assetsDir;
        replayOptions.argv0 = options.argv0;
        return Quillfen::App::RunReplayCommand(replayOptions, std::cout, std::cerr);
    }
    if (!record.empty() && !autoplay) {
        std::cerr << "quillfen: --record goes with --autoplay\n";
        return 2;
    }
    // The bot on a level file: an argument that is not a whole number, such as "my/12.json", is
    // passed on as a path. An empty --level is kept out here, because it too has no number; it
    // falls to the next branch, which prints what --autoplay needs.
    if (autoplay && options.headless && !options.level.empty() &&
        !Quillfen::App::ParseLevelArgument(options.level).number) {
        Quillfen::App::AutoplayOptions play;
        play.assetsDir = options.assetsDir;
        play.argv0 = options.argv0;
        play.levelFile = options.level;
        play.runs = runs;
        play.seed = options.seed.value_or(1);
        play.checkInvariants = checkInvariants;
        play.verify = verify;
        play.record = record;
        return Quillfen::App::RunAutoplay(play, std::cout, std::cerr);
    }
    if (autoplay) {
        const auto level = Quillfen::App::ParseLevelArgument(options.level).number;
        // What is left without a level number here is an empty --level, or a file given without
        // --headless, as the branch above took the other files.
        if (!options.headless || !level) {
            std::cerr << "quillfen: --autoplay needs --headless and --level N (a level number or a level file)\n";
            return 2;
        }
        // This also catches a negative number too long for a long long, which ParseLevelArgument
        // turns into -1. The command line was well formed, so the status is 1 and not the 2 of a
        // usage error.
        if (*level < 1) {
            std::cerr << "quillfen: there is no level " << *level << ": levels start at 1\n";
            return 1;
        }
        if (*level > std::numeric_limits<int>::max()) {
            std::cerr << "quillfen: This level does not exist. (level " << options.level << ")\n";
            return 1;
        }
        Quillfen::App::AutoplayOptions play;
        play.assetsDir = options.assetsDir;
        play.argv0 = options.argv0;
        play.level = static_cast<int>(*level);
        play.runs = runs;
        play.seed = options.seed.value_or(1);
        play.checkInvariants = checkInvariants;
        play.verify = verify;
        play.record = record;
        return Quillfen::App::RunAutoplay(play, std::cout, std::cerr);
    }
    if (*scenario) {
        const auto root = Quillfen::Engine::Assets::Locate(options.assetsDir, options.argv0);
        if (root.empty()) {
            std::cerr << "quillfen: cannot find the game's assets; pass --assets DIR\n";
            return 2;
        }
        // A scenario's screens speak the locale's language, as the game's do.
        namespace Language = Quillfen::Engine::Language;
        Language::SetLocaleDir(Language::FindLocaleDir(root, options.argv0));
        Language::UsePreferred("");
        Quillfen::Game::Tools::ScenarioRunner runner(root, std::cout, std::cerr);
        // Set before the file runs, so the scenario's first command already sees the chosen time.
        if (options.clock) runner.context().clock.Set(*options.clock);
        return runner.RunFile(scenarioFile);
    }
    if (*dump) {
        // dump's own seed replaces the game's only when it was given, so a --seed before the
        // subcommand still counts.
        if (*dumpSeedOption) options.seed = dumpSeed;
        return Quillfen::App::RunDump(dumpLevel, options);
    }
    options.checkInvariants = checkInvariants;
    // Without --size the text is empty, ParseSize gives nothing and the defaults in options stay.
    if (const auto screen = ParseSize(size)) std::tie(options.width, options.height) = *screen;
    if (!options.writeSpriteCache.empty() && !options.headless) {
        std::cerr << "quillfen: --write-sprite-cache needs --headless\n";
        return 2;
    }
    // The validator refuses negative counts, so one below zero means --frames was not given. A
    // headless screenshot then runs a single frame, so that there is a last frame to write; an
    // explicit --frames 0 is left as it is.
    if (!options.screenshot.empty() && options.frames < 0 && options.headless) options.frames = 1;
    return Quillfen::App::RunGame(options);
}

}  // namespace

// The prefixing object is made before Run and outlives the try block, so it is in place for the
// parser's messages and for the handlers' lines alike.
int main(int argc, char** argv) {
    // Every line on stderr starts with "quillfen: ", the parser's and the scenarios' too.
    const Quillfen::Engine::PrefixedErrorOutput prefixedErrors;
    // Whatever escapes is said in one line rather than ending the program with an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quillfen: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quillfen: an unexpected error ended the program\n";
    }
    // Reached only after an exception was caught; a normal run has already returned its own
    // status.
    return 2;
}
