#include "game/tools/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Accessibility.h"
#include "core/DataError.h"
#include "core/FileUtils.h"
#include "core/JsonReader.h"
#include "core/AnimatedButton.h"
#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/SoundManager.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Platform.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/common/board/BoardInvariants.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/scenes/GameScene.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"

namespace Quillfen::Game::Tools {

using namespace Engine;
using namespace Common;

namespace {
constexpr float kFrame = Templates::kFrameTime;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool IsBoardRow(const std::string& line) {
    const auto words = Words(line);
    if (words.empty()) return false;
    for (const auto& w : words)
        if (!BoardText::IsPieceToken(w) && !BoardText::IsLayerToken(w)) return false;
    return true;
}

// The line after its first `skip` words, as written (names and values with spaces).
std::string Rest(const std::string& line, size_t skip) {
    size_t at = 0;
    for (size_t w = 0; w < skip; ++w) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return "";
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return "";
    const size_t end = line.find_last_not_of(" \t\r");
    return line.substr(at, end - at + 1);
}

// The keys the game keeps as text; every other key holds an integer.
bool IsTextPreference(const std::string& key) {
    return key == "next_life_time" || key == "date_last_played" || key == "date_last_spin";
}

template <class Map>
nlohmann::ordered_json Counts(const Map& map, std::string (*name)(typename Map::key_type)) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : map) j[name(k)] = v;
    return j;
}
}  // namespace

ScenarioRunner::ScenarioRunner(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
    : assets_(std::move(assetsRoot)), out_(out), err_(err), ctx_(std::make_unique<Context>()) {
    // Every run starts at the same moment, so what the clock writes (the due
    // moment of the next life) is the same on every machine; "clock" moves it.
    ctx_->clock.Set(std::chrono::system_clock::from_time_t(kDefaultClock));
    Templates::SetUpHeadless(*ctx_, assets_);
    ctx_->tasks.onError = [this](const std::string& message) {
        err_ << "error: " << message << "\n";
        broken_ = true;
    };
    ctx_->Step(kFrame);
}

ScenarioRunner::~ScenarioRunner() {
    ContextScope scope(*ctx_);
    ctx_->DestroyAll();
    screen_.reset();
}

bool ScenarioRunner::Fail(int line, const std::string& message) {
    err_ << "line " << line << ": " << message << "\n";
    return false;
}

bool ScenarioRunner::Step() {
    ctx_->Step(kFrame);
    if (broken_) return false;
    // A scene change (a popup's transition, a restart) replaces the board.
    board_ = ctx_->FindObjectOfType<GameBoard>();
    if (checkInvariants && board_) {
        if (auto rule = CheckBoardInvariants(*board_)) {
            err_ << "frame " << ctx_->time.frameCount << ": " << *rule << "\n" << BoardText::Print(*board_);
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::AtRest() const {
    return !board_ || board_->AtRest();
}

void ScenarioRunner::Dump() {
    out_ << BoardText::Print(*board_);
    const GameState& s = board_->gameState;
    auto colour = [](CandyColor c) { return std::string(Core::EnumName(c)); };
    auto element = [](ElementType e) { return std::string(Core::EnumName(e)); };
    auto block = [](SpecialBlockType b) { return std::string(Core::EnumName(b)); };
    auto collectable = [](CollectableType c) { return std::string(Core::EnumName(c)); };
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
    const auto* scene = dynamic_cast<const Scenes::GameScene*>(board_->gameScene);
    nlohmann::ordered_json compliments = nlohmann::ordered_json::object();
    for (auto [name, c] : {std::pair{"Good", ComplimentType::Good}, std::pair{"Super", ComplimentType::Super},
                           std::pair{"Yummy", ComplimentType::Yummy}})
        compliments[name] = scene ? scene->complimentsShown[static_cast<int>(c)] : 0;
    j["compliments"] = compliments;
    std::vector<std::string> hint;
    for (const GameObject* t : board_->suggestedMatch) {
        const int i = board_->IndexOf(t);
        hint.push_back(i < 0 ? "-" : fmt::format("{},{}", i % board_->width(), i / board_->width()));
    }
    j["hint"] = hint;
    j["reshuffleNotices"] = scene ? scene->regenerateNotices : 0;
    out_ << j.dump() << "\n";
}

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
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

bool ScenarioRunner::Click(const std::string& name, std::string& error) {
    struct Candidate {
        OnScreen at;
        Core::AnimatedButton* button;
    };
    std::vector<Candidate> found;
    EventSystem& events = EventSystem::Get(*ctx_);
    for (const auto& object : ctx_->objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        auto* button = object->GetComponent<Core::AnimatedButton>();
        if (!button || !button->enabled() || !button->IsInteractable() || button->blockInput) continue;
        if (button->Label() != name && button->operation != name && object->name != name) continue;
        auto* rt = object->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect box = rt->GetWorldRect();
        // Only a button the pointer would reach at its centre: not under a panel or another popup.
        if (!IsUnder(events.Raycast(box.Center()), object.get())) continue;
        found.push_back({{box}, button});
    }
    if (found.empty()) {
        error = "no button answers to \"" + name + "\"";
        return false;
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    const Vec2 p = found.front().at.box.Center();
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

void ScenarioRunner::PrintUi() {
    nlohmann::ordered_json j;
    Core::BaseScene* scene = Core::BaseScene::Current();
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

int ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        err_ << "cannot read " << file.string() << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    baseDir_ = file.parent_path();
    return Run(lines);
}

int ScenarioRunner::Run(const std::vector<std::string>& lines) {
    ContextScope scope(*ctx_);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        std::string line = lines[i];
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        const std::string& cmd = words[0];
        auto needBoard = [&]() {
            if (board_) return true;
            Fail(lineNo, "no level yet: start with \"level LEVEL\"");
            return false;
        };
        auto cellArgs = [&](int& x, int& y) {
            if (words.size() < 3 || !ParseInt(words[1], x) || !ParseInt(words[2], y))
                return Fail(lineNo, "expected: " + cmd + " X Y");
            if (x < 0 || y < 0 || x >= board_->width() || y >= board_->height())
                return Fail(lineNo, fmt::format("cell ({}, {}) is off the {}x{} board", x, y, board_->width(), board_->height()));
            return true;
        };
        auto screenOf = [&](int x, int y) {
            const Vec2 world = board_->tilePositions[static_cast<size_t>(x + y * board_->width())];
            return ctx_->mainCamera ? ctx_->mainCamera->WorldToScreenPoint(world) : Vec2{};
        };
        if (cmd == "seed") {
            int n = 0;
            if (words.size() != 2 || !ParseInt(words[1], n)) return Fail(lineNo, "expected: seed N"), 1;
            ctx_->Seed(static_cast<uint32_t>(n));
        } else if (cmd == "level" || cmd == "open") {
            if (words.size() != 2) return Fail(lineNo, "expected: " + cmd + " LEVEL"), 1;
            const std::string& arg = words[1];
            int number = 0;
            std::function<std::unique_ptr<Level>()> source;
            if (!ParseInt(arg, number)) {
                // A relative path is looked up beside the scenario first.
                std::filesystem::path file = arg;
                if (file.is_relative() && !baseDir_.empty() && std::filesystem::exists(baseDir_ / file)) file = baseDir_ / file;
                std::ifstream in(file);
                if (!in) return Fail(lineNo, "cannot read level file " + arg), 1;
                std::stringstream text;
                text << in.rdbuf();
                number = 1;
                source = [file = arg, content = text.str()] {
                    auto result = Core::JsonReader::ReadText<Level>(content, file);
                    if (!result.Ok()) throw Core::DataError(file, std::move(result.problems));
                    return std::make_unique<Level>(std::move(result.value));
                };
            } else if (!ctx_->assets.TextExists("Levels/" + arg)) {
                return Fail(lineNo, "This level does not exist."), 1;
            }
            try {
                // "open" meets the level as a player does: goals popup, then play.
                const bool showGoals = cmd == "open";
                ctx_->scenes.Register("Game", [number, source, showGoals](Context& c) {
                    Templates::BuildBoardScene(c, number, source, showGoals);
                });
                ctx_->scenes.LoadScene("Game");
                ctx_->FlushDestroys();
            } catch (const Core::DataError& e) {
                return Fail(lineNo, e.what()), 1;
            }
            board_ = ctx_->FindObjectOfType<GameBoard>();
            if (source) {
                rules_ = source;
            } else {
                rules_ = [ctx = ctx_.get(), number] {
                    return std::make_unique<Level>(
                        Core::FileUtils::LoadJsonFile<Level>(ctx->assets, "Levels/" + std::to_string(number)));
                };
            }
            if (auto* sounds = Core::SoundManager::instance()) sounds->TakeRequestLog();
        } else if (cmd == "board") {
            if (!needBoard()) return 1;
            std::vector<std::string> rows;
            const int first = lineNo + 1;
            size_t j = i + 1;
            for (; j < lines.size(); ++j) {
                const std::string& l = lines[j];
                if (IsBoardRow(l) || (Words(l).empty() && j + 1 < lines.size() && IsBoardRow(lines[j + 1]) && !rows.empty()))
                    rows.push_back(l);
                else
                    break;
            }
            std::string error;
            auto grid = BoardText::Parse(rows, error, first);
            if (!grid) return Fail(lineNo, error), 1;
            if (grid->width != board_->width() || grid->height != board_->height()) {
                // A board of another size: the level's rules on the text's cells. Without
                // the rules a level of no goals would be won at the first rest.
                board_->levelSource = [s = *grid, rules = rules_] {
                    std::unique_ptr<Level> level = rules();
                    Level cells = BoardText::MakeLevel(s);
                    level->width = cells.width;
                    level->height = cells.height;
                    level->tiles = std::move(cells.tiles);
                    return level;
                };
                board_->ResetLevelData();
            }
            if (!BoardText::Apply(*board_, *grid, error)) return Fail(lineNo, error), 1;
            // Play starts on the new cells: no old hint, and the hint timer counts from here.
            if (board_->suggestedMatchTask) board_->StopTask(board_->suggestedMatchTask);
            board_->ClearSuggestedMatch();
            board_->suggestedMatchTask = board_->StartTask(board_->HighlightRandomMatchAsync());
            i = j - 1;
        } else if (cmd == "place") {
            int x = 0, y = 0;
            if (!needBoard() || !cellArgs(x, y)) return 1;
            if (words.size() != 4) return Fail(lineNo, "expected: place X Y TOKEN"), 1;
            if (!BoardText::Place(*board_, x, y, words[3])) return Fail(lineNo, "cannot place \"" + words[3] + "\" there"), 1;
            board_->possibleSwaps = board_->DetectPossibleSwaps(false);
        } else if (cmd == "tap" || cmd == "press" || cmd == "move") {
            int x = 0, y = 0;
            if (!needBoard() || !cellArgs(x, y)) return 1;
            const Vec2 p = screenOf(x, y);
            if (cmd == "move") {
                ctx_->input.InjectMove(p);
                if (!Step()) return 1;
            } else {
                ctx_->input.InjectPress(p);
                if (!Step()) return 1;
                if (cmd == "tap") {
                    ctx_->input.InjectRelease(p);
                    if (!Step()) return 1;
                }
            }
        } else if (cmd == "key") {
            if (words.size() != 2) return Fail(lineNo, "expected: key NAME"), 1;
            const auto key = Input::NavKeyFromName(words[1]);
            if (!key)
                return Fail(lineNo, "unknown key \"" + words[1] +
                                        "\" (Up, Down, Left, Right, Tab, Shift+Tab, Return, Space, Escape, A, B)"), 1;
            ctx_->input.InjectNavKey(*key);
            if (!Step()) return 1;
        } else if (cmd == "setting") {
            // How the game is shown, for this run (reduced_motion, high_contrast).
            const bool on = words.size() == 3 && words[2] == "1";
            if (words.size() != 3 || (words[2] != "0" && words[2] != "1") ||
                (words[1] != "reduced_motion" && words[1] != "high_contrast"))
                return Fail(lineNo, "expected: setting reduced_motion|high_contrast 0|1"), 1;
            const auto& now = ctx_->accessibility;
            Core::Accessibility::Apply(*ctx_, words[1] == "reduced_motion" ? on : now.reducedMotion,
                                       words[1] == "high_contrast" ? on : now.highContrast);
        } else if (cmd == "release") {
            if (!needBoard()) return 1;
            ctx_->input.InjectRelease(ctx_->input.mousePosition());
            if (!Step()) return 1;
        } else if (cmd == "wait") {
            double seconds = 0;
            try {
                seconds = words.size() == 2 ? std::stod(words[1]) : -1;
            } catch (...) {
                seconds = -1;
            }
            if (seconds < 0) return Fail(lineNo, "expected: wait SECONDS"), 1;
            const long frames = std::lround(seconds * 60.0);
            for (long f = 0; f < frames; ++f)
                if (!Step()) return 1;
        } else if (cmd == "settle") {
            if (!needBoard()) return 1;
            int frames = 0;
            do {
                if (!Step()) return 1;
            } while (!AtRest() && ++frames < 60 * 60);
            if (!AtRest()) return Fail(lineNo, "the board did not come to rest within 60 s"), 1;
        } else if (cmd == "clock") {
            // The local wall clock jumps to this moment; the following frames move it on.
            const auto moment =
                words.size() == 3 ? Clock::ParseLocal(words[1] + " " + words[2]) : std::optional<Clock::TimePoint>{};
            if (!moment) return Fail(lineNo, "expected: clock YYYY-MM-DD HH:MM:SS"), 1;
            ctx_->clock.Set(*moment);
        } else if (cmd == "pause" || cmd == "resume") {
            // The application goes to the background or comes back (the lives catch up).
            if (words.size() != 1) return Fail(lineNo, "expected: " + cmd), 1;
            ctx_->ApplicationPause(cmd == "pause");
            if (!Step()) return 1;
        } else if (cmd == "quit") {
            // The player closes the game: the quit hooks run; the scenario may look on.
            if (words.size() != 1) return Fail(lineNo, "expected: quit"), 1;
            ctx_->ApplicationQuit();
        } else if (cmd == "screenshot") {
            if (words.size() != 2) return Fail(lineNo, "expected: screenshot FILE.png"), 1;
            if (!screen_) screen_ = std::make_unique<HeadlessPlatform>(*ctx_);
            if (!screen_->SaveScreenshot(*ctx_, words[1])) return Fail(lineNo, "could not write " + words[1]), 1;
        } else if (cmd == "click") {
            if (words.size() < 2) return Fail(lineNo, "expected: click NAME"), 1;
            const std::string name = Rest(line, 1);
            std::string error;
            if (!Click(name, error)) return Fail(lineNo, error), 1;
        } else if (cmd == "pref") {
            if (words.size() < 2) return Fail(lineNo, "expected: pref KEY [VALUE]"), 1;
            const std::string& key = words[1];
            if (words.size() == 2) {
                PrintPref(key);
            } else {
                const std::string value = Rest(line, 2);
                if (IsTextPreference(key)) {
                    ctx_->prefs->SetString(key, value);
                } else {
                    int n = 0;
                    if (!ParseInt(value, n)) return Fail(lineNo, "\"" + key + "\" holds an integer, not \"" + value + "\""), 1;
                    ctx_->prefs->SetInt(key, n);
                }
            }
        } else if (cmd == "popup") {
            // A popup as its path names it, unfilled: for looking at layouts.
            if (words.size() != 2) return Fail(lineNo, "expected: popup NAME"), 1;
            Core::BaseScene* scene = Core::BaseScene::Current();
            if (!scene) return Fail(lineNo, "no scene is running"), 1;
            const std::string path = "Popups/" + words[1];
            if (!ctx_->templates.Exists(path)) return Fail(lineNo, "no popup \"" + words[1] + "\""), 1;
            scene->OpenPopup<Core::Popup>(path);
            if (!Step()) return 1;
        } else if (cmd == "screen") {
            int w = 0, h = 0;
            if (words.size() != 3 || !ParseInt(words[1], w) || !ParseInt(words[2], h) || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                return Fail(lineNo, "expected: screen WIDTH HEIGHT (64 to 8192 pixels)"), 1;
            ctx_->screenWidth = w;
            ctx_->screenHeight = h;
            ctx_->changed = true;
            if (!Step()) return 1;
        } else if (cmd == "ui") {
            if (words.size() != 1) return Fail(lineNo, "expected: ui"), 1;
            PrintUi();
        } else if (cmd == "dump") {
            if (!needBoard()) return 1;
            Dump();
        } else {
            return Fail(lineNo, "unknown command \"" + cmd + "\""), 1;
        }
    }
    return 0;
}

}  // namespace Quillfen::Game::Tools
