/*
 * Runs test scenarios against a game without a window, by injecting input and stepping frames of
 * fixed length. RunFile reads the lines, Run parses them as a whole and then hands the steps one
 * by one to RunStep, which does the work of a command or passes it to a helper. Frames that
 * commands need go through Step, which refreshes board_ and reports errors, so code must not hold
 * on to an old board across it. Results go to out_ and failures to err_ with the scenario line;
 * the first failure ends the run.
 */
#include "game/tools/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "core/data/DataError.h"
#include "core/data/FileUtils.h"
#include "core/data/JsonReader.h"
#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "core/scenes/Transition.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/Accessibility.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/services/TextFile.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/board/BoardInvariants.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/popups/tutorial/Teaching.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/tutorial/LevelLesson.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"
#include "game/templates/MenuScenes.h"
#include "game/tools/Bot.h"
#include "game/tools/MenuState.h"
#include "game/tools/ScenarioScript.h"

namespace Quillfen::Game::Tools {

using namespace Engine;
using namespace Common;

namespace {
constexpr float kFrame = Templates::kFrameTime;

// stoi alone would accept "3rows" as 3; comparing the used length refuses it, which lets the level
// command take such a word as a file name. Empty and overflowing text makes stoi throw, which is
// also a false.
bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// The keys the game keeps as text; every other key holds an integer.
bool IsTextPreference(const std::string& key) {
    return key == "next_life_time" || key == "date_last_played" || key == "date_last_spin" || key == "language";
}

// Makes an object from a map keyed by an enum, with `name` turning the key into text. Starting
// from object() makes an empty map print as {} and not as null.
template <class Map>
nlohmann::ordered_json Counts(const Map& map, std::string (*name)(typename Map::key_type)) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : map) j[name(k)] = v;
    return j;
}
}  // namespace

// Remembers the current language before anything can change it, so the destructor can put it back.
// The clock is set before the game is set up, and one frame has run by the time the constructor
// returns.
ScenarioRunner::ScenarioRunner(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
    : assets_(std::move(assetsRoot)),
      out_(out),
      err_(err),
      ctx_(std::make_unique<Context>()),
      language_(Engine::Language::Current()) {
    // The catalogues, for a language chosen in the settings: beside the assets, when the
    // caller has not said where they are.
    if (Engine::Language::LocaleDir().empty())
        Engine::Language::SetLocaleDir(Engine::Language::FindLocaleDir(assets_, nullptr));
    // Every run starts at the same moment, so what the clock writes (the due
    // moment of the next life) is the same on every machine; "clock" moves it.
    ctx_->clock.Set(std::chrono::system_clock::from_time_t(kDefaultClock));
    Templates::SetUpHeadless(*ctx_, assets_);
    // An error raised inside a task cannot return through Step by itself, so it is printed here
    // and remembered in broken_, which makes that Step and the later ones fail.
    ctx_->tasks.onError = [this](const std::string& message) {
        err_ << "line " << line_ << ": error: " << message << "\n";
        broken_ = true;
    };
    ctx_->Step(kFrame);
}

// Takes the objects down while the context is in scope, and drops the screen, which was built on
// the context, before the context itself goes.
ScenarioRunner::~ScenarioRunner() {
    ContextScope scope(*ctx_);
    ctx_->DestroyAll();
    screen_.reset();
    // A language a scenario chose in the settings ends with it.
    Engine::Language::Use(Engine::Language::LocaleDir(), {language_});
}

// Returns false so that a command can print its reason and stop in one statement: return
// Fail(...).
bool ScenarioRunner::Fail(int line, const std::string& message) {
    // A message of several lines (a level with several problems) numbers each one.
    std::istringstream lines(message);
    for (std::string text; std::getline(lines, text);) err_ << "line " << line << ": " << text << "\n";
    return false;
}

// Runs one frame and tells whether the scenario may go on. A task error is looked at first, before
// the board is searched for and checked. board_ may be null afterwards, when the new scene has no
// board.
bool ScenarioRunner::Step() {
    ctx_->Step(kFrame);
    if (broken_) return false;
    // A scene change (a popup's transition, a restart) replaces the board.
    board_ = ctx_->FindObjectOfType<GameBoard>();
    // With this switch on, a broken board rule is reported in the very frame it appears, with the
    // board as it stood, not when a later command trips over it.
    if (checkInvariants && board_) {
        if (auto rule = CheckBoardInvariants(*board_)) {
            err_ << "line " << line_ << ": frame " << ctx_->time.frameCount << ": " << *rule << "\n"
                 << BoardText::Print(*board_);
            return false;
        }
    }
    return true;
}

// Without a board there is nothing to wait for, so that counts as rest.
bool ScenarioRunner::AtRest() const { return !board_ || board_->AtRest(); }

// Prints the board text, then one line of JSON with the state around it. It uses board_ without a
// check, so a board must exist.
void ScenarioRunner::Dump() {
    out_ << BoardText::Print(*board_);
    const GameState& s = board_->gameState;
    auto colour = [](CandyColor c) { return std::string(Core::EnumName(c)); };
    auto element = [](ElementType e) { return std::string(Core::EnumName(e)); };
    auto block = [](SpecialBlockType b) { return std::string(Core::EnumName(b)); };
    auto collectable = [](CollectableType c) { return std::string(Core::EnumName(c)); };
    // Starts true and is cleared by the first goal not yet met, so a level without goals reports
    // true. Null goals are passed over.
    bool goalsComplete = true;
    for (const auto& g : board_->level->goals)
        if (g && !g->IsComplete(s)) goalsComplete = false;
    nlohmann::ordered_json j;
    j["score"] = s.score;
    j["limit"] = board_->currentLimit;
    j["inputLocked"] = board_->inputLocked;
    j["consecutiveCascades"] = board_->consecutiveCascades;
    j["collectedCandies"] = Counts(s.collectedCandies, +colour);
    j["collectedElements"] = Counts(s.collectedElements, +element);
    j["collectedSpecialBlocks"] = Counts(s.collectedSpecialBlocks, +block);
    j["collectedCollectables"] = Counts(s.collectedCollectables, +collectable);
    j["destroyedAllChocolates"] = s.destroyedAllChocolates;
    j["goalsComplete"] = goalsComplete;
    auto* sounds = Core::SoundManager::instance();
    j["sounds"] = sounds ? sounds->TakeRequestLog() : std::vector<std::string>{};
    // Null when the board belongs to another kind of scene; the compliment and notice counts are
    // then 0.
    const auto* scene = dynamic_cast<const Scenes::GameScene*>(board_->gameScene);
    nlohmann::ordered_json compliments = nlohmann::ordered_json::object();
    for (auto [name, c] : {std::pair{"Good", ComplimentType::Good}, std::pair{"Super", ComplimentType::Super},
                           std::pair{"Yummy", ComplimentType::Yummy}})
        compliments[name] = scene ? scene->complimentsShown[static_cast<int>(c)] : 0;
    j["compliments"] = compliments;
    std::vector<std::string> hint;
    for (const GameObject* t : board_->suggestedMatch) {
        const int i = board_->IndexOf(t);
        // On a board 9 wide, index 22 prints as "4,2". A suggested piece that is no longer on the
        // board prints as "-", so the list keeps its length.
        hint.push_back(i < 0 ? "-" : fmt::format("{},{}", i % board_->width(), i / board_->width()));
    }
    j["hint"] = hint;
    j["reshuffleNotices"] = scene ? scene->regenerateNotices : 0;
    out_ << j.dump() << "\n";
}

// A missing key prints an empty line, so each query gives a line of output. Stored values are
// either integers or strings, which is why get<string> is enough once the integer case is ruled
// out.
void ScenarioRunner::PrintPref(const std::string& key) {
    const auto all = ctx_->prefs->All();
    const auto it = all.find(key);
    if (it == all.end()) {
        out_ << "\n";
    } else if (const int* n = std::get_if<int>(&it->second)) {
        out_ << *n << "\n";
    } else {
        out_ << std::get<std::string>(it->second) << "\n";
    }
}

namespace {
struct OnScreen {
    Rect box;  // screen pixels
    bool operator<(const OnScreen& o) const {
        // Reading order: rows top to bottom (a few pixels make a row), then left to right.
        if (std::abs(box.y - o.box.y) > 4.0f) return box.y < o.box.y;
        return box.x < o.box.x;
    }
};
// Climbs from the object through its parents. The object counts as under itself, and a null object
// is under nothing.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

// Finds a control by name as a player would, presses it with real pointer input and runs frames
// until the button has had time to act. Candidates must be active, enabled, interactable and
// reachable by the pointer. On failure the error is set and false returned.
bool ScenarioRunner::Click(const std::string& name, std::string& error) {
    struct Candidate {
        OnScreen at;
        Selectable* control;
    };
    std::vector<Candidate> found;
    EventSystem& events = EventSystem::Get(*ctx_);
    for (const auto& object : ctx_->objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        // A button by its label or operation; any control (a toggle, a slider, a
        // level of the map) also by its object's name or its holder's ("Level3").
        auto* control = object->GetComponent<Selectable>();
        // A disabled control would ignore the press, so it is passed over here and the failure
        // names the missing button instead.
        if (!control || !control->enabled() || !control->IsInteractable()) continue;
        auto* button = dynamic_cast<Core::AnimatedButton*>(control);
        if (button && button->blockInput) continue;
        const Transform* holder = object->transform()->parent();
        const bool named = object->name == name || (holder && holder->gameObject()->name == name);
        // A label is found by its English text too ("click Give up" in any language).
        const bool labelled = button && (button->Label() == name || button->Label() == Tr(name.c_str()));
        // Matching by operation applies to an AnimatedButton alone; other controls must match by
        // object or holder name.
        if (!named && !labelled && (!button || button->operation != name)) continue;
        auto* rt = object->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect box = rt->GetWorldRect();
        // Only a control the pointer would reach at its centre: not under a panel or another popup.
        if (!IsUnder(events.Raycast(box.Center()), object.get())) continue;
        found.push_back({{box}, control});
    }
    if (found.empty()) {
        error = "no button answers to \"" + name + "\"";
        return false;
    }
    // When several controls answer to the name, the first in reading order gets the click.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    const Rect box = found.front().at.box;
    // For a slider the x is replaced below. With a box from x 100 and 200 wide, a slider at its
    // maximum is pressed at 120, one below it at 280.
    Vec2 p = box.Center();
    // An on/off slider is flipped: the press lands at its other end.
    if (auto* slider = dynamic_cast<Slider*>(found.front().control))
        p.x = slider->value() >= slider->maxValue ? box.x + box.w * 0.1f : box.x + box.w * 0.9f;
    // Press and release go into separate frames, so that the game sees the pointer go down before
    // it comes up.
    ctx_->input.InjectPress(p);
    if (!Step()) return error = "the click failed", false;
    ctx_->input.InjectRelease(p);
    if (!Step()) return error = "the click failed", false;
    // The button fires 0.1 s after the click, while its press plays.
    const int frames = static_cast<int>(std::ceil(Core::AnimatedButton::kClickDelay * 60.0f)) + 1;
    for (int f = 0; f < frames; ++f)
        if (!Step()) return error = "the click failed", false;
    return true;
}

// Prints the scene, its popups, the visible texts in reading order and the stored preferences as
// one line of JSON. Popups are listed here without asking whether they are closing, unlike in
// MenuState.
void ScenarioRunner::PrintUi() {
    nlohmann::ordered_json j;
    Core::BaseScene* scene = Core::BaseScene::Current();
    // Both branches are wrapped as JSON because the two sides of ?: need one type; without a scene
    // the value is null.
    j["scene"] = scene ? nlohmann::ordered_json(scene->SceneName()) : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json popups = nlohmann::ordered_json::array();
    if (scene)
        for (Core::Popup* p : scene->OpenPopups()) popups.push_back(p->PopupName());
    j["popups"] = popups;
    struct Shown {
        OnScreen at;
        std::string text;
    };
    std::vector<Shown> texts;
    CanvasSystem::Get(*ctx_).Walk([&](const Graphic& g, const UiNode& node) {
        const auto* text = dynamic_cast<const Text*>(&g);
        // Skips what a player could not see. The node's alpha and the text's own are multiplied:
        // 0.1 and 0.05 give 0.005, below the limit.
        if (!text || text->text.empty() || node.alpha * text->color.a <= 0.01f) return;
        texts.push_back({{node.ScreenBounds(node.rect)}, text->text});
    });
    std::stable_sort(texts.begin(), texts.end(), [](const Shown& a, const Shown& b) { return a.at < b.at; });
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Shown& t : texts) list.push_back(t.text);
    j["texts"] = list;
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ctx_->prefs->All()) {
        if (const int* n = std::get_if<int>(&value)) {
            prefs[key] = *n;
        } else {
            prefs[key] = std::get<std::string>(value);
        }
    }
    j["prefs"] = prefs;
    out_ << j.dump() << "\n";
}

// Steps for up to 600 frames, 10 s of game time, and returns at once when nothing is running.
// False means either a failed frame or a change still running at the limit.
bool ScenarioRunner::SettleTransition() {
    for (int f = 0; f < 60 * 10 && Core::Transition::Running(); ++f)
        if (!Step()) return false;
    return !Core::Transition::Running();
}

// Plays the current level to its end, won or lost, by tapping through the same pointer input a
// player uses. False with an error means that there is no level or it did not end; false with an
// empty error means that Step failed and has already printed why.
bool ScenarioRunner::Autoplay(std::string& error) {
    auto* scene = ctx_->FindObjectOfType<Scenes::GameScene>();
    if (!board_ || !scene) {
        error = "no level is being played";
        return false;
    }
    // The bot's own choice, on this board; its ties drawn from the game's seed.
    Bot chooser(*board_, ctx_->seed);
    // 60 frames by 60 seconds by 20 minutes is 72,000 turns of the loop, so a level that never
    // finishes cannot hang the run.
    const long cap = 60L * 60 * 20;
    for (long f = 0; f < cap && scene->gameFinished == false; ++f) {
        // The goals, a reshuffle notice: no taps while a popup shows.
        const bool popup = scene->HasOpenPopup();
        // A tap while pieces still move, before play starts or under a popup would not be a proper
        // turn, so those frames just pass.
        if (board_->AtRest() && !popup && scene->gameStarted) {
            // A lesson asked for by the scenario takes only its own tap: the bot follows it.
            std::optional<int> cell;
            if (const auto* lesson = scene->lesson(); lesson && lesson->targetCell() >= 0) {
                cell = lesson->targetCell();
            } else {
                cell = chooser.ChooseCell();
            }
            // The chooser may find no cell; then the frame passes without a tap and it is asked
            // again later.
            if (cell) {
                const Vec2 world = board_->tilePositions[static_cast<size_t>(*cell)];
                const Vec2 p = ctx_->mainCamera ? ctx_->mainCamera->WorldToScreenPoint(world) : Vec2{};
                ctx_->input.InjectPress(p);
                if (!Step()) return false;
                // This release is read by the Step after the block, so a tap takes two frames.
                ctx_->input.InjectRelease(p);
            }
        }
        if (!Step()) return false;
        // Step looked for the board again, and without one there is nothing left to play.
        if (!board_) break;
    }
    if (!scene->gameFinished) {
        error = "the level did not end within 20 minutes of play";
        return false;
    }
    return true;
}

// Returns 0 for a pass and 1 for a failure, ready to serve as an exit code.
int ScenarioRunner::RunFile(const std::filesystem::path& file) {
    const Engine::TextFileRead read = Engine::ReadTextFile(file);
    if (!read.text) {
        // A scenario that cannot be read has run nothing: never a pass.
        if (read.error == "no such file") {
            err_ << "cannot read " << file.string() << "\n";
        } else {
            err_ << "quillfen: " << file.string() << ": " << read.error << "\n";
        }
        return 1;
    }
    std::vector<std::string> lines;
    std::istringstream in(*read.text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Must be set before Run, since the level command looks for relative paths beside the
    // scenario.
    baseDir_ = file.parent_path();
    return Run(lines);
}

// Parses the whole script before the first step, so a mistake in the last line stops the run
// before anything has happened. The parser is told whether a board already exists, because a
// runner may be given further lines after an earlier Run.
int ScenarioRunner::Run(const std::vector<std::string>& lines) {
    ContextScope scope(*ctx_);
    std::string error;
    const auto steps = ScenarioScript::Parse(lines, error, board_ != nullptr);
    if (!steps) {
        err_ << error << "\n";
        return 1;
    }
    for (const ScenarioScript::Step& step : *steps) {
        // Step and the task error handler print this number, so it has to be set before the step
        // runs.
        line_ = step.line;
        if (!RunStep(step)) return 1;
        // A sound the game asks for must be one it registered: otherwise it is silent.
        auto* sounds = Core::SoundManager::instance();
        // Asked after each step, so that a missing sound is blamed on the line that caused it. A
        // run without a sound manager skips the check.
        const std::vector<std::string> unheard =
            sounds ? sounds->TakeUnregisteredRequests() : std::vector<std::string>{};
        if (!unheard.empty()) {
            Fail(step.line, "the sound \"" + unheard.front() + "\" was asked for but is not registered");
            return 1;
        }
    }
    return 0;
}

// Carries out one parsed command by its name. Commands that change something a player would see
// mostly run a frame at once, so that the next line finds the effect. False means that the reason
// has been printed, here or in Step.
bool ScenarioRunner::RunStep(const ScenarioScript::Step& step) {
    const int lineNo = step.line;
    const std::string_view cmd = step.command->name;
    const auto& args = step.args;
    // Guards the branches below that use board_ without a check. It relies on needsBoard being set
    // in the command table for each of them.
    if (step.command->needsBoard && !board_) return Fail(lineNo, "no level yet: start with \"level LEVEL\"");
    // Compares the 64-bit arguments with the board before narrowing them, so a huge number is
    // refused and cannot wrap round into a valid cell.
    auto cell = [&](int& x, int& y) {
        const long long ax = args[0].integer, ay = args[1].integer;
        if (ax < 0 || ay < 0 || ax >= board_->width() || ay >= board_->height())
            return Fail(lineNo,
                        fmt::format("cell ({}, {}) is off the {}x{} board", ax, ay, board_->width(), board_->height()));
        x = static_cast<int>(ax);
        y = static_cast<int>(ay);
        return true;
    };
    // Turns a cell into the pixel at its centre for pointer input. Cells are stored row by row: on
    // a board 9 wide, (4, 2) is index 22.
    auto screenOf = [&](int x, int y) {
        const Vec2 world = board_->tilePositions[static_cast<size_t>(x + y * board_->width())];
        return ctx_->mainCamera ? ctx_->mainCamera->WorldToScreenPoint(world) : Vec2{};
    };
    if (cmd == "seed") {
        ctx_->Seed(static_cast<uint32_t>(args[0].integer));
    } else if (cmd == "level" || cmd == "open") {
        const std::string& arg = args[0].text;
        int number = 0;
        std::function<std::unique_ptr<Level>()> source;
        // A word that is an integer names a built-in level; anything else is taken as the path of
        // a level file.
        if (!ParseInt(arg, number)) {
            // A relative path is looked up beside the scenario first.
            std::filesystem::path file = arg;
            if (file.is_relative() && !baseDir_.empty() && std::filesystem::exists(baseDir_ / file))
                file = baseDir_ / file;
            Engine::TextFileRead read = Engine::ReadTextFile(file);
            if (!read.text) {
                return Fail(lineNo, "cannot read level file " + arg +
                                        (read.error == "no such file" ? std::string() : ": " + read.error));
            }
            // The scene builder wants a number even when the level comes from a source.
            number = 1;
            // Keeps the text and not just the path, so a restart builds the level from the same
            // content even if the file has changed since.
            source = [file = arg, content = std::move(*read.text)] { return Level::FromFileText(file, content); };
        } else if (number < 1) {
            // A negative or zero number gets its own message; for the others the level's text must
            // exist among the assets.
            return Fail(lineNo, fmt::format("there is no level {}: levels start at 1", number));
        } else if (!ctx_->assets.TextExists("Levels/" + arg)) {
            return Fail(lineNo, "This level does not exist.");
        }
        try {
            // "open" meets the level as a player does: goals popup, then play.
            const bool showGoals = cmd == "open";
            // The builder outlives this command, as a restart loads the scene again, so it
            // captures its values by copy.
            ctx_->scenes.Register("Game", [number, source, showGoals](Context& c) {
                Templates::BuildBoardScene(c, number, source, showGoals);
            });
            ctx_->scenes.LoadScene("Game");
            // Clears out what loading the scene destroyed before the board is searched for below.
            ctx_->FlushDestroys();
        } catch (const Core::DataError& e) {
            // A level that cannot be read becomes an ordinary failure with the scenario's line
            // number.
            return Fail(lineNo, e.what());
        }
        board_ = ctx_->FindObjectOfType<GameBoard>();
        if (source) {
            // rules_ makes a fresh copy of the current level on demand; the board command uses it
            // when it changes the size.
            rules_ = source;
        } else {
            rules_ = [ctx = ctx_.get(), number] {
                return std::make_unique<Level>(
                    Core::FileUtils::LoadJsonFile<Level>(ctx->assets, "Levels/" + std::to_string(number)));
            };
        }
        // The result is thrown away: sounds asked for while the level was being built should not
        // turn up in the next dump.
        if (auto* sounds = Core::SoundManager::instance()) sounds->TakeRequestLog();
    } else if (cmd == "board") {
        const BoardText::Grid& grid = step.grid;
        std::string error;
        // A grid of the same size skips this and is applied straight to the running board, whose
        // goals and limit stay as they are.
        if (grid.width != board_->width() || grid.height != board_->height()) {
            // A board of another size: the level's rules on the text's cells. Without
            // the rules a level of no goals would be won at the first rest.
            board_->levelSource = [s = grid, rules = rules_] {
                // Takes goals, limit and other settings from the level and just the size and tiles
                // from the text. Both are captured by copy, since the board keeps this source
                // after the step.
                std::unique_ptr<Level> level = rules();
                Level cells = BoardText::MakeLevel(s);
                level->width = cells.width;
                level->height = cells.height;
                level->tiles = std::move(cells.tiles);
                return level;
            };
            try {
                // Resets the board with the new source, so that it has the right size when the
                // text is applied.
                board_->ResetLevelData();
            } catch (const Core::DataError& e) {
                return Fail(lineNo, e.what());
            }
        }
        if (!BoardText::Apply(*board_, grid, error)) return Fail(lineNo, error);
        // Play starts on the new cells: no old hint, and the hint timer counts from here.
        if (board_->suggestedMatchTask) board_->StopTask(board_->suggestedMatchTask);
        // The old hint task is stopped before a new one starts; otherwise two of them would
        // highlight pieces on the same board.
        board_->ClearSuggestedMatch();
        board_->suggestedMatchTask = board_->StartTask(board_->HighlightRandomMatchAsync());
    } else if (cmd == "place") {
        int x = 0, y = 0;
        if (!cell(x, y)) return false;
        if (!BoardText::Place(*board_, x, y, args[2].text))
            return Fail(lineNo, "cannot place \"" + args[2].text + "\" there");
        // The new piece may open or close swaps, so the stored list is worked out again.
        board_->possibleSwaps = board_->DetectPossibleSwaps(false);
    } else if (cmd == "tap" || cmd == "press" || cmd == "move") {
        int x = 0, y = 0;
        if (!cell(x, y)) return false;
        const Vec2 p = screenOf(x, y);
        // These three share the cell lookup but differ in what they leave behind: press keeps the
        // pointer down for later move and release lines, tap lets go in the next frame, and move
        // changes the position alone.
        if (cmd == "move") {
            ctx_->input.InjectMove(p);
            if (!Step()) return false;
        } else {
            ctx_->input.InjectPress(p);
            if (!Step()) return false;
            if (cmd == "tap") {
                ctx_->input.InjectRelease(p);
                if (!Step()) return false;
            }
        }
    } else if (cmd == "key") {
        const auto key = Input::NavKeyFromName(args[0].text);
        if (!key)
            return Fail(lineNo, "unknown key \"" + args[0].text +
                                    "\" (Up, Down, Left, Right, Tab, Shift+Tab, Return, Space, Escape, A, B)");
        ctx_->input.InjectNavKey(*key);
        if (!Step()) return false;
    } else if (cmd == "setting") {
        // How the game is shown, for this run (reduced_motion, high_contrast).
        const std::string& name = args[0].text;
        const std::string& value = args[1].text;
        if ((value != "0" && value != "1") ||
            (name != "reduced_motion" && name != "high_contrast" && name != "tutorial"))
            return Fail(lineNo, "expected: setting reduced_motion|high_contrast|tutorial 0|1");
        const bool on = value == "1";
        // The lesson and the cards of new features, shown as in the game (off until asked).
        if (name == "tutorial") {
            Popups::Teaching::Enable(*ctx_, on);
            return true;
        }
        const auto& now = ctx_->accessibility;
        // Apply takes both settings at once, so the one not named is passed its present value and
        // keeps it.
        Core::Accessibility::Apply(*ctx_, name == "reduced_motion" ? on : now.reducedMotion,
                                   name == "high_contrast" ? on : now.highContrast);
    } else if (cmd == "release") {
        // Lets go where the pointer last was, so a press and a move can be followed by a release
        // without a cell.
        ctx_->input.InjectRelease(ctx_->input.mousePosition());
        if (!Step()) return false;
    } else if (cmd == "wait") {
        // Rounds to the nearest frame: 0.5 s is 30 frames and 0.01 s is 1, while 0 runs none.
        const long frames = std::lround(args[0].seconds * 60.0);
        for (long f = 0; f < frames; ++f)
            if (!Step()) return false;
    } else if (cmd == "settle") {
        int frames = 0;
        // Runs a frame before the first look, because what the previous command began may not have
        // moved the board yet. The limit is 3600 frames, 60 s of game time.
        do {
            if (!Step()) return false;
        } while (!AtRest() && ++frames < 60 * 60);
        if (!AtRest()) return Fail(lineNo, "the board did not come to rest within 60 s");
    } else if (cmd == "clock") {
        // The local wall clock jumps to this moment; the following frames move it on.
        const auto moment = Clock::ParseLocal(args[0].text + " " + args[1].text);
        // Date and time are two words of the script, joined by a space for the parser, which gives
        // nothing when it cannot read them.
        if (!moment) return Fail(lineNo, "expected: clock YYYY-MM-DD HH:MM:SS");
        ctx_->clock.Set(*moment);
    } else if (cmd == "pause" || cmd == "resume") {
        // The application goes to the background or comes back (the lives catch up).
        ctx_->ApplicationPause(cmd == "pause");
        if (!Step()) return false;
    } else if (cmd == "quit") {
        // The player closes the game: the quit hooks run; the scenario may look on.
        ctx_->ApplicationQuit();
    } else if (cmd == "screenshot") {
        // The headless platform is made at the first screenshot and kept for later ones, so a
        // scenario without any does not pay for it.
        if (!screen_) screen_ = std::make_unique<HeadlessPlatform>(*ctx_);
        if (!screen_->SaveScreenshot(*ctx_, args[0].text)) return Fail(lineNo, "could not write " + args[0].text);
    } else if (cmd == "click") {
        std::string error;
        if (!Click(args[0].text, error)) return Fail(lineNo, error);
    } else if (cmd == "pref") {
        const std::string& key = args[0].text;
        // With one word the preference is printed; with two it is written, and the value "-"
        // deletes the key.
        if (args.size() == 1) {
            PrintPref(key);
        } else {
            const std::string& value = args[1].text;
            if (value == "-") {
                ctx_->prefs->DeleteKey(key);
            } else if (IsTextPreference(key)) {
                ctx_->prefs->SetString(key, value);
            } else {
                int n = 0;
                // The whole value must be an integer, so a bad one is refused before anything is
                // stored.
                if (!ParseInt(value, n)) return Fail(lineNo, "\"" + key + "\" holds an integer, not \"" + value + "\"");
                ctx_->prefs->SetInt(key, n);
            }
        }
    } else if (cmd == "popup") {
        // A popup as its path names it, unfilled: for looking at layouts.
        Core::BaseScene* scene = Core::BaseScene::Current();
        if (!scene) return Fail(lineNo, "no scene is running");
        const std::string path = "Popups/" + args[0].text;
        // Checked first, so that a misspelt name gives a clear message with the line number.
        if (!ctx_->templates.Exists(path)) return Fail(lineNo, "no popup \"" + args[0].text + "\"");
        scene->OpenPopup<Core::Popup>(path);
        if (!Step()) return false;
    } else if (cmd == "screen") {
        const long long w = args[0].integer, h = args[1].integer;
        // Compared as 64-bit numbers, before the casts below narrow them to int.
        if (w < 64 || h < 64 || w > 8192 || h > 8192)
            return Fail(lineNo, "expected: screen WIDTH HEIGHT (64 to 8192 pixels)");
        ctx_->screenWidth = static_cast<int>(w);
        ctx_->screenHeight = static_cast<int>(h);
        // Marks the context as changed after the new size is set, before the frame that follows.
        ctx_->changed = true;
        if (!Step()) return false;
    } else if (cmd == "ui") {
        PrintUi();
    } else if (cmd == "start") {
        // As the game starts: the language a player chose, the objects that live across
        // scenes, then the home scene.
        if (ctx_->prefs && ctx_->prefs->HasKey(Core::PreferenceKeys::Language))
            Engine::Language::UsePreferred(ctx_->prefs->GetString(Core::PreferenceKeys::Language));
        Templates::BeginGame(*ctx_, false);
        if (!Step()) return false;
    } else if (cmd == "scene") {
        if (!ctx_->scenes.Exists(args[0].text)) return Fail(lineNo, "no scene \"" + args[0].text + "\"");
        // Refused rather than queued, so that two scene changes do not overlap.
        if (Core::Transition::Running()) return Fail(lineNo, "a scene change is running");
        Core::Transition::LoadLevel(args[0].text, 1.0f, Color(0, 0, 0, 1));
        // Waits until the transition is over, so the next command meets the new scene.
        if (!Step() || !SettleTransition()) return false;
    } else if (cmd == "back") {
        ctx_->input.InjectBack();
        if (!Step()) return false;
    } else if (cmd == "menu") {
        out_ << MenuState(*ctx_) << "\n";
    } else if (cmd == "autoplay") {
        std::string error;
        // The error may be empty when a frame failed; Fail then prints nothing more, as Step has
        // already given the reason.
        if (!Autoplay(error)) return Fail(lineNo, error);
    } else if (cmd == "dump") {
        Dump();
    } else {
        // A command in the table that this runner does not carry out yet.
        return Fail(lineNo, "the command \"" + std::string(cmd) + "\" cannot run here");
    }
    return true;
}

}  // namespace Quillfen::Game::Tools
