#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace Quillfen::Game::Common {

class GameBoard;

enum class MatchType : int32_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

// The pieces of one match, in the order the detector found them.
struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<Engine::GameObject*> tiles;
    void AddTile(Engine::GameObject* tile) { tiles.push_back(tile); }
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
};

// The same along columns.
class VerticalMatchDetector final : public MatchDetector {
public:
    static bool GoodOrientation(const Engine::GameObject* tile);
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

// L shapes turning at a double link.
class LshapedMatchDetectorChains final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

}  // namespace Quillfen::Game::Common
