// The game and the level designer's tools.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/Validate.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "game/tools/ScenarioRunner.h"

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    using Quillfen::App::Options;
    CLI::App cli{"Quillfen Links: turn the chain links, line up three of a colour."};
    cli.set_version_flag("--version", std::string("quillfen ") + QUILLFEN_VERSION);
    Options options;
    options.argv0 = argc > 0 ? argv[0] : nullptr;
    uint32_t seed = 0;
    int level = 0;
    cli.add_option("--data-dir", options.dataDir, "Folder for saved data (preferences, analytics)");
    cli.add_option("--assets", options.assetsDir, "Folder holding the game's assets");
    auto* seedOption = cli.add_option("--seed", seed, "Seed for the random generators");
    cli.add_flag("--headless", options.headless, "Run without a window, on virtual time, muted");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    std::string clock;
    auto* clockOption = cli.add_option("--clock", clock,
                                       "Start the local wall clock at \"YYYY-MM-DD HH:MM:SS\" (local time); the game's "
                                       "time moves it on");
    auto* levelOption = cli.add_option("--level", level, "Open this level's board")->check(CLI::PositiveNumber);
    std::string size;
    cli.add_option("--size", size, "With --headless: the screen size, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 64 && h >= 64 &&
                           w <= 8192 && h <= 8192
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, 64 to 8192 pixels each");
        });
    bool autoplay = false, checkInvariants = false, verify = false;
    int runs = 1;
    cli.add_flag("--autoplay", autoplay, "With --headless and --level: a bot plays, one JSON line per game");
    cli.add_option("--runs", runs, "Games the bot plays (seeds S, S+1, ...)")->check(CLI::PositiveNumber);
    cli.add_flag("--check-invariants", checkInvariants, "Check the board's rules after every frame");
    cli.add_flag("--verify", verify, "Play every bot game again frame by frame and require the same result");
    cli.add_flag("--reduced-motion", options.reducedMotion, "Reduced motion for this run (not stored)");
    cli.add_flag("--high-contrast", options.highContrast, "A high-contrast board for this run (not stored)");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen");

    auto* validate = cli.add_subcommand("validate", "Check level and configuration files");
    std::vector<std::string> files;
    validate->add_option("FILE", files, "Level or configuration files")->required()->check(CLI::ExistingFile);

    auto* dump = cli.add_subcommand("dump", "Build a level's board and print it as text");
    std::string dumpLevel;
    uint32_t dumpSeed = 0;
    dump->add_option("LEVEL", dumpLevel, "A level number or the path of a level file")->required();
    auto* dumpSeedOption = dump->add_option("--seed", dumpSeed, "Seed for the random links");

    auto* scenario = cli.add_subcommand("scenario", "Run a scenario file of board commands");
    std::string scenarioFile;
    scenario->add_option("FILE", scenarioFile, "The scenario")->required()->check(CLI::ExistingFile);

    cli.require_subcommand(0, 1);
    CLI11_PARSE(cli, argc, argv);

    if (*seedOption) options.seed = seed;
    if (*clockOption) {
        options.clock = Quillfen::Engine::Clock::ParseLocal(clock);
        if (!options.clock) {
            std::cerr << "quillfen: --clock wants \"YYYY-MM-DD HH:MM:SS\", not \"" << clock << "\"\n";
            return 2;
        }
    }
    if (*levelOption) options.level = level;
    if (*validate) return Quillfen::App::RunValidate(files, std::cout);
    if (autoplay) {
        if (!options.headless || !options.level) {
            std::cerr << "quillfen: --autoplay needs --headless and --level N\n";
            return 2;
        }
        Quillfen::App::AutoplayOptions play;
        play.assetsDir = options.assetsDir;
        play.argv0 = options.argv0;
        play.level = *options.level;
        play.runs = runs;
        play.seed = options.seed.value_or(1);
        play.checkInvariants = checkInvariants;
        play.verify = verify;
        return Quillfen::App::RunAutoplay(play, std::cout, std::cerr);
    }
    if (*scenario) {
        const auto root = Quillfen::Engine::Assets::Locate(options.assetsDir, options.argv0);
        if (root.empty()) {
            std::cerr << "quillfen: cannot find the game's assets; pass --assets DIR\n";
            return 2;
        }
        Quillfen::Game::Tools::ScenarioRunner runner(root, std::cout, std::cerr);
        if (options.clock) runner.context().clock.Set(*options.clock);
        return runner.RunFile(scenarioFile);
    }
    if (*dump) {
        if (*dumpSeedOption) options.seed = dumpSeed;
        return Quillfen::App::RunDump(dumpLevel, options);
    }
    options.checkInvariants = checkInvariants;
    if (!size.empty()) {
        char x = 0;
        std::sscanf(size.c_str(), "%d%c%d", &options.width, &x, &options.height);
    }
    if (!options.screenshot.empty() && options.frames < 0 && options.headless) options.frames = 1;
    return Quillfen::App::RunGame(options);
}
