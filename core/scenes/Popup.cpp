#include "core/scenes/Popup.h"

#include "core/scenes/BaseScene.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"

namespace Quillfen::Core {

using namespace Engine;

void Popup::Awake() { animator = GetComponent<Animator>(); }

void Popup::Start() {
    if (animator && animator->HasState("Open")) animator->Play("Open");
    onOpen.Invoke();
}

void Popup::Close() {
    if (closing_) return;
    closing_ = true;
    // A popup opened by an onClose listener opens after this close, above
    // whatever stays open.
    BaseScene* scene = parentScene.Get();
    if (scene) scene->BeginClose();
    onClose.Invoke();
    if (scene) scene->ClosePopup(*this);
    // A closing popup takes no more clicks.
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (animator) {
        animator->Play("Close");
        StartTask(DestroyPopup());
    } else {
        context().Destroy(gameObject());
    }
    if (scene) scene->EndClose();
}

Task Popup::DestroyPopup() {
    co_await Wait(kDestroyDelay);
    context().Destroy(gameObject());
}

}  // namespace Quillfen::Core
