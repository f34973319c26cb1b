/*
 * Changes scenes behind an overlay that fades in, stays while the new scene loads and fades out
 * again. LoadLevel creates a holder object whose Awake makes a canvas that survives scene loads,
 * and a task on the holder runs the fades and the load. The canvas doubles as the running flag:
 * while it can be found by name, further calls to LoadLevel are ignored.
 */
#include "core/scenes/Transition.h"

#include <algorithm>

#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Core {

using namespace Engine;

namespace {
// The overlay draws above every other canvas.
constexpr int kOverlayOrder = 30000;

struct TransitionCanvasTag {};
}  // namespace

GameObject* Transition::canvasObject() {
    Context* ctx = Context::CurrentOrNull();
    if (!ctx) return nullptr;
    GameObject* g = ctx->Find("TransitionCanvas");
    // A canvas already marked destroyed counts as gone, so the next transition need not wait for
    // its removal.
    return g && !g->isDestroyed() ? g : nullptr;
}

bool Transition::Running() { return canvasObject() != nullptr; }

void Transition::Awake() {
    GameObject* g = CreateGameObject("TransitionCanvas");
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    g->AddComponent<CanvasScaler>();
    g->DontDestroyOnLoad();
}

void Transition::LoadLevel(const std::string& level, float duration, Color fadeColor) {
    // One scene change at a time: a second press during the fade changes nothing.
    if (Running()) return;
    GameObject* holder = CreateGameObject("Transition");
    auto* transition = holder->AddComponent<Transition>();
    transition->StartFade(level, duration, fadeColor);
    // Under the canvas the holder is kept through the load as well, and with it the task that has
    // to finish the fade.
    if (GameObject* canvas = canvasObject()) holder->transform()->SetParent(canvas->transform(), false);
    holder->transform()->SetAsLastSibling();
}

void Transition::StartFade(const std::string& level, float duration, Color fadeColor) {
    StartTask(RunFade(level, duration, fadeColor));
}

// Level and colour are taken by value, because the task outlives the call that started it.
Task Transition::RunFade(std::string level, float duration, Color fadeColor) {
    GameObject* canvas = canvasObject();
    RectTransform* rt = CreateUiObject("Overlay", canvas ? canvas->transform() : nullptr);
    rt->Stretch();
    rt->transform()->SetAsFirstSibling();
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = fadeColor.WithAlpha(0);
    image->raycastTarget = true;  // no click goes through while the screen changes
    m_overlay = rt->gameObject();
    Context& ctx = context();
    // Each fade gets half the time. A duration of 0 skips both loops, yet the overlay still goes
    // to full alpha before the load and to 0 after it.
    const float half = duration * 0.5f;
    float elapsed = 0;
    while (elapsed < half) {
        elapsed += ctx.time.deltaTime;
        // Time is added first, so the first frame already shows some colour. With half 0.5,
        // elapsed 0.25 and a fade alpha of 0.8, this gives 0.4.
        image->color.a = fadeColor.a * std::clamp(half > 0 ? elapsed / half : 1.0f, 0.0f, 1.0f);
        ctx.changed = true;
        co_await EndOfFrame();
    }
    image->color.a = fadeColor.a;
    ctx.changed = true;
    // One more frame ends at full alpha before the load is requested.
    co_await EndOfFrame();
    ctx.scenes.LoadScene(level);
    // The load happens at the end of this frame; the fade out starts on the next.
    co_await NextFrame();
    elapsed = 0;
    while (elapsed < half) {
        elapsed += ctx.time.deltaTime;
        image->color.a = fadeColor.a * std::clamp(half > 0 ? 1.0f - elapsed / half : 0.0f, 0.0f, 1.0f);
        ctx.changed = true;
        co_await EndOfFrame();
    }
    image->color.a = 0;
    ctx.changed = true;
    co_await EndOfFrame();
    // Removing the canvas makes Running() false, which lets LoadLevel accept the next change.
    if (canvas) ctx.Destroy(canvas);
}

}  // namespace Quillfen::Core
