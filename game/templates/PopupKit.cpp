/*
 * Builds the shared parts of popups and menus as engine objects: frames, buttons, labels, icons
 * and wells. RoundedRect writes a background as SVG text, keeps it in the context's assets under a
 * name made from its look, and images refer to it by that name. The icon and close buttons are
 * layers over MakeButton, so their face, press trigger and click wiring are settled there. The
 * frame, button and well builders read Context::Current(), so a context has to be current when
 * they run.
 */
#include "game/templates/PopupKit.h"

#include <cmath>

#include <fmt/format.h>

#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SafeArea.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::Game::Templates::Kit {

using namespace Engine;

namespace {

struct StyleColours {
    uint32_t top, bottom, stroke;
};

// The switch has no default, so a compiler that checks enum coverage can point at a style added
// without a row. The white and grey row after it serves a value outside the enum. MakeButton uses
// the stroke colour twice, for the rim and for the label's outline.
StyleColours ColoursOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return {0x8be05a, 0x3f9d2c, 0x1f4a17};
        case ButtonStyle::Orange:
            return {0xffc160, 0xf07d1a, 0x6b3208};
        case ButtonStyle::Blue:
            return {0x7fd0ff, 0x2c7fd6, 0x13365f};
        case ButtonStyle::Red:
            return {0xff8a7a, 0xd8342b, 0x5e1210};
        case ButtonStyle::Purple:
            return {0xc79bff, 0x7a45c9, 0x34195c};
        case ButtonStyle::Grey:
            return {0xd2cad8, 0x8f8698, 0x3e3944};
    }
    return {0xffffff, 0xcccccc, 0x333333};
}

// An SVG colour needs six digits here, so small values are padded, 0x3f becoming #00003f, and bits
// above the lower 24 are masked off.
std::string Hex(uint32_t rgb) { return fmt::format("#{:06x}", rgb & 0xFFFFFFu); }

}  // namespace

// The returned name is also the cache key: a green 560 x 170 button has radius 71.4 and gets
// gen/rr_560x170_71_8be05a_3f9d2c_1f4a17_8. Radius and stroke width are cut to whole numbers in
// it, so looks that differ only in those fractions share the first picture made.
std::string RoundedRect(Context& ctx, float w, float h, float radius, uint32_t top, uint32_t bottom, uint32_t stroke,
                        float strokeWidth) {
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    std::string name = fmt::format("gen/rr_{}x{}_{}_{:06x}_{:06x}_{:06x}_{}", iw, ih, static_cast<int>(radius), top,
                                   bottom, stroke, static_cast<int>(strokeWidth));
    if (ctx.neverDrawn || ctx.assets.GeneratedSprite(name)) return name;  // never drawn: no picture needed
    // An SVG stroke straddles its edge, so the box is inset by half a stroke to keep the rim
    // inside the picture: 900 wide with stroke 10 gives x 5 and width 890, and the rim covers 0 to
    // 10 and 890 to 900. The highlight needs a width above three strokes plus 0.6 of the radius,
    // or its own width turns negative.
    const float s = strokeWidth, half = s / 2;
    // Taken from the rounded sizes, so the rectangles agree with the viewBox. The raw strings
    // carry the svg delimiter because url(#g) is followed by a quote, which would end a plain raw
    // string.
    const auto fw = static_cast<float>(iw), fh = static_cast<float>(ih);
    // A soft highlight along the top third, and the outline inside the box.
    const std::string svg = fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">)svg"
        R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
        R"svg(<stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient></defs>)svg"
        R"svg(<rect x="{half}" y="{half}" width="{iw}" height="{ih}" rx="{r}" ry="{r}" fill="url(#g)" stroke="{stroke}" stroke-width="{s}"/>)svg"
        R"svg(<rect x="{hx}" y="{hy}" width="{hw}" height="{hh}" rx="{hr}" ry="{hr}" fill="#ffffff" fill-opacity="0.18"/>)svg"
        R"svg(</svg>)svg",
        fmt::arg("w", iw), fmt::arg("h", ih), fmt::arg("top", Hex(top)), fmt::arg("bottom", Hex(bottom)),
        fmt::arg("half", half), fmt::arg("iw", fw - s), fmt::arg("ih", fh - s), fmt::arg("r", radius),
        fmt::arg("stroke", Hex(stroke)), fmt::arg("s", s), fmt::arg("hx", s * 1.5f + radius * 0.3f),
        fmt::arg("hy", s * 1.5f), fmt::arg("hw", fw - 3 * s - radius * 0.6f), fmt::arg("hh", (fh - 3 * s) * 0.36f),
        fmt::arg("hr", radius * 0.7f));
    ctx.assets.AddGeneratedSprite(name, svg);
    return name;
}

// The caller adds its own component to the returned root and its content to the panel. The title
// pointer stays null when the title is empty, so check it before use in that case.
PopupFrame MakePopupFrame(Transform* parent, const std::string& name, Vec2 size, const std::string& title, float y) {
    Context& ctx = Context::Current();
    PopupFrame f;
    RectTransform* root = CreateUiObject(name, parent);
    root->Stretch();
    f.root = root->gameObject();
    f.root->AddComponent<CanvasGroup>();
    f.root->AddComponent<Animator>();
    RectTransform* safe = CreateUiObject("SafeArea", root->transform());
    safe->gameObject()->AddComponent<Core::SafeArea>();
    f.safe = safe->transform();

    Image* panel =
        Ui::MakeImage(f.safe, "Panel", RoundedRect(ctx, size.x, size.y, 64, 0xfff8e6, 0xffe3b0, 0x2a1f3d, 10));
    Ui::Place(panel->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, y}, size);
    panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, y});
    f.panel = panel->transform();

    if (!title.empty()) {
        // Leaves 40 free on each side of a narrow panel and stops at 760: a 700 wide panel gets
        // 620, a 900 wide one 760.
        const Vec2 ribbon{std::min(size.x - 80, 760.0f), 150};
        Image* band = Ui::MakeImage(f.panel, "TitleRibbon",
                                    RoundedRect(ctx, ribbon.x, ribbon.y, 48, 0xff9fc0, 0xd9487a, 0x4a1230, 9));
        band->raycastTarget = false;
        // Place also moves the pivot to the top centre, so the ribbon's top is 60 above the
        // panel's and the lower 90 of its 150 lie on the panel.
        Ui::Place(band->GetComponent<RectTransform>(), {0.5f, 1}, {0, 60}, ribbon);
        f.title = Ui::MakeText(band->transform(), "Title", title, 82, Palette::Cream);
        f.title->outlineColor = Color::Hex(0x4a1230);
        f.title->outlineWidth = 7;
        f.title->GetComponent<RectTransform>()->Stretch();
    }
    return f;
}

Core::AnimatedButton* MakeButton(Transform* parent, const std::string& name, const std::string& label,
                                 ButtonStyle style, Vec2 anchor, Vec2 offset, Vec2 size, const std::string& operation,
                                 std::function<void()> onClick) {
    Context& ctx = Context::Current();
    const StyleColours c = ColoursOf(style);
    Image* image =
        Ui::MakeImage(parent, name, RoundedRect(ctx, size.x, size.y, size.y * 0.42f, c.top, c.bottom, c.stroke, 8));
    RectTransform* rt = image->GetComponent<RectTransform>();
    Ui::Place(rt, anchor, offset, size);
    // Place left the pivot at the anchor. With the pivot at the middle and the position set again,
    // the offset tells where the button's centre goes, whichever anchor is used.
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    auto* button = image->gameObject()->AddComponent<Core::AnimatedButton>();
    image->gameObject()->AddComponent<Animator>()->MapTrigger("Pressed", "ButtonPress");
    button->operation = operation;
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) button->onClick().AddListener(std::move(onClick));
    // An empty label makes no Text child at all, which leaves the face free for an icon or a price
    // added by the caller.
    if (!label.empty()) {
        Text* text = Ui::MakeText(image->transform(), "Label", label, std::min(size.y * 0.46f, 70.0f), Palette::Cream);
        text->outlineColor = Color::Hex(c.stroke);
        text->outlineWidth = 6;
        // Inside the rounded ends and the rim, so a long label is shrunk to stay on the button.
        RectTransform* labelRect = text->GetComponent<RectTransform>();
        labelRect->Stretch();
        // With stretched anchors a negative sizeDelta is an inset: a 560 x 170 button leaves 509 x
        // 142.8 for its label.
        labelRect->sizeDelta = {-size.y * 0.3f, -size.y * 0.16f};
    }
    return button;
}

Core::AnimatedButton* MakeIconButton(Transform* parent, const std::string& name, const std::string& sprite,
                                     ButtonStyle style, Vec2 anchor, Vec2 offset, float size,
                                     const std::string& operation, std::function<void()> onClick) {
    Core::AnimatedButton* button =
        MakeButton(parent, name, "", style, anchor, offset, {size, size}, operation, std::move(onClick));
    // The child's name matters: the lives bar finds this image by looking for "Icon" under the
    // button.
    Image* icon = Ui::MakeImage(button->transform(), "Icon", sprite);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    RectTransform* rt = icon->GetComponent<RectTransform>();
    rt->Stretch();
    rt->sizeDelta = {-size * 0.36f, -size * 0.36f};
    return button;
}

Core::AnimatedButton* MakeCloseButton(Transform* panel, const std::string& operation, std::function<void()> onClick) {
    // The centre is 30 in from the corner and the button is 120 across, so it sticks out 30 past
    // the panel's top and right edges.
    return MakeIconButton(panel, "CloseButton", "Icon_Close", ButtonStyle::Red, {1, 1}, {-30, -30}, 120, operation,
                          std::move(onClick));
}

Text* MakeLabel(Transform* parent, const std::string& name, const std::string& value, float fontSize, Vec2 anchor,
                Vec2 offset, Vec2 size, Color color) {
    Text* text = Ui::MakeText(parent, name, value, fontSize, color);
    // MakeText gives each text an outline, so a caller that wants one on a label sets the width
    // again afterwards.
    text->outlineWidth = 0;
    RectTransform* rt = text->GetComponent<RectTransform>();
    Ui::Place(rt, anchor, offset, size);
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    return text;
}

Image* MakeIcon(Transform* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset,
                Vec2 size) {
    Image* image = Ui::MakeImage(parent, name, sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    RectTransform* rt = image->GetComponent<RectTransform>();
    Ui::Place(rt, anchor, offset, size);
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    return image;
}

// The upper colour is darker than the lower one, the reverse of the buttons, which makes the box
// look sunk in. The radius is 0.3 of the height up to 40: 33 for a height of 110, 40 for 360.
Image* MakeWell(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    Context& ctx = Context::Current();
    Image* image = Ui::MakeImage(
        parent, name,
        RoundedRect(ctx, size.x, size.y, std::min(size.y * 0.3f, 40.0f), 0xf1dcb4, 0xf7e8c8, 0xc9a877, 5));
    image->raycastTarget = false;
    RectTransform* rt = image->GetComponent<RectTransform>();
    Ui::Place(rt, anchor, offset, size);
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    return image;
}

}  // namespace Quillfen::Game::Templates::Kit
