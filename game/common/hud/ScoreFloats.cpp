/*
 * Shows won points as short-lived texts over the board and counts the score text up. Add only
 * collects points into groups during the frame; LateUpdate ages the running texts, launches one
 * text per group and empties the list. Texts are kept and reused, up to kMostShown of them.
 * ScoreCountUp is separate: CountTo sets a target and its own LateUpdate moves the shown number
 * there.
 */
#include "game/common/hud/ScoreFloats.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
// The light tone of each link colour (blue to yellow); gold for the rest.
Color FloatColour(int colour) {
    static const uint32_t kTones[] = {0xa6d8ff, 0xbdf383, 0xffd08a, 0xe0b8ff, 0xffa3a3, 0xfff6ad};
    if (colour >= 0 && colour < 6) return Color::Hex(kTones[colour]);
    return Color::Hex(0xffd84a);
}

float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
}  // namespace

ScoreFloats* ScoreFloats::Create(Transform* canvasRoot) {
    RectTransform* rt = CreateUiObject("ScoreFloats", canvasRoot);
    rt->Stretch();
    return rt->gameObject()->AddComponent<ScoreFloats>();
}

void ScoreFloats::Add(int points, Vec2 world, float cell, int colour) {
    // Floating points only show: a context that is never drawn makes none.
    if (points <= 0 || context().neverDrawn) return;
    // The lower bound keeps the reach above zero for a cell size of zero.
    const float reach = 1.5f * std::max(cell, 1e-3f);
    for (Pending& p : pending_) {
        // One close point is enough, so groups grow in chains. With cell 1 the reach is 1.5: (0,0)
        // takes in (1,1) at 1.41, and then (2,2) joins through (1,1) although it is 2.83 from the
        // start.
        const bool near = std::any_of(p.at.begin(), p.at.end(), [&](Vec2 q) {
            const float dx = q.x - world.x, dy = q.y - world.y;
            return dx * dx + dy * dy <= reach * reach;
        });
        if (!near) continue;
        p.points += points;
        p.at.push_back(world);
        // A negative colour means none is known yet; the first real one stays.
        if (p.colour < 0) p.colour = colour;
        return;
    }
    pending_.push_back({points, colour, {world}, cell});
}

void ScoreFloats::LateUpdate() {
    const float dt = context().time.deltaTime;
    bool any = false;
    for (Float& f : floats_) {
        if (!f.live) continue;
        f.age += dt;
        if (f.age >= kLifetime) {
            f.live = false;
            f.text->gameObject()->SetActive(false);
        } else {
            Animate(f);
        }
        // Also set for a text that has just expired, so the frame that hides it counts as a
        // change.
        any = true;
    }
    // Launched after the ageing loop, so a new text starts at age zero and does not lose this
    // frame's time.
    for (const Pending& p : pending_) Launch(p);
    any = any || !pending_.empty();
    // Groups are dropped even if Launch found no camera or canvas; they do not wait for a later
    // frame.
    pending_.clear();
    if (any) context().changed = true;
}

void ScoreFloats::Launch(const Pending& p) {
    Camera* camera = context().mainCamera;
    Canvas* canvas = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->canvas() : nullptr;
    if (!camera || !canvas) return;
    Vec2 mid{};
    for (Vec2 q : p.at) mid = {mid.x + q.x, mid.y + q.y};
    // The text starts at the mean of the group's points: (0,0), (1,0) and (2,0) give (1,0). A
    // group is made with one point, so the size is never zero.
    mid = {mid.x / static_cast<float>(p.at.size()), mid.y / static_cast<float>(p.at.size())};
    // A free text, or else the oldest one.
    Float* slot = nullptr;
    for (Float& f : floats_)
        if (!f.live) {
            slot = &f;
            break;
        }
    if (!slot && static_cast<int>(floats_.size()) < kMostShown) {
        RectTransform* rt = CreateUiObject("ScoreFloat", transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {360, 100};
        auto* text = rt->gameObject()->AddComponent<Text>();
        text->fontSize = 76;
        text->outlineColor = Color::Hex(0x2a1f3d);
        text->outlineWidth = 7;
        floats_.push_back({text});
        // Taken after push_back, which may move the elements.
        slot = &floats_.back();
    }
    // Here the pool is full and every text is live, so the one with the greatest age gives up its
    // place.
    if (!slot)
        slot = &*std::max_element(floats_.begin(), floats_.end(),
                                  [](const Float& a, const Float& b) { return a.age < b.age; });
    slot->points = p.points;
    slot->start = canvas->ScreenToCanvas(camera->WorldToScreenPoint(mid));
    slot->age = 0.0f;
    slot->live = true;
    slot->text->text = std::to_string(p.points);
    slot->text->color = FloatColour(p.colour);
    slot->text->gameObject()->SetActive(true);
    // Placed straight away, or a reused text would show its old position, scale and alpha until
    // the next LateUpdate.
    Animate(*slot);
}

// A quick pop to full size, a rise that slows, and a fade over the second half.
void ScoreFloats::Animate(Float& f) const {
    const float t = std::clamp(f.age / kLifetime, 0.0f, 1.0f);
    // The scale goes from 0.6 to 1.2 in 0.12 s, then falls by 2.5 a second, reaching 1.0 at 0.2 s
    // and staying there.
    const float pop = f.age < 0.12f ? 0.6f + 0.6f * (f.age / 0.12f) : std::max(1.0f, 1.2f - (f.age - 0.12f) * 2.5f);
    f.text->transform()->localScale = {pop, pop};
    f.text->GetComponent<RectTransform>()->SetCanvasPosition({f.start.x, f.start.y + kRise * OutQuad(t)});
    // Opaque until half the lifetime; at three quarters the alpha is 0.5.
    f.text->SetAnimatedAlpha(t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) / 0.5f);
}

std::vector<ScoreFloats::Shown> ScoreFloats::Showing() const {
    std::vector<Shown> out;
    for (const Float& f : floats_)
        if (f.live) out.push_back({f.points, f.start, f.age});
    return out;
}

void ScoreCountUp::CountTo(int value) {
    if (value < shown_) {
        Show(value);
        return;
    }
    // Starts from the number now visible, so a new target in the middle of a count goes on without
    // a jump and takes the full kSeconds again.
    from_ = shown_;
    target_ = value;
    elapsed_ = 0.0f;
}

void ScoreCountUp::Show(int value) {
    // With all three equal, LateUpdate has nothing left to count.
    shown_ = from_ = target_ = value;
    elapsed_ = kSeconds;
    if (text) text->text = std::to_string(value);
    context().changed = true;
}

void ScoreCountUp::LateUpdate() {
    if (shown_ == target_) return;
    elapsed_ += context().time.deltaTime;
    const float t = std::min(1.0f, elapsed_ / kSeconds);
    // Counting from 100 to 200, half the time shows 175, as the count slows towards its end. The
    // last step takes the target itself, so float rounding cannot leave it slightly off.
    shown_ =
        t >= 1.0f ? target_ : from_ + static_cast<int>(std::lround(static_cast<float>(target_ - from_) * OutQuad(t)));
    if (text) text->text = std::to_string(shown_);
    context().changed = true;
}

}  // namespace Quillfen::Game::Common
