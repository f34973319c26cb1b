#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/map/LevelAvatar.h"
#include "game/ui/map/LevelButton.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;
using namespace Common;

std::vector<UI::LevelButton*> LevelScene::Buttons() const {
    std::vector<UI::LevelButton*> out;
    out.reserve(levelButtons.shown().size());
    for (const auto& [i, object] : levelButtons.shown())
        if (auto* b = object->GetComponent<UI::LevelButton>()) out.push_back(b);
    return out;
}

UI::LevelButton* LevelScene::FindButton(int numLevel) const {
    GameObject* object = levelButtons.Find(numLevel - 1);
    return object ? object->GetComponent<UI::LevelButton>() : nullptr;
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
    // Over the landscape and the buttons, which have their layers under the content.
    GameObject* a = context().templates.Instantiate(avatarTemplate, scrollView ? scrollView->transform() : nullptr);
    avatar = a ? a->GetComponent<UI::LevelAvatar>() : nullptr;

    levelButtons.spans.clear();
    for (const Vec2 p : levelPlaces) levelButtons.spans.push_back({p.y, p.y});
    levelButtons.bind = [this](GameObject* object, int i) {
        if (auto* b = object->GetComponent<UI::LevelButton>()) BindButton(b, i + 1);
    };
    levelButtons.unbind = [this](GameObject* object, int) {
        if (auto* b = object->GetComponent<UI::LevelButton>()) UnbindButton(b);
    };

    if (levelPlaces.empty()) {
        ShowNearView(true);
        if (scrollRect) scrollRect->vertical = true;
        return;
    }
    // The level to play, or the last one beyond the last level.
    const int next = UI::LevelButton::NextLevel();
    const int target = next >= 1 && next <= levels() ? next : levels();
    const Vec2 dest = levelPlaces[static_cast<size_t>(target - 1)];
    levelButtons.Show(dest.y, dest.y);
    if (UI::LevelButton* b = FindButton(target)) ScrollTo(b->GetComponent<RectTransform>());
    ShowNearView(true);
    const Vec2 lift{0, UI::LevelAvatar::kWorldUnit};

    const auto* manager = PuzzleMatchManager::instance();
    const int from = manager && manager->unlockedNextLevel ? manager->lastSelectedLevel : 0;
    if (from >= 1 && from <= levels() && avatar) {
        avatar->transform()->localPosition = levelPlaces[static_cast<size_t>(from - 1)] + lift;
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

void LevelScene::LateUpdate() { ShowNearView(false); }

void LevelScene::ShowNearView(bool force) {
    if (!scrollView || !scrollRect) return;
    const RectTransform* view =
        scrollRect->viewport ? scrollRect->viewport.Get() : scrollRect->GetComponent<RectTransform>();
    const float viewHeight = view ? view->rect().h : 0.0f;
    if (viewHeight <= 0) return;
    // The content hangs from the view's top; the buttons stand at heights up from its bottom.
    const float top = scrollView->rect().h - scrollView->anchoredPosition().y;
    if (!force && std::fabs(top - shownTop_) < viewHeight * 0.25f) return;  // still well within what was shown
    shownTop_ = top;
    // The screen and one more above and below it, and the quarter screen the view may
    // move before this runs again.
    const float from = top - 2.5f * viewHeight, to = top + 1.5f * viewHeight;
    episodes.Show(from, to);
    levelButtons.Show(from, to);
}

void LevelScene::BindButton(UI::LevelButton* button, int numLevel) {
    button->numLevel = numLevel;
    button->gameObject()->name = "Level" + std::to_string(numLevel);
    if (auto* rt = button->GetComponent<RectTransform>())
        rt->SetAnchoredPosition(levelPlaces[static_cast<size_t>(numLevel - 1)]);
    // The current level's shine goes on turning from where it was.
    if (UI::LevelButton::StateOf(numLevel) == UI::LevelButton::State::Current) button->shineAngle = currentShineAngle_;
    button->Show();
    // A button that had the keys' focus as it went away has it back (unless the keys went elsewhere).
    if (focusedLevel_ == numLevel) {
        focusedLevel_ = 0;
        EventSystem& events = EventSystem::Get(context());
        auto* press = button->buttonImage ? button->buttonImage->GetComponent<Selectable>() : nullptr;
        if (press && !events.focused()) events.SetFocus(press);
    }
}

void LevelScene::UnbindButton(UI::LevelButton* button) {
    if (button->state() == UI::LevelButton::State::Current) currentShineAngle_ = button->shineAngle;
    EventSystem& events = EventSystem::Get(context());
    auto* press = button->buttonImage ? button->buttonImage->GetComponent<Selectable>() : nullptr;
    if (press && events.focused() == press) {
        // Not handed to the level this button shows next.
        focusedLevel_ = button->numLevel;
        events.SetFocus(nullptr);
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
    // Items and cost are copied here, so the callback doesn't reach back into the manager.
    const auto items = manager->gameConfig.spinWheelItems;
    const int cost = manager->gameConfig.spinWheelCost;
    OpenPopup<Popups::SpinWheelPopup>("Popups/SpinWheelPopup", [items, cost](Popups::SpinWheelPopup* popup) {
        if (popup) popup->SetInfo(items, cost);
    });
}

}  // namespace Quillfen::Game::Scenes
