/*
 * Keeps the per-kind tallies that the goals are tested against. Reset gives every kind an entry of
 * 0, the Add methods raise one entry by 1, and the getters read through Count.
 */
#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

namespace {

template <class E>
void ResetCounts(std::map<E, int>& counts) {
    // Cleared first so that no key outside the enum's described values survives a reset.
    counts.clear();
    for (const auto& value : Core::DescriptionOf<E>().values) counts[static_cast<E>(value.number)] = 0;
}

template <class E>
int Count(const std::map<E, int>& counts, E kind) {
    // Uses find because operator[] would insert the missing kind and cannot be called on a const
    // map.
    const auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

void GameState::Reset() {
    score = 0;
    ResetCounts(collectedCandies);
    ResetCounts(collectedElements);
    ResetCounts(collectedSpecialBlocks);
    ResetCounts(collectedCollectables);
    destroyedAllChocolates = false;
}

// Counting before Reset starts the kind from 0 rather than failing.
void GameState::AddCandy(CandyColor color) { ++collectedCandies[color]; }
// operator[] creates a missing entry as 0 before the increment.
void GameState::AddElement(ElementType element) { ++collectedElements[element]; }
void GameState::AddSpecialBlock(SpecialBlockType block) { ++collectedSpecialBlocks[block]; }
void GameState::AddCollectable(CollectableType collectable) { ++collectedCollectables[collectable]; }

int GameState::CollectedCandies(CandyColor color) const { return Count(collectedCandies, color); }
int GameState::CollectedElements(ElementType element) const { return Count(collectedElements, element); }
int GameState::CollectedSpecialBlocks(SpecialBlockType block) const { return Count(collectedSpecialBlocks, block); }
int GameState::CollectedCollectables(CollectableType collectable) const {
    return Count(collectedCollectables, collectable);
}

}  // namespace Quillfen::Game::Common
