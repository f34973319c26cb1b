/*
 * Turns recorded games into text and back, and plays one again to see whether it ends as it did.
 * Replay::ToText and ParseReplays are two halves of one format, so a change to a line in one needs
 * the same change in the other. PlayReplay makes bot options from the replay, runs a Bot to the
 * recorded end frame and gives its result to ReplayDifference, whose empty string means a match.
 * Cells are held as one index but written as x and y, so the board's width must be known before a
 * cell can be read.
 */
#include "game/tools/Replay.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "core/data/EnumDescription.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Enums.h"

namespace Quillfen::Game::Tools {

using Common::BoosterType;
using Common::PlayAction;
using Kind = PlayAction::Kind;

namespace {

// Opens each game, so it also marks where the next game of a text begins. The parser compares the
// whole line with it.
constexpr const char* kHeader = "quillfen-replay 1";

// Splits at any run of whitespace; a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// True only when the whole text is a number that fits T: "12" passes, while "12x", "" and an
// overflow fail. On "12x" the value has already been set to 12, so a caller must not use it after
// false.
template <class T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

}  // namespace

uint64_t BoardHash(const std::string& boardText) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : boardText) {
        // The cast keeps bytes above 127 from being sign-extended, which would give another hash
        // where char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Writes the settings first, then the actions in their stored order, then the end line. Size has
// to come before the actions, since the parser checks cells against it. Optional settings are left
// out at their default values.
std::string Replay::ToText() const {
    std::string out = std::string(kHeader) + "\n";
    out += "level " + level + "\n";
    out += fmt::format("seed {}\nsize {} {}\nstart {}\n", seed, width, height, heldStart ? "recorded" : "at-once");
    if (!boosters.empty()) out += "boosters " + boosters + "\n";
    // The g format drops needless zeros: 1.0 is written as "think 1".
    if (think > 0) out += fmt::format("think {:g}\n", think);
    if (reducedMotion) out += "reduced-motion\n";
    // A replay whose size was never set has width 0; the floor of 1 keeps the division below
    // valid.
    const int w = std::max(1, width);
    // On a board 9 wide, cell 22 becomes "4 2": 22 % 9 is 4 and 22 / 9 is 2.
    auto cell = [w](int c) { return fmt::format("{} {}", c % w, c / w); };
    for (const PlayAction& a : actions) {
        switch (a.kind) {
            case Kind::Tap:
                out += fmt::format("tap {} {}\n", a.frame, cell(a.cell));
                break;
            case Kind::Use:
                out += fmt::format("use {} {} {}\n", a.frame, Common::ToString(a.booster), cell(a.cell));
                break;
            case Kind::UseSwitch:
                out += fmt::format("use {} Switch {} {}\n", a.frame, cell(a.cell), cell(a.other));
                break;
            case Kind::Mode:
                out += fmt::format("mode {} {}\n", a.frame, Common::ToString(a.booster));
                break;
            case Kind::ModeOff:
                out += fmt::format("mode {} off\n", a.frame);
                break;
            case Kind::Press:
                out += fmt::format("press {} {}\n", a.frame, cell(a.cell));
                break;
            case Kind::Release:
                out += fmt::format("release {}\n", a.frame);
                break;
            case Kind::Drag:
                out += fmt::format("drag {} {} {}\n", a.frame, cell(a.cell), cell(a.other));
                break;
            case Kind::Pause:
                out += fmt::format("pause {}\n", a.frame);
                break;
            case Kind::Resume:
                out += fmt::format("resume {}\n", a.frame);
                break;
            case Kind::Continue:
                out += fmt::format("continue {}\n", a.frame);
                break;
            case Kind::Start:
                out += fmt::format("play {}\n", a.frame);
                break;
            case Kind::Lesson:
                out += fmt::format("lesson {}\n", a.frame);
                break;
        }
    }
    // The hash is padded to 16 hexadecimal digits, so its column has the same length in each
    // replay.
    out += fmt::format("end {} {} score {} stars {} board {:016x}\n", endFrame, won ? "won" : "lost", score, stars,
                       boardHash);
    return out;
}

// Reads line by line into the last replay of the list; `open` tells whether that one still awaits
// its end line. The first bad line ends the reading and drops the games already read, so a caller
// gets the complete list or an empty one with error set. Blank lines and lines whose first word
// starts with # are skipped but still counted.
std::vector<Replay> ParseReplays(const std::string& text, std::string& error) {
    std::vector<Replay> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool open = false;  // a game begun and not yet ended
    auto fail = [&](const std::string& why) {
        error = fmt::format("line {}: {}", number, why);
        out.clear();
        return out;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would spoil the
        // comparison with the header.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (line == kHeader) {
            if (open) return fail("a game without its end line");
            out.emplace_back();
            open = true;
            continue;
        }
        if (!open) return fail("expected \"" + std::string(kHeader) + "\", not \"" + line + "\"");
        Replay& r = out.back();
        const std::string& key = w[0];
        // Reads two words from i on as a cell. Before the size line the width and height are 0, so
        // no cell passes the range check. On a 9 wide board "4 2" gives 4 + 2 * 9 = 22, the
        // reverse of what ToText does.
        const auto cellAt = [&](size_t i, int& cell) {
            int x = 0, y = 0;
            if (i + 1 >= w.size() || !Number(w[i], x) || !Number(w[i + 1], y) || x < 0 || y < 0 || x >= r.width ||
                y >= r.height)
                return false;
            cell = x + y * r.width;
            return true;
        };
        PlayAction a;
        // Tried on each line, but it matters only to the keys that ask for `framed`; for a line
        // such as seed the result is ignored.
        const bool framed = w.size() >= 2 && Number(w[1], a.frame);
        // In this chain a condition may do the storing: seed and size have empty bodies because
        // Number has already written the fields. A line with the right key but bad values falls
        // through to the "cannot read" branch.
        if (key == "level" && w.size() >= 2) {
            // The search starts after the five letters of the key, so a path that begins with a
            // part of "level" is not found inside the key itself. The rest of the line is kept as
            // it is.
            r.level = line.substr(line.find(w[1], 5));  // a path may hold spaces
        } else if (key == "seed" && w.size() == 2 && Number(w[1], r.seed)) {
        } else if (key == "size" && w.size() == 3 && Number(w[1], r.width) && Number(w[2], r.height) && r.width > 0 &&
                   r.height > 0) {
        } else if (key == "start" && w.size() == 2 && (w[1] == "at-once" || w[1] == "recorded")) {
            r.heldStart = w[1] == "recorded";
        } else if (key == "boosters" && w.size() == 2) {
            r.boosters = w[1];
        } else if (key == "think" && w.size() == 2) {
            r.think = std::strtod(w[1].c_str(), nullptr);
        } else if (key == "reduced-motion" && w.size() == 1) {
            r.reducedMotion = true;
        } else if (key == "tap" && framed && w.size() == 4 && cellAt(2, a.cell)) {
            a.kind = Kind::Tap;
            r.actions.push_back(a);
        } else if (key == "use" && framed && w.size() >= 5) {
            const auto booster = Core::EnumFromName<BoosterType>(w[2]);
            if (!booster) return fail("\"" + w[2] + "\" is no booster");
            a.booster = *booster;
            // The booster decides the shape of the line: a Switch needs seven words, with cells at
            // words 3 and 5, the others five words with one cell at word 3.
            a.kind = *booster == BoosterType::Switch ? Kind::UseSwitch : Kind::Use;
            const bool ok = a.kind == Kind::UseSwitch ? w.size() == 7 && cellAt(3, a.cell) && cellAt(5, a.other)
                                                      : w.size() == 5 && cellAt(3, a.cell);
            if (!ok) return fail("expected \"use FRAME BOOSTER X Y\" (two cells for a Switch) on the board");
            r.actions.push_back(a);
        } else if (key == "mode" && framed && w.size() == 3) {
            if (w[2] == "off") {
                a.kind = Kind::ModeOff;
            } else if (const auto booster = Core::EnumFromName<BoosterType>(w[2])) {
                a.kind = Kind::Mode;
                a.booster = *booster;
            } else {
                return fail("\"" + w[2] + "\" is no booster");
            }
            r.actions.push_back(a);
        } else if (key == "drag" && framed && w.size() == 6 && cellAt(2, a.cell) && cellAt(4, a.other)) {
            a.kind = Kind::Drag;
            // The drag line names no booster, so it is filled in here.
            a.booster = BoosterType::Switch;
            r.actions.push_back(a);
        } else if (key == "continue" && framed && w.size() == 2) {
            a.kind = Kind::Continue;
            r.actions.push_back(a);
        } else if (key == "play" && framed && w.size() == 2) {
            a.kind = Kind::Start;
            r.actions.push_back(a);
        } else if (key == "press" && framed && w.size() == 4 && cellAt(2, a.cell)) {
            a.kind = Kind::Press;
            r.actions.push_back(a);
        } else if ((key == "release" || key == "pause" || key == "resume") && framed && w.size() == 2) {
            a.kind = key == "release" ? Kind::Release : key == "pause" ? Kind::Pause : Kind::Resume;
            r.actions.push_back(a);
        } else if (key == "end" && framed && w.size() == 9 && (w[2] == "won" || w[2] == "lost") && w[3] == "score" &&
                   Number(w[4], r.score) && w[5] == "stars" && Number(w[6], r.stars) && w[7] == "board") {
            // The number must take up the whole word, in base 16 without a 0x prefix.
            const char* end = w[8].data() + w[8].size();
            const auto [last, bad] = std::from_chars(w[8].data(), end, r.boardHash, 16);
            if (bad != std::errc() || last != end) return fail("the board hash is not a hexadecimal number");
            r.endFrame = a.frame;
            r.won = w[2] == "won";
            // Checked at the end line because the settings may come in different orders; without a
            // level or size the game could not be played or compared.
            if (r.level.empty() || r.width == 0) return fail("a game without its level or size");
            open = false;
        } else {
            return fail("cannot read \"" + line + "\"");
        }
        // Compares the two newest actions after each line. Equal frames are allowed, as several
        // actions may fall in one frame.
        if (!r.actions.empty() && r.actions.size() >= 2 &&
            r.actions.back().frame < r.actions[r.actions.size() - 2].frame)
            return fail("the frames go back");
    }
    if (open) {
        ++number;
        return fail("the last game has no end line");
    }
    // No line is to blame here, so the message carries no number.
    if (out.empty()) {
        error = "no game in it";
    }
    return out;
}

// Copies what the bot was told and what it did. heldStart keeps its default of false, which is
// written as "at-once".
Replay ReplayOfBotGame(const std::string& level, const Bot::Options& options, const Bot::Result& result, int width,
                       int height) {
    Replay r;
    r.level = level;
    r.seed = options.seed;
    r.width = width;
    r.height = height;
    // A negative maxBoosters means no limit and gives "all"; a limit of 2 gives "2". Without
    // boosters the string stays empty and ToText omits the line.
    if (options.boosters) r.boosters = options.maxBoosters < 0 ? "all" : std::to_string(options.maxBoosters);
    r.think = options.think;
    r.actions = result.actions;
    r.endFrame = result.frames;
    r.won = result.won;
    r.score = result.score;
    r.stars = result.stars;
    r.boardHash = BoardHash(result.board);
    return r;
}

// The options point at the replay's own action list, so the replay must outlive the options and a
// bot that uses them. The booster and think settings are not passed on.
Bot::Options ReplayOptions(const Replay& replay) {
    Bot::Options o;
    o.seed = replay.seed;
    o.holdStart = replay.heldStart;
    // A player's game was drawn: its interface (the booster buttons) is built as it was.
    o.drawn = replay.heldStart;
    o.reducedMotion = replay.reducedMotion;
    o.replay = &replay.actions;
    return o;
}

// Goes from the broadest cause to the finest and reports the first it meets: another board size, a
// failed game, another result, then another board. Checking the size first matters because cell
// indexes mean other places on a board of another width.
std::string ReplayDifference(const Replay& replay, const Bot::Result& result, int width, int height) {
    if (width != replay.width || height != replay.height)
        return fmt::format("the level's board is {}x{}, the game was recorded on {}x{}", width, height, replay.width,
                           replay.height);
    if (!result.failure.empty()) {
        // A failure may span several lines; the first is kept. Without a line break find gives
        // npos and substr takes the whole text.
        const std::string first = result.failure.substr(0, result.failure.find('\n'));
        return "the game could not be played again: " + first;
    }
    const auto said = [](bool won, int score, int stars) {
        return fmt::format("{} with score {} and {} star{}", won ? "won" : "lost", score, stars, stars == 1 ? "" : "s");
    };
    if (result.won != replay.won || result.score != replay.score || result.stars != replay.stars)
        return "recorded " + said(replay.won, replay.score, replay.stars) + ", played again " +
               said(result.won, result.score, result.stars) + fmt::format(" at frame {}", replay.endFrame);
    // Catches a game that reached the same score and stars by another way, since the pieces left
    // on the board would differ.
    if (BoardHash(result.board) != replay.boardHash)
        return fmt::format("the board at frame {} differs from the recorded one (hash {:016x}, recorded {:016x})",
                           replay.endFrame, BoardHash(result.board), replay.boardHash);
    return {};
}

// The replay is used by pointer for as long as the bot plays, which is within this call.
ReplayOutcome PlayReplay(const std::filesystem::path& assetsRoot, const Replay& replay,
                         std::function<std::unique_ptr<Common::Level>()> levelSource, bool fastStepping) {
    Bot::Options o = ReplayOptions(replay);
    o.fastStepping = fastStepping;
    o.levelSource = std::move(levelSource);
    // The level text is read as a number only when no source is given; with a source it may be a
    // path.
    if (!o.levelSource) o.level = std::atoi(replay.level.c_str());
    Bot bot(assetsRoot, o);
    // Stops at the recorded end frame, so result and board are compared at the same moment as they
    // were recorded.
    bot.ReplayTo(replay.endFrame);
    ReplayOutcome outcome;
    outcome.result = bot.CurrentResult();
    outcome.problem = ReplayDifference(replay, outcome.result, bot.board().width(), bot.board().height());
    outcome.matches = outcome.problem.empty();
    return outcome;
}

}  // namespace Quillfen::Game::Tools
