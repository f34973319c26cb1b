/*
 * Lays out the shop popups, the coin pack row and the two economy bars, and registers their
 * builders by name. Each popup builder makes a frame, adds the popup component to its root, then
 * creates the widgets and stores pointers to those the component works with in its fields. The
 * component comes before the buttons because their click lambdas capture its pointer; those
 * buttons sit below the object that carries it. Texts such as "0" and "Full" are starting values,
 * and nothing here reads prices or balances.
 */
#include "game/templates/ShopPopups.h"

#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/IapRow.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"
#include "game/ui/rewards/BuyCoinsBar.h"
#include "game/ui/rewards/BuyLivesBar.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using namespace Kit;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

// A grey button face of the kit's look, for buttons that cannot be pressed.
std::string GreyFace(Vec2 size) {
    return RoundedRect(Context::Current(), size.x, size.y, size.y * 0.42f, 0xd2cad8, 0x8f8698, 0x3e3944, 8);
}
// The same arguments as MakeButton's green face, so for an equal size RoundedRect returns the same
// name and no second picture is made.
std::string GreenFace(Vec2 size) {
    return RoundedRect(Context::Current(), size.x, size.y, size.y * 0.42f, 0x8be05a, 0x3f9d2c, 0x1f4a17, 8);
}

// A coin and a number side by side in a well.
Text* CoinCounter(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, float width) {
    MakeWell(parent, name + "Well", anchor, offset, {width, 110});
    MakeIcon(parent, name + "Coin", "Coin", anchor, offset - Vec2{width / 2 - 60, 0}, {90, 90});
    return MakeLabel(parent, name, "0", 64, anchor, offset + Vec2{40, 0}, {width - 140, 100});
}

// The object is a small 10 x 10 rectangle that serves as the point of the effect; the picture size
// and distance are set on the component. The caller keeps the returned pointer, as nothing is
// started here.
UI::UiSparkles* Burst(Transform* parent, const std::string& sprite, Vec2 offset) {
    RectTransform* rt = CreateUiObject("Burst", parent);
    Ui::Place(rt, kCentre, offset, {10, 10});
    rt->pivot = kCentre;
    rt->SetAnchoredPosition(offset);
    auto* burst = rt->gameObject()->AddComponent<UI::UiSparkles>();
    burst->sprite = sprite;
    burst->color = Color::White();
    burst->size = 72;
    burst->distance = 340;
    return burst;
}

GameObject* BuildBuyLivesPopup(Transform* parent) {
    PopupFrame f = MakePopupFrame(parent, "BuyLivesPopup", {900, 1040}, Tr("Lives"));
    auto* popup = f.root->AddComponent<Popups::BuyLivesPopup>();
    MakeCloseButton(f.panel, "OnCloseButtonPressed", [popup] { popup->OnCloseButtonPressed(); });
    // Five hearts from left to right with centres at -300, -150, 0, 150 and 300; at 130 wide they
    // leave gaps of 20. Each starts with the "off" sprite, and their order in lifeImages is the
    // order on screen.
    for (int i = 0; i < 5; ++i)
        popup->lifeImages.push_back(MakeIcon(f.panel, "Life", "Heart_Off", kCentre,
                                             {-300.0f + 150.0f * static_cast<float>(i), 270}, {130, 130}));
    MakeLabel(f.panel, "NextLifeTitle", Tr("Next life in"), 50, kCentre, {0, 120}, {700, 70}, Palette::Muted);
    MakeWell(f.panel, "TimeWell", kCentre, {0, 30}, {360, 110});
    popup->timeToNextLifeText = MakeLabel(f.panel, "TimeToNextLife", Tr("Full"), 70, kCentre, {0, 30}, {340, 100});
    MakeLabel(f.panel, "RefillTitle", Tr("Refill all your lives"), 50, kCentre, {0, -100}, {760, 70});
    const Vec2 buttonSize{560, 170};
    // The label is empty so that the coin and the cost can share the face; both become children of
    // the button and move with it.
    Core::AnimatedButton* refill =
        MakeButton(f.panel, "RefillButton", "", ButtonStyle::Green, kCentre, {0, -270}, buttonSize,
                   "OnRefillButtonPressed", [popup] { popup->OnRefillButtonPressed(); });
    MakeIcon(refill->transform(), "Coin", "Coin", kCentre, {-120, 0}, {100, 100});
    popup->refillCostText =
        MakeLabel(refill->transform(), "RefillCost", "0", 80, kCentre, {50, 0}, {260, 120}, Palette::Cream);
    // MakeLabel removed the outline. This puts back the one a green button's own label would have,
    // in the colour of its rim.
    popup->refillCostText->outlineColor = Color::Hex(0x1f4a17);
    popup->refillCostText->outlineWidth = 6;
    popup->refillButton = refill;
    popup->refillButtonImage = refill->GetComponent<Image>();
    refill->defaultFocus = true;
    // Made at the button's own size, so the disabled face needs no scaling when it replaces the
    // green one.
    popup->refillButtonDisabledSprite = GreyFace(buttonSize);
    // Centred on the row of hearts, which is also at y 270.
    popup->lifeParticles = Burst(f.panel, "Heart", {0, 270});
    return f.root;
}

GameObject* BuildIapRow(Transform* parent) {
    Context& ctx = Context::Current();
    const Vec2 size{860, 170};
    Image* back =
        Ui::MakeImage(parent, "IapRow", RoundedRect(ctx, size.x, size.y, 50, 0xfff8e6, 0xf7e2bb, 0xc9a877, 6));
    back->raycastTarget = false;
    RectTransform* rt = back->GetComponent<RectTransform>();
    // Half the height below the parent's top puts the row's upper edge on it: the centre is at -85
    // and the row is 170 high. At 860 wide it leaves 20 on each side of the 900 wide list in the
    // coins popup.
    Ui::Place(rt, {0.5f, 1}, {0, -size.y / 2}, size);
    rt->pivot = kCentre;
    rt->SetAnchoredPosition({0, -size.y / 2});
    auto* row = back->gameObject()->AddComponent<Popups::IapRow>();
    Transform* t = back->transform();
    row->coinsImage = MakeIcon(t, "CoinsImage", "Coins_VerySmall", {0, 0.5f}, {120, 0}, {160, 128});
    // Scaling enlarges the 160 x 128 box to 184 x 147.2 around its centre, still within the row's
    // height of 170.
    row->coinsImage->transform()->localScale = {1.15f, 1.15f};
    row->coinIcons = {"Coins_VerySmall",   "Coins_Small", "Coins_MediumSmall",
                      "Coins_MediumLarge", "Coins_Large", "Coins_VeryLarge"};
    row->numCoinsText = MakeLabel(t, "NumCoins", "0", 72, kCentre, {-60, 0}, {300, 110});
    Core::AnimatedButton* buy =
        MakeButton(t, "PurchaseButton", Tr("Free"), ButtonStyle::Green, {1, 0.5f}, {-150, 0}, {250, 120},
                   "OnPurchaseButtonPressed", [row] { row->OnPurchaseButtonPressed(); });
    buy->defaultFocus = true;  // the first row's, in reading order
    // This is the label MakeButton created. It exists because the text passed is not empty; with
    // an empty label there would be no Text to find.
    row->priceText = buy->GetComponentInChildren<Text>();
    // Badges over the top edge.
    Image* popular = Ui::MakeImage(t, "MostPopular", RoundedRect(ctx, 260, 60, 26, 0xffc160, 0xf07d1a, 0x6b3208, 5));
    popular->raycastTarget = false;
    Ui::Place(popular->GetComponent<RectTransform>(), {0.5f, 1}, {40, 10}, {260, 60});
    MakeLabel(popular->transform(), "Label", Tr("Most popular"), 34, kCentre, {0, 0}, {250, 56}, Palette::Cream);
    row->mostPopular = popular->gameObject();
    Image* best = Ui::MakeImage(t, "BestValue", RoundedRect(ctx, 260, 60, 26, 0xc79bff, 0x7a45c9, 0x34195c, 5));
    best->raycastTarget = false;
    Ui::Place(best->GetComponent<RectTransform>(), {0.5f, 1}, {40, 10}, {260, 60});
    MakeLabel(best->transform(), "Label", Tr("Best value"), 34, kCentre, {0, 0}, {250, 56}, Palette::Cream);
    row->bestValue = best->gameObject();
    Image* discount = Ui::MakeImage(t, "Discount", RoundedRect(ctx, 120, 70, 30, 0xff8a7a, 0xd8342b, 0x5e1210, 5));
    discount->raycastTarget = false;
    // Place puts the pivot at the top left, so the badge starts 20 in from the row's left end and
    // 20 of its 70 rise above the top edge.
    Ui::Place(discount->GetComponent<RectTransform>(), {0, 1}, {20, 20}, {120, 70});
    row->discountText = MakeLabel(discount->transform(), "Label", "", 38, kCentre, {0, 0}, {116, 64}, Palette::Cream);
    row->discount = discount->gameObject();
    return back->gameObject();
}

GameObject* BuildBuyCoinsPopup(Transform* parent) {
    PopupFrame f = MakePopupFrame(parent, "BuyCoinsPopup", {960, 1560}, Tr("Coins"));
    auto* popup = f.root->AddComponent<Popups::BuyCoinsPopup>();
    MakeCloseButton(f.panel, "OnCloseButtonPressed", [popup] { popup->OnCloseButtonPressed(); });
    popup->numCoinsText = CoinCounter(f.panel, "NumCoins", {0.5f, 1}, {0, -190}, 420);
    // An empty container; the rows come from the separate "Popups/IapRow" template. It runs from
    // 300 to 1460 below the panel's top, leaving 100 at the bottom. Six rows of 170 would take
    // 1020 of its 1160, with 140 left for gaps.
    RectTransform* list = CreateUiObject("IapItems", f.panel);
    Ui::Place(list, {0.5f, 1}, {0, -300}, {900, 1160});
    popup->iapItemsParent = list->transform();
    popup->coinsParticles = Burst(f.panel, "Coin", {0, 560});
    return f.root;
}

GameObject* BuildBuyBoostersPopup(Transform* parent) {
    PopupFrame f = MakePopupFrame(parent, "BuyBoostersPopup", {900, 1180}, Tr("Booster"));
    auto* popup = f.root->AddComponent<Popups::BuyBoostersPopup>();
    // The ribbon's text doubles as the booster's name, so the title passed to MakePopupFrame must
    // not be empty, or this pointer would be null.
    popup->boosterNameText = f.title;
    MakeCloseButton(f.panel, "OnCloseButtonPressed", [popup] { popup->OnCloseButtonPressed(); });
    popup->numCoinsText = CoinCounter(f.panel, "NumCoins", {0.5f, 1}, {0, -190}, 380);
    // Sits on the right end of the counter: the well ends at 190 and the button spans 108 to 192
    // on the same line. The field holds the object, not the button component, so the whole button
    // can be shown or hidden.
    popup->coinsShopButton = MakeIconButton(f.panel, "CoinsShopButton", "Icon_Plus", ButtonStyle::Green, {0.5f, 1},
                                            {150, -190}, 84, "OpenCoinsPopup", [popup] { popup->OpenCoinsPopup(); })
                                 ->gameObject();
    MakeWell(f.panel, "PictureWell", kCentre, {0, 150}, {360, 360});
    popup->boosterImage = MakeIcon(f.panel, "BoosterImage", "Booster_Lollipop", kCentre, {0, 150}, {128, 128});
    // 128 scaled by 2.2 is 281.6, which leaves about 39 on each side inside the 360 well.
    popup->boosterImage->transform()->localScale = {2.2f, 2.2f};
    // The amount and the "x" before it lie over the lower right corner of the picture well, so
    // they get outlines to stay readable on the art.
    Text* amount = MakeLabel(f.panel, "BoosterAmount", "1", 80, kCentre, {170, 20}, {160, 100}, Palette::Cream);
    amount->outlineColor = Palette::Outline;
    amount->outlineWidth = 8;
    popup->boosterAmountText = amount;
    MakeLabel(f.panel, "Times", "x", 56, kCentre, {110, 16}, {60, 80}, Palette::Cream)->outlineWidth = 7;
    popup->boosterDescriptionText = MakeLabel(f.panel, "BoosterDescription", "", 52, kCentre, {0, -110}, {760, 150});
    const Vec2 buttonSize{520, 170};
    Core::AnimatedButton* buy = MakeButton(f.panel, "BuyButton", "", ButtonStyle::Green, kCentre, {0, -350}, buttonSize,
                                           "OnBuyButtonPressed", [popup] { popup->OnBuyButtonPressed(); });
    MakeIcon(buy->transform(), "Coin", "Coin", kCentre, {-110, 0}, {100, 100});
    popup->boosterCostText =
        MakeLabel(buy->transform(), "BoosterCost", "0", 80, kCentre, {50, 0}, {240, 120}, Palette::Cream);
    popup->boosterCostText->outlineColor = Color::Hex(0x1f4a17);
    popup->boosterCostText->outlineWidth = 6;
    popup->button = buy;
    buy->defaultFocus = true;
    popup->buttonImage = buy->GetComponent<Image>();
    // Leads to the same handler as the plus button. It starts hidden, and since it is focusable by
    // default like the buy button, which one takes the focus depends on which is in use.
    Core::AnimatedButton* more =
        MakeButton(f.panel, "GetCoinsButton", Tr("Get coins"), ButtonStyle::Blue, kCentre, {0, -500}, {420, 110},
                   "OpenCoinsPopup", [popup] { popup->OpenCoinsPopup(); });
    more->defaultFocus = true;  // the buy button is off then
    more->gameObject()->SetActive(false);
    popup->getCoinsButton = more->gameObject();
    popup->coinParticles = Burst(f.panel, "Coin", {0, -350});
    return f.root;
}

// The dark rounded pill the bars sit on.
Image* BarBack(Transform* parent, const std::string& name, float x, float y) {
    Image* back =
        Ui::MakeImage(parent, name, RoundedRect(Context::Current(), 420, 120, 56, 0x3b2a5c, 0x231838, 0x140d22, 6));
    RectTransform* rt = back->GetComponent<RectTransform>();
    Ui::Place(rt, {0.5f, 1}, {x, y}, {420, 120});
    rt->pivot = kCentre;
    rt->SetAnchoredPosition({x, y});
    return back;
}

}  // namespace

UI::BuyCoinsBar* MakeBuyCoinsBar(Transform* parent, float x, float y) {
    Image* back = BarBack(parent, "BuyCoinsBar", x, y);
    auto* bar = back->gameObject()->AddComponent<UI::BuyCoinsBar>();
    // The coin sticks out 20 past the left end and the plus button 30 past the right one. The
    // number's box, from 85 to 315 of the 420, lies between their centres.
    bar->coinImage = MakeIcon(back->transform(), "Coin", "Coin", {0, 0.5f}, {40, 0}, {120, 120});
    bar->numCoinsText =
        MakeLabel(back->transform(), "NumCoins", "0", 62, kCentre, {-10, 0}, {230, 100}, Palette::Cream);
    MakeIconButton(back->transform(), "BuyButton", "Icon_Plus", ButtonStyle::Green, {1, 0.5f}, {-20, 0}, 100,
                   "OnBuyButtonPressed", [bar] { bar->OnBuyButtonPressed(); });
    return bar;
}

UI::BuyLivesBar* MakeBuyLivesBar(Transform* parent, float x, float y) {
    Image* back = BarBack(parent, "BuyLivesBar", x, y);
    auto* bar = back->gameObject()->AddComponent<UI::BuyLivesBar>();
    bar->lifeImage = MakeIcon(back->transform(), "Life", "Heart", {0, 0.5f}, {40, 0}, {130, 130});
    // A child of the heart and not of the bar, so the count follows the heart when that is moved
    // or scaled.
    Text* count =
        MakeLabel(bar->lifeImage->transform(), "NumLives", "0", 56, kCentre, {0, 4}, {120, 90}, Palette::Cream);
    count->outlineColor = Color::Hex(0x421426);
    count->outlineWidth = 7;
    bar->numLivesText = count;
    bar->timeToNextLifeText =
        MakeLabel(back->transform(), "TimeToNextLife", Tr("Full"), 54, kCentre, {10, 0}, {200, 100}, Palette::Cream);
    Core::AnimatedButton* plus =
        MakeIconButton(back->transform(), "BuyButton", "Icon_Plus", ButtonStyle::Green, {1, 0.5f}, {-20, 0}, 100,
                       "OnBuyButtonPressed", [bar] { bar->OnBuyButtonPressed(); });
    bar->buttonImage = plus->GetComponent<Image>();
    // Relies on the child name given by MakeIconButton. If it is renamed there, buttonIcon is
    // simply not set here.
    if (Transform* icon = plus->transform()->Find("Icon")) bar->buttonIcon = icon->GetComponent<Image>();
    // The same 100 x 100 face the plus button was built with, so going back from the grey sprite
    // restores its first look.
    bar->enabledButtonSprite = GreenFace({100, 100});
    bar->disabledButtonSprite = GreyFace({100, 100});
    return bar;
}

// Hands over the builders themselves, so no popup is laid out at this point. The bars need small
// lambdas because their functions also take a position and return the component, while a template
// returns the object.
void RegisterShopPopups(Context& ctx) {
    ctx.templates.Register("Popups/BuyLivesPopup", BuildBuyLivesPopup);
    ctx.templates.Register("Popups/BuyCoinsPopup", BuildBuyCoinsPopup);
    ctx.templates.Register("Popups/IapRow", BuildIapRow);
    ctx.templates.Register("Popups/BuyBoostersPopup", BuildBuyBoostersPopup);
    ctx.templates.Register("UI/BuyCoinsBar",
                           [](Transform* parent) { return MakeBuyCoinsBar(parent, 0, -80)->gameObject(); });
    ctx.templates.Register("UI/BuyLivesBar",
                           [](Transform* parent) { return MakeBuyLivesBar(parent, 0, -80)->gameObject(); });
}

}  // namespace Quillfen::Game::Templates
