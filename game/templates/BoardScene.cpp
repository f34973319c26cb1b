/*
 * Builds the game objects of one level and joins them by plain pointers: BuildBoardScene makes the
 * loader, camera, canvases, board and controller, and the helpers above it fill the top bar and
 * the booster row. The fields of board and controller are set first, then the controller's Create
 * runs, and the steps that read the level or the tile positions follow it. Taps on the buttons
 * come back to the same controller through lambdas. In a context that is never drawn the widget
 * helpers are skipped, but board, controller and GameUi are still made. The two interface
 * templates registered here are built by path when asked for.
 */
#include "game/templates/BoardScene.h"

#include "core/pools/ObjectPool.h"
#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SafeArea.h"
#include "core/widgets/SmallComponents.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/BoardFocus.h"
#include "game/common/board/GameBoard.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/common/hud/GameUi.h"
#include "game/common/hud/ScoreFloats.h"
#include "game/popups/BoosterShop.h"
#include "game/popups/LevelPopups.h"
#include "game/scenes/GameScene.h"
#include "game/templates/CoreTemplates.h"
#include "game/templates/PieceTemplates.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"
#include "game/ui/hud/BoosterBar.h"
#include "game/ui/hud/ComplimentText.h"
#include "game/ui/hud/GoalUiElement.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/layout/RowLayout.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using namespace Common;

namespace {

// An empty container: it has a place and a size but no image, so it draws nothing itself and only
// groups or positions its children.
RectTransform* Box(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform* rt = CreateUiObject(name, parent);
    Ui::Place(rt, anchor, offset, size);
    return rt;
}

// A rounded dark well of the top bar, with a title and a value.
Text* StatWell(Transform* parent, const std::string& name, const std::string& title, Vec2 anchor, Vec2 offset,
               Vec2 size, Text** titleOut) {
    // The title hangs from the well's top edge and the value stands on its bottom edge, both sized
    // from the well. A 250 by 250 well gives a title of 230 by 60 and a value of 226 by 160.
    // titleOut may be null when the caller has no need to change the title later, as for the
    // score.
    Context& ctx = Context::Current();
    Image* well =
        Ui::MakeImage(parent, name, Kit::RoundedRect(ctx, size.x, size.y, 44, 0x4a3a78, 0x2e2150, 0x140e24, 7));
    well->raycastTarget = false;
    Ui::Place(well->GetComponent<RectTransform>(), anchor, offset, size);
    Text* t = Ui::MakeText(well->transform(), name + "Title", title, 44, Kit::Palette::Gold);
    Ui::Place(t->GetComponent<RectTransform>(), {0.5f, 1}, {0, -14}, {size.x - 20, 60});
    Text* value = Ui::MakeText(well->transform(), name + "Value", "0", 96, Kit::Palette::Cream);
    Ui::Place(value->GetComponent<RectTransform>(), {0.5f, 0}, {0, 22}, {size.x - 24, size.y - 90});
    if (titleOut) *titleOut = t;
    return value;
}

// Makes one booster button with its two badges and hands it the callbacks it needs from the scene.
// The lambdas hold raw pointers to the scene and the button, so the scene must outlive the
// buttons.
UI::BuyBoosterButton* BoosterButtonFor(Transform* parent, BoosterType type, float x, Scenes::GameScene* scene) {
    static const char* const kIcons[] = {"Booster_Lollipop", "Booster_Bomb", "Booster_Switch", "Booster_ColorBomb"};
    // The enum's value picks the icon and, plus one, the object's name: value 0 gives
    // "Booster_Lollipop" and "BoosterButton1". The order of kIcons must therefore follow
    // BoosterType, and a fifth type needs a fifth icon, or the index runs past the array.
    const int k = static_cast<int>(type);
    Core::AnimatedButton* b =
        Kit::MakeIconButton(parent, std::string("BoosterButton") + std::to_string(k + 1), kIcons[k],
                            Kit::ButtonStyle::Purple, {0.5f, 0}, {x, 120}, 150, "OnButtonPressed", {});
    auto* booster = b->gameObject()->AddComponent<UI::BuyBoosterButton>();
    booster->boosterType = type;
    booster->gameScene = scene;
    Context& ctx = Context::Current();
    // The stock on a green badge, or a "+" on an orange one.
    Image* amount =
        Ui::MakeImage(b->transform(), "Amount", Kit::RoundedRect(ctx, 64, 64, 32, 0x8be05a, 0x3f9d2c, 0x1f4a17, 5));
    amount->raycastTarget = false;
    Ui::Place(amount->GetComponent<RectTransform>(), {1, 0}, {6, -6}, {64, 64});
    // The stock badge and the "+" badge have the same corner, offset and size, so they cover each
    // other. Both are built here and handed over as groups, which lets the button switch between
    // them.
    booster->amountGroup = amount->gameObject();
    booster->amountText = Ui::MakeText(amount->transform(), "AmountText", "0", 38, Kit::Palette::Cream);
    booster->amountText->GetComponent<RectTransform>()->Stretch();
    Image* more =
        Ui::MakeImage(b->transform(), "More", Kit::RoundedRect(ctx, 64, 64, 32, 0xffc160, 0xf07d1a, 0x6b3208, 5));
    more->raycastTarget = false;
    Ui::Place(more->GetComponent<RectTransform>(), {1, 0}, {6, -6}, {64, 64});
    Image* plus = Kit::MakeIcon(more->transform(), "Plus", "Icon_Plus", {0.5f, 0.5f}, {0, 0}, {40, 40});
    (void)plus;
    booster->moreGroup = more->gameObject();
    // The click listener is added here, after the component exists, because it has to capture the
    // booster; that is why MakeIconButton was given an empty callback above.
    b->onClick().AddListener([booster] { booster->OnButtonPressed(); });
    booster->enterBoosterMode = [scene](UI::BuyBoosterButton* button) { scene->EnableBoosterMode(button); };
    // The popup is opened through its base class, so the cast finds out whether it can take a
    // booster. If it does not implement BoosterShop, it still opens but is not told which button
    // asked.
    booster->openShop = [scene](UI::BuyBoosterButton* button) {
        scene->OpenPopup<Core::Popup>("Popups/BuyBoostersPopup", [button](Core::Popup* shop) {
            if (auto* hook = dynamic_cast<Popups::BoosterShop*>(shop)) hook->SetBooster(button);
        });
    };
    // Asks the scene for its board at each call instead of keeping a board pointer, and answers
    // false while the scene has no board.
    booster->currentlyAwarding = [scene] { return scene->gameBoard && scene->gameBoard->currentlyAwarding; };
    return booster;
}

// The figures at the top: the limit, the score, the goals and the star bar with
// the player's avatar.
void BuildHudWidgets(Context& ctx, Transform* hud, GameUi* ui) {
    // The limit's title is kept in GameUi as well as its value, so that the word "Moves" set here
    // can be replaced later. The score needs only its value.
    ui->limitText = StatWell(hud, "Limit", Tr("Moves"), {0, 1}, {30, -30}, {250, 250}, &ui->limitTitleText);
    ui->scoreText = StatWell(hud, "Score", Tr("Score"), {1, 1}, {-30, -30}, {250, 250}, nullptr);
    ui->scoreText->fontSize = 78;

    // Goals in the middle: the elements in a row, the score goal under them.
    Image* goalsWell =
        Ui::MakeImage(hud, "GoalsWell", Kit::RoundedRect(ctx, 480, 250, 44, 0x4a3a78, 0x2e2150, 0x140e24, 7));
    goalsWell->raycastTarget = false;
    Ui::Place(goalsWell->GetComponent<RectTransform>(), {0.5f, 1}, {0, -30}, {480, 250});
    RectTransform* goalGroup = Box(goalsWell->transform(), "GoalGroup", {0.5f, 0.5f}, {0, -22}, {460, 200});
    // The spacing equals the 150 width that the "UI/GoalUiElement" template gives its root, so a
    // change to one calls for a look at the other.
    goalGroup->gameObject()->AddComponent<UI::RowLayout>()->spacing = 150;
    ui->goalGroup = goalGroup->transform();
    // The score goal is built in two forms: this small line at the top edge of the well, and below
    // it a large one of 460 by 230 that takes up nearly the whole well, over the place of the goal
    // row. Neither is hidden here; GameUi receives both.
    ui->scoreGoalItem = Box(goalsWell->transform(), "ScoreGoalItem", {0.5f, 1}, {0, -2}, {460, 44})->gameObject();
    Kit::MakeIcon(ui->scoreGoalItem->transform(), "Star", "Star", {0.5f, 0.5f}, {-70, 0}, {42, 42});
    ui->scoreGoalItemText = Ui::MakeText(ui->scoreGoalItem->transform(), "ScoreGoal", "", 32, Kit::Palette::Gold);
    Ui::Place(ui->scoreGoalItemText->GetComponent<RectTransform>(), {0.5f, 0.5f}, {30, 0}, {200, 50});
    ui->scoreGoalOnlyItem =
        Box(goalsWell->transform(), "ScoreGoalOnlyItem", {0.5f, 0.5f}, {0, 0}, {460, 230})->gameObject();
    Kit::MakeIcon(ui->scoreGoalOnlyItem->transform(), "Star", "Star", {0.5f, 1}, {0, -22}, {110, 110});
    ui->scoreGoalOnlyItemText =
        Ui::MakeText(ui->scoreGoalOnlyItem->transform(), "ScoreGoalOnly", "", 64, Kit::Palette::Cream);
    Ui::Place(ui->scoreGoalOnlyItemText->GetComponent<RectTransform>(), {0.5f, 0}, {0, 14}, {440, 80});

    // The star progress bar with the player's avatar.
    constexpr float kBarWidth = 820.0f;
    // The track is 16 units larger than the fill in both directions (836 by 52 against 820 by 36),
    // which leaves a rim of 8 on each side. It is shifted 50 to the right to make room for the
    // avatar at the left.
    Image* track = Ui::MakeImage(hud, "ProgressTrack",
                                 Kit::RoundedRect(ctx, kBarWidth + 16, 52, 26, 0x140e24, 0x2e2150, 0x0a0614, 5));
    track->raycastTarget = false;
    Ui::Place(track->GetComponent<RectTransform>(), {0.5f, 1}, {50, -312}, {kBarWidth + 16, 52});
    Image* fill = Ui::MakeImage(track->transform(), "ProgressFill",
                                Kit::RoundedRect(ctx, kBarWidth, 36, 18, 0xffe38a, 0xf0a020, 0x8a5208, 3));
    fill->raycastTarget = false;
    // A filled image is cut off at fillAmount instead of being resized, so its rounded shape and
    // the stars placed on it are not stretched as the bar grows. It starts at 0, an empty bar.
    fill->type = Image::Type::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    Ui::Place(fill->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {kBarWidth, 36});
    fill->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    fill->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    auto* bar = track->gameObject()->AddComponent<UI::ProgressBar>();
    bar->progressBarImage = fill;
    UI::ProgressStar* stars[3];
    for (int i = 0; i < 3; ++i) {
        Image* star = Ui::MakeImage(fill->transform(), "ProgressStar" + std::to_string(i + 1), "Star_Off");
        star->raycastTarget = false;
        RectTransform* rt = star->GetComponent<RectTransform>();
        // Both anchors sit at the middle of the fill's left edge, so a star's x is its distance
        // from the start of the bar: x = 410 would be halfway along the 820. No x is set here, as
        // the place depends on the level's star scores.
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {84, 84};
        star->gameObject()->AddComponent<Animator>();
        stars[i] = star->gameObject()->AddComponent<UI::ProgressStar>();
        stars[i]->image = star;
        // Awake is called by hand once the image is set, so that it runs with the image in place.
        // The bar's own Awake comes later still, after its stars, avatars and animators have been
        // assigned; keep that order when adding a field.
        stars[i]->Awake();
    }
    bar->star1Image = stars[0];
    bar->star2Image = stars[1];
    bar->star3Image = stars[2];
    // Both avatars are built on the same spot with the same size, and the bar gets both together
    // with their animators, so the choice between them needs no rebuilding.
    Image* girl = Kit::MakeIcon(hud, "GirlAvatar", "Avatar_Girl", {0, 1}, {70, -338}, {110, 110});
    Image* boy = Kit::MakeIcon(hud, "BoyAvatar", "Avatar_Boy", {0, 1}, {70, -338}, {110, 110});
    bar->girlAvatar = girl->gameObject();
    bar->boyAvatar = boy->gameObject();
    bar->girlAnimator = girl->gameObject()->AddComponent<Animator>();
    bar->boyAnimator = boy->gameObject()->AddComponent<Animator>();
    bar->Awake();
    ui->progressBar = bar;
}

// The boosters and the pause button under the board.
UI::BoosterBar* BuildBoosterBar(Transform* hud, Transform* hudCanvas, Scenes::GameScene* scene) {
    RectTransform* bottom = CreateUiObject("BoosterBar", hud);
    bottom->Stretch();
    auto* boosterBar = bottom->gameObject()->AddComponent<UI::BoosterBar>();
    // The four buttons stand 170 apart: x is -185, -15, 155 and 325 from the middle. The common
    // +60 moves the row to the right, away from the pause button in the lower left corner.
    boosterBar->button1 = BoosterButtonFor(bottom->transform(), BoosterType::Lollipop, -75 - 170 + 60, scene);
    boosterBar->button2 = BoosterButtonFor(bottom->transform(), BoosterType::Bomb, -75 + 60, scene);
    boosterBar->button3 = BoosterButtonFor(bottom->transform(), BoosterType::Switch, 95 + 60, scene);
    boosterBar->button4 = BoosterButtonFor(bottom->transform(), BoosterType::ColorBomb, 265 + 60, scene);

    // The pause button lives in a full-screen holder so that it can move to the
    // popups' canvas (above the pause menu) and back without moving on screen.
    RectTransform* pauseHolder = CreateUiObject("SettingsButton", hudCanvas);
    pauseHolder->Stretch();
    RectTransform* pauseArea = CreateUiObject("PauseArea", pauseHolder->transform());
    // The safe area is on this inner object and not on the holder, so the inset travels along when
    // the holder changes canvas.
    pauseArea->gameObject()->AddComponent<Core::SafeArea>()->extendHeight = true;
    Kit::MakeIconButton(pauseArea->transform(), "PauseButton", "Icon_Pause", Kit::ButtonStyle::Orange, {0, 0},
                        {110, 120}, 140, "OnPauseButtonPressed", [scene] { scene->OnPauseButtonPressed(); });
    return boosterBar;
}

}  // namespace

void RegisterGameScene(Context& ctx) {
    // Level 0 stands for the level last selected in the manager, the empty source leaves the level
    // to the board's usual loading, and true asks for the goals popup.
    ctx.scenes.Register("GameScene", [](Context& c) { BuildBoardScene(c, 0, {}, true); });
}

void RegisterHudTemplates(Context& ctx) {
    // Each builder makes a fresh object under the given parent and captures nothing, so it can run
    // as often as a goal row or a pool needs it.
    ctx.templates.Register("UI/GoalUiElement", [](Transform* parent) {
        RectTransform* root = CreateUiObject("GoalUiElement", parent);
        root->sizeDelta = {150, 190};
        auto* element = root->gameObject()->AddComponent<UI::GoalUiElement>();
        element->image = Ui::MakeImage(root->transform(), "Image", "");
        element->image->raycastTarget = false;
        element->image->preserveAspect = true;
        Ui::Place(element->image->GetComponent<RectTransform>(), {0.5f, 1}, {0, -4}, {118, 118});
        element->image->gameObject()->AddComponent<Animator>();
        element->amountText = Ui::MakeText(root->transform(), "Amount", "0", 56, Kit::Palette::Cream);
        Ui::Place(element->amountText->GetComponent<RectTransform>(), {0.5f, 0}, {0, 0}, {150, 66});
        element->amountText->gameObject()->AddComponent<Animator>();
        // "Collect" over the foot of a colour goal's chain.
        element->verbText = Ui::MakeText(root->transform(), "Verb", "", 35, Kit::Palette::Gold);
        element->verbText->outlineColor = Kit::Palette::Outline;
        element->verbText->outlineWidth = 6;
        Ui::Place(element->verbText->GetComponent<RectTransform>(), {0.5f, 1}, {0, -90}, {180, 48});
        // The verb starts hidden and without text; a goal that is not a colour goal simply leaves
        // it that way.
        element->verbText->gameObject()->SetActive(false);
        element->tickImage = Kit::MakeIcon(root->transform(), "Tick", "Icon_Tick", {0.5f, 0}, {0, 34}, {64, 64});
        element->tickImage->gameObject()->AddComponent<Animator>();
        element->crossImage = Kit::MakeIcon(root->transform(), "Cross", "Icon_Cross", {0.5f, 0}, {0, 34}, {64, 64});
        element->Awake();  // hides the tick and the cross now that they exist
        return root->gameObject();
    });
    ctx.templates.Register("UI/ComplimentText", [](Transform* parent) {
        RectTransform* root = CreateUiObject("ComplimentText", parent);
        root->sizeDelta = {900, 260};
        root->gameObject()->AddComponent<CanvasGroup>();
        auto* c = root->gameObject()->AddComponent<UI::ComplimentText>();
        c->word = Ui::MakeText(root->transform(), "Word", "", 150, Color::Hex(0xffd84a));
        c->word->outlineColor = Color::Hex(0x6b2a08);
        c->word->outlineWidth = 14;
        c->word->GetComponent<RectTransform>()->Stretch();
        return root->gameObject();
    });
}

GameBoard* BuildBoardScene(Context& ctx, int levelNumber, std::function<std::unique_ptr<Level>()> source,
                           bool showGoals, std::function<GameConfiguration()> configuration, bool holdStart) {
    GameObject* loader = ctx.CreateObject("Loader");
    // The loader is kept inactive while its configuration source is set, so that it does not wake
    // without it. The function is copied here, not moved, because the board takes it over further
    // down.
    loader->SetActive(false);
    loader->AddComponent<Loader>()->configurationSource = configuration;
    loader->SetActive(true);
    // The manager is looked up only after the loader has woken. Called with 0 while
    // lastSelectedLevel is 12, this builds level 12; called with 5, it builds level 5 and stores 5
    // as the last selected.
    if (auto* manager = PuzzleMatchManager::instance()) {
        // Level 0: the level the player chose.
        if (levelNumber <= 0) levelNumber = manager->lastSelectedLevel;
        manager->lastSelectedLevel = levelNumber;
    }
    // With no manager, or with one that has no level selected, the number is still 0 or less, and
    // level 1 is played.
    if (levelNumber <= 0) levelNumber = 1;

    GameObject* cam = ctx.CreateObject("Main Camera");
    const Color background = Color::Hex(0x33264f);
    Camera* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = background;

    // ---- The in-game interface, laid out in a 9:16 area fitted to the window.
    Canvas* hudCanvas = Ui::MakeCanvas("GameUICanvas", 0.0f, 0);
    RectTransform* hud = CreateUiObject("HudArea", hudCanvas->transform());
    hud->gameObject()->AddComponent<Core::SafeArea>()->extendHeight = true;
    GameUi* ui = ctx.CreateObject("GameUi", hud->transform())->AddComponent<GameUi>();
    // A game nobody sees (the bot's) has no widgets: the interface keeps its figures
    // and does what its goal elements would (see GameUi::UpdateGoals).
    const bool shown = !ctx.neverDrawn;
    if (shown) BuildHudWidgets(ctx, hud->transform(), ui);

    // Where the board may go: between the top bar and the boosters.
    RectTransform* boardArea = CreateUiObject("BoardArea", hud->transform());
    boardArea->SetAnchors({0, 0}, {1, 1});
    boardArea->pivot = {0.5f, 0.5f};
    // The anchors stretch over the whole parent, so the size is what is taken away from it: 20 at
    // each side, 400 for the top bar and 230 for the boosters. The centre moves down by 85 to
    // match. In a parent 1920 high the area is 1290 high and runs from 230 to 1520 above the
    // bottom.
    boardArea->sizeDelta = {-40, -(400 + 230)};
    boardArea->SetAnchoredPosition({0, (230 - 400) / 2.0f});

    // ---- The popups' canvas above the interface.
    Canvas* popupCanvas = Ui::MakeCanvas("Canvas", 0.0f, 10);
    // The canvases' width-or-height match comes from the configuration.
    for (Canvas* c : {hudCanvas, popupCanvas}) Ui::UseConfiguredScaling(c);
    popupCanvas->gameObject()->AddComponent<Core::SetFps>();

    GameObject* holder = ctx.CreateObject("GameBoard");
    holder->SetActive(false);  // the board registers its sounds when it first becomes active
    GameObject* center = ctx.CreateObject("BoardCenter");
    center->transform()->localPosition = {0, 0};
    GameObject* sceneObject = ctx.CreateObject("GameScene");
    auto* scene = sceneObject->AddComponent<Scenes::GameScene>();
    scene->canvas = popupCanvas;
    scene->gameUi = ui;
    scene->skipGoalsPopup = !showGoals;
    scene->holdStart = holdStart;
    GameBoard* board = holder->AddComponent<GameBoard>();
    holder->AddComponent<BoardFocus>()->board = board;
    // The sound list has to be in place before the holder is activated on the next line, since
    // that is when the board reads it.
    board->gameSounds = BoardSounds();
    holder->SetActive(true);
    const BoardPools pools = BuildBoardPools(ctx, holder->transform());
    board->tilePool = pools.tilePool;
    board->fxPool = pools.fxPool;
    board->boardCenter = center->transform();
    board->gameUi = ui;
    // scoreText is set by BuildHudWidgets alone, so this block must keep the same condition as
    // that call.
    if (shown) {
        board->scoreFloats = ScoreFloats::Create(hud->transform());
        ui->scoreCountUp = ui->scoreText->gameObject()->AddComponent<ScoreCountUp>();
        ui->scoreCountUp->text = ui->scoreText;
    }
    board->gameScene = scene;
    board->levelNumber = levelNumber;
    // Both functions are moved into the board, so source and configuration must not be used below
    // this point.
    board->levelSource = std::move(source);
    board->configurationSource = std::move(configuration);
    scene->gameBoard = board;
    scene->fxPool = pools.fxPool;
    // A pool is added only if the piece pools came without one, so an existing pool is not
    // replaced. The path and size must be set before Initialize, which needs "UI/ComplimentText"
    // to be registered already.
    if (pools.fxPool && !pools.fxPool->complimentTextPool) {
        auto* pool = ctx.CreateObject("ComplimentTextPool", holder->transform())->AddComponent<Core::ObjectPool>();
        pool->templatePath = "UI/ComplimentText";
        pool->initialSize = 2;
        pool->Initialize();
        pools.fxPool->complimentTextPool = pool;
    }

    // ---- The boosters and the pause button under the board.
    UI::BoosterBar* boosterBar = shown ? BuildBoosterBar(hud->transform(), hudCanvas->transform(), scene) : nullptr;

    // The booster mode overlay over the top bar, with its instruction.
    Image* overlay = Ui::MakeImage(hud->transform(), "IngameBoosterPanel", "", Color(0.05f, 0.02f, 0.1f, 0.82f));
    Ui::Place(overlay->GetComponent<RectTransform>(), {0.5f, 1}, {0, 0}, {1080, 400});
    auto* overlayGroup = overlay->gameObject()->AddComponent<CanvasGroup>();
    // Zero alpha hides the overlay, and blocksRaycasts set to false lets taps through to what lies
    // beneath. The text has a group of its own, so the two can be faded apart. Both exist even in
    // a game that is not drawn, so the controller's pointers are set either way.
    overlayGroup->alpha = 0;
    overlayGroup->blocksRaycasts = false;
    Text* overlayText = Ui::MakeText(overlay->transform(), "IngameBoosterText", "", 60, Kit::Palette::Cream);
    overlayText->GetComponent<RectTransform>()->Stretch();
    auto* textGroup = overlayText->gameObject()->AddComponent<CanvasGroup>();
    textGroup->alpha = 0;
    textGroup->blocksRaycasts = false;
    scene->ingameBoosterPanel = overlay;
    scene->ingameBoosterText = overlayText;
    scene->boardArea = boardArea;

    // Board, goals popup or play.
    scene->Create();
    // The level is dereferenced here, so this must stay after Create. In a game that is not drawn
    // there is no booster bar to fill.
    if (boosterBar) boosterBar->SetData(*board->level);

    // New links drop in from above the board; a strip of background hides them
    // until they enter the top row.
    if (!board->tilePositions.empty()) {
        // The first tile position must belong to the top row, as its y plus half a tile gives the
        // board's upper edge. With y = 3 and a tile height of 1 the edge is 3.5; the strip, 40
        // high and centred 20 above it, covers 3.5 to 43.5 and leaves the top row free.
        const float top = board->tilePositions.front().y + board->tileH / 2;
        GameObject* mask = ctx.CreateObject("BoardTopMask");
        auto* sprite = mask->AddComponent<SpriteRenderer>();
        sprite->solid = true;  // a texture this size would be rasterised far beyond the window
        // This must be the camera's background colour, or the strip would show as a block above
        // the board. Its sorting order has to stay above that of the falling links.
        sprite->color = background;
        sprite->sortingOrder = 20;
        sprite->size = {60.0f, 40.0f};
        mask->transform()->localPosition = {0, top + 20.0f};
    }
    scene->FitCamera();
    return board;
}

}  // namespace Quillfen::Game::Templates
