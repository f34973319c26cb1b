/*
 * Builds the editor's panels, buttons, steppers and selection ring as UI objects under the
 * caller's parent, and returns the part the caller goes on working with. MakeButton and
 * SpriteButton draw a face and hand it to Pressable, which adds the click and the hint; a stepper
 * is put together from Label and MakeButton. Positions go through At, which turns distances down
 * from the parent's top-left corner into anchored ones. Drawings for wells and rings are made once
 * per rounded size and found again by name in the context's assets.
 */
#include "game/editor/EditorWidgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::Game::Editor::Widgets {

using namespace Engine;
namespace Kit = Templates::Kit;
namespace Ui = Templates::Ui;

namespace {

// A button's colours as 0xRRGGBB: the two ends of the gradient and the border, which MakeButton
// also uses to outline the label.
struct Colours {
    uint32_t top, bottom, stroke;
};

// There is no default case, so a compiler that warns about unhandled enumerators points out a Look
// added without colours. The set after the switch answers a value that has no case.
Colours ColoursOf(Look look) {
    switch (look) {
        case Look::Green:
            return {0x8be05a, 0x3f9d2c, 0x1f4a17};
        case Look::Orange:
            return {0xffc160, 0xf07d1a, 0x6b3208};
        case Look::Blue:
            return {0x7fd0ff, 0x2c7fd6, 0x13365f};
        case Look::Red:
            return {0xff8a7a, 0xd8342b, 0x5e1210};
        case Look::Purple:
            return {0xc79bff, 0x7a45c9, 0x34195c};
        case Look::Grey:
            return {0xd2cad8, 0x8f8698, 0x3e3944};
        case Look::Dark:
            return {0x5a4a8a, 0x3a2c62, 0x140e24};
    }
    return {0xffffff, 0xcccccc, 0x333333};
}

// An empty onClick is not added as a listener, since calling an empty std::function throws. The
// Hint component exists only when there is text for it.
Button* Pressable(Image* image, std::function<void()> onClick, const std::string& hint) {
    auto* button = image->gameObject()->AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    if (!hint.empty()) image->gameObject()->AddComponent<Hint>()->text = hint;
    return button;
}

// A panel's well: the dark gradient of the game's wells, a lighter band behind
// the title.
std::string PanelSprite(Context& ctx, float w, float h, bool titled) {
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    // The rounded size and the title flag both change the drawing, so both are in the name: 299.6
    // x 200 with a title gives gen/editor_panel_300x200_1, shared by all panels that round to it.
    std::string name = fmt::format("gen/editor_panel_{}x{}_{}", iw, ih, titled ? 1 : 0);
    // With neverDrawn set the name alone is returned and no sprite is generated.
    if (ctx.neverDrawn || ctx.assets.GeneratedSprite(name)) return name;
    const std::string band =
        titled
            ? fmt::format(
                  R"svg(<rect x="8" y="6" width="{}" height="44" rx="18" ry="18" fill="#ffffff" fill-opacity="0.10"/>)svg",
                  iw - 16)
            : std::string();
    // The stroke is 5 wide and centred on the rectangle's edge, hence the inset of 2.5 and the
    // size less 5: at width 300 the edge runs from 2.5 to 297.5 and the stroke just reaches 0 and
    // 300.
    ctx.assets.AddGeneratedSprite(
        name,
        fmt::format(
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">)svg"
            R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
            R"svg(<stop offset="0%" stop-color="#4a3a78"/><stop offset="100%" stop-color="#2e2150"/></linearGradient></defs>)svg"
            R"svg(<rect x="2.5" y="2.5" width="{iw}" height="{ih}" rx="26" ry="26" fill="url(#g)" stroke="#140e24" stroke-width="5"/>)svg"
            "{band}</svg>",
            fmt::arg("w", iw), fmt::arg("h", ih), fmt::arg("iw", iw - 5), fmt::arg("ih", ih - 5),
            fmt::arg("band", band)));
    return name;
}

}  // namespace

// The anchor {0, 1} is the top-left corner with y pointing up, so y changes sign: x 20, y 8
// becomes {20, -8}.
RectTransform* At(RectTransform* rt, float x, float y, float w, float h) {
    return Ui::Place(rt, {0, 1}, {x, -y}, {w, h});
}

Transform* Panel(Transform* parent, const std::string& name, const std::string& title, float x, float y, float w,
                 float h) {
    Context& ctx = Context::Current();
    Image* well = Ui::MakeImage(parent, name, PanelSprite(ctx, w, h, !title.empty()));
    well->raycastTarget = false;
    At(well->GetComponent<RectTransform>(), x, y, w, h);
    // The title takes y 8 to 48, inside the sprite's lighter band from 6 to 50; both have to move
    // together.
    if (!title.empty()) Label(well->transform(), name + "Title", title, 30, 20, 8, w - 40, 40, Kit::Palette::Gold);
    return well->transform();
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& label, Look look, float x, float y,
                   float w, float h, std::function<void()> onClick, const std::string& hint) {
    Context& ctx = Context::Current();
    const Colours c = ColoursOf(look);
    // Corner radius and font size follow the height up to a cap: h 40 gives radius 16 and size 20,
    // h 80 gives 26 (not 32) and 30 (not 40).
    Image* image = Ui::MakeImage(parent, name,
                                 Kit::RoundedRect(ctx, w, h, std::min(h * 0.4f, 26.0f), c.top, c.bottom, c.stroke, 4));
    At(image->GetComponent<RectTransform>(), x, y, w, h);
    {
        Text* text = Ui::MakeText(image->transform(), "Label", label, std::min(h * 0.5f, 30.0f), Kit::Palette::Cream);
        text->outlineColor = Color::Hex(c.stroke);
        text->outlineWidth = 3;
        text->GetComponent<RectTransform>()->Stretch();
    }
    return Pressable(image, std::move(onClick), hint);
}

Button* SpriteButton(Transform* parent, const std::string& name, const std::string& sprite, float x, float y,
                     float size, std::function<void()> onClick, const std::string& hint, float spriteRotation) {
    Context& ctx = Context::Current();
    Image* tile =
        Ui::MakeImage(parent, name, Kit::RoundedRect(ctx, size, size, size * 0.22f, 0x5a4a8a, 0x3a2c62, 0x140e24, 3));
    At(tile->GetComponent<RectTransform>(), x, y, size, size);
    if (!sprite.empty()) {
        Image* icon = Ui::MakeImage(tile->transform(), "Icon", sprite);
        // The tile carries the Button and the Hint, so the icon stays out of the pointer's way.
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        RectTransform* rt = icon->GetComponent<RectTransform>();
        Ui::Place(rt, {0.5f, 0.5f}, {0, 0}, {size * 0.8f, size * 0.8f});
        rt->transform()->localRotation = spriteRotation;
    }
    return Pressable(tile, std::move(onClick), hint);
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize, float x, float y,
            float w, float h, Color color, TextAlign align) {
    Text* t = Ui::MakeText(parent, name, text, fontSize, color, align);
    t->outlineWidth = 0;
    At(t->GetComponent<RectTransform>(), x, y, w, h);
    return t;
}

// The right 170 units hold the controls: 44 for minus, 2 of gap, 78 for the value, 2 of gap, 44
// for plus. The caption gets the rest, so w must be above 170. No number is kept here: onStep
// receives -1, 1, -10 or 10, and the caller applies it and fills the returned text, which starts
// empty.
Text* Stepper(Transform* parent, const std::string& name, const std::string& title, float x, float y, float w,
              const std::function<void(int)>& onStep, const std::string& hint) {
    const float h = 40;
    Text* caption = Label(parent, name + "Title", title, 24, x, y, w - 170, h, Kit::Palette::Cream);
    if (!hint.empty()) {
        caption->raycastTarget = true;
        caption->gameObject()->AddComponent<Hint>()->text = hint;
    }
    // The suffix keeps this text from being empty, so both buttons have a hint even when the
    // caption has none.
    const std::string steps = hint + " (right click: ten steps)";
    // The lambdas copy onStep, because the reference may not outlive this call while the buttons
    // do.
    Button* less = MakeButton(
        parent, name + "Less", "-", Look::Dark, x + w - 170, y, 44, h, [onStep] { onStep(-1); }, steps);
    OnRightClick(less, [onStep] { onStep(-10); });
    Text* value =
        Label(parent, name + "Value", "", 26, x + w - 124, y, 78, h, Kit::Palette::Cream, TextAlign::MiddleCenter);
    Button* more = MakeButton(
        parent, name + "More", "+", Look::Dark, x + w - 44, y, 44, h, [onStep] { onStep(1); }, steps);
    OnRightClick(more, [onStep] { onStep(10); });
    return value;
}

// The corner radius is 0.22 of the size, as on SpriteButton's tile, so the two match. The ring
// starts at the parent's corner, for the caller to move.
Image* Ring(Transform* parent, const std::string& name, float size) {
    Context& ctx = Context::Current();
    const int n = static_cast<int>(std::lround(size));
    const std::string sprite = fmt::format("gen/editor_ring_{}", n);
    if (!ctx.neverDrawn && !ctx.assets.GeneratedSprite(sprite))
        ctx.assets.AddGeneratedSprite(
            sprite,
            fmt::format(
                R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" viewBox="0 0 {n} {n}">)svg"
                R"svg(<rect x="2.5" y="2.5" width="{i}" height="{i}" rx="{r}" ry="{r}" fill="none" stroke="#ffd84a" stroke-width="5"/></svg>)svg",
                fmt::arg("n", n), fmt::arg("i", n - 5), fmt::arg("r", size * 0.22f)));
    Image* ring = Ui::MakeImage(parent, name, sprite);
    ring->raycastTarget = false;
    At(ring->GetComponent<RectTransform>(), 0, 0, size, size);
    return ring;
}

// Each call adds another RightClick component and does not replace an earlier action.
void OnRightClick(Button* button, std::function<void()> action) {
    if (button) button->gameObject()->AddComponent<RightClick>()->action = std::move(action);
}

Text* LabelOf(Button* button) { return button ? button->gameObject()->GetComponentInChildren<Text>() : nullptr; }

}  // namespace Quillfen::Game::Editor::Widgets
