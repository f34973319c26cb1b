#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/controls/ScrollRect.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/map/LevelAvatar.h"
#include "game/ui/map/LevelButton.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;
using namespace Common;

std::vector<UI::LevelButton*> LevelScene::Buttons() const {
    std::vector<UI::LevelButton*> out;
    if (scrollView) scrollView->gameObject()->GetComponentsInChildren<UI::LevelButton>(out, true);
    return out;
}

UI::LevelButton* LevelScene::FindButton(int numLevel) const {
    for (UI::LevelButton* b : Buttons())
        if (b->numLevel == numLevel) return b;
    return nullptr;
}

void LevelScene::ScrollTo(const RectTransform* target) {
    if (!scrollView || !target || !scrollRect) return;
    // The content hangs from the top of the view: its anchored y is how far it
    // has moved up. Bring the target to the middle of the view, within the content.
    const RectTransform* view =
        scrollRect->viewport ? scrollRect->viewport.Get() : scrollRect->GetComponent<RectTransform>();
    const float viewHeight = view ? view->rect().h : 0.0f;
    const float contentHeight = scrollView->rect().h;
    // Both places in the view's own units (the map may be scaled to fit the screen).
    UiNode viewNode;
    Affine2 toView;
    if (!view || !RectTransform::ComputeNode(view->transform(), viewNode) || !viewNode.toCanvas.Inverse(toView)) return;
    const float belowTop = toView.Apply(scrollView->CanvasPosition()).y - toView.Apply(target->CanvasPosition()).y;
    const float y = std::clamp(belowTop - viewHeight * 0.5f, 0.0f, std::max(0.0f, contentHeight - viewHeight));
    const Vec2 p = scrollView->anchoredPosition();
    scrollView->SetAnchoredPosition({p.x, y});
    context().changed = true;
}

void LevelScene::Start() {
    if (scrollRect) scrollRect->vertical = false;
    GameObject* a = context().templates.Instantiate(avatarTemplate, scrollView ? scrollView->transform() : nullptr);
    avatar = a ? a->GetComponent<UI::LevelAvatar>() : nullptr;

    const int next = UI::LevelButton::NextLevel();
    const auto buttons = Buttons();
    UI::LevelButton* target = nullptr;
    for (UI::LevelButton* b : buttons)
        if (b->numLevel == next) {
            target = b;
            break;
        }
    if (!target && !buttons.empty()) target = buttons.back();
    if (!target) {
        if (scrollRect) scrollRect->vertical = true;
        return;
    }
    ScrollTo(target->GetComponent<RectTransform>());
    const Vec2 dest = target->transform()->localPosition;
    const Vec2 lift{0, UI::LevelAvatar::kWorldUnit};

    const auto* manager = PuzzleMatchManager::instance();
    UI::LevelButton* from = manager && manager->unlockedNextLevel ? FindButton(manager->lastSelectedLevel) : nullptr;
    if (from && avatar) {
        avatar->transform()->localPosition = from->transform()->localPosition + lift;
        StartTask(WalkAvatar(dest + lift));
    } else {
        if (avatar) {
            avatar->transform()->localPosition = dest + lift;
            avatar->StartFloatingAnimation();
        }
        if (scrollRect) scrollRect->vertical = true;
    }
    context().changed = true;
}

void LevelScene::LateUpdate() {
    if (!scrollView || !scrollRect) return;
    if (!culled_) {
        buttons_ = Buttons();
        culled_ = true;
    }
    const RectTransform* view =
        scrollRect->viewport ? scrollRect->viewport.Get() : scrollRect->GetComponent<RectTransform>();
    const float viewHeight = view ? view->rect().h : 0.0f;
    if (viewHeight <= 0) return;
    // The content hangs from the view's top; the buttons stand at heights up from its bottom.
    const float top = scrollView->rect().h - scrollView->anchoredPosition().y;
    if (std::fabs(top - shownTop_) < viewHeight * 0.25f) return;  // still well within what was shown
    shownTop_ = top;
    const float from = top - 2.5f * viewHeight, to = top + 1.5f * viewHeight;
    for (UI::LevelButton* b : buttons_) {
        const auto* rt = b->GetComponent<RectTransform>();
        const float y = rt ? rt->anchoredPosition().y : 0.0f;
        const bool near = y > from && y < to;
        if (b->gameObject()->activeSelf() != near) b->gameObject()->SetActive(near);
    }
}

Task LevelScene::WalkAvatar(Vec2 dest) {
    walking_ = true;
    co_await Engine::Wait(kWalkDelay);
    if (avatar) {
        Handle<UI::LevelAvatar> walker(avatar);
        Handle<ScrollRect> scroll(scrollRect);
        Handle<LevelScene> self(this);
        context()
            .tweens.LocalMove(avatar->gameObject(), dest, kWalkTime)
            .SetEase(Ease::Linear)
            .OnComplete([walker, scroll, self] {
                if (walker) walker->StartFloatingAnimation();
                if (scroll) scroll->vertical = true;
                if (self) self->walking_ = false;
            });
    } else {
        if (scrollRect) scrollRect->vertical = true;
        walking_ = false;
    }
}

void LevelScene::OnSpinWheelButtonPressed() {
    const auto* manager = PuzzleMatchManager::instance();
    if (!manager) return;
    const auto items = manager->gameConfig.spinWheelItems;
    const int cost = manager->gameConfig.spinWheelCost;
    OpenPopup<Popups::SpinWheelPopup>("Popups/SpinWheelPopup", [items, cost](Popups::SpinWheelPopup* popup) {
        if (popup) popup->SetInfo(items, cost);
    });
}

}  // namespace Quillfen::Game::Scenes
