#pragma once
#include <filesystem>
#include <string>

#include "game/common/play/PlayLog.h"

namespace Quillfen::Game::Tools {

// Keeps the last game of each level as a replay in a folder of the data folder
// ("replays/12.txt"; a level file's game as "replays/file-NAME.txt"), written whole when the
// game's end popup opens (a win, the continue offer, a loss). `quillfen replay` plays it
// again.
class LastGames final : public Common::PlayLog {
public:
    // levelFile: the level file being played instead of the game's levels (empty: none).
    LastGames(Engine::Context& ctx, std::filesystem::path folder, std::string levelFile = {});

    // The file the last game of a level goes to.
    std::filesystem::path FileFor(int level) const;
    // What went wrong with the last write, empty when nothing did.
    const std::string& Problem() const { return problem_; }

protected:
    void GameEnded(int level, const Common::PlayEnding& ending) override;

private:
    std::filesystem::path folder_;
    std::string levelFile_;
    std::string problem_;
};

}  // namespace Quillfen::Game::Tools
