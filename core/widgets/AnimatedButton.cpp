/*
 * Turns a click into a delayed onClick using two tasks that start together: for a click at 0 s the
 * event fires at 0.1 s and the button accepts input again at 0.5 s.
 */
#include "core/widgets/AnimatedButton.h"

#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/PointerEventData.h"

namespace Quillfen::Core {

using namespace Engine;

void AnimatedButton::Start() { animator = GetComponent<Animator>(); }

void AnimatedButton::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable() || blockInput) return;
    blockInput = true;
    Press();
    context().tasks.Start(BlockInput(), this);
}

// A direct call skips the checks for the primary button, interactability and blockInput, so each
// call on an active button schedules its own onClick.
void AnimatedButton::Press() {
    if (!gameObject()->activeInHierarchy()) return;
    if (animator) animator->SetTrigger("Pressed");
    context().tasks.Start(DelayedClick(), this);
}

Task AnimatedButton::BlockInput() {
    co_await Wait(kBlockTime);
    blockInput = false;
}

Task AnimatedButton::DelayedClick() {
    co_await Wait(kClickDelay);
    m_onClick.Invoke();
}

std::string AnimatedButton::Label() const {
    const Text* text = gameObject()->GetComponentInChildren<Text>();
    return text ? text->text : std::string();
}

}  // namespace Quillfen::Core
