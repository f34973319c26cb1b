/*
 * Holds the object pools for pieces and for effects, each as a named field, and finds the right
 * one from a colour, type or direction. The fields have to be filled first; BuildLookups, run by
 * Awake, then puts them into arrays indexed by enum value, and the getters read those arrays.
 * Before that a getter for an array gives null. Both components follow this pattern, and code that
 * shows an explosion asks FxPool for the pool and takes an object from it.
 */
#pragma once
#include <array>

#include "core/pools/ObjectPool.h"
#include "game/common/data/Enums.h"
#include "game/common/data/StripeDirection.h"

namespace Quillfen::Game::Common {

// The pools of every piece kind and colour, cell layer and board decoration.
class TilePool : public Engine::Component {
public:
    TilePool() { frameHooks_ = false; }
    using Pool = Core::ObjectPool;
    Pool *blueCandyPool = nullptr, *greenCandyPool = nullptr, *orangeCandyPool = nullptr, *purpleCandyPool = nullptr,
         *redCandyPool = nullptr, *yellowCandyPool = nullptr;
    Pool *blueHorizontalStripedCandyPool = nullptr, *greenHorizontalStripedCandyPool = nullptr,
         *orangeHorizontalStripedCandyPool = nullptr, *purpleHorizontalStripedCandyPool = nullptr,
         *redHorizontalStripedCandyPool = nullptr, *yellowHorizontalStripedCandyPool = nullptr;
    Pool *blueVerticalStripedCandyPool = nullptr, *greenVerticalStripedCandyPool = nullptr,
         *orangeVerticalStripedCandyPool = nullptr, *purpleVerticalStripedCandyPool = nullptr,
         *redVerticalStripedCandyPool = nullptr, *yellowVerticalStripedCandyPool = nullptr;
    Pool *blueWrappedCandyPool = nullptr, *greenWrappedCandyPool = nullptr, *orangeWrappedCandyPool = nullptr,
         *purpleWrappedCandyPool = nullptr, *redWrappedCandyPool = nullptr, *yellowWrappedCandyPool = nullptr;
    Pool *colorBombCandyPool = nullptr;
    // The cell layers have neither a lookup array nor a getter here, so a caller picks the field
    // itself; the same goes for the colour bomb and the background pools.
    Pool *honeyPool = nullptr, *icePool = nullptr, *syrup1Pool = nullptr, *syrup2Pool = nullptr;
    Pool *marshmallowPool = nullptr, *chocolatePool = nullptr, *unbreakablePool = nullptr;
    Pool *cherryPool = nullptr, *watermelonPool = nullptr;
    Pool *lightBgTilePool = nullptr, *darkBgTilePool = nullptr, *arrowDownPool = nullptr;

    // Entry i belongs to the enum value i, so the arrays depend on the order of the enums: a new
    // colour needs a longer array as well as new fields. They hold copies of the pointers, which
    // is why a later change to a field does not show here by itself.
    std::array<Pool *, 6> candies{}, horizontalStripedCandies{}, verticalStripedCandies{}, wrappedCandies{};
    std::array<Pool *, 3> specialBlocks{};
    std::array<Pool *, 2> collectables{};

    // Builds the lookup lists from the fields (run when the component wakes;
    // call again after changing the fields).
    void BuildLookups();
    void Awake() override { BuildLookups(); }

    Pool *GetCandyPool(CandyColor color) const { return candies[Index(color)]; }
    // The direction picks the array and the colour the entry; a direction other than Horizontal
    // counts as vertical.
    Pool *GetStripedCandyPool(StripeDirection direction, CandyColor color) const {
        return direction == StripeDirection::Horizontal ? horizontalStripedCandies[Index(color)]
                                                        : verticalStripedCandies[Index(color)];
    }
    Pool *GetWrappedCandyPool(CandyColor color) const { return wrappedCandies[Index(color)]; }
    Pool *GetSpecialBlockPool(SpecialBlockType type) const { return specialBlocks[Index(type)]; }
    Pool *GetCollectablePool(CollectableType type) const { return collectables[Index(type)]; }

    // Every pool field, for initialising and resetting them all.
    std::vector<Pool *> AllPools() const;

private:
    // Turns an enum value into an array position without a range check. The value must be from 0
    // to the array's size less one: 0 to 5 for a colour, 0 to 2 for a special block. A negative
    // value such as -1 would become a huge index.
    template <class E>
    static size_t Index(E e) {
        return static_cast<size_t>(e);
    }
};

// The pools of every effect.
class FxPool : public Engine::Component {
public:
    FxPool() { frameHooks_ = false; }
    using Pool = Core::ObjectPool;
    Pool *spawnParticles = nullptr;
    Pool *blueCandyExplosion = nullptr, *greenCandyExplosion = nullptr, *orangeCandyExplosion = nullptr,
         *purpleCandyExplosion = nullptr, *redCandyExplosion = nullptr, *yellowCandyExplosion = nullptr;
    Pool *horizontalStripedCandyExplosion = nullptr, *verticalStripedCandyExplosion = nullptr;
    Pool *wrappedCandyExplosion = nullptr, *colorBombExplosion = nullptr;
    // There is one syrup effect, although ElementType tells one coat from two.
    Pool *honeyExplosion = nullptr, *iceExplosion = nullptr, *syrupExplosion = nullptr;
    Pool *marshmallowExplosion = nullptr, *chocolateExplosion = nullptr, *collectableExplosion = nullptr;
    Pool *complimentTextPool = nullptr;

    std::array<Pool *, 6> candyExplosions{};
    std::array<Pool *, 5> elementExplosions{};       // None has no effect
    std::array<Pool *, 3> specialBlockExplosions{};  // Unbreakable has no effect

    // Has to run after the pool fields are set, and again if one of them changes, since the arrays
    // keep their own copies of the pointers.
    void BuildLookups();
    void Awake() override { BuildLookups(); }

    Pool *GetCandyExplosionPool(CandyColor color) const { return candyExplosions[static_cast<size_t>(color)]; }
    // Reads the two fields directly, so unlike the getters around it this one does not depend on
    // BuildLookups.
    Pool *GetStripedCandyExplosionPool(StripeDirection direction) const {
        return direction == StripeDirection::Horizontal ? horizontalStripedCandyExplosion
                                                        : verticalStripedCandyExplosion;
    }
    Pool *GetElementExplosion(ElementType element) const { return elementExplosions[static_cast<size_t>(element)]; }
    // Null for a block without an effect; SpecialBlock::ShowExplosionFx hands the result to
    // SpawnFx, which then does nothing.
    Pool *GetSpecialBlockExplosion(SpecialBlockType block) const {
        return specialBlockExplosions[static_cast<size_t>(block)];
    }

    std::vector<Pool *> AllPools() const;
};

}  // namespace Quillfen::Game::Common
