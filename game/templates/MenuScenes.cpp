/*
 * Builds the home scene and the level map in code, and sets up what outlives a change of scene.
 * RegisterMenuScenes stores the scene builders and two templates by name; it has to run before
 * BeginGame, which makes the persistent objects from one of those templates and then loads the
 * home scene. For the map, MapLayout turns level numbers into positions, and BuildLevelScene
 * passes these to the scene component with functions that make and fill episodes and level buttons
 * on demand. Those functions run after the builder has returned, so they capture copies and not
 * references to its locals.
 */
#include "game/templates/MenuScenes.h"

#include <fmt/format.h>

#include <cmath>

#include "core/scenes/BaseScene.h"
#include "core/scenes/Popup.h"
#include "core/scenes/Transition.h"
#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SafeArea.h"
#include "core/widgets/SmallComponents.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/LevelPopups.h"
#include "game/scenes/BackKey.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelScene.h"
#include "game/templates/MapArt.h"
#include "game/templates/MenuKit.h"
#include "game/templates/PopupKit.h"
#include "game/templates/ShopPopups.h"
#include "game/templates/UiBuild.h"
#include "game/ui/hud/HandCursor.h"
#include "game/ui/layout/FitCamera.h"
#include "game/ui/map/CoverView.h"
#include "game/ui/map/Girl.h"
#include "game/ui/map/LevelAvatar.h"
#include "game/ui/map/LevelButton.h"
#include "game/ui/rewards/BuyCoinsBar.h"
#include "game/ui/rewards/BuyLivesBar.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using Kit::ButtonStyle;

namespace {

// A width of 1080 reference units is 5.625 world units.
constexpr float kWorldPerRef = 10.0f / 1920.0f;  // the camera shows 10 world units of the 1920 reference height

// Scaled as the game scene's canvases are: by the configured match.
Canvas* MakeSceneCanvas(const std::string& name) {
    Canvas* canvas = Ui::MakeCanvas(name, 0.0f);
    Ui::UseConfiguredScaling(canvas);
    return canvas;
}

Camera* MakeCamera(Context& ctx, Color background) {
    GameObject* cam = ctx.CreateObject("Main Camera");
    Camera* camera = cam->AddComponent<Camera>();
    // This is half the visible height, so the camera shows 10 units. kWorldPerRef rests on the
    // same 10, and the two have to change together.
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = background;
    cam->AddComponent<UI::FitCamera>();
    return camera;
}

// Makes an empty child that fills its parent and follows its size.
Transform* FullScreen(Transform* parent, const std::string& name) {
    RectTransform* rt = CreateUiObject(name, parent);
    rt->Stretch();
    return rt->transform();
}

// The lives and coins bars of the map: the shops' own.
void MakeBars(Transform* topBar) {
    // The two bars mirror each other about the middle of the top bar, 290 units to either side.
    MakeBuyLivesBar(topBar, -290, -90);
    MakeBuyCoinsBar(topBar, 290, -90);
}

// The start popup of a level, opened by its map button.
void OpenStartGamePopup(Core::BaseScene& scene, int level) {
    // The popup is loaded with its level in the callback, since it does not exist before OpenPopup
    // makes it. The level is copied into the callback, which also copes with a null popup.
    scene.OpenPopup<Popups::StartGamePopup>("Popups/StartGamePopup", [level](Popups::StartGamePopup* popup) {
        if (popup) popup->LoadLevelData(level);
    });
}

}  // namespace

// Height of one episode: its heading plus one step per level it really has. The last episode may
// be shorter. With 20 levels to an episode and 45 in all, episode 2 starts at level 41 and counts
// min(20, 5) = 5. An episode past the end would give a negative count, which is held at 0.
float MapLayout::EpisodeHeight(int episode) const {
    const int first = episode * kEpisodeSize + 1;
    const int count = std::min(kEpisodeSize, levels - first + 1);
    return kHeading + kSpacing * static_cast<float>(std::max(count, 0));
}

// Episodes are stacked upwards from kBottom, so episode 0 starts there and later ones start at the
// sum of the heights before them. Passing Episodes() gives the top of the last one, which Height
// relies on.
float MapLayout::EpisodeBottom(int episode) const {
    float y = kBottom;
    for (int e = 0; e < episode; ++e) y += EpisodeHeight(e);
    return y;
}

// The whole map, with the margins kBottom below and kTop above the episodes.
float MapLayout::Height() const { return EpisodeBottom(Episodes()) + kTop; }

float MapLayout::X(int level) const {
    // The path winds from side to side.
    const int k = level - 1;
    // Stays within 300 units of the middle. Level 1 is at 0, level 2 at about 225, level 3 at
    // about 297 and level 4 back at about 167. One full swing to both sides takes a little over
    // seven levels.
    return 300.0f * std::sin(static_cast<float>(k) * 0.85f);
}

// Levels count from 1, hence the - 1. Each level has a strip of kSpacing above the heading and
// sits in its middle, which is what the 0.5 is for. With 20 levels to an episode, level 21 is e =
// 1, k = 0: half a step above the heading of the second episode.
float MapLayout::Y(int level) const {
    const int e = (level - 1) / kEpisodeSize, k = (level - 1) % kEpisodeSize;
    return EpisodeBottom(e) + kHeading + kSpacing * (static_cast<float>(k) + 0.5f);
}

namespace {

// A level's button, without its level: the map's pool gives it one (its number, place and look).
UI::LevelButton* MakeLevelButton(Transform* layer) {
    // The parts are made from back to front: the shine, the face with its numbers, then the stars.
    Context& ctx = Context::Current();
    RectTransform* root = CreateUiObject("Level", layer);
    // Anchored to the bottom centre of the layer, which matches MapLayout: x is measured from the
    // middle and y upwards from the bottom.
    root->SetAnchors({0.5f, 0}, {0.5f, 0});
    root->pivot = {0.5f, 0.5f};
    root->sizeDelta = {190, 190};
    auto* button = root->gameObject()->AddComponent<UI::LevelButton>();
    // The button gets all its looks by name here, so it can change between them when it is given
    // another level.
    button->currentButtonSprite = "Map_Level_Current";
    button->playedButtonSprite = "Map_Level_Played";
    button->lockedButtonSprite = "Map_Level_Locked";
    button->yellowStarSprite = "Star";

    Image* shine = Ui::MakeImage(root->transform(), "Shine", "Map_Shine");
    shine->raycastTarget = false;
    shine->idleMotion = true;
    // Its twelve rays repeat every 30 degrees: ten pictures 3 degrees apart turn it.
    button->shineSymmetry = 30.0f;
    // The frames stand at steps of 3 degrees, 0 to 27; the next would be 30, which looks like the
    // first, so the turn repeats without a jump.
    button->shineFrames = MapArt::Turned(ctx, "Map_Shine", 10, 3.0f);
    // Without turned pictures the shine keeps its plain sprite.
    if (!button->shineFrames.empty()) shine->sprite = button->shineFrames.front();
    Ui::Place(shine->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {380, 380});
    shine->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    shine->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    // The object is kept, not the image, so that the shine can be switched on and off as a whole.
    button->shineAnimation = shine->gameObject();

    Image* face = Ui::MakeImage(root->transform(), "Button", "Map_Level_Locked");
    face->GetComponent<RectTransform>()->Stretch();
    button->buttonImage = face;
    // The press is handled on the face and not on the root, so the shine, which is wider than the
    // button, does not take part in it.
    auto* press = face->gameObject()->AddComponent<Core::AnimatedButton>();
    face->gameObject()->AddComponent<Animator>()->MapTrigger("Pressed", "ButtonPress");
    press->operation = "OnButtonPressed";
    Handle<UI::LevelButton> self(button);
    // The handle is tested at the time of the press, and WithClick wraps the handler.
    press->onClick().AddListener(MenuKit::WithClick([self] {
        if (self) self->OnButtonPressed();
    }));
    // The button opens its popup through this function, which keeps the choice of popup and
    // template here.
    button->openStartGamePopup = [](Core::BaseScene& scene, int n) { OpenStartGamePopup(scene, n); };

    // Three number texts lie in the same place, differing in outline, one for each look of the
    // button. All start empty and are stored in the button for it to fill.
    auto number = [&](const char* name, uint32_t outline) {
        Text* t = Ui::MakeText(face->transform(), name, "", 78, Kit::Palette::Cream);
        t->outlineColor = Color::Hex(outline);
        t->outlineWidth = 8;
        RectTransform* rt = t->GetComponent<RectTransform>();
        rt->Stretch();
        rt->SetAnchoredPosition({0, 6});
        return t;
    };
    button->numLevelTextBlue = number("NumberBlue", 0x1c3f8a);
    button->numLevelTextPink = number("NumberPink", 0x9a1f55);
    button->numLevelTextLocked = number("NumberLocked", 0x5a5262);
    // The locked number departs from the shared style in colour and size, so these lines have to
    // come after the text is made.
    button->numLevelTextLocked->color = Color::Hex(0xf4f0f6);
    button->numLevelTextLocked->fontSize = 70;

    // Three stars on an arc under the button.
    GameObject* stars[3];
    for (int i = 0; i < 3; ++i) {
        // The stars are at (-70, -78), (0, -92) and (70, -78): the middle one hangs 14 lower.
        const float dx = 70.0f * static_cast<float>(i - 1);
        const float dy = i == 1 ? -92.0f : -78.0f;
        Image* star = Kit::MakeIcon(root->transform(), fmt::format("Star{}", i + 1), "Star_Off", {0.5f, 0.5f}, {dx, dy},
                                    {78, 78});
        stars[i] = star->gameObject();
    }
    button->star1 = stars[0];
    button->star2 = stars[1];
    button->star3 = stars[2];
    return button;
}

// Counts the level files upwards from 1 and stops at the first number that is absent. With files
// 1, 2, 3 and 5 the result is 3, so a gap hides the levels after it. With no level 1 the result is
// 0.
int CountLevels(const Context& ctx) {
    int n = 0;
    while (ctx.assets.TextExists("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

}  // namespace

// Builds the frame of the map but no episode and no level button: the scene component makes those
// through the functions it is given here. The order of creation matters, since later children lie
// over earlier ones.
void BuildLevelScene(Context& ctx) {
    ctx.CreateObject("Loader")->AddComponent<Common::Loader>();
    MakeCamera(ctx, Color::Hex(0x6fbf5a));
    Canvas* canvas = MakeSceneCanvas("LevelCanvas");
    // The component is added before its fields are set; the rest of this function fills them in.
    auto* scene = ctx.CreateObject("LevelScene", canvas->transform())->AddComponent<Scenes::LevelScene>();
    scene->canvas = canvas;

    // The map fills the screen and keeps the 1080 x 1920 reference whole in it,
    // whatever the canvas scaling: the reference width across, a window's height.
    RectTransform* area = CreateUiObject("MapArea", canvas->transform());
    auto* fitted = area->gameObject()->AddComponent<Core::SafeArea>();
    fitted->extendWidth = true;
    fitted->extendHeight = true;
    fitted->Fit();  // the map scrolls to the current level at its start
    Transform* map = area->transform();

    // The scroll view fills the screen; the map content hangs from its top.
    Transform* viewT = FullScreen(map, "ScrollView");
    // The mask cuts the map content off at the edges of the view, as the content is taller than
    // the view.
    viewT->gameObject()->AddComponent<RectMask>();
    Image* catcher = viewT->gameObject()->AddComponent<Image>();
    // The same green as the camera's background, so no seam shows where the map's pictures end.
    catcher->color = Color::Hex(0x6fbf5a);  // drags anywhere on the map scroll it
    auto* scroll = viewT->gameObject()->AddComponent<ScrollRect>();
    MapLayout layout;
    // The number of levels fixes the height of the content and the number of episodes, so it has
    // to be known before either is used.
    layout.levels = CountLevels(ctx);
    RectTransform* content = CreateUiObject("Content", viewT);
    // Content and layer origins differ: the content hangs from the view's top, while positions
    // inside it are counted from its bottom.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {MapLayout::kWidth, layout.Height()};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->viewport = viewT->gameObject()->GetComponent<RectTransform>();
    scroll->decelerationRate = 0.135f;
    scroll->elasticity = 0.12f;
    scroll->scrollSensitivity = 160.0f;
    scene->scrollRect = scroll;
    scene->scrollView = content;

    // What the map builds for the episodes and levels near the view, in layers under the
    // avatar (the scene adds it over them): the landscapes first, the buttons over them.
    auto layer = [&](const char* name) {
        RectTransform* rt = CreateUiObject(name, content->transform());
        rt->Stretch();
        return rt->transform();
    };
    // Landscapes come before buttons so that the buttons of one episode are not covered by the
    // picture of the next.
    Transform* lands = layer("Episodes");
    Transform* buttons = layer("Levels");

    // The landscape, one picture per episode, with the road drawn through its buttons,
    // and the episode's heading where it begins.
    const float wide = 1400.0f;  // the picture; its ground goes on to any window's edge
    struct Episode {
        float bottom, height;
    };
    std::vector<Episode> spans;
    for (int e = 0; e < layout.Episodes(); ++e) {
        // The first picture is stretched down over the bottom margin, so it begins at kBottom -
        // kBottom = 0. The last one also takes the top margin, and a sole episode takes both. The
        // spans then cover the content from 0 to Height() without gaps.
        const float bottom = layout.EpisodeBottom(e) - (e == 0 ? MapLayout::kBottom : 0.0f);
        float height = layout.EpisodeHeight(e) + (e == 0 ? MapLayout::kBottom : 0.0f);
        if (e == layout.Episodes() - 1) height += MapLayout::kTop;
        spans.push_back({bottom, height});
        // The scene gets the bottom and top edge of a span, while the local list keeps bottom and
        // height for the pictures.
        scene->episodes.spans.push_back({bottom, bottom + height});
    }
    // Makes one empty holder that can show any episode. The names "Ground", "Land", "Heading" and
    // "Title" are how the bind function below finds the parts, so they have to agree with it.
    scene->episodes.make = [lands] {
        Context& c = Context::Current();
        RectTransform* holder = CreateUiObject("Episode", lands);
        holder->Stretch();
        // Gives the parts a shared anchor at the bottom centre and keeps them from taking pointer
        // hits. Where they stand and most sizes are left to bind, as these depend on the episode.
        auto place = [](Image* image, Vec2 pivot) {
            image->raycastTarget = false;
            RectTransform* rt = image->GetComponent<RectTransform>();
            rt->SetAnchors({0.5f, 0}, {0.5f, 0});
            rt->pivot = pivot;
        };
        place(Ui::MakeImage(holder->transform(), "Ground", "", MapArt::Ground(0)), {0.5f, 0});
        place(Ui::MakeImage(holder->transform(), "Land", ""), {0.5f, 0});
        Image* ribbon = Ui::MakeImage(holder->transform(), "Heading",
                                      Kit::RoundedRect(c, 620, 130, 50, 0xff9fc0, 0xd9487a, 0x4a1230, 9));
        place(ribbon, {0.5f, 0.5f});
        ribbon->GetComponent<RectTransform>()->sizeDelta = {620, 130};
        Text* title = Ui::MakeText(ribbon->transform(), "Title", "", 70, Kit::Palette::Cream);
        title->outlineColor = Color::Hex(0x4a1230);
        title->outlineWidth = 7;
        title->GetComponent<RectTransform>()->Stretch();
        return holder->gameObject();
    };
    // Fills a holder with episode e. The holder may have shown another episode before, so whatever
    // depends on e is set again here: name, colour, places, sizes, picture and title. The layout
    // and spans are copied in because the scene calls this later.
    scene->episodes.bind = [layout, spans, wide](GameObject* holder, int e) {
        Context& c = Context::Current();
        const auto [bottom, height] = spans[static_cast<size_t>(e)];
        holder->name = fmt::format("Episode{}", e + 1);
        Transform* t = holder->transform();
        auto* ground = t->Find("Ground")->gameObject()->GetComponent<Image>();
        ground->color = MapArt::Ground(e);
        RectTransform* grt = ground->GetComponent<RectTransform>();
        grt->sizeDelta = {8000, height};
        grt->SetAnchoredPosition({0, bottom});
        // The road takes in the last level of the episode before and the first of the one after,
        // so that it runs on across the edges of the picture. With 20 levels to an episode, the
        // second takes levels 20 to 41. Points are measured from the picture's lower left corner:
        // a level at x = 0 lands at 1400 / 2 = 700.
        std::vector<Vec2> road;
        const int first = e * MapLayout::kEpisodeSize + 1;
        const int last = std::min(layout.levels, first + MapLayout::kEpisodeSize - 1);
        for (int n = std::max(1, first - 1); n <= std::min(layout.levels, last + 1); ++n)
            road.push_back({layout.X(n) + wide / 2, layout.Y(n) - bottom});
        auto* land = t->Find("Land")->gameObject()->GetComponent<Image>();
        // The picture is asked for at exactly the size set on the rectangle below, so the road
        // points need no scaling.
        land->sprite = MapArt::Episode(c, e, wide, height, road);
        RectTransform* lrt = land->GetComponent<RectTransform>();
        lrt->sizeDelta = {wide, height};
        lrt->SetAnchoredPosition({0, bottom});
        Transform* heading = t->Find("Heading");
        // Starts from the layout and not from the span, because the first span begins kBottom
        // lower than its episode does. The ribbon is centred in the heading strip.
        heading->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition(
            {0, layout.EpisodeBottom(e) + MapLayout::kHeading * 0.5f});
        // The format string is a translation known only at run time, hence fmt::runtime. Episodes
        // are numbered from 1 for the player.
        heading->Find("Title")->gameObject()->GetComponent<Text>()->text =
            fmt::format(fmt::runtime(Tr("Episode {}")), e + 1);
        c.changed = true;
    };
    // The list is in level order from index 0, so level n has its place at n - 1.
    for (int n = 1; n <= layout.levels; ++n) scene->levelPlaces.push_back({layout.X(n), layout.Y(n)});
    scene->levelButtons.make = [buttons] { return MakeLevelButton(buttons)->gameObject(); };

    // The bars and buttons over the map, in the fitted reference width.
    RectTransform* top = CreateUiObject("TopBar", map);
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->pivot = {0.5f, 1};
    top->sizeDelta = {1080, 200};
    top->SetAnchoredPosition({0, 0});
    Image* shade = Ui::MakeImage(map, "TopShade", "", Color::Hex(0x1c1430, 0.55f));
    shade->raycastTarget = false;
    RectTransform* shadeRt = shade->GetComponent<RectTransform>();
    // Stretched over the full width of the area, unlike the bar, which keeps its 1080 units in the
    // middle.
    shadeRt->SetAnchors({0, 1}, {1, 1});
    shadeRt->pivot = {0.5f, 1};
    shadeRt->sizeDelta = {0, 180};
    shadeRt->SetAnchoredPosition({0, 0});
    // The shade was made after the bar and would lie over it; this puts the bar back on top.
    top->transform()->SetAsLastSibling();
    MakeBars(top->transform());

    RectTransform* bottom = CreateUiObject("BottomBar", map);
    bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {1080, 260};
    bottom->SetAnchoredPosition({0, 0});
    Handle<Scenes::LevelScene> self(scene);
    // Leaves for the home scene directly, with a fade through the given black. It needs nothing
    // from the scene component, so no handle is captured.
    MenuKit::IconButton(bottom->transform(), "HomeButton", "Icon_Home", ButtonStyle::Blue, {0, 0}, {120, 120}, 160,
                        "OnHomeButtonPressed",
                        [] { Core::Transition::LoadLevel("HomeScene", 1.0f, Color(0, 0, 0, 1)); });
    // This one goes through the scene component, which decides what opening the wheel involves.
    MenuKit::IconButton(bottom->transform(), "SpinWheelButton", "Icon_Wheel", ButtonStyle::Orange, {1, 0}, {-130, 130},
                        190, "OnSpinWheelButtonPressed", [self] {
                            if (self) self->OnSpinWheelButtonPressed();
                        });
}

// Builds two separate parts: the landscape, girl and sparkles as world objects seen by the camera,
// and the logo and buttons on a canvas.
void BuildHomeScene(Context& ctx) {
    ctx.CreateObject("Loader")->AddComponent<Common::Loader>();
    MakeCamera(ctx, Color::Hex(0x8fd3ff));

    // The landscape and the girl live in the world, under the interface.
    GameObject* land = ctx.CreateObject("Landscape");
    auto* landSprite = land->AddComponent<SpriteRenderer>();
    landSprite->sprite = "Home_Landscape";
    // The picture of 2400 x 1920 reference units becomes 12.5 x 10 world units: exactly the
    // camera's height, and wider than a 1080 screen needs.
    landSprite->size = {2400 * kWorldPerRef, 1920 * kWorldPerRef};
    // The low order keeps the landscape behind; the sparkles below use 20 to come in front.
    landSprite->sortingOrder = -10;
    land->AddComponent<UI::CoverView>();
    GameObject* girlObject = ctx.CreateObject("Girl");
    girlObject->transform()->localPosition = {0, -0.15f};
    auto* girlSprite = girlObject->AddComponent<SpriteRenderer>();
    girlSprite->sprite = "Home_Girl";
    girlSprite->size = {3.4f, 3.4f};
    girlObject->AddComponent<Animator>();
    // As a child of the girl the sparkles move with her. They start 1.1 above her centre, inside
    // her upper half, as she is 3.4 high.
    GameObject* sparkles = ctx.CreateObject("GirlParticles", girlObject->transform());
    sparkles->transform()->localPosition = {0, 1.1f};
    auto* particles = sparkles->AddComponent<ParticleSystem>();
    particles->sprite = "Particle_Star";
    particles->burstCount = 14;
    particles->speed = {1.2f, 2.6f};
    particles->lifetime = {0.6f, 1.1f};
    particles->gravity = 2.0f;
    particles->startSize = {0.16f, 0.3f};
    particles->startColor = Color::Hex(0xffe27a);
    // The end colour is fully transparent, so a star fades out over its life instead of vanishing
    // at once.
    particles->endColor = Color::Hex(0xffffff, 0.0f);
    particles->sortingOrder = 20;
    girlObject->AddComponent<UI::Girl>()->particles = particles;

    Canvas* canvas = MakeSceneCanvas("HomeCanvas");
    auto* scene = ctx.CreateObject("HomeScene", canvas->transform())->AddComponent<Scenes::HomeScene>();
    scene->canvas = canvas;
    RectTransform* area = CreateUiObject("SafeArea", canvas->transform());
    // Keeps the default fit, without the extension to the full width and height that the map asks
    // for.
    area->gameObject()->AddComponent<Core::SafeArea>();
    Transform* a = area->transform();

    // The logo is not passed through Tr, so it reads the same in any language. The line break sets
    // it in two lines.
    Text* logo = Ui::MakeText(a, "Logo", "Quillfen\nLinks", 190, Color::Hex(0xffd84a));
    logo->outlineColor = Color::Hex(0x4a1230);
    logo->outlineWidth = 16;
    Ui::Place(logo->GetComponent<RectTransform>(), {0.5f, 1}, {0, -170}, {1000, 460});
    logo->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    logo->GetComponent<RectTransform>()->SetAnchoredPosition({0, -170});

    Handle<Scenes::HomeScene> self(scene);
    // Play is the control marked for default focus in this scene.
    MenuKit::Button(a, "PlayButton", Tr("Play"), ButtonStyle::Green, {0.5f, 0}, {0, 520}, {560, 190},
                    "OnPlayButtonPressed",
                    [self] {
                        if (self) self->OnPlayButtonPressed();
                    })
        ->defaultFocus = true;
    // The balance, where the daily bonus's coins fly to (its "+" opens the coins shop).
    MakeBuyCoinsBar(a, -250, -110);
    MenuKit::IconButton(a, "SettingsButton", "Icon_Settings", ButtonStyle::Purple, {1, 1}, {-110, -110}, 150,
                        "OnSettingsButtonPressed", [self] {
                            if (self) self->OnSettingsButtonPressed();
                        });
    // Adds a swapper between two sprites to the icon of a button. The button needs a child named
    // "Icon", because the result of Find is used without a test.
    auto swapper = [](Core::AnimatedButton* button, const char* on, const char* off) {
        GameObject* icon = button->transform()->Find("Icon")->gameObject();
        auto* s = icon->AddComponent<Core::SpriteSwapper>();
        s->enabledSprite = on;
        s->disabledSprite = off;
        return s;
    };
    // The three switches stand in a row at x = 130, 310 and 490: 180 apart and 150 wide, with gaps
    // of 30. They are drawn with their "on" icons; the scene component gets the swappers to change
    // them.
    auto* sound = MenuKit::IconButton(a, "SoundButton", "Icon_Sound", ButtonStyle::Blue, {0, 0}, {130, 200}, 150,
                                      "OnSoundButtonPressed", [self] {
                                          if (self) self->OnSoundButtonPressed();
                                      });
    scene->soundButton = swapper(sound, "Icon_Sound", "Icon_SoundOff");
    auto* music = MenuKit::IconButton(a, "MusicButton", "Icon_Music", ButtonStyle::Blue, {0, 0}, {310, 200}, 150,
                                      "OnMusicButtonPressed", [self] {
                                          if (self) self->OnMusicButtonPressed();
                                      });
    scene->musicButton = swapper(music, "Icon_Music", "Icon_MusicOff");
    auto* haptics = MenuKit::IconButton(a, "HapticsButton", "Icon_Haptics", ButtonStyle::Blue, {0, 0}, {490, 200}, 150,
                                        "OnHapticsButtonPressed", [self] {
                                            if (self) self->OnHapticsButtonPressed();
                                        });
    scene->hapticsButton = swapper(haptics, "Icon_Haptics", "Icon_HapticsOff");
}

// Makes what has to survive scene changes: the cursor option, the back key handler and the hand
// cursor. Calling it twice would make a second set, as nothing here looks for an existing one.
void MakePersistentObjects(Context& ctx, bool alwaysShowCursor) {
    GameObject* keeper = ctx.CreateObject("Persistent");
    keeper->DontDestroyOnLoad();
    keeper->AddComponent<UI::HandCursorOptions>()->always = alwaysShowCursor;
    keeper->AddComponent<Scenes::BackKey>();
    // Instantiated without a parent, the cursor comes with its own canvas, and that canvas is the
    // object kept across scenes. If the template yields nothing, the game goes on without a hand
    // cursor.
    GameObject* cursor = ctx.templates.Instantiate("UI/HandCursor");
    if (cursor) cursor->DontDestroyOnLoad();
}

// The persistent objects come first, so they are in place when the home scene is loaded.
void BeginGame(Context& ctx, bool alwaysShowCursor) {
    MakePersistentObjects(ctx, alwaysShowCursor);
    ctx.scenes.LoadScene("HomeScene");
}

// The scene names are the ones used by LoadScene and by the home button's transition, and have to
// match them.
void RegisterMenuScenes(Context& ctx) {
    ctx.scenes.Register("HomeScene", [](Context& c) { BuildHomeScene(c); });
    ctx.scenes.Register("LevelScene", [](Context& c) { BuildLevelScene(c); });

    ctx.templates.Register("UI/LevelAvatar", [](Transform* parent) {
        RectTransform* rt = CreateUiObject("LevelAvatar", parent);
        // The same anchor and pivot as a level button, so the avatar can be placed with the map's
        // level positions.
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {140, 165};
        Image* pin = Ui::MakeImage(rt->transform(), "Pin", "Map_AvatarPin");
        pin->raycastTarget = false;
        pin->idleMotion = true;  // it bobs
        pin->GetComponent<RectTransform>()->Stretch();
        Image* face = Ui::MakeImage(rt->transform(), "Avatar", "Avatar_Girl");
        face->raycastTarget = false;
        face->idleMotion = true;
        face->preserveAspect = true;
        RectTransform* f = face->GetComponent<RectTransform>();
        f->SetAnchors({0.5f, 1}, {0.5f, 1});
        f->pivot = {0.5f, 1};
        f->sizeDelta = {106, 106};
        // Sets the round face into the head of the pin: at 106 wide in a pin of 140 it has 17
        // units free on either side, and the same 17 above.
        f->SetAnchoredPosition({0, -17});
        auto* avatar = rt->gameObject()->AddComponent<UI::LevelAvatar>();
        avatar->avatarImage = face;
        return rt->gameObject();
    });

    ctx.templates.Register("UI/HandCursor", [](Transform* parent) {
        // With a parent the cursor is built inside it; without one it gets a canvas of its own.
        // The object returned at the end follows the same choice.
        Canvas* canvas = parent ? nullptr : Ui::MakeCanvas("HandCursorCanvas", 0.5f, 31000);
        Transform* holder = canvas ? canvas->transform() : parent;
        RectTransform* rt = CreateUiObject("HandCursor", holder);
        // Anchored to the lower left corner, so positions are counted from there.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->pivot = {0.43f, 0.95f};  // the fingertip
        rt->sizeDelta = {120, 120};
        auto image = [&](const char* name, Color tint, Vec2 offset) {
            Image* i = Ui::MakeImage(rt->transform(), name, "Hand_Cursor", tint);
            i->raycastTarget = false;
            RectTransform* r = i->GetComponent<RectTransform>();
            r->Stretch();
            r->SetAnchoredPosition(offset);
            return i;
        };
        // Made before the hand so that it lies under it, shifted 10 to the right and 12 down.
        Image* shadow = image("Shadow", Color::Hex(0x1a1230, 0.35f), {10, -12});
        Image* hand = image("Hand", Color::White(), {0, 0});
        auto* cursor = rt->gameObject()->AddComponent<UI::HandCursor>();
        cursor->hand = hand;
        cursor->shadow = shadow;
        // Both pictures start hidden, while the object with the HandCursor component stays active
        // and can show them when needed.
        shadow->gameObject()->SetActive(false);
        hand->gameObject()->SetActive(false);
        return canvas ? canvas->gameObject() : rt->gameObject();
    });
}

}  // namespace Quillfen::Game::Templates
