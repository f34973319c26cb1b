/*
 * Holds the level being edited and keeps its history as whole texts. A change runs against
 * `level_` and Commit then compares the text from before with the text now: a difference becomes
 * an undo step, empties the redo list and raises the revision. A stroke stores its starting text
 * in `stroke_`, so many painted cells end in one Commit. Undo and Redo read a stored text back
 * into a level. Opening or starting a level replaces the record and drops history, stroke and old
 * warnings together.
 */
#include "game/editor/EditorDocument.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/data/JsonReader.h"
#include "core/data/JsonWriter.h"
#include "engine/services/DataFolder.h"
#include "game/common/data/LevelRecords.h"
#include "game/editor/Brush.h"

namespace Quillfen::Game::Editor {

namespace fs = std::filesystem;
using namespace Common;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
constexpr size_t kMaxHistory = 500;

// Two stages can fail, the parse of the text and the filling of the record. Both report just their
// first problem through `error` and return null, so a caller still has its old level.
std::unique_ptr<Level> ReadLevel(const std::string& text, const std::string& name, std::string& error,
                                 std::vector<Core::DataProblem>* unknownKeys = nullptr) {
    Core::JsonReader parser(name);
    const auto json = parser.Parse(text);
    if (!json) {
        const auto problems = parser.TakeProblems();
        error = problems.empty() ? "cannot be read" : problems.front().Describe(name);
        return nullptr;
    }
    auto result = Core::JsonReader::ReadJson<Level>(*json, name, unknownKeys);
    if (!result.Ok()) {
        error = result.problems.empty() ? "cannot be read" : result.problems.front().Describe(name);
        return nullptr;
    }
    return std::make_unique<Level>(std::move(result.value));
}

// The whole stem has to be a number of at least 1: "12.json" gives 12, while "12a.json", "0.json",
// "new-level.json" and a number too large for int give nothing.
std::optional<int> NumberOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    int number = 0;
    const auto [end, failed] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (stem.empty() || failed != std::errc() || end != stem.data() + stem.size() || number < 1) return std::nullopt;
    return number;
}

}  // namespace

std::unique_ptr<Level> EditorDocument::NewLevel(int width, int height, int id) {
    auto level = std::make_unique<Level>();
    level->id = id;
    level->width = width;
    level->height = height;
    // Cells are stored row by row, so cell (x, y) is at x + y * width and the list has width *
    // height entries.
    for (int i = 0; i < width * height; ++i) level->tiles.push_back(DefaultCell());
    level->limitType = LimitType::Moves;
    level->limit = 20;
    level->goals.push_back(std::make_unique<ReachScoreGoal>());
    static_cast<ReachScoreGoal&>(*level->goals.back()).score = 1000;
    level->availableColors = {CandyColor::Blue, CandyColor::Green, CandyColor::Orange, CandyColor::Purple};
    level->score1 = 1000;
    level->score2 = 2000;
    level->score3 = 3000;
    level->awardSpecialCandies = true;
    for (BoosterType b : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
        level->availableBoosters[b] = true;
    return level;
}

// Taking the new level's own text as the saved text makes an untouched document count as saved,
// unlike one begun with StartNew.
EditorDocument::EditorDocument() : level_(NewLevel()) { savedText_ = Text(); }

std::string EditorDocument::Text() const { return Core::JsonWriter::Text(*level_); }

std::optional<int> EditorDocument::FileNumber() const { return NumberOf(file_); }

bool EditorDocument::Open(const fs::path& file, std::string& error) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = file.string() + ": no such file";
        return false;
    }
    // Checked before the stream is opened: a folder has no level text, and opening a pipe could
    // wait for a writer.
    if (!fs::is_regular_file(status)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    // When the size cannot be read, file_size returns the largest uintmax_t, so such a file is
    // refused here too.
    if (fs::file_size(file, ec) > kMaxFileBytes) {
        error = file.string() + ": larger than 4 MiB, too large for a level";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::vector<Core::DataProblem> warnings = Core::JsonReader::DuplicateKeys(text.str());
    auto level = ReadLevel(text.str(), file.string(), error, &warnings);
    if (!level) return false;
    // The members change from here on, after the last way to fail, which is what keeps the old
    // level on a failed open. The saved text is written out from the record and not copied from
    // the file, so different spacing in the file does not count as a change.
    level_ = std::move(level);
    fileWarnings_ = std::move(warnings);
    file_ = file;
    savedText_ = Text();
    undo_.clear();
    redo_.clear();
    stroke_.reset();
    ++revision_;
    return true;
}

void EditorDocument::StartNew(const fs::path& file, int width, int height) {
    int id = 1;
    if (const auto number = NumberOf(file)) {
        id = *number;
    } else {
        std::error_code ec;
        // The id becomes one more than the highest file number in the folder: with 3.json and
        // 12.json it is 13. The iterator gives files in no fixed order, hence the max. A folder
        // that cannot be read leaves 1, and the largest int is passed over because adding 1 would
        // overflow.
        for (const auto& entry :
             fs::directory_iterator(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec))
            if (entry.path().extension() == ".json")
                if (const auto n = NumberOf(entry.path()); n && *n < std::numeric_limits<int>::max())
                    id = std::max(id, *n + 1);
    }
    level_ = NewLevel(width, height, id);
    file_ = file;
    savedText_.clear();  // never saved: unsaved until it is
    fileWarnings_.clear();
    undo_.clear();
    redo_.clear();
    stroke_.reset();
    ++revision_;
}

bool EditorDocument::Save(std::string& error) {
    if (file_.empty()) {
        error = "the level has no file yet";
        return false;
    }
    const std::string text = Text();
    if (!Engine::ReplaceFileContents(file_, text)) {
        error = "cannot write " + file_.string();
        return false;
    }
    savedText_ = text;
    fileWarnings_.clear();
    return true;
}

bool EditorDocument::SaveAs(const fs::path& file, std::string& error) {
    // Save writes to `file_`, so the new path has to be in place first and is taken back if
    // writing fails.
    const fs::path before = file_;
    file_ = file;
    if (Save(error)) return true;
    file_ = before;
    return false;
}

void EditorDocument::Replace(const std::string& text) {
    std::string error;
    if (auto level = ReadLevel(text, file_.string(), error)) level_ = std::move(level);
    ++revision_;
}

bool EditorDocument::Commit(std::string before) {
    if (before == Text()) return false;
    undo_.push_back(std::move(before));
    // The oldest step goes first, so the 501st change makes the first one impossible to undo.
    if (undo_.size() > kMaxHistory) undo_.erase(undo_.begin());
    redo_.clear();
    ++revision_;
    return true;
}

bool EditorDocument::Edit(const std::function<void(Level&)>& change) {
    // An open stroke is closed first, so that it becomes its own step before this one.
    if (stroke_) EndStroke();
    std::string before = Text();
    change(*level_);
    return Commit(std::move(before));
}

void EditorDocument::BeginStroke() {
    if (!stroke_) stroke_ = Text();
}

bool EditorDocument::Paint(int cell, const Brush& brush) {
    if (cell < 0 || cell >= static_cast<int>(level_->tiles.size())) return false;
    auto& slot = level_->tiles[static_cast<size_t>(cell)];
    auto painted = brush.Apply(slot.get());
    // Cells are compared by their description, so painting what is already there adds no revision
    // and no step.
    if (DescribeCell(painted.get()) == DescribeCell(slot.get())) return false;
    // Outside a stroke the cell gets a stroke of its own. It must begin before the slot changes,
    // because BeginStroke records the text to go back to.
    const bool own = !stroke_;
    if (own) BeginStroke();
    slot = std::move(painted);
    ++revision_;
    if (own) EndStroke();
    return true;
}

bool EditorDocument::ClearCell(int cell) {
    if (cell < 0 || cell >= static_cast<int>(level_->tiles.size())) return false;
    auto& slot = level_->tiles[static_cast<size_t>(cell)];
    if (DescribeCell(slot.get()) == DescribeCell(DefaultCell().get())) return false;
    const bool own = !stroke_;
    if (own) BeginStroke();
    slot = DefaultCell();
    ++revision_;
    if (own) EndStroke();
    return true;
}

void EditorDocument::EndStroke() {
    if (!stroke_) return;
    std::string before = std::move(*stroke_);
    // Cleared before Commit, so the document is out of the stroke whether or not the text changed.
    stroke_.reset();
    Commit(std::move(before));
}

bool EditorDocument::Resize(int width, int height) {
    width = std::clamp(width, 1, Level::kMaxColumns);
    height = std::clamp(height, 1, Level::kMaxRows);
    if (width == level_->width && height == level_->height) return false;
    return Edit([&](Level& level) {
        std::vector<std::unique_ptr<LevelTile>> cells;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // `from` uses the old width, so the level's size may be overwritten only after the
                // loop. Going from 3 to 4 columns, cell (0, 1) moves from index 3 to index 4. The
                // size test on `tiles` covers a level with fewer cells than its width and height
                // ask for.
                const int from = x + y * level.width;
                if (x < level.width && y < level.height && from < static_cast<int>(level.tiles.size())) {
                    cells.push_back(std::move(level.tiles[static_cast<size_t>(from)]));
                } else {
                    cells.push_back(DefaultCell());
                }
            }
        level.tiles = std::move(cells);
        level.width = width;
        level.height = height;
    });
}

bool EditorDocument::Undo() {
    if (stroke_) EndStroke();
    if (undo_.empty()) return false;
    // The present text is kept for Redo before Replace overwrites it. Replace reads the last entry
    // by reference, so the entry is popped afterwards.
    redo_.push_back(Text());
    Replace(undo_.back());
    undo_.pop_back();
    return true;
}

bool EditorDocument::Redo() {
    // Closing a stroke that changed something empties the redo list, and Redo then returns false.
    if (stroke_) EndStroke();
    if (redo_.empty()) return false;
    undo_.push_back(Text());
    Replace(redo_.back());
    redo_.pop_back();
    return true;
}

}  // namespace Quillfen::Game::Editor
