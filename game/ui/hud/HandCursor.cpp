#include "game/ui/hud/HandCursor.h"

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI {

using namespace Engine;

namespace {
constexpr float kPressTime = 0.1f;
constexpr float kPressScale = 0.95f;
}  // namespace

void HandCursorOptions::Awake() { context().SetInstance<HandCursorOptions>(this); }

bool HandCursor::Wanted() {
    const Context& ctx = Context::Current();
    if (const auto* options = ctx.GetInstance<HandCursorOptions>(); options && options->always) return true;
    return ctx.prefs && ctx.prefs->GetInt(kPreference) == 1;
}

void HandCursor::Start() {
    if (hand) handPos = hand->transform()->localPosition;
    if (shadow) shadowPos = shadow->transform()->localPosition;
    savedScale = transform()->localScale;
    _cam = context().mainCamera;
    Show(Wanted());
}

void HandCursor::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    for (Graphic* g : {hand, shadow})
        if (g) g->gameObject()->SetActive(on);
    context().systemCursorVisible = !on;
    context().changed = true;
}

void HandCursor::OnDestroy() {
    // The next scene's cursor decides again; until then the system pointer shows.
    if (shown_) context().systemCursorVisible = true;
}

void HandCursor::LateUpdate() {
    Context& ctx = context();
    // The setting is looked up a few times a second, not every frame: a look
    // asks the settings file whether another program changed it.
    if (ctx.time.frameCount >= nextLook_) {
        nextLook_ = ctx.time.frameCount + kLookEveryFrames;
        Show(Wanted());
    }
    // The cursor outlives scenes: it follows the camera of the running one.
    _cam = ctx.mainCamera;
    if (_cam) {
        // The cursor lives on an overlay canvas: the pointer's screen point in its units.
        auto* rt = GetComponent<RectTransform>();
        if (Canvas* canvas = rt ? rt->canvas() : nullptr) {
            const Vec2 p = canvas->ScreenToCanvas(ctx.input.mousePosition());
            if (!(rt->CanvasPosition() == p)) {
                rt->SetCanvasPosition(p);
                if (shown_) ctx.changed = true;
            }
        }
    }
    GameObject* self = gameObject();
    if (ctx.input.GetMouseButtonDown(0)) {
        ctx.tweens.CancelAll(self);
        if (hand) ctx.tweens.CancelAll(hand->gameObject());
        ctx.tweens.Scale(self, savedScale * kPressScale, kPressTime);
        if (hand) ctx.tweens.LocalMove(hand->gameObject(), shadowPos, kPressTime);
    }
    if (ctx.input.GetMouseButtonUp(0)) {
        ctx.tweens.CancelAll(self);
        if (hand) ctx.tweens.CancelAll(hand->gameObject());
        ctx.tweens.Scale(self, savedScale, kPressTime);
        if (hand) ctx.tweens.LocalMove(hand->gameObject(), handPos, kPressTime);
    }
}

}  // namespace Quillfen::Game::UI
