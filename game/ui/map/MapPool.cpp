/*
 * Recycles a small set of objects over a long sorted list of items. Show finds the index range
 * that reaches into the view, takes back objects outside it, then fills the gaps from the free
 * list before making new ones. An object is either in shown_, sorted by item, or in free_, and
 * that sorting is what Find and the merge in Show rely on.
 */
#include "game/ui/map/MapPool.h"

#include <algorithm>

#include "engine/scene/Object.h"

namespace Quillfen::Game::UI {

using Engine::GameObject;

std::pair<int, int> MapPool::Within(float from, float to) const {
    // Both searches are binary, so low and high must each rise with the index. Touching counts as
    // reaching in: spans 0-10, 10-20 and 20-30 with the range 12 to 20 give [1, 3).
    const auto first =
        std::partition_point(spans.begin(), spans.end(), [from](const Span& s) { return s.high < from; });
    const auto last = std::partition_point(first, spans.end(), [to](const Span& s) { return s.low <= to; });
    return {static_cast<int>(first - spans.begin()), static_cast<int>(last - spans.begin())};
}

GameObject* MapPool::Find(int i) const {
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), i,
                                     [](const std::pair<int, GameObject*>& s, int n) { return s.first < n; });
    return it != shown_.end() && it->first == i ? it->second : nullptr;
}

void MapPool::Show(float from, float to) {
    const auto [first, last] = Within(from, to);
    // Take back what left the range first: its objects serve what came into it.
    std::vector<std::pair<int, GameObject*>> kept;
    kept.reserve(shown_.size());
    for (const auto& [i, object] : shown_) {
        if (i >= first && i < last) {
            kept.push_back({i, object});
            continue;
        }
        // unbind gets the index the object had until now, while it is still active.
        if (unbind) unbind(object, i);
        object->SetActive(false);
        free_.push_back(object);
    }
    std::vector<std::pair<int, GameObject*>> now;
    now.reserve(static_cast<size_t>(std::max(0, last - first)));
    // kept has the ascending order of shown_, so a single cursor walking along with i finds each
    // kept object.
    auto k = kept.begin();
    for (int i = first; i < last; ++i) {
        if (k != kept.end() && k->first == i) {
            now.push_back(*k++);
            continue;
        }
        GameObject* object = nullptr;
        if (!free_.empty()) {
            object = free_.back();
            free_.pop_back();
        } else if (make) {
            object = make();
        }
        // An item left without an object stays out of shown_, so the next Show that covers it
        // tries again.
        if (!object) continue;
        if (bind) bind(object, i);
        if (!object->activeSelf()) object->SetActive(true);
        now.push_back({i, object});
    }
    shown_ = std::move(now);
    // In the items' order under their layer; the kept ones after them.
    for (size_t n = 0; n < shown_.size(); ++n) {
        Engine::Transform* t = shown_[n].second->transform();
        if (t->GetSiblingIndex() != static_cast<int>(n)) t->SetSiblingIndex(static_cast<int>(n));
    }
}

}  // namespace Quillfen::Game::UI
