/*
 * Builds four popups in code and registers a builder for each under a template name. A builder
 * makes a frame, adds the popup component to the frame's root, fills the panel with widgets and
 * stores pointers to them in the component's fields, then returns the root. Button and value
 * callbacks hold a handle to the component and test it before calling in, so a callback that
 * outlives its popup does nothing. RegisterMenuPopups has to run before a popup is asked for by
 * name.
 */
#include "game/templates/MenuPopups.h"

#include <fmt/format.h>

#include <cmath>

#include "core/scenes/MessagePopups.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/templates/MenuKit.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"
#include "game/ui/rewards/RewardWidgets.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using Kit::ButtonStyle;

namespace {

// Deduces the component type from the pointer, so a builder can write `auto self` and capture the
// handle by value. Callbacks test the handle before use, which a captured raw pointer would not
// allow.
template <class T>
Handle<T> HandleOf(T* t) {
    return Handle<T>(t);
}

// Makes an empty object to group others in, placed by its centre. The position is set once more
// after the pivot change, so that the offset applies with the centred pivot in force.
RectTransform* Box(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform* rt = CreateUiObject(name, parent);
    Ui::Place(rt, anchor, offset, size);
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    return rt;
}

// An on/off slider of the settings: a rounded track, its fill and a round handle.
Slider* MakeSwitchSlider(Transform* parent, const std::string& name, Vec2 offset) {
    // The result has just two positions; callers add their own listener and keep the pointer.
    Context& ctx = Context::Current();
    // The corner radius of 42 is half the height of 84, which makes the ends of the track half
    // circles.
    Image* track = Ui::MakeImage(parent, name, Kit::RoundedRect(ctx, 300, 84, 42, 0xcdbfa6, 0xe9dcc2, 0x8a7656, 6));
    RectTransform* rt = track->GetComponent<RectTransform>();
    Ui::Place(rt, {0.5f, 1}, offset, {300, 84});
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    // The fill sits in an area of its own that covers the track, and has the track's size and
    // radius, so a full slider hides the track's colours completely.
    RectTransform* fillArea = CreateUiObject("FillArea", track->transform());
    fillArea->Stretch();
    Image* fill = Ui::MakeImage(fillArea->transform(), "Fill",
                                Kit::RoundedRect(ctx, 300, 84, 42, 0x8be05a, 0x3f9d2c, 0x1f4a17, 6));
    // The fill takes no pointer hits, so it does not come between the pointer and the track that
    // carries the slider.
    fill->raycastTarget = false;
    fill->GetComponent<RectTransform>()->Stretch();
    RectTransform* handleArea = CreateUiObject("HandleArea", track->transform());
    handleArea->Stretch();
    // The area stretches with the track but is 84 units narrower: 300 - 84 = 216, which is 42 off
    // either end. A handle centred on an end of this area has its centre 42 inside the track.
    handleArea->sizeDelta = {-84, 0};
    Image* handle = Ui::MakeImage(handleArea->transform(), "Handle",
                                  Kit::RoundedRect(ctx, 96, 96, 48, 0xffffff, 0xe4dcef, 0x3b2a5c, 6));
    RectTransform* h = handle->GetComponent<RectTransform>();
    // At 96 across, the handle is 12 taller than the track and stands out 6 above and below it.
    // Its radius of 48 makes it a circle.
    h->sizeDelta = {96, 96};
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = h;
    // Whole numbers between 0 and 1 leave 0 and 1 as the possible values, which turns the slider
    // into a switch.
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 1;
    return slider;
}

// A square choice (avatar, switch) with a tick while it is on.
Toggle* MakeToggle(Transform* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset,
                   float size) {
    // The sprite name picks the form: with a name the toggle is a picture with a small tick, with
    // an empty name it is a plain tick box.
    Context& ctx = Context::Current();
    // The corner radius is a fifth of the side: 42 for the avatars of 210, 22 for the boxes of
    // 110.
    Image* frame =
        Ui::MakeImage(parent, name, Kit::RoundedRect(ctx, size, size, size * 0.2f, 0xfffaf0, 0xf1dcb4, 0xc9a877, 6));
    RectTransform* rt = frame->GetComponent<RectTransform>();
    Ui::Place(rt, anchor, offset, {size, size});
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    // The picture takes 78% of the side, which leaves an 11% margin around it: about 23 units at a
    // side of 210.
    if (!sprite.empty()) {
        Image* icon =
            Kit::MakeIcon(frame->transform(), "Icon", sprite, {0.5f, 0.5f}, {0, 0}, {size * 0.78f, size * 0.78f});
        (void)icon;
    }
    // A big tick in an empty box, a small one in the corner of a picture.
    const float tickSize = sprite.empty() ? size * 0.8f : size * 0.42f;
    // Worked sizes: an avatar of 210 gets a tick of 88.2, centred 29.4 left of and above the lower
    // right corner. A box of 110 gets a tick of 88 in its centre.
    const Vec2 tickAt = sprite.empty() ? Vec2{0, 0} : Vec2{-size * 0.14f, size * 0.14f};
    Image* tick = Kit::MakeIcon(frame->transform(), "Tick", "Icon_Tick", sprite.empty() ? Vec2{0.5f, 0.5f} : Vec2{1, 0},
                                tickAt, {tickSize, tickSize});
    auto* toggle = frame->gameObject()->AddComponent<Toggle>();
    toggle->graphic = tick;
    // The animator has to be on the frame before the listener below is made, because the listener
    // takes its handle from the frame at that moment.
    frame->gameObject()->AddComponent<Animator>()->MapTrigger("Pressed", "ButtonPress");
    // The toggle that was pressed squashes and clicks (not the one its group turned off).
    toggle->onValueChanged.AddListener(
        [a = Handle<Animator>(frame->GetComponent<Animator>()), t = Handle<Toggle>(toggle)](bool on) {
            // The group is read when the value changes, not when the listener is made, because the
            // avatar toggles join their group after this function has returned. A toggle without a
            // group squashes and clicks both when it goes on and when it goes off.
            if (!on && t && t->group()) return;
            if (a) a->SetTrigger("Pressed");
            Core::SoundManager::Play("Button");
        });
    // Callers add their own listeners after this one, so a single change both clicks and reaches
    // the popup.
    return toggle;
}

// Lays the settings out as a column measured down from the panel's top edge. The rows are 120
// units apart, from -480 for the sound to -1080 for the language. No stored setting is read here:
// the controls are handed to the popup component through its fields, and changes reach it through
// the listeners.
GameObject* BuildSettingsPopup(Transform* parent) {
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "SettingsPopup", {920, 1720}, Tr("Settings"), -20);
    auto* popup = f.root->AddComponent<Popups::SettingsPopup>();
    auto self = HandleOf(popup);
    Transform* p = f.panel;

    Kit::MakeLabel(p, "AvatarLabel", Tr("Avatar"), 56, {0.5f, 1}, {0, -150}, {700, 70});
    // The two pictures of 210 stand at -130 and 130, so they span -235 to -25 and 25 to 235: a gap
    // of 50, inside the box of 560.
    RectTransform* group = Box(p, "AvatarToggles", {0.5f, 1}, {0, -300}, {560, 220});
    popup->avatarToggleGroup = group->gameObject()->AddComponent<ToggleGroup>();
    Toggle* girl = MakeToggle(group->transform(), "GirlToggle", "Avatar_Girl", {0.5f, 0.5f}, {-130, 0}, 210);
    Toggle* boy = MakeToggle(group->transform(), "BoyToggle", "Avatar_Boy", {0.5f, 0.5f}, {130, 0}, 210);
    // Sharing one group makes the two pictures exclusive: turning one on turns the other off.
    girl->SetGroup(popup->avatarToggleGroup);
    boy->SetGroup(popup->avatarToggleGroup);
    // Both toggles report a change of avatar, one with off and one with on. Testing `on` drops the
    // first report, so going from girl to boy calls just OnBoyAvatarSelected.
    girl->onValueChanged.AddListener([self](bool on) {
        if (self && on) self->OnGirlAvatarSelected();
    });
    boy->onValueChanged.AddListener([self](bool on) {
        if (self && on) self->OnBoyAvatarSelected();
    });

    // Makes the icon and caption of one row; the caller adds the control at the same height. The
    // label arrives untranslated, marked with N_, because it also names the objects ("SoundIcon",
    // "SoundLabel"), which therefore stay the same in any language. Tr is applied to the visible
    // text alone.
    auto row = [&](const char* icon, const char* label, float y) {
        Kit::MakeIcon(p, std::string(label) + "Icon", icon, {0.5f, 1}, {-330, y}, {96, 96});
        Text* t = Kit::MakeLabel(p, std::string(label) + "Label", Tr(label), 46, {0.5f, 1}, {-65, y}, {420, 80});
        // Left alignment starts the captions on one line: the box of 420 centred at -65 begins at
        // -275, just right of the icon, which ends at -282.
        t->alignment = TextAlign::MiddleLeft;
    };
    row("Icon_Sound", N_("Sound"), -480);
    popup->soundSlider = MakeSwitchSlider(p, "SoundSlider", {230, -480});
    // The new value is not passed on, as the handler takes no argument. The slider is therefore
    // stored in the popup's field before the listener is added.
    popup->soundSlider->onValueChanged.AddListener([self](float) {
        if (self) self->OnSoundSliderValueChanged();
    });
    row("Icon_Music", N_("Music"), -600);
    popup->musicSlider = MakeSwitchSlider(p, "MusicSlider", {230, -600});
    popup->musicSlider->onValueChanged.AddListener([self](float) {
        if (self) self->OnMusicSliderValueChanged();
    });
    row("Hand_Cursor", N_("Hand cursor"), -720);
    // The empty sprite name asks for the plain tick box. Unlike the avatar listeners, this one and
    // the two below forward both on and off.
    popup->handCursorToggle = MakeToggle(p, "HandCursorToggle", "", {0.5f, 1}, {300, -720}, 110);
    popup->handCursorToggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnHandCursorToggleChanged(on);
    });
    row("Icon_Motion", N_("Reduced motion"), -840);
    popup->reducedMotionToggle = MakeToggle(p, "ReducedMotionToggle", "", {0.5f, 1}, {300, -840}, 110);
    popup->reducedMotionToggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnReducedMotionToggleChanged(on);
    });
    row("Icon_Contrast", N_("High contrast"), -960);
    popup->highContrastToggle = MakeToggle(p, "HighContrastToggle", "", {0.5f, 1}, {300, -960}, 110);
    popup->highContrastToggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->OnHighContrastToggleChanged(on);
    });

    row("Icon_Language", N_("Language"), -1080);
    // "System" is the caption the button starts with; it is not read from a setting here.
    Core::AnimatedButton* language = MenuKit::Button(p, "LanguageButton", Tr("System"), ButtonStyle::Blue, {0.5f, 1},
                                                     {215, -1080}, {330, 100}, "OnLanguageButtonPressed", [self] {
                                                         if (self) self->OnLanguageButtonPressed();
                                                     });
    // Keeps the text inside the button, so that the popup can change the caption when the language
    // changes.
    popup->languageText = language->GetComponentInChildren<Text>();

    // The popup keeps this button, its image and a grey sprite, which together let it show the
    // button as disabled.
    popup->resetProgressButton =
        MenuKit::Button(p, "ResetProgressButton", Tr("Reset progress"), ButtonStyle::Red, {0.5f, 1}, {0, -1205},
                        {640, 130}, "OnResetProgressButtonPressed", [self] {
                            if (self) self->OnResetProgressButtonPressed();
                        });
    popup->resetProgressImage = popup->resetProgressButton->GetComponent<Image>();
    // Drawn at the button's own 640 x 130, so it can take the place of the red picture without
    // being stretched. The radius is 130 x 0.42 = 54.6.
    popup->resetProgressDisabledSprite =
        Kit::RoundedRect(Context::Current(), 640, 130, 130 * 0.42f, 0xd2cad8, 0x8f8698, 0x3e3944, 8);
    // Help and About share one line: 310 wide at -165 and 165, they span -320 to -10 and 10 to
    // 320, which matches the width of 640 of the button above.
    MenuKit::Button(p, "HelpButton", Tr("Help"), ButtonStyle::Blue, {0.5f, 1}, {-165, -1340}, {310, 120},
                    "OnHelpButtonPressed", [self] {
                        if (self) self->OnHelpButtonPressed();
                    });
    MenuKit::Button(p, "InfoButton", Tr("About"), ButtonStyle::Blue, {0.5f, 1}, {165, -1340}, {310, 120},
                    "OnInfoButtonPressed", [self] {
                        if (self) self->OnInfoButtonPressed();
                    });
    // Anchored to the panel's bottom edge, unlike the rows above. In a panel of 1720 its centre is
    // 1590 below the top, so a change of the panel's height moves it against the rows.
    MenuKit::Button(p, "SaveButton", Tr("Save"), ButtonStyle::Green, {0.5f, 0}, {0, 130}, {480, 150},
                    "OnSaveButtonPressed",
                    [self] {
                        if (self) self->OnSaveButtonPressed();
                    })
        ->defaultFocus = true;
    MenuKit::CloseButton(p, "OnCloseButtonPressed", [self] {
        if (self) self->OnCloseButtonPressed();
    });
    // The root is returned, not the panel, because the root carries the popup component.
    return f.root;
}

// Builds seven day cards, four above three, and one button. The cards start in the inactive look
// with a coin, no amount and no tick; the popup component gets the widgets and fills them in.
GameObject* BuildDailyBonusPopup(Transform* parent) {
    Context& ctx = Context::Current();
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "DailyBonusPopup", {980, 1240}, Tr("Daily Bonus"));
    auto* popup = f.root->AddComponent<Popups::DailyBonusPopup>();
    auto self = HandleOf(popup);
    Transform* p = f.panel;
    // The two backgrounds are made once and shared by name among the seven cards.
    const std::string active = Kit::RoundedRect(ctx, 200, 260, 36, 0xfff1a8, 0xffc94a, 0x8a5a10, 7);
    const std::string inactive = Kit::RoundedRect(ctx, 200, 260, 36, 0xf1e6d0, 0xd9c8a8, 0xa08a68, 7);
    for (int i = 0; i < 7; ++i) {
        const int rowIndex = i < 4 ? 0 : 1;
        const int inRow = rowIndex == 0 ? 4 : 3;
        const int col = rowIndex == 0 ? i : i - 4;
        // Centres a row of cards 220 apart. In the upper row of four, column 0 gives (0 - 1.5) x
        // 220 = -330 and column 3 gives 330. In the lower row of three, day 5 is column 0 at -220
        // and day 7 is at 220. Cards 200 wide leave gaps of 20.
        const float x = (static_cast<float>(col) - (static_cast<float>(inRow) - 1) / 2) * 220.0f;
        const float y = rowIndex == 0 ? -330.0f : -630.0f;
        Image* bg = Ui::MakeImage(p, fmt::format("Day{}", i + 1), inactive);
        bg->raycastTarget = false;
        RectTransform* rt = bg->GetComponent<RectTransform>();
        Ui::Place(rt, {0.5f, 1}, {x, y}, {200, 260});
        rt->pivot = {0.5f, 0.5f};
        rt->SetAnchoredPosition({x, y});
        // fmt::runtime is needed because the format string is a translation, known only at run
        // time. A translation has to stay a valid format string, as fmt throws on a malformed one.
        Kit::MakeLabel(bg->transform(), "DayLabel", fmt::format(fmt::runtime(Tr("Day {}")), i + 1), 40, {0.5f, 1},
                       {0, -36}, {190, 50});
        auto* widget = bg->gameObject()->AddComponent<UI::DailyBonusWidget>();
        // The widget receives the image and both sprite names, so it can change its look without
        // knowing how the sprites are made.
        widget->bgImage = bg;
        widget->activeBgSprite = active;
        widget->inactiveBgSprite = inactive;
        widget->itemImage = Kit::MakeIcon(bg->transform(), "Item", "Coin", {0.5f, 0.5f}, {0, 0}, {120, 120});
        widget->amountText = Kit::MakeLabel(bg->transform(), "Amount", "", 46, {0.5f, 0}, {0, 40}, {190, 56});
        widget->tickImage = Kit::MakeIcon(bg->transform(), "Tick", "Icon_Tick", {0.5f, 0.5f}, {52, -30}, {62, 62});
        // The tick is hidden through its object, so showing it means making that object active
        // again.
        widget->tickImage->gameObject()->SetActive(false);
        // Cards are added in day order: items[0] is day 1 and items[6] is day 7.
        popup->items.push_back(widget);
    }
    // No close button is added in this builder, unlike in the others, so Collect is the one
    // control it gives the player.
    MenuKit::Button(p, "CollectButton", Tr("Collect"), ButtonStyle::Green, {0.5f, 0}, {0, 150}, {500, 160},
                    "OnButtonPressed",
                    [self] {
                        if (self) self->OnButtonPressed();
                    })
        ->defaultFocus = true;
    return f.root;
}

// The wheel: eight coloured slices clockwise from the top, in wheel order.
std::string WheelSprite(Context& ctx) {
    // The drawing takes no parameters, so one fixed name is enough: the first call draws and
    // stores the wheel, later calls return the name at once.
    std::string name = "gen/spin_wheel";
    if (ctx.assets.GeneratedSprite(name)) return name;
    static const char* const kColours[8] = {"#2c4fb8", "#45be48", "#ffd43c", "#ff8a26",
                                            "#ff7fb6", "#ef3a4a", "#9f5cf0", "#6fd0ff"};
    constexpr float c = 400, r = 380;
    std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 800 800">)svg";
    // The rim reaches the edge of the picture exactly: a radius of 396 plus half the stroke of 8
    // gives 400.
    svg +=
        fmt::format(R"svg(<circle cx="{0}" cy="{0}" r="396" fill="#ffc94a" stroke="#6b3208" stroke-width="8"/>)svg", c);
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < 8; ++i) {
        // Slice i is centred on i x 45 degrees clockwise from the top.
        const float a0 = (static_cast<float>(i) * 45.0f - 22.5f - 90.0f) * kPi / 180.0f;
        const float a1 = (static_cast<float>(i) * 45.0f + 22.5f - 90.0f) * kPi / 180.0f;
        // Slices end at 358, which leaves a golden ring between them and the rim for the dots.
        const float rr = r - 22;
        // Path of one slice: from the centre to the first edge, along the arc, and back. The arc
        // flags 0 and 1 choose the short way round, clockwise. Slice 0 has its arc from (263.0,
        // 69.3) to (537.0, 69.3).
        svg += fmt::format(
            R"svg(<path d="M{0} {0} L{1:.1f} {2:.1f} A{3} {3} 0 0 1 {4:.1f} {5:.1f} Z" fill="{6}" stroke="#2a1f3d" stroke-width="6"/>)svg",
            c, c + rr * std::cos(a0), c + rr * std::sin(a0), rr, c + rr * std::cos(a1), c + rr * std::sin(a1),
            kColours[i]);
    }
    // Sixteen dots on the ring, 22.5 degrees apart, so they fall in turn on the middle of a slice
    // and on a border between two. With its stroke a dot covers radii 366.5 to 387.5 and stays
    // inside the ring.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f * kPi / 180.0f;
        svg += fmt::format(
            R"svg(<circle cx="{:.1f}" cy="{:.1f}" r="9" fill="#fff8e6" stroke="#6b3208" stroke-width="3"/>)svg",
            c + 377 * std::cos(a), c + 377 * std::sin(a));
    }
    // The hub comes after the slices because SVG paints in document order; it covers the point
    // where they meet.
    svg +=
        fmt::format(R"svg(<circle cx="{0}" cy="{0}" r="70" fill="#fff4d6" stroke="#2a1f3d" stroke-width="8"/>)svg", c);
    svg +=
        fmt::format(R"svg(<circle cx="{0}" cy="{0}" r="30" fill="#ffc94a" stroke="#6b3208" stroke-width="5"/>)svg", c);
    svg += "</svg>";
    ctx.assets.AddGeneratedSprite(name, svg);
    return name;
}

// Builds the wheel, its eight prize slots, a fixed pointer and the spin button. Index i means the
// same slot in the sprite's slices, the clip names, slotAnimators and slots, so a new order has to
// be applied to all of them.
GameObject* BuildSpinWheelPopup(Transform* parent) {
    Context& ctx = Context::Current();
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "SpinWheelPopup", {1000, 1500}, Tr("Prize Wheel"));
    auto* popup = f.root->AddComponent<Popups::SpinWheelPopup>();
    auto self = HandleOf(popup);
    Transform* p = f.panel;

    Image* wheel = Ui::MakeImage(p, "Wheel", WheelSprite(ctx));
    wheel->raycastTarget = false;
    RectTransform* wrt = wheel->GetComponent<RectTransform>();
    Ui::Place(wrt, {0.5f, 1}, {0, -600}, {820, 820});
    // The centred pivot makes the wheel turn about its middle.
    wrt->pivot = {0.5f, 0.5f};
    wrt->SetAnchoredPosition({0, -600});
    auto* animator = wheel->gameObject()->AddComponent<Animator>();
    // Four whole turns, slowing down, to the slot's angle; `sign` -1 turns the other way
    // at the same pace (the prizes on the wheel, which so stay upright).
    auto addSpins = [](Animator* to, float sign) {
        // Adds one clip per slot, named after it, so that a spin to a slot is started by its name
        // on the wheel and on the slots alike.
        for (int i = 0; i < 8; ++i) {
            AnimationClip clip;
            clip.name = Popups::SpinWheelPopup::SlotNames()[static_cast<size_t>(i)];
            clip.duration = 4.0f;
            // Without this the wheel would not be held at the chosen slot once the clip is over.
            clip.holdLastFrame = true;
            // If SlotAngle gives 45, the wheel turns to 1440 + 45 = 1485 degrees and a slot to
            // -1485. Both clips share their length and easing, so the two turns cancel out at each
            // moment and not just at the end.
            clip.rotation.keys = {{0.0f, 0.0f, Ease::Linear},
                                  {4.0f, sign * (4 * 360.0f + Popups::SpinWheelPopup::SlotAngle(i)), Ease::OutQuad}};
            to->AddClip(clip);
        }
    };
    addSpins(animator, 1.0f);
    popup->wheelAnimator = animator;
    auto* spinWheel = wheel->gameObject()->AddComponent<Popups::SpinWheel>();
    spinWheel->popup = popup;
    // Only the wheel's animator reports the end of a clip. The eight slot animators get no such
    // callback here, so one spin is reported once and not nine times.
    animator->onClipEnd = [w = Handle<Popups::SpinWheel>(spinWheel)](const std::string&) {
        if (w) w->OnSpinWheelAnimationFinished();
    };
    for (int i = 0; i < 8; ++i) {
        // Each prize sits in its slice and reads upright wherever the wheel turns it.
        const float deg = static_cast<float>(i) * 45.0f;
        const float rad = deg * 3.14159265f / 180.0f;
        // Sine gives x and cosine gives y because the angle starts at the top and runs clockwise
        // while y points up here. Slot 0 is at (0, 270) and slot 2 at (270, 0), on the slices with
        // the same numbers.
        RectTransform* slot = Box(wheel->transform(), fmt::format("Slot{}", i), {0.5f, 0.5f},
                                  {270 * std::sin(rad), 270 * std::cos(rad)}, {170, 200});
        // As a child of the wheel the slot is carried round with it; its own animator turns it
        // back.
        popup->slotAnimators[static_cast<size_t>(i)] = slot->gameObject()->AddComponent<Animator>();
        addSpins(popup->slotAnimators[static_cast<size_t>(i)], -1.0f);
        auto* widget = slot->gameObject()->AddComponent<UI::SpinWheelWidget>();
        widget->itemImage = Kit::MakeIcon(slot->transform(), "Item", "Coin", {0.5f, 0.5f}, {0, 20}, {110, 110});
        Text* amount = Ui::MakeText(slot->transform(), "Amount", "", 48, Kit::Palette::Cream);
        amount->outlineColor = Kit::Palette::Outline;
        amount->outlineWidth = 6;
        Ui::Place(amount->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, -60}, {170, 60});
        amount->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        amount->GetComponent<RectTransform>()->SetAnchoredPosition({0, -60});
        widget->amountText = amount;
        popup->slots[static_cast<size_t>(i)] = widget;
    }
    // The pointer is a child of the panel, not of the wheel, so it stays still during a spin. It
    // is made after the wheel because it overlaps the wheel's top edge.
    Kit::MakeIcon(p, "Pointer", "Wheel_Pointer", {0.5f, 1}, {0, -205}, {120, 140});

    // The button's own caption is empty, since a label, a coin, a cost and a "Free" text are
    // placed on it separately below.
    auto* spin = MenuKit::Button(p, "SpinButton", "", ButtonStyle::Green, {0.5f, 0}, {0, 150}, {520, 170},
                                 "OnSpinButtonPressed", [self] {
                                     if (self) self->OnSpinButtonPressed();
                                 });
    spin->defaultFocus = true;
    popup->spinButton = spin;
    Text* label = Ui::MakeText(spin->transform(), "Label", Tr("Spin"), 70, Kit::Palette::Cream);
    label->outlineColor = Color::Hex(0x1f4a17);
    label->outlineWidth = 6;
    Ui::Place(label->GetComponent<RectTransform>(), {0, 0.5f}, {40, 0}, {220, 120});
    label->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    popup->coinImage = Kit::MakeIcon(spin->transform(), "Coin", "Coin", {1, 0.5f}, {-190, 0}, {90, 90});
    popup->costText = Ui::MakeText(spin->transform(), "Cost", "0", 64, Kit::Palette::Cream);
    popup->costText->outlineColor = Color::Hex(0x1f4a17);
    popup->costText->outlineWidth = 6;
    Ui::Place(popup->costText->GetComponent<RectTransform>(), {1, 0.5f}, {-30, 0}, {140, 110});
    popup->costText->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    // Takes up the place of the coin and the cost at the right of the button. The popup holds all
    // three and can show either the price or this text.
    popup->freeText = Ui::MakeText(spin->transform(), "Free", Tr("Free"), 64, Kit::Palette::Gold);
    popup->freeText->outlineColor = Color::Hex(0x1f4a17);
    popup->freeText->outlineWidth = 6;
    Ui::Place(popup->freeText->GetComponent<RectTransform>(), {1, 0.5f}, {-40, 0}, {220, 110});
    popup->freeText->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    // Hidden at first, so a new popup shows the coin and the cost.
    popup->freeText->gameObject()->SetActive(false);
    MenuKit::CloseButton(p, "OnCloseButtonPressed", [self] {
        if (self) self->OnCloseButtonPressed();
    });
    return f.root;
}

// Shows one prize as picture, amount and name. The coin and the empty texts are starting values
// for the popup component to replace.
GameObject* BuildSpinWheelPrizePopup(Transform* parent) {
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "SpinWheelPrizePopup", {820, 900}, Tr("You won!"));
    auto* popup = f.root->AddComponent<Popups::SpinWheelPrizePopup>();
    auto self = HandleOf(popup);
    popup->sprites = UI::PrizeSprites();
    Kit::MakeWell(f.panel, "Well", {0.5f, 1}, {0, -370}, {420, 380});
    popup->image = Kit::MakeIcon(f.panel, "Prize", "Coin", {0.5f, 1}, {0, -330}, {240, 240});
    popup->text = Kit::MakeLabel(f.panel, "Amount", "", 80, {0.5f, 1}, {0, -510}, {380, 100});
    popup->nameText = Kit::MakeLabel(f.panel, "PrizeName", "", 64, {0.5f, 1}, {0, -620}, {700, 90});
    MenuKit::Button(f.panel, "OkButton", Tr("OK"), ButtonStyle::Green, {0.5f, 0}, {0, 140}, {420, 150},
                    "OnButtonPressed",
                    [self] {
                        if (self) self->OnButtonPressed();
                    })
        ->defaultFocus = true;
    // The cross calls the same handler as OK, so both ways of leaving the popup have the same
    // effect.
    MenuKit::CloseButton(f.panel, "OnButtonPressed", [self] {
        if (self) self->OnButtonPressed();
    });
    return f.root;
}

}  // namespace

// Stores the builders without running them; a popup is built when its template is instantiated.
// The names are the keys that callers use, so a renamed entry has to be renamed there too.
void RegisterMenuPopups(Context& ctx) {
    ctx.templates.Register("Popups/SettingsPopup", BuildSettingsPopup);
    ctx.templates.Register("Popups/DailyBonusPopup", BuildDailyBonusPopup);
    ctx.templates.Register("Popups/SpinWheelPopup", BuildSpinWheelPopup);
    ctx.templates.Register("Popups/SpinWheelPrizePopup", BuildSpinWheelPrizePopup);
}

}  // namespace Quillfen::Game::Templates
