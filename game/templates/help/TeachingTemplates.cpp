/*
 * Lays out the teaching screens: the feature card popup, the "How to play" popup with a picture
 * for each page, and the lesson overlay shown over the board. Each builder adds its component
 * first, then fills its fields with the widgets it will update. Click lambdas hold a Handle to the
 * component and test it before the call, so they do nothing once it is empty. Most page texts
 * start empty here and are left to the components.
 */
#include "game/templates/help/TeachingTemplates.h"

#include <string>
#include <vector>

#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SafeArea.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/tutorial/FeatureCardPopup.h"
#include "game/popups/tutorial/HowToPlayPopup.h"
#include "game/scenes/tutorial/LevelLesson.h"
#include "game/templates/MenuKit.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using Kit::ButtonStyle;
namespace Palette = Kit::Palette;

namespace {

// One sprite of a picture, turned by `degrees`.
Image* Piece(Transform* parent, const char* sprite, Vec2 at, float size, float degrees = 0) {
    Image* image = Kit::MakeIcon(parent, sprite, sprite, {0.5f, 0.5f}, at, {size, size});
    image->transform()->localRotation = degrees;
    return image;
}

// The pictures of "How to play", one a page, drawn from the game's own pieces.
GameObject* PagePicture(Transform* parent, int page) {
    RectTransform* box = CreateUiObject("Picture" + std::to_string(page + 1), parent);
    // Fills the picture well, so the positions below are measured from the well's centre; its 840
    // x 320 allows 420 to each side.
    box->Stretch();
    Transform* t = box->transform();
    switch (page) {
        case 0:  // turning
            Piece(t, "Link_Blue", {-200, 0}, 190);
            Piece(t, "Arrow_Down", {0, 0}, 110, 90);
            Piece(t, "Link_Blue", {200, 0}, 190, 90);
            break;
        case 1:  // a line
            // Three links at -190, 0 and 190, each given a quarter turn, with the tick up and to
            // the right of them.
            for (int i = 0; i < 3; ++i) Piece(t, "Link_Red", {-190.0f + 190.0f * static_cast<float>(i), 0}, 180, 90);
            Piece(t, "Icon_Tick", {300, 90}, 90);
            break;
        case 2:  // specials
            Piece(t, "Striped_Green_H", {-230, 0}, 180);
            Piece(t, "Wrapped_Purple", {0, 0}, 180);
            Piece(t, "ColorBomb", {230, 0}, 180);
            break;
        // The braces keep the sprites array local to this case. Without them the later labels
        // would jump over its initialisation, which C++ does not allow.
        case 3: {  // layers and blockers
            const char* sprites[] = {"Honey", "Ice", "Syrup2", "Padlock", "Marshmallow"};
            // Centres run from -300 to 300 in steps of 150, so pieces of 140 leave gaps of 10. The
            // loop's bound has to match the array's length.
            for (int i = 0; i < 5; ++i) Piece(t, sprites[i], {-300.0f + 150.0f * static_cast<float>(i), 0}, 140);
            break;
        }
        case 4:  // goals and stars
            Piece(t, "Star", {-190, -20}, 160);
            Piece(t, "Star", {0, 20}, 200);
            Piece(t, "Star", {190, -20}, 160);
            break;
        case 5: {  // boosters
            const char* sprites[] = {"Booster_Lollipop", "Booster_Bomb", "Booster_Switch", "Booster_ColorBomb"};
            // Four pieces centred at -270, -90, 90 and 270, which keeps the row symmetric about
            // the middle.
            for (int i = 0; i < 4; ++i) Piece(t, sprites[i], {-270.0f + 180.0f * static_cast<float>(i), 0}, 160);
            break;
        }
        default:  // lives and coins
            Piece(t, "Heart", {-130, 0}, 200);
            Piece(t, "Coin", {130, 0}, 190);
            break;
    }
    return box->gameObject();
}

GameObject* BuildFeatureCardPopup(Transform* parent) {
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "FeatureCardPopup", {900, 1120}, Tr("New!"));
    auto* p = f.root->AddComponent<Popups::FeatureCardPopup>();
    Handle<Popups::FeatureCardPopup> self(p);
    // The ribbon keeps "New!" for each card, and this second title below it is the one the
    // component can change.
    p->titleText = Kit::MakeLabel(f.panel, "CardTitle", "", 66, {0.5f, 1}, {0, -190}, {800, 90}, Color::Hex(0xd9487a));
    Kit::MakeWell(f.panel, "PictureWell", {0.5f, 1}, {0, -430}, {360, 340});
    // Shares its centre with the well and is smaller, 250 within 360 x 340, so a rim of the well
    // stays visible. "Honey" is the starting sprite.
    p->picture = Kit::MakeIcon(f.panel, "Picture", "Honey", {0.5f, 1}, {0, -430}, {250, 250});
    p->sentenceText = Kit::MakeLabel(f.panel, "Sentence", "", 50, {0.5f, 1}, {0, -730}, {800, 220});
    p->pageText = Kit::MakeLabel(f.panel, "Page", "", 40, {0.5f, 0}, {0, 245}, {300, 56}, Palette::Muted);
    Core::AnimatedButton* next = MenuKit::Button(f.panel, "NextButton", Tr("OK"), ButtonStyle::Green, {0.5f, 0},
                                                 {0, 130}, {420, 150}, "OnNextButtonPressed", [self] {
                                                     if (self) self->OnNextButtonPressed();
                                                 });
    // Kept so that the component can change the button's wording, which starts as "OK".
    p->buttonText = next->GetComponentInChildren<Text>();
    // Closing leaves the cards not yet seen for the next time the level opens.
    MenuKit::CloseButton(f.panel, "OnCloseButtonPressed", [self] {
        if (self) self->Close();
    });
    return f.root;
}

GameObject* BuildHowToPlayPopup(Transform* parent) {
    Kit::PopupFrame f = Kit::MakePopupFrame(parent, "HowToPlayPopup", {960, 1560}, Tr("How to play"));
    auto* p = f.root->AddComponent<Popups::HowToPlayPopup>();
    Handle<Popups::HowToPlayPopup> self(p);
    Transform* panel = f.panel;
    p->pageTitleText =
        Kit::MakeLabel(panel, "PageTitle", "", 64, {0.5f, 1}, {0, -190}, {860, 90}, Color::Hex(0xd9487a));
    Image* well = Kit::MakeWell(panel, "PictureWell", {0.5f, 1}, {0, -430}, {840, 320});
    // The page list decides how many pictures are made, so pictures[i] belongs to page i. They are
    // built up front on top of one another in the well, and none is hidden here.
    const int pages = static_cast<int>(Popups::HowToPlayPopup::Pages().size());
    for (int i = 0; i < pages; ++i) p->pictures.push_back(PagePicture(well->transform(), i));
    p->bodyText = Kit::MakeLabel(panel, "Body", "", 48, {0.5f, 1}, {0, -810}, {840, 380});
    // Fits between the two buttons on the same line: Back and Next are 280 wide with centres 270
    // to each side, which leaves 260 in the middle for this box of 240.
    p->pageText = Kit::MakeLabel(panel, "Page", "", 42, {0.5f, 0}, {0, 330}, {240, 60}, Palette::Muted);
    p->backButton = MenuKit::Button(panel, "BackButton", Tr("Back"), ButtonStyle::Blue, {0.5f, 0}, {-270, 330},
                                    {280, 130}, "OnBackButtonPressed", [self] {
                                        if (self) self->OnBackButtonPressed();
                                    });
    p->nextButton = MenuKit::Button(panel, "NextButton", Tr("Next"), ButtonStyle::Green, {0.5f, 0}, {270, 330},
                                    {280, 130}, "OnNextButtonPressed", [self] {
                                        if (self) self->OnNextButtonPressed();
                                    });
    MenuKit::Button(panel, "LessonButton", Tr("Play the lesson"), ButtonStyle::Orange, {0.5f, 0}, {0, 140}, {600, 140},
                    "OnLessonButtonPressed", [self] {
                        if (self) self->OnLessonButtonPressed();
                    });
    MenuKit::CloseButton(panel, "OnCloseButtonPressed", [self] {
        if (self) self->OnCloseButtonPressed();
    });
    return f.root;
}

// Over the board: the line of text in a bubble above the boosters, "Skip", and
// the hand that taps the link to turn.
GameObject* BuildLevelLesson(Transform* parent) {
    Context& ctx = Context::Current();
    RectTransform* root = CreateUiObject("LevelLesson", parent);
    // The root fills its parent, and the hand is its direct child, outside the safe area that
    // holds the bubble.
    root->Stretch();
    auto* lesson = root->gameObject()->AddComponent<Scenes::LevelLesson>();
    Handle<Scenes::LevelLesson> self(lesson);
    RectTransform* area = CreateUiObject("SafeArea", root->transform());
    area->gameObject()->AddComponent<Core::SafeArea>()->extendHeight = true;

    const Vec2 size{860, 250};
    Image* bubble = Ui::MakeImage(area->transform(), "Bubble",
                                  Kit::RoundedRect(ctx, size.x, size.y, 56, 0xfff8e6, 0xffe3b0, 0x2a1f3d, 8));
    // It covers the boosters while it shows: a press on it reaches none of them.
    bubble->raycastTarget = true;
    RectTransform* b = bubble->GetComponent<RectTransform>();
    // The position is set twice because Place puts the pivot at the bottom centre. With the pivot
    // in the middle, the 250 high bubble spans 25 to 275 above the area's bottom, 95 to the right
    // of its centre line.
    Ui::Place(b, {0.5f, 0}, {95, 150}, size);
    b->pivot = {0.5f, 0.5f};
    b->SetAnchoredPosition({95, 150});
    lesson->text =
        Kit::MakeLabel(bubble->transform(), "Text", "", 44, {0.5f, 0.5f}, {0, -6}, {size.x - 70, size.y - 40});
    Core::AnimatedButton* skip = MenuKit::Button(bubble->transform(), "SkipButton", Tr("Skip"), ButtonStyle::Grey,
                                                 {1, 1}, {-100, 10}, {190, 86}, "OnSkipButtonPressed", [self] {
                                                     if (self) self->Skip();
                                                 });
    lesson->skipButton = skip->gameObject();

    RectTransform* hand = CreateUiObject("Hand", root->transform());
    // Anchored at the root's lower left corner, so the hand's position is counted from there. The
    // anchors meet in one point, which makes sizeDelta the full 150 x 150.
    hand->SetAnchors({0, 0}, {0, 0});
    // Placing the hand puts this point on the target, 64.5 from the left and 142.5 from the bottom
    // of its box.
    hand->pivot = {0.43f, 0.95f};  // the fingertip
    hand->sizeDelta = {150, 150};
    // The shadow comes first so that the picture lies over it, shifted 12 right and 14 down. Both
    // tuples need the same types for the braced list to be deduced.
    for (auto [name, tint, offset] : {std::tuple{"Shadow", Color::Hex(0x1a1230, 0.35f), Vec2{12, -14}},
                                      std::tuple{"Picture", Color::White(), Vec2{0, 0}}}) {
        Image* i = Ui::MakeImage(hand->transform(), name, "Hand_Cursor", tint);
        // The hand lies over the link the player has to tap, so it must not catch the press
        // itself.
        i->raycastTarget = false;
        i->GetComponent<RectTransform>()->Stretch();
        i->GetComponent<RectTransform>()->SetAnchoredPosition(offset);
    }
    // Hidden as built; the component gets the rectangle to move and show it.
    hand->gameObject()->SetActive(false);
    lesson->hand = hand;
    return root->gameObject();
}

}  // namespace

// Registers the builders without running them. The names are the keys for these templates, so a
// change here must be matched wherever they are asked for.
void RegisterTeachingTemplates(Context& ctx) {
    ctx.templates.Register("Popups/FeatureCardPopup", BuildFeatureCardPopup);
    ctx.templates.Register("Popups/HowToPlayPopup", BuildHowToPlayPopup);
    ctx.templates.Register("UI/LevelLesson", BuildLevelLesson);
}

}  // namespace Quillfen::Game::Templates
