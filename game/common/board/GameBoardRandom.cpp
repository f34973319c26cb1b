// Random pieces: the colour is drawn freely; the direction is steered so that a
// fresh link never completes a line with the links left of it or above it.
#include <algorithm>

#include "engine/scene/Context.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/SpecialBlock.h"

namespace Quillfen::Game::Common {

using namespace Engine;
using Orientation = Candy::Orientation;

namespace {
// Matches on colour alone. Direction is tested separately, and a tile without a link never
// matches.
bool IsLinkOf(const GameObject* tile, CandyColor color) {
    const Candy* c = LinkOf(tile);
    return c && c->color == color;
}
}  // namespace

GameObject* GameBoard::CreateTile(int x, int y, bool runtime) {
    Random& random = context().random;
    // 1-2. The colours drawn from: the first `count` of the level's.
    const std::vector<CandyColor>& colours = level->availableColors;
    size_t count = colours.size();
    const float r = random.Value();
    Orientation o =
        (runtime && r > 0.95f) ? Orientation::Both : (r > 0.5f ? Orientation::Horizontal : Orientation::Vertical);
    // Most of the time the last listed colour sits out.
    if (count >= 3 && random.Value() > 0.3f) --count;
    // During play a collectable may drop in instead of a link.
    GameObject* piece = nullptr;
    if (runtime && !eligibleCollectables.empty() && random.Range(0, 100) <= level->collectableChance) {
        const int k = random.Range(0, static_cast<int>(eligibleCollectables.size()));
        const CollectableType type = eligibleCollectables[static_cast<size_t>(k)];
        piece = tilePool->GetCollectablePool(type)->GetObject();
        eligibleCollectables.erase(eligibleCollectables.begin() + k);
    } else {
        // Without colours (a validated level always has one) the draw is from blue alone.
        const int k = random.Range(0, static_cast<int>(std::max<size_t>(count, 1)));
        const CandyColor colour = count == 0 ? CandyColor::Blue : colours[static_cast<size_t>(k)];
        piece = tilePool->GetCandyPool(colour)->GetObject();
    }
    // The piece knows its board and its cell.
    auto* tile = piece->GetComponent<Tile>();
    tile->board = this;
    tile->x = x;
    tile->y = y;
    auto* candy = piece->GetComponent<Candy>();
    if (!candy) return piece;
    const CandyColor colour = candy->color;
    // Steer the direction so that the new link closes no line of three to its left or above it.
    GameObject* left1 = GetTile(x - 1, y);
    GameObject* left2 = GetTile(x - 2, y);
    GameObject* top1 = GetTile(x, y - 1);
    GameObject* top2 = GetTile(x, y - 2);
    // The checks below see the provisional orientation of the new link.
    candy->currentOrientation = o;
    // Horizontal rule.
    if (!(runtime && r > 0.95f) && IsLinkOf(left1, colour) && IsLinkOf(left2, colour) &&
        LinkOf(left1)->CountsHorizontally() && LinkOf(left2)->CountsHorizontally())
        o = Orientation::Vertical;
    candy->currentOrientation = o;
    // During play: no L closed around a double link to the left.
    if (runtime && o != Orientation::Both && IsLinkOf(left1, colour) &&
        LinkOf(left1)->currentOrientation == Orientation::Both &&
        DoubleChainCheck(LinkOf(left1), nullptr, GetTile(x - 1, y - 1), piece, nullptr))
        o = Orientation::Vertical;
    candy->currentOrientation = o;
    // Vertical rule.
    if (o != Orientation::Both && IsLinkOf(top1, colour) && IsLinkOf(top2, colour) &&
        LinkOf(top1)->CountsVertically() && LinkOf(top2)->CountsVertically())
        o = Orientation::Horizontal;
    candy->currentOrientation = o;
    // During play: no L closed around a double link above.
    if (runtime && o != Orientation::Both && IsLinkOf(top1, colour) &&
        LinkOf(top1)->currentOrientation == Orientation::Both &&
        DoubleChainCheck(LinkOf(top1), GetTile(x - 1, y - 1), nullptr, GetTile(x + 1, y - 1), piece)) {
        o = Orientation::Horizontal;
    } else if (o == Orientation::Both && DoubleChainCheck(candy, left1, top1, nullptr, nullptr)) {
        o = Orientation::Vertical;
    }
    // The chosen direction.
    candy->SetOrientation(o);
    return piece;
}

// Tells whether chain would be the corner of an L with one vertical and one horizontal neighbour
// of its colour. It does not test that chain is a double link; the callers establish that first.
// They pass null for sides that should not count.
bool GameBoard::DoubleChainCheck(const Candy* chain, const GameObject* leftTile, const GameObject* topTile,
                                 const GameObject* rightTile, const GameObject* bottomTile) {
    if (!chain) return false;
    // The vertical arm comes first, and both arms must hold. In step 8 only top and right are
    // given, so just that one pair can succeed.
    auto fits = [chain](const GameObject* vertical, const GameObject* horizontal) {
        const Candy* v = LinkOf(vertical);
        const Candy* h = LinkOf(horizontal);
        return v && h && v->color == chain->color && h->color == chain->color && v->CountsVertically() &&
               h->CountsHorizontally();
    };
    return fits(topTile, leftTile) || fits(topTile, rightTile) || fits(bottomTile, leftTile) ||
           fits(bottomTile, rightTile);
}

// Draws from the level's whole colour list, whereas CreateTile sometimes leaves out the last one.
// An empty list gives blue without using up a random number.
CandyColor GameBoard::GetRandomCandyColor() {
    const auto& colours = level->availableColors;
    if (colours.empty()) return CandyColor::Blue;
    return colours[static_cast<size_t>(context().random.Range(0, static_cast<int>(colours.size())))];
}

}  // namespace Quillfen::Game::Common
