#pragma once
#include <map>

#include "game/common/data/Enums.h"

namespace Quillfen::Game::Common {

// The tally of the level being played: the score and what has been destroyed or collected,
// per kind. The board resets it whenever it builds the board; the goals are tested against it.
class GameState {
public:
    int score = 0;
    std::map<CandyColor, int> collectedCandies;
    std::map<ElementType, int> collectedElements;
    std::map<SpecialBlockType, int> collectedSpecialBlocks;
    std::map<CollectableType, int> collectedCollectables;
    // No padlock (Chocolate blocker) is left on the board; the board sets it.
    bool destroyedAllChocolates = false;

    // Score 0, every kind of every dictionary present with count 0, flag cleared.
    void Reset();

    void AddCandy(CandyColor color);
    void AddElement(ElementType element);
    void AddSpecialBlock(SpecialBlockType block);
    void AddCollectable(CollectableType collectable);

    // Counts as the goals read them; a kind not yet counted is 0.
    int CollectedCandies(CandyColor color) const;
    int CollectedElements(ElementType element) const;
    int CollectedSpecialBlocks(SpecialBlockType block) const;
    int CollectedCollectables(CollectableType collectable) const;
};

}  // namespace Quillfen::Game::Common
