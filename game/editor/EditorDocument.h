#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataProblem.h"
#include "game/common/data/Level.h"

namespace Quillfen::Game::Editor {

struct Brush;

// The level being edited: the record, the file it came from or goes to, and the
// undo and redo history. Every change is one step of the history (a drag over
// many cells is one step); a step is the level's whole text as the level file
// holds it, so undo gives back exactly what was there. The level is unsaved
// while its text differs from what was last opened or saved.
class EditorDocument {
public:
    // A new level: width x height random links, 20 moves, a score goal, four
    // colours, the stars at 1000 / 2000 / 3000, every booster and the
    // end-of-level award.
    static std::unique_ptr<Common::Level> NewLevel(int width = 9, int height = 9, int id = 1);

    EditorDocument();

    // Reads a level file (at most 4 MiB, a regular file) in place of the level
    // being edited, with a fresh history. False, with the reason in `error` and
    // nothing changed, when it cannot be read as a level.
    bool Open(const std::filesystem::path& file, std::string& error);
    // A fresh level that will be saved to `file` (its id from the file's number,
    // if it has one).
    void StartNew(const std::filesystem::path& file, int width = 9, int height = 9);
    // Writes the level to its file (or to `file`, which becomes its file): the
    // level file's text in field order with one-space indents, put in place whole
    // (a failure leaves the old file as it was; a link in the file's place is
    // replaced, not followed).
    bool Save(std::string& error);
    bool SaveAs(const std::filesystem::path& file, std::string& error);

    const Common::Level& level() const { return *level_; }
    const std::filesystem::path& file() const { return file_; }
    // The level's number as its file name says ("12.json" -> 12), if it says one.
    std::optional<int> FileNumber() const;
    bool unsaved() const { return Text() != savedText_; }
    // What the opened file holds that the level record does not (keys that name no field,
    // keys given twice): the reader's own findings, said once about the file as it was opened.
    // Saving writes the level without them, so they last until the level is saved.
    const std::vector<Core::DataProblem>& fileWarnings() const { return fileWarnings_; }
    // Counts the changes (undo and redo included): what was computed for one
    // revision (checks, an estimate) is out of date at the next.
    uint64_t revision() const { return revision_; }
    // The level file's text of the level as it is now.
    std::string Text() const;

    // One step: `change` edits the level; a change that changes nothing leaves no
    // step. Returns whether the level changed.
    bool Edit(const std::function<void(Common::Level&)>& change);
    // A stroke of the pointer: every cell painted between Begin and End is one
    // step.
    void BeginStroke();
    bool Paint(int cell, const Brush& brush);
    bool ClearCell(int cell);
    void EndStroke();
    bool InStroke() const { return stroke_.has_value(); }

    // New size, the cells kept where they are (columns cut at the right, rows at
    // the bottom), new cells random links. Clamped to 1 .. the largest board.
    bool Resize(int width, int height);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

private:
    void Replace(const std::string& text);
    bool Commit(std::string before);

    std::unique_ptr<Common::Level> level_;
    std::filesystem::path file_;
    std::string savedText_;
    std::vector<Core::DataProblem> fileWarnings_;
    std::vector<std::string> undo_, redo_;
    std::optional<std::string> stroke_;  // the text before the stroke
    uint64_t revision_ = 0;
};

}  // namespace Quillfen::Game::Editor
