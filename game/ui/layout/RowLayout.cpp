/*
 * Spreads the active children that have a RectTransform evenly around the parent's centre, doing
 * the work only in a late update that finds their number different from last time.
 */
#include "game/ui/layout/RowLayout.h"

#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI {

using namespace Engine;

void RowLayout::LateUpdate() {
    std::vector<RectTransform*> row;
    for (Transform* child : transform()->children())
        if (child->gameObject()->activeSelf() && !child->gameObject()->isDestroyed())
            if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) row.push_back(rt);
    // arranged_ starts at the largest size_t, so the first update gets past this test.
    if (row.size() == arranged_) return;
    arranged_ = row.size();
    const float scale = row.empty() ? 1.0f : row.front()->transform()->localScale.x;
    const float step = spacing * scale;
    // Three children at a step of 160 start at -160 and land on -160, 0 and 160.
    const float first = -step * static_cast<float>(row.size() - 1) / 2.0f;
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        row[i]->SetAnchoredPosition({first + step * static_cast<float>(i), 0});
    }
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
