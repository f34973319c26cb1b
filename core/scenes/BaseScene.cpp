#include "core/scenes/BaseScene.h"

#include <algorithm>
#include <iostream>

#include "core/widgets/AnimatedButton.h"
#include "core/scenes/Popup.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Core {

using namespace Engine;

namespace {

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
    if (context().GetInstance<BaseScene>() == this) context().SetInstance<BaseScene>(nullptr);
}

BaseScene* BaseScene::Current() {
    Context* ctx = Context::CurrentOrNull();
    return ctx ? ctx->GetInstance<BaseScene>() : nullptr;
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
    panel->color = Color(0, 0, 0, 0);
    currentPanels.emplace_back(panelRect->gameObject());
    StartTask(FadeIn(Handle<Image>(panel), kPanelFadeTime));

    GameObject* popup = context().templates.Instantiate(popupName, parent);
    if (!popup) {
        ++failedOpenings;
        std::cerr << "quillfen: the popup template \"" << popupName << "\" built nothing\n";
        currentPanels.pop_back();
        context().Destroy(panelRect->gameObject());
        co_return;
    }
    popup->transform()->SetAsLastSibling();
    if (auto* p = popup->GetComponent<Popup>()) p->parentScene = this;
    if (onOpened) onOpened(popup);
    currentPopups.emplace_back(popup);
    context().changed = true;
}

void BaseScene::CloseCurrentPopup() {
    while (!currentPopups.empty() && !currentPopups.back()) currentPopups.pop_back();
    if (currentPopups.empty()) return;
    if (auto* p = currentPopups.back()->GetComponent<Popup>()) p->Close();
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    const bool exists = static_cast<bool>(currentPopups.back());
    currentPopups.pop_back();
    if (!exists) return;
    if (currentPanels.empty()) return;
    Handle<GameObject> panel = currentPanels.back();
    currentPanels.pop_back();
    if (!panel) return;
    auto* image = panel->GetComponent<Image>();
    StartTask(FadeOut(Handle<Image>(image), kPanelFadeTime, [panel] {
        if (panel) panel->context().Destroy(panel.Get());
    }));
}

bool BaseScene::HasOpenPopup() const {
    return std::any_of(currentPopups.begin(), currentPopups.end(), [](const auto& h) { return static_cast<bool>(h); });
}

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
