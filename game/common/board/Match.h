#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace Quillfen::Game::Common {

class GameBoard;
class Candy;

enum class MatchType : int32_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

// The pieces of one match, in the order the detector found them.
struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<Engine::GameObject*> tiles;
    void AddTile(Engine::GameObject* tile) { tiles.push_back(tile); }
};

// The board's cells as the detectors read them: each cell's piece and how its
// link lies, looked up once for all three detectors. A cell's code holds the
// link's colour and the ways it counts, so that the scans read one table and
// not every link: kLinked | kAlongRow and/or kAlongColumn | colour << kColourShift,
// or 0 for a cell with no link (and off the grid).
struct LinkGrid {
    static constexpr uint32_t kLinked = 1, kAlongRow = 2, kAlongColumn = 4, kColourShift = 3;
    int w = 0, h = 0;
    std::vector<Engine::GameObject*> tiles;
    std::vector<uint32_t> codes;

    void Fill(const GameBoard& board);
    // Null off the grid, as GetTile.
    Engine::GameObject* tile(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? tiles[static_cast<size_t>(x + y * w)] : nullptr;
    }
    uint32_t code(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? codes[static_cast<size_t>(x + y * w)] : 0;
    }
};

// Finds matches on the board as it stands; never changes it.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    virtual std::vector<Match> DetectMatches(const GameBoard& board) const = 0;
};

// Runs of three or more links of one colour lying along their row.
class HorizontalMatchDetector final : public MatchDetector {
public:
    static bool GoodOrientation(const Engine::GameObject* tile);
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> Detect(const LinkGrid& grid) const;
};

// The same along columns.
class VerticalMatchDetector final : public MatchDetector {
public:
    static bool GoodOrientation(const Engine::GameObject* tile);
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> Detect(const LinkGrid& grid) const;
};

// L shapes turning at a double link.
class LshapedMatchDetectorChains final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> Detect(const LinkGrid& grid) const;
};

}  // namespace Quillfen::Game::Common
