// Possible moves and the connectors between joined links.
#include "engine/Animator.h"
#include "game/common/GameBoard.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
const Candy* LinkOf(const GameObject* tile) { return tile ? tile->GetComponent<Candy>() : nullptr; }
}  // namespace

// Counts the unbroken run of one colour through the cell, the cell itself included, so one equal
// neighbour on each side gives 3 and a match. The loops carry no bounds check: they stop at the
// edge only because GetTile must give null there. A cell without a Candy has no match.
bool GameBoard::HasHorizontalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int i = x - 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; --i) ++count;
    for (int i = x + 1; LinkOf(GetTile(i, y)) && LinkOf(GetTile(i, y))->color == c->color; ++i) ++count;
    return count >= 3;
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    const Candy* c = LinkOf(GetTile(x, y));
    if (!c) return false;
    int count = 1;
    for (int j = y - 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; --j) ++count;
    for (int j = y + 1; LinkOf(GetTile(x, j)) && LinkOf(GetTile(x, j))->color == c->color; ++j) ++count;
    return count >= 3;
}

// A null connector is ignored, and one already in the wanted state is left alone.
void GameBoard::ShowConnector(GameObject* connector, bool show) {
    if (connector && connector->activeSelf() != show) connector->SetActive(show);
}

// One pass over the board does two jobs: it collects the pairs to return and refreshes the
// connectors of every Candy, so a call changes what is on screen even if the result is dropped. No
// piece is moved for the test; HasMatch is asked about the cells as they stand.
std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps(bool startClick) {
    std::vector<Swap> result;
    const int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            GameObject* t = GetTile(x, y);
            if (!t) continue;
            // Looking only right and down meets each neighbouring pair once: a 3 by 3 board has 6
            // pairs across and 6 down.
            GameObject* r = x < w - 1 ? GetTile(x + 1, y) : nullptr;
            GameObject* d = y < h - 1 ? GetTile(x, y + 1) : nullptr;
            if (r && (HasMatch(x, y) || HasMatch(x + 1, y))) result.push_back({t, r});
            if (d && (HasMatch(x, y) || HasMatch(x, y + 1))) result.push_back({t, d});
            auto* candy = t->GetComponent<Candy>();
            // Pairs are collected for any piece, connectors only for a Candy.
            if (!candy) continue;
            const Candy* rc = LinkOf(r);
            const Candy* dc = LinkOf(d);
            const bool special = IsSpecialCandy(t);
            // A connector needs equal colours, no special piece at either end, and both pieces
            // counting in that direction.
            const bool right = rc && rc->color == candy->color && !special && !IsSpecialCandy(r) &&
                               candy->CountsHorizontally() && rc->CountsHorizontally();
            const bool down = dc && dc->color == candy->color && !special && !IsSpecialCandy(d) &&
                              candy->CountsVertically() && dc->CountsVertically();
            // The left or upper piece of a pair shows the connector. A piece with a single
            // direction uses link and hides secondLink; with Both, link points down and secondLink
            // right.
            switch (candy->currentOrientation) {
                case Candy::Orientation::Horizontal:
                    ShowConnector(candy->link, right);
                    ShowConnector(candy->secondLink, false);
                    break;
                case Candy::Orientation::Vertical:
                    ShowConnector(candy->link, down);
                    ShowConnector(candy->secondLink, false);
                    break;
                case Candy::Orientation::Both:
                    ShowConnector(candy->link, down);
                    ShowConnector(candy->secondLink, right);
                    break;
            }
        }
    }
    // This must follow the loop, which would switch the connectors of the selected piece on again.
    if (startClick && selectedTile) {
        if (auto* candy = selectedTile->GetComponent<Candy>()) {
            ShowConnector(candy->link, false);
            ShowConnector(candy->secondLink, false);
        }
    }
    return result;
}

// Only pieces still active in the scene get the trigger, but the list is emptied in any case.
void GameBoard::ClearSuggestedMatch() {
    for (GameObject* piece : suggestedMatch) {
        if (piece && piece->activeInHierarchy())
            if (auto* animator = piece->GetComponent<Animator>()) animator->SetTrigger("Reset");
    }
    suggestedMatch.clear();
}

}  // namespace Quillfen::Game::Common
