/*
 * Registers the builders for the level's popups and the message popups, each under a "Popups/..."
 * name. A builder makes the frame, puts the popup component on the frame's root, fills that
 * component's pointers with the texts, pictures and buttons it creates, and returns the root.
 * Button actions hold the raw popup pointer, so they may run only while that component exists. The
 * helpers above the registrations share the parts that several popups repeat: goal wells, score
 * goal lines, coin lines, sparkles and the end-of-game layout. Offsets from a top anchor go down
 * with negative y, and those from a bottom anchor go up with positive y.
 */
#include "game/templates/LevelPopupTemplates.h"

#include "core/scenes/MessagePopups.h"
#include "core/scenes/Transition.h"
#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SmallComponents.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/data/Level.h"
#include "game/popups/LevelPopups.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"
#include "game/ui/layout/RowLayout.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using namespace Popups;
using Kit::ButtonStyle;
namespace Palette = Kit::Palette;

namespace {

// The component goes on the root and not on the panel, so whoever receives the root a builder
// returns can get the popup component straight from it.
template <class T>
T* AddPopup(const Kit::PopupFrame& f) {
    return f.root->AddComponent<T>();
}

// A dark well that holds a row of goal elements (their counts are light).
Transform* GoalRow(Transform* panel, Vec2 offset, Vec2 size) {
    // The builders capture no context, so the sprite for the well is requested from the context
    // that is current while the popup is built.
    Context& ctx = Context::Current();
    Image* well =
        Ui::MakeImage(panel, "GoalsWell", Kit::RoundedRect(ctx, size.x, size.y, 40, 0x4a3a78, 0x2e2150, 0x140e24, 6));
    // The well is only a backdrop, so it must not take pointer hits.
    well->raycastTarget = false;
    RectTransform* rt = well->GetComponent<RectTransform>();
    Ui::Place(rt, {0.5f, 0.5f}, offset, size);
    // Moving the pivot to the middle changes what the anchored position refers to, so the offset
    // is set again afterwards; it then names the well's centre.
    rt->pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition(offset);
    // The row fills the well as its child. Callers receive the row, to put goal elements in, and
    // reach the well through parent(), as the goalsPanel assignments do.
    RectTransform* row = CreateUiObject("GoalGroup", well->transform());
    row->Stretch();
    row->gameObject()->AddComponent<UI::RowLayout>()->spacing = 170;
    return row->transform();
}

// The score goal lines of the start and goals popups.
void ScoreGoalLines(GoalsLayout& g, Transform* panel, float y) {
    // Two displays of the score goal are built: a single line at y for use beside other goals, and
    // a larger block with a star, 90 higher. Both are handed over as objects, so the popup can
    // show one and hide the other.
    RectTransform* group = CreateUiObject("ScoreGoalGroup", panel);
    Ui::Place(group, {0.5f, 0.5f}, {0, y}, {760, 70});
    group->pivot = {0.5f, 0.5f};
    group->SetAnchoredPosition({0, y});
    Kit::MakeLabel(group->transform(), "ScoreGoalLabel", Tr("Score goal:"), 46, {0, 0.5f}, {190, 0}, {380, 70});
    g.scoreGoalAmountText = Kit::MakeLabel(group->transform(), "ScoreGoalAmount", "0", 56, {1, 0.5f}, {-170, 0},
                                           {340, 70}, Color::Hex(0xd9487a));
    g.scoreGoalGroup = group->gameObject();
    // This block starts at y + 90, but both callers move it afterwards: the start popup passes
    // -140, which puts it at -50, and then sets -10. A change to the 90 here therefore does not
    // show in those popups.
    RectTransform* only = CreateUiObject("ScoreGoalOnlyItem", panel);
    Ui::Place(only, {0.5f, 0.5f}, {0, y + 90}, {760, 260});
    only->pivot = {0.5f, 0.5f};
    only->SetAnchoredPosition({0, y + 90});
    Kit::MakeIcon(only->transform(), "Star", "Star", {0.5f, 1}, {0, -60}, {130, 130});
    Kit::MakeLabel(only->transform(), "Reach", Tr("Reach"), 46, {0.5f, 0}, {0, 95}, {700, 60});
    g.scoreGoalOnlyItemText = Kit::MakeLabel(only->transform(), "ScoreGoalOnly", "0", 72, {0.5f, 0}, {0, 30}, {700, 90},
                                             Color::Hex(0xd9487a));
    g.scoreGoalOnlyItem = only->gameObject();
}

// This only stores the target scene, the duration and the colour on the popup's root. Nothing here
// starts the transition; that is left to the code that leaves the popup.
Core::SceneTransition* TransitionTo(GameObject* root, const char* scene) {
    auto* t = root->AddComponent<Core::SceneTransition>();
    t->scene = scene;
    t->duration = 0.8f;
    t->color = Color::Hex(0x1c1430);
    return t;
}

// The offset counts from the panel's top left corner. The Animator is added without any setup
// here, so what it plays must be given to it elsewhere.
Image* Avatar(Transform* panel, const char* name, const char* sprite, Vec2 offset, float size) {
    Image* a = Kit::MakeIcon(panel, name, sprite, {0, 1}, offset, {size, size});
    a->gameObject()->AddComponent<Animator>();
    return a;
}

// A coin with its amount on one line.
Text* CoinLine(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, float size) {
    // All measures grow with size. At 80 the line is 336 wide, the coin sits 40 from the left
    // edge, and the amount sits at 192 with a width of 240 and a font size of 64.
    RectTransform* line = CreateUiObject(name, parent);
    Ui::Place(line, anchor, offset, {size * 4.2f, size});
    line->pivot = {0.5f, 0.5f};
    line->SetAnchoredPosition(offset);
    Kit::MakeIcon(line->transform(), "Coin", "Coin", {0, 0.5f}, {size * 0.5f, 0}, {size, size});
    return Kit::MakeLabel(line->transform(), "Amount", "0", size * 0.8f, {0, 0.5f}, {size * 2.4f, 0},
                          {size * 3.0f, size});
}

// The sparkles stretch over their parent, so the parent's size decides the area they cover: a
// star's slot in the win popup, the whole button in the out-of-moves popup.
UI::UiSparkles* Sparkles(Transform* parent, const char* name, Color color) {
    RectTransform* rt = CreateUiObject(name, parent);
    rt->Stretch();
    auto* s = rt->gameObject()->AddComponent<UI::UiSparkles>();
    s->color = color;
    return s;
}

// The win and lose popups share this layout through their common base. The flag won moves the
// score down to leave room for the stars, adds the coins, and picks the texts, the colours and the
// focused button. panelH must be the height the frame was made with, as the goal row's place is
// worked out from it.
void BuildEndGame(EndGamePopup* p, const Kit::PopupFrame& f, float panelH, bool won) {
    Transform* panel = f.panel;
    p->levelText = f.title;
    // Score and coins.
    Kit::MakeLabel(panel, "ScoreLabel", Tr("Score"), 46, {0.5f, 1}, {0, won ? -420.0f : -215.0f}, {600, 60},
                   Palette::Muted);
    p->scoreText = Kit::MakeLabel(panel, "ScoreText", "0", 96, {0.5f, 1}, {0, won ? -495.0f : -290.0f}, {700, 110});
    // A loss gets no coin line, and coinsText is then not assigned here, so code shared by both
    // popups must not count on it.
    if (won) {
        p->coinsText = CoinLine(panel, "CoinsLine", {0.5f, 1}, {0, -590}, 80);
    }
    // The goals: copies of the in-game elements, ticked or crossed.
    const float goalsY = won ? -745.0f : -500.0f;
    // goalsY is measured from the panel's top edge, but GoalRow places from the centre, so half
    // the height is added. A win gives 1220 / 2 - 745 = -135, a loss 900 / 2 - 500 = -50.
    p->goalGroup = GoalRow(panel, {0, panelH / 2 + goalsY}, {780, 210});
    // The label is a child of the well, not of the row, so the row's layout does not space it as
    // if it were another goal element.
    Text* only = Kit::MakeLabel(p->goalGroup->parent(), "ScoreOnlyReachedText",
                                won ? Tr("Score goal reached!") : Tr("Score goal not reached"), 52, {0.5f, 0.5f},
                                {0, 0}, {740, 120}, Palette::Cream);
    // It lies across the middle of the well, where the goal elements go, so it stays hidden until
    // the popup has only a score goal to report.
    only->gameObject()->SetActive(false);
    p->scoreOnlyReachedText = only->gameObject();
    if (!won)
        Kit::MakeLabel(panel, "Sorry", Tr("So close! Try again?"), 50, {0.5f, 1}, {0, -130}, {760, 70},
                       Color::Hex(0xd9487a));
    // Girl and boy are built on the same spot, so the popup should leave just one of them active;
    // otherwise one covers the other.
    const Vec2 avatarAt{150, won ? -470.0f : -240.0f};
    p->girl = Avatar(panel, "Girl", "Avatar_Girl", avatarAt, 160)->gameObject();
    p->boy = Avatar(panel, "Boy", "Avatar_Boy", avatarAt, 160)->gameObject();
    // The keys start on Continue after a win and on Replay after a loss.
    Kit::MakeButton(panel, "ReplayButton", Tr("Replay"), ButtonStyle::Orange, {0.5f, 0}, {-200, 120}, {340, 140},
                    "OnReplayButtonPressed", [p] { p->OnReplayButtonPressed(); })
        ->defaultFocus = !won;
    // Continue and Exit are the same button with the same action; only the text, the colour and
    // the starting focus depend on the result.
    Kit::MakeButton(panel, "ContinueButton", won ? Tr("Continue") : Tr("Exit"),
                    won ? ButtonStyle::Green : ButtonStyle::Blue, {0.5f, 0}, {200, 120}, {340, 140},
                    "OnCloseButtonPressed", [p] { p->OnCloseButtonPressed(); })
        ->defaultFocus = won;
    TransitionTo(f.root, "LevelScene");
}

}  // namespace

// Registering builds nothing. The Tr calls sit inside the builders, so the texts are looked up
// each time a popup is built and not once at start-up.
void RegisterLevelPopups(Context& ctx) {
    ctx.templates.Register("Popups/StartGamePopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "StartGamePopup", {920, 1120}, Tr("Level"));
        auto* p = AddPopup<StartGamePopup>(f);
        p->levelText = f.title;
        // The popup keeps its stars in three separate fields, so the loop collects them in an
        // array first and they are handed over after it.
        Image* stars[3];
        for (int i = 0; i < 3; ++i) {
            // The x offsets come out as -190, 0 and 190. The middle star is larger, 190 against
            // 160, and sits 30 higher. All three start with the unlit picture.
            stars[i] = Kit::MakeIcon(f.panel, "Star" + std::to_string(i + 1), "Star_Off", {0.5f, 1},
                                     {-190.0f + 190.0f * static_cast<float>(i), i == 1 ? -200.0f : -230.0f},
                                     {i == 1 ? 190.0f : 160.0f, i == 1 ? 190.0f : 160.0f});
        }
        p->star1Image = stars[0];
        p->star2Image = stars[1];
        p->star3Image = stars[2];
        Kit::MakeLabel(f.panel, "GoalsLabel", Tr("Goals"), 50, {0.5f, 1}, {0, -370}, {600, 70}, Palette::Muted);
        p->goals.goalGroup = GoalRow(f.panel, {0, 30}, {780, 220});
        // goalsPanel is the well itself, so hiding it removes the backdrop together with the row
        // inside it.
        p->goals.goalsPanel = p->goals.goalGroup->parent()->gameObject();
        ScoreGoalLines(p->goals, f.panel, -140);
        // The large score block is moved to the place of the goals well, which it can replace when
        // the level has no other goals. This has to follow ScoreGoalLines, which creates the
        // block.
        p->goals.scoreGoalOnlyItem->GetComponent<RectTransform>()->SetAnchoredPosition({0, -10});
        Core::AnimatedButton* play =
            Kit::MakeButton(f.panel, "PlayButton", Tr("Play"), ButtonStyle::Green, {0.5f, 0}, {0, 130}, {440, 160},
                            "OnPlayButtonPressed", [p] { p->OnPlayButtonPressed(); });
        play->defaultFocus = true;
        p->playButton = play->gameObject();
        // Both positions equal the place where the button was built, so the button does not move
        // whichever one the popup applies.
        p->playButtonPositionScore = {0, 130};
        p->playButtonPositionNoScore = {0, 130};
        Kit::MakeCloseButton(f.panel, "OnCloseButtonPressed", [p] { p->OnCloseButtonPressed(); });
        // Unlike the end-of-game and exit popups, which lead to LevelScene, this one leads into
        // the game itself.
        TransitionTo(f.root, "GameScene");
        return f.root;
    });

    ctx.templates.Register("Popups/LevelGoalsPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "LevelGoalsPopup", {900, 720}, Tr("Goals"));
        auto* p = AddPopup<LevelGoalsPopup>(f);
        // The template adds no button, so closing this popup is up to LevelGoalsPopup or the code
        // that opened it.
        p->goals.goalGroup = GoalRow(f.panel, {0, 90}, {780, 230});
        p->goals.goalsPanel = p->goals.goalGroup->parent()->gameObject();
        ScoreGoalLines(p->goals, f.panel, -130);
        p->goals.scoreGoalOnlyItem->GetComponent<RectTransform>()->SetAnchoredPosition({0, -20});
        return f.root;
    });

    ctx.templates.Register("Popups/WinPopup", [](Transform* parent) {
        // The same value goes to the frame and to BuildEndGame. If they differed, the goal row
        // would slide away from its place below the score.
        const float h = 1220;
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "WinPopup", {940, h}, Tr("Level"));
        auto* p = AddPopup<WinPopup>(f);
        for (int i = 0; i < 3; ++i) {
            const float size = i == 1 ? 230.0f : 190.0f;
            // The slots stand at x -230, 0 and 230. The middle one is 230 wide and 40 higher than
            // its 190 wide neighbours.
            const Vec2 at{-230.0f + 230.0f * static_cast<float>(i), i == 1 ? -230.0f : -270.0f};
            // Each star gets a slot of its own, which holds the picture and both sparkle layers.
            // The sparkles stretch over the slot, so they cover one star and not the whole panel.
            RectTransform* slot = CreateUiObject("StarSlot" + std::to_string(i + 1), f.panel);
            Ui::Place(slot, {0.5f, 1}, at, {size, size});
            slot->pivot = {0.5f, 0.5f};
            slot->SetAnchoredPosition(at);
            Image* star = Kit::MakeIcon(slot->transform(), "Star", "Star", {0.5f, 0.5f}, {0, 0}, {size, size});
            (i == 0 ? p->star1 : i == 1 ? p->star2 : p->star3) = star;
            // Index i matches the star fields: 0 belongs to star1, 1 to star2 and 2 to star3. Both
            // particle arrays must keep that order, so that the right star sparkles.
            p->starParticles[i] = Sparkles(slot->transform(), "StarParticles", Color::Hex(0xffd84a))->gameObject();
            p->starWhiteParticles[i] =
                Sparkles(slot->transform(), "StarWhiteParticles", Color::Hex(0xffffff))->gameObject();
        }
        BuildEndGame(p, f, h, true);
        return f.root;
    });

    ctx.templates.Register("Popups/LosePopup", [](Transform* parent) {
        const float h = 900;
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "LosePopup", {920, h}, Tr("Level"));
        auto* p = AddPopup<LosePopup>(f);
        // With won false the layout has no coin line, the score starts higher, and the apology
        // stands near the top, where the win popup has its stars.
        BuildEndGame(p, f, h, false);
        return f.root;
    });

    ctx.templates.Register("Popups/NoMovesOrTimePopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "NoMovesOrTimePopup", {920, 1060}, Tr("Out of moves!"));
        auto* p = AddPopup<NoMovesOrTimePopup>(f);
        // The frame's title is handed over as title1Text, so the popup can replace "Out of moves!"
        // when it was the time that ran out.
        p->title1Text = f.title;
        // The player's coins, with the way to the coins shop.
        Image* purse = Kit::MakeWell(f.panel, "Purse", {0.5f, 1}, {0, -190}, {420, 100});
        Kit::MakeIcon(purse->transform(), "Coin", "Coin", {0, 0.5f}, {60, 0}, {76, 76});
        // The "0" is a placeholder, like the cost further down; the popup has to write the real
        // amounts before they are shown.
        p->numCoinsText = Kit::MakeLabel(purse->transform(), "NumCoins", "0", 56, {0.5f, 0.5f}, {0, 0}, {220, 90});
        Kit::MakeIconButton(purse->transform(), "CoinsShopButton", "Icon_Plus", ButtonStyle::Green, {1, 0.5f}, {-50, 0},
                            84, "OpenCoinsPopup", [p] { p->OpenCoinsPopup(); });
        p->girl = Avatar(f.panel, "Girl", "Avatar_Girl", {130, -330}, 170)->gameObject();
        p->boy = Avatar(f.panel, "Boy", "Avatar_Boy", {130, -330}, 170)->gameObject();
        // The text is set 70 to the right of the centre, because the avatar stands at the panel's
        // left edge on the same height.
        p->title2Text = Kit::MakeLabel(f.panel, "Title2", "", 48, {0.5f, 1}, {70, -330}, {640, 150});
        // What the player gets: moves or seconds.
        RectTransform* moves = CreateUiObject("MovesGroup", f.panel);
        Ui::Place(moves, {0.5f, 0.5f}, {0, -20}, {400, 180});
        p->numExtraMovesText = Kit::MakeLabel(moves->transform(), "NumExtraMoves", "+5", 140, {0.5f, 0.5f}, {0, 0},
                                              {400, 180}, Color::Hex(0x3f9d2c));
        // The number is a child of this group, so hiding the group hides it too. The moves and
        // time groups share one place, and only the one that fits the level's limit should be
        // active.
        p->movesGroup = moves->gameObject();
        RectTransform* time = CreateUiObject("TimeGroup", f.panel);
        Ui::Place(time, {0.5f, 0.5f}, {0, -20}, {400, 180});
        Kit::MakeIcon(time->transform(), "Clock", "Icon_Clock", {0.5f, 0.5f}, {0, 0}, {170, 170});
        p->timeGroup = time->gameObject();
        // Continue for coins: the coin picture is the button's first child.
        Core::AnimatedButton* buy =
            Kit::MakeButton(f.panel, "ContinueButton", "", ButtonStyle::Green, {0.5f, 0}, {0, 280}, {480, 160},
                            "OnPlayButtonPressed", [p] { p->OnPlayButtonPressed(); });
        // The button was made with an empty label, as the coin and the cost below take the label's
        // place.
        buy->defaultFocus = true;
        Image* coin = Kit::MakeIcon(buy->transform(), "Coin", "Coin", {0, 0.5f}, {90, 0}, {90, 90});
        // A new child goes to the end of the list, so the coin has to be moved to the front after
        // it is created for the first-child rule above to hold.
        coin->transform()->SetAsFirstSibling();
        // The cost is a plain text and not a kit label, so its outline and place are set by hand.
        // It sits 40 right of the centre to leave the left side to the coin.
        p->costText = Ui::MakeText(buy->transform(), "Cost", "0", 70, Palette::Cream);
        p->costText->outlineColor = Color::Hex(0x1f4a17);
        p->costText->outlineWidth = 6;
        Ui::Place(p->costText->GetComponent<RectTransform>(), {0.5f, 0.5f}, {40, 0}, {300, 120});
        p->button = buy;
        // The sparkles are created after the coin was moved, so they join the end of the list and
        // leave the coin as the first child.
        p->coinParticles = Sparkles(buy->transform(), "CoinParticles", Color::Hex(0xffc94a))->gameObject();
        Kit::MakeButton(f.panel, "ExitButton", Tr("Give up"), ButtonStyle::Red, {0.5f, 0}, {0, 110}, {360, 130},
                        "OnExitButtonPressed", [p] { p->OnExitButtonPressed(); });
        return f.root;
    });

    ctx.templates.Register("Popups/SpecialCandiesAwardPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "SpecialCandiesAwardPopup", {860, 420}, Tr("Bonus!"));
        // The text is fixed and the popup has nothing to update, so the component's pointer is not
        // kept.
        AddPopup<SpecialCandiesAwardPopup>(f);
        Kit::MakeLabel(f.panel, "Text", Tr("Your moves left become special links!"), 52, {0.5f, 0.5f}, {0, -20},
                       {760, 200});
        return f.root;
    });

    ctx.templates.Register("Popups/RegenLevelPopup", [](Transform* parent) {
        // Over the top bar, clear of the board: the links fly to their new cells below it.
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "RegenLevelPopup", {1040, 270}, Tr("No more moves"), 690);
        auto* p = AddPopup<RegenLevelPopup>(f);
        // The label is also stored in the popup, which can then change the message while it is
        // open.
        p->text = Kit::MakeLabel(f.panel, "Text", Tr("Regenerating level."), 56, {0.5f, 0.5f}, {0, -20}, {760, 120});
        return f.root;
    });

    ctx.templates.Register("Popups/InGameSettingsPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "InGameSettingsPopup", {860, 820}, Tr("Paused"));
        auto* p = AddPopup<InGameSettingsPopup>(f);
        // This helper captures the frame by reference, so it may be called only while the builder
        // runs. The click actions passed to it hold the popup pointer by value, because they run
        // long after the builder has returned.
        auto toggle = [&](const char* name, const char* on, const char* off, float x, const char* op,
                          std::function<void()> click) {
            Core::AnimatedButton* b = Kit::MakeIconButton(f.panel, name, on, ButtonStyle::Blue, {0.5f, 1}, {x, -290},
                                                          190, op, std::move(click));
            // The icon is the first child; it shows on or off.
            Image* icon = b->transform()->children().back()->gameObject()->GetComponent<Image>();
            // The icon was found as the button's last child, which holds only as long as
            // MakeIconButton adds it last and nothing is added to the button before the lookup.
            auto* swapper = icon->gameObject()->AddComponent<Core::SpriteSwapper>();
            swapper->enabledSprite = on;
            swapper->disabledSprite = off;
            swapper->image = icon;
            // The move to the front must come after the lookup above, which searches at the end of
            // the list.
            icon->transform()->SetAsFirstSibling();
            return b;
        };
        // Each toggle is built with its "on" picture. The popup must set the swapper from the
        // player's settings, or a muted sound would look switched on.
        p->soundButton = toggle("SoundButton", "Icon_Sound", "Icon_SoundOff", -130, "OnSoundButtonPressed",
                                [p] { p->OnSoundButtonPressed(); });
        p->musicButton = toggle("MusicButton", "Icon_Music", "Icon_MusicOff", 130, "OnMusicButtonPressed",
                                [p] { p->OnMusicButtonPressed(); });
        p->hapticsButton = toggle("HapticsButton", "Icon_Haptics", "Icon_HapticsOff", 0, "OnHapticsButtonPressed",
                                  [p] { p->OnHapticsButtonPressed(); });
        // Resume and the corner button both just close the popup, but they keep separate operation
        // names.
        Kit::MakeButton(f.panel, "ResumeButton", Tr("Resume"), ButtonStyle::Green, {0.5f, 0}, {0, 290}, {460, 150},
                        "OnResumeButtonPressed", [p] { p->Close(); })
            ->defaultFocus = true;
        Kit::MakeButton(f.panel, "ExitButton", Tr("Exit level"), ButtonStyle::Red, {0.5f, 0}, {0, 110}, {460, 150},
                        "OnExitButtonPressed", [p] { p->OnExitButtonPressed(); });
        Kit::MakeCloseButton(f.panel, "OnCloseButtonPressed", [p] { p->Close(); });
        return f.root;
    });

    ctx.templates.Register("Popups/ExitGamePopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "ExitGamePopup", {860, 760}, Tr("Leave level?"));
        auto* p = AddPopup<ExitGamePopup>(f);
        Kit::MakeIcon(f.panel, "Heart", "Heart", {0.5f, 1}, {0, -230}, {150, 150});
        Kit::MakeLabel(f.panel, "Text", Tr("You will lose a life."), 54, {0.5f, 1}, {0, -370}, {740, 90});
        // The keys start on Resume, so a hasty confirm keeps the player in the level and costs no
        // life.
        Kit::MakeButton(f.panel, "ResumeButton", Tr("Resume"), ButtonStyle::Green, {0.5f, 0}, {-190, 120}, {330, 150},
                        "OnResumeButtonPressed", [p] { p->OnResumeButtonPressed(); })
            ->defaultFocus = true;
        Kit::MakeButton(f.panel, "ExitButton", Tr("Leave"), ButtonStyle::Red, {0.5f, 0}, {190, 120}, {330, 150},
                        "OnExitButtonPressed", [p] { p->OnExitButtonPressed(); });
        Kit::MakeCloseButton(f.panel, "OnCloseButtonPressed", [p] { p->OnCloseButtonPressed(); });
        TransitionTo(f.root, "LevelScene");
        return f.root;
    });

    ctx.templates.Register("Popups/AlertPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "AlertPopup", {860, 700}, Tr("Oops"));
        auto* p = AddPopup<Core::AlertPopup>(f);
        // The title "Oops" and the empty body are defaults; through these two pointers the popup
        // can show the caller's own words.
        p->titleText = f.title;
        p->bodyText = Kit::MakeLabel(f.panel, "Body", "", 50, {0.5f, 0.5f}, {0, 40}, {760, 320});
        Kit::MakeButton(f.panel, "OkButton", Tr("OK"), ButtonStyle::Green, {0.5f, 0}, {0, 120}, {360, 150},
                        "OnButtonPressed", [p] { p->OnButtonPressed(); })
            ->defaultFocus = true;
        // The button a caller may add (the help's "How to play"), hidden until then.
        Core::AnimatedButton* extra =
            Kit::MakeButton(f.panel, "ExtraButton", Tr("More"), ButtonStyle::Blue, {0.5f, 0}, {0, 275}, {520, 140},
                            "OnExtraButtonPressed", [p] { p->OnExtraButtonPressed(); });
        p->extraButton = extra->gameObject();
        // The label is looked up while the button is still active, so the result does not depend
        // on whether the search visits inactive objects.
        p->extraButtonText = extra->GetComponentInChildren<Text>();
        p->extraButton->SetActive(false);
        Kit::MakeCloseButton(f.panel, "OnCloseButtonPressed", [p] { p->OnCloseButtonPressed(); });
        return f.root;
    });

    ctx.templates.Register("Popups/ConfirmPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "ConfirmPopup", {860, 700}, Tr("Are you sure?"));
        auto* p = AddPopup<Core::ConfirmPopup>(f);
        // As in the alert, the caller's question replaces the default title and the empty body
        // through these pointers.
        p->titleText = f.title;
        p->bodyText = Kit::MakeLabel(f.panel, "Body", "", 50, {0.5f, 0.5f}, {0, 40}, {760, 320});
        // A question may undo the player's progress: the keys start on the answer that keeps it.
        Kit::MakeButton(f.panel, "NoButton", Tr("No"), ButtonStyle::Red, {0.5f, 0}, {-190, 120}, {330, 150},
                        "OnCloseButtonPressed", [p] { p->OnCloseButtonPressed(); })
            ->defaultFocus = true;
        // Only this button reports a yes. No runs the popup's close action, so refusing and
        // closing are the same thing.
        Kit::MakeButton(f.panel, "YesButton", Tr("Yes"), ButtonStyle::Green, {0.5f, 0}, {190, 120}, {330, 150},
                        "OnConfirmButtonPressed", [p] { p->OnConfirmButtonPressed(); });
        return f.root;
    });

    ctx.templates.Register("Popups/LoadingPopup", [](Transform* parent) {
        Kit::PopupFrame f = Kit::MakePopupFrame(parent, "LoadingPopup", {760, 360}, "");
        // There is nothing to press and nothing to update here: whoever opens this popup also has
        // to close it when the loading is done.
        AddPopup<Core::LoadingPopup>(f);
        Kit::MakeLabel(f.panel, "Text", Tr("Loading..."), 64, {0.5f, 0.5f}, {0, 0}, {700, 120});
        return f.root;
    });
}

}  // namespace Quillfen::Game::Templates
