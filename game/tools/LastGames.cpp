#include "game/tools/LastGames.h"

#include <system_error>

#include "engine/services/DataFolder.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/tools/Replay.h"

namespace Quillfen::Game::Tools {

namespace fs = std::filesystem;

LastGames::LastGames(Engine::Context& ctx, fs::path folder, std::string levelFile)
    : PlayLog(ctx), folder_(std::move(folder)), levelFile_(std::move(levelFile)) {}

fs::path LastGames::FileFor(int level) const {
    if (!levelFile_.empty()) return folder_ / ("file-" + fs::path(levelFile_).stem().string() + ".txt");
    return folder_ / (std::to_string(level) + ".txt");
}

void LastGames::GameEnded(int level, const Common::PlayEnding& ending) {
    const auto* board = context().FindObjectOfType<Common::GameBoard>();
    if (!board) return;
    // The first level's lesson lays out the board and takes only its own taps: a replay
    // does not give it, so such a game is not kept.
    for (const Common::PlayAction& a : actions())
        if (a.kind == Common::PlayAction::Kind::Lesson) {
            problem_ = "a game with the lesson is not kept";
            return;
        }
    Replay r;
    r.level = levelFile_.empty() ? std::to_string(level) : levelFile_;
    r.seed = seed();
    r.width = board->width();
    r.height = board->height();
    r.heldStart = true;
    r.reducedMotion = context().accessibility.reducedMotion;
    r.actions = actions();
    r.endFrame = ending.frame;
    r.won = ending.won;
    r.score = ending.score;
    r.stars = ending.stars;
    r.boardHash = BoardHash(Common::BoardText::Print(*board));
    // The folder is the game's own: a link put in its place is not followed.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(folder_, ec))) {
        problem_ = folder_.string() + " is a link";
        return;
    }
    fs::create_directories(folder_, ec);
    problem_.clear();
    if (!Engine::ReplaceFileContents(FileFor(level), r.ToText())) problem_ = "cannot write " + FileFor(level).string();
}

}  // namespace Quillfen::Game::Tools
