/*
 * Opens and closes a scene's popups on two parallel stacks, where a popup and its panel share an
 * index. An opening goes through StartOpening to a task that builds the panel, then the popup,
 * lets the caller fill it and pushes it. While busy_ is above zero, because a popup is being
 * filled or closed, new openings queue up and are flushed in order once it is back at zero.
 * Closing arrives from Popup::Close, which has the scene remove the pair and fade the panel out
 * before destroying it.
 */
#include "core/scenes/BaseScene.h"

#include <algorithm>
#include <iostream>

#include "core/scenes/Popup.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Core {

using namespace Engine;

namespace {

// Only the top popup is asked: if it has no interactable button of that name, the key does nothing
// and the popups below are not tried.
class PopupBackKey final : public Behaviour {
public:
    void LateUpdate() override {
        auto* scene = GetComponent<BaseScene>();
        if (!scene || !context().input.backPressed()) return;
        const auto popups = scene->OpenPopups();
        if (popups.empty()) return;
        std::vector<AnimatedButton*> buttons;
        popups.back()->gameObject()->GetComponentsInChildren(buttons);
        for (AnimatedButton* button : buttons) {
            if (button->gameObject()->name != "CloseButton" || !button->IsInteractable()) continue;
            PointerEventData click;
            button->OnPointerClick(click);
            // One press makes one click. The click may close the popup, so the remaining buttons
            // are not touched.
            return;
        }
    }
};

}  // namespace

void BaseScene::Awake() {
    context().SetInstance<BaseScene>(this);
    if (!GetComponent<PopupBackKey>()) gameObject()->AddComponent<PopupBackKey>();
}

void BaseScene::OnDestroy() {
    // Another scene's controller may have registered itself by now, and clearing without this
    // check would drop it.
    if (context().GetInstance<BaseScene>() == this) context().SetInstance<BaseScene>(nullptr);
}

BaseScene* BaseScene::Current() {
    Context* ctx = Context::CurrentOrNull();
    return ctx ? ctx->GetInstance<BaseScene>() : nullptr;
}

void BaseScene::StartOpening(const std::string& popupName, std::function<void(GameObject*)> onOpened,
                             bool darkenBackground) {
    if (busy_ > 0) {
        // The name and callback are held by value, as the caller's own may be gone when the
        // opening finally runs. The callback is moved out on that run, so an entry is good for one
        // call.
        waitingOpenings_.push_back([this, popupName, fill = std::move(onOpened), darkenBackground]() mutable {
            StartTask(OpenPopupAsync(popupName, std::move(fill), darkenBackground));
        });
        return;
    }
    StartTask(OpenPopupAsync(popupName, std::move(onOpened), darkenBackground));
}

void BaseScene::FlushWaitingOpenings() {
    // Each opening may itself be held back again (by an opening in its onOpened).
    while (busy_ == 0 && !waitingOpenings_.empty()) {
        // Taken off the queue before it runs, since an opening ends by calling this method again
        // and may queue more, which would shift or reallocate the entries under a running
        // function.
        std::function<void()> next = std::move(waitingOpenings_.front());
        waitingOpenings_.erase(waitingOpenings_.begin());
        next();
    }
}

void BaseScene::EndClose() {
    // Closes can nest: with busy_ at 2 the inner end leaves 1 and the queue waits for the outer
    // one. The guard keeps an unmatched call from going below zero, where the flush's test for 0
    // would fail.
    if (busy_ > 0) --busy_;
    FlushWaitingOpenings();
}

Task BaseScene::OpenPopupAsync(std::string popupName, std::function<void(GameObject*)> onOpened,
                               bool /*darkenBackground*/) {
    // Templates are built on the spot; a path that names none opens nothing,
    // so no panel is left without its popup.
    if (!context().templates.Exists(popupName)) {
        ++failedOpenings;
        std::cerr << "quillfen: no popup template \"" << popupName << "\"\n";
        co_return;
    }
    Transform* parent = canvas ? canvas->transform() : nullptr;
    RectTransform* panelRect = CreateUiObject("Panel", parent);
    panelRect->SetAnchors({0, 0}, {1, 1});
    panelRect->pivot = {0.5f, 0.5f};
    panelRect->sizeDelta = {0, 0};
    panelRect->SetAnchoredPosition({0, 0});
    auto* panel = panelRect->gameObject()->AddComponent<Image>();
    // Starts transparent, as FadeIn takes the present alpha as its starting point.
    panel->color = Color(0, 0, 0, 0);
    // The panels are now one longer than the popups, until the popup is pushed below or the panel
    // is taken off again on failure.
    currentPanels.emplace_back(panelRect->gameObject());
    StartTask(FadeIn(Handle<Image>(panel), kPanelFadeTime));

    // Until the popup is pushed beside its panel, other openings wait.
    ++busy_;
    GameObject* popup = context().templates.Instantiate(popupName, parent);
    if (!popup) {
        ++failedOpenings;
        std::cerr << "quillfen: the popup template \"" << popupName << "\" built nothing\n";
        currentPanels.pop_back();
        // The fade already started on this panel holds only a handle, and ends by itself once the
        // image is gone.
        context().Destroy(panelRect->gameObject());
        --busy_;
        FlushWaitingOpenings();
        co_return;
    }
    popup->transform()->SetAsLastSibling();
    // Popup::Close reaches the stacks through parentScene, so it is set before the caller's code
    // gets the popup.
    if (auto* p = popup->GetComponent<Popup>()) p->parentScene = this;
    if (onOpened) onOpened(popup);
    currentPopups.emplace_back(popup);
    context().changed = true;
    --busy_;
    FlushWaitingOpenings();
}

void BaseScene::CloseCurrentPopup() {
    while (!currentPopups.empty() && !currentPopups.back()) currentPopups.pop_back();
    if (currentPopups.empty()) return;
    // Nothing is erased here: Close calls back into ClosePopup, which removes the entry.
    if (auto* p = currentPopups.back()->GetComponent<Popup>()) p->Close();
}

void BaseScene::ClosePopup(const Popup& popup) {
    const GameObject* target = popup.gameObject();
    // Searches from the top down. The index is unsigned, so it is tested before it is decremented:
    // size 3 visits 2, 1, 0, and size 0 visits nothing.
    for (size_t i = currentPopups.size(); i-- > 0;)
        if (currentPopups[i].Get() == target) return RemoveEntry(i);
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    if (!currentPopups.back()) {
        currentPopups.pop_back();  // gone already
        return;
    }
    RemoveEntry(currentPopups.size() - 1);
}

// The popup at `index` and the panel opened with it (the same index).
void BaseScene::RemoveEntry(size_t index) {
    // Both stacks lose the same index, so the pairs above stay matched: removing 1 from A B C
    // leaves A C over their own panels.
    currentPopups.erase(currentPopups.begin() + static_cast<std::ptrdiff_t>(index));
    if (index >= currentPanels.size()) return;
    Handle<GameObject> panel = currentPanels[index];
    currentPanels.erase(currentPanels.begin() + static_cast<std::ptrdiff_t>(index));
    if (!panel) return;
    auto* image = panel->GetComponent<Image>();
    // The panel outlives its stack entry until the fade ends. The callback holds a handle and
    // checks it, as the panel may be destroyed earlier, for instance with its scene.
    StartTask(FadeOut(Handle<Image>(image), kPanelFadeTime, [panel] {
        if (panel) panel->context().Destroy(panel.Get());
    }));
}

bool BaseScene::HasOpenPopup() const {
    return std::any_of(currentPopups.begin(), currentPopups.end(), [](const auto& h) { return static_cast<bool>(h); });
}

// Objects without a Popup component are left out too, so positions in this list need not match
// those in currentPanels.
std::vector<Popup*> BaseScene::OpenPopups() const {
    std::vector<Popup*> out;
    for (const auto& h : currentPopups)
        if (h)
            if (auto* p = h->GetComponent<Popup>()) out.push_back(p);
    return out;
}

Task BaseScene::FadeIn(Handle<Image> image, float time) {
    if (!image) co_return;
    const float a0 = image->color.a;
    float t = 0;
    while (t < 1) {
        if (!image) co_return;
        // Alpha is set before t advances: with time 0.2 and frames of 0.05 s, t takes 0, 0.25, 0.5
        // and 0.75, and the last alpha is 0.75 * 0.859375, about 0.645.
        image->color.a = a0 + (kPanelAlpha - a0) * std::clamp(t, 0.0f, 1.0f);
        context().changed = true;
        co_await NextFrame();
        t += context().time.deltaTime / time;
    }
}

Task BaseScene::FadeOut(Handle<Image> image, float time, std::function<void()> onComplete) {
    if (image) {
        const float a0 = image->color.a;
        float t = 0;
        while (t < 1) {
            // Leaves the loop rather than the task, so onComplete runs even when the image is
            // gone.
            if (!image) break;
            image->color.a = a0 + (0.0f - a0) * std::clamp(t, 0.0f, 1.0f);
            context().changed = true;
            co_await NextFrame();
            t += context().time.deltaTime / time;
        }
    }
    if (onComplete) onComplete();
}

}  // namespace Quillfen::Core
