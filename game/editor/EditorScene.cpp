/*
 * Builds the level editor's screen and turns clicks and keys into changes of the session's
 * document. Widgets do not update themselves after an edit: Update compares the document's
 * revision with the one last shown and calls Refresh, which runs the checks and then redraws
 * cells, settings, goals, messages and the estimate from the record. During a stroke just the
 * cells are redrawn, and the full Refresh follows when it ends. The scene is built anew after a
 * test play, so the document, brush, status line and played text live in EditorSession. Leaving an
 * unsaved level goes through a dialog that holds the action until a choice is made.
 */
#include "game/editor/EditorScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/scenes/Transition.h"
#include "engine/render/Camera.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/data/LevelRecords.h"
#include "game/editor/Brush.h"
#include "game/editor/EditorWidgets.h"
#include "game/templates/BoardScene.h"
#include "game/templates/PopupKit.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::Game::Editor {

using namespace Engine;
using namespace Common;
namespace fs = std::filesystem;
namespace Kit = Templates::Kit;
namespace Ui = Templates::Ui;
using Widgets::Look;

namespace {

// The index is the CandyColor value, as the casts in BuildSettings show, and the words are also
// part of sprite names such as "Link_Blue". Both the order and the spelling therefore matter.
constexpr const char* kColourNames[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
// Indexed by the BoosterType value, in step with the names in the next array.
constexpr const char* kBoosterSprites[] = {"Booster_Lollipop", "Booster_Bomb", "Booster_Switch", "Booster_ColorBomb"};
constexpr const char* kBoosterNames[] = {"Bolt cutter", "Bomb", "Switch", "Colour bomb"};
const Color kBackground = Color::Hex(0x33264f);
const Color kErrorColour = Color::Hex(0xff9a9a);
const Color kWarningColour = Color::Hex(0xffb347);
const Color kGoodColour = Color::Hex(0x8be05a);
const Color kSubtle = Color::Hex(0xb8a8e0);  // headings on the dark wells

// The layout of the editor's 1920 x 1080 canvas.
constexpr float kTop = 96, kBottom = 1030;
// The columns are placed by hand: the palette ends at 356 and the board starts at 372, and the
// last column ends at 1904, 16 short of the canvas edge. Widening one means moving those to its
// right.
constexpr float kPaletteX = 16, kPaletteW = 340;
constexpr float kBoardX = 372, kBoardW = 800;
constexpr float kSettingsX = 1188, kSettingsW = 352;
constexpr float kSideX = 1552, kSideW = 352, kChecksH = 470;

// A special placed by a level file makes the piece the board makes of it
// (GameBoard:: CreateTileFromLevel): a coloured value gives a striped link of
// that colour, the others one of a fixed colour.
std::string SpecialSprite(SpecialCandyType type) {
    const int t = static_cast<int>(type);
    // The remainder picks the colour: 6 gives Striped_Blue_H, 7 gives Striped_Green_V and 8 gives
    // Wrapped_Orange. A value outside 0 to 8 becomes a colour bomb.
    if (t >= 0 && t <= 6) return fmt::format("Striped_{}_H", kColourNames[t % 6]);
    if (t == 7) return fmt::format("Striped_{}_V", kColourNames[t % 6]);
    if (t == 8) return fmt::format("Wrapped_{}", kColourNames[t % 6]);
    return "ColorBomb";
}

// There is no default case, so a compiler can point out an enumerator that was left out. A value
// outside the enum, possible because brushes and files carry plain ints, ends at the empty name.
std::string BlockSprite(SpecialBlockType type) {
    switch (type) {
        case SpecialBlockType::Chocolate:
            return "Padlock";
        case SpecialBlockType::Marshmallow:
            return "Marshmallow";
        case SpecialBlockType::Unbreakable:
            return "Unbreakable";
    }
    return "";
}

// None has a picture because the palette needs one for the brush that takes a layer away.
// RefreshCells handles None itself and does not ask for it.
std::string LayerSprite(ElementType type) {
    switch (type) {
        case ElementType::Honey:
            return "Honey";
        case ElementType::Ice:
            return "Ice";
        case ElementType::Syrup1:
            return "Syrup1";
        case ElementType::Syrup2:
            return "Syrup2";
        case ElementType::None:
            return "Icon_Cross";
    }
    return "";
}

std::string BrushSprite(const Brush& b, float& rotation) {
    // Set first, so that a kind that does not turn cannot inherit the caller's old angle. A link
    // brush's value indexes the colour names unchecked and must stay within 0 to 5.
    rotation = 0;
    switch (b.kind) {
        case Brush::Kind::Link:
            rotation = b.rotate ? 90.0f : 0.0f;
            return std::string("Link_") + kColourNames[b.value];
        case Brush::Kind::RandomLink:
            return "Game/Item_Chain";
        case Brush::Kind::Special:
            return SpecialSprite(static_cast<SpecialCandyType>(b.value));
        case Brush::Kind::Blocker:
            return BlockSprite(static_cast<SpecialBlockType>(b.value));
        case Brush::Kind::Collectable:
            return b.value == 0 ? "Cherry" : "Watermelon";
        case Brush::Kind::Hole:
            return "Icon_Close";
        case Brush::Kind::Empty:
            return "Cell_Light";
        case Brush::Kind::Layer:
            return LayerSprite(static_cast<ElementType>(b.value));
    }
    return "";
}

// The piece a cell starts with, as a sprite; "?" marks a random link.
std::string PieceSprite(const LevelTile* cell, float& rotation, bool& random) {
    // Both results are reset first, because a null cell or a hole matches none of the casts below
    // and leaves with an empty name.
    rotation = 0;
    random = false;
    if (auto* c = dynamic_cast<const CandyTile*>(cell)) {
        rotation = c->rotate ? 90.0f : 0.0f;
        if (c->type == CandyType::RandomCandy) {
            random = true;
            return "Game/Item_Chain";
        }
        const int colour = static_cast<int>(c->type);
        // A type beyond the six colours gives an empty name, which RefreshCells draws as fully
        // transparent.
        return colour >= 0 && colour < 6 ? std::string("Link_") + kColourNames[colour] : "";
    }
    if (auto* s = dynamic_cast<const SpecialCandyTile*>(cell)) return SpecialSprite(s->type);
    if (auto* b = dynamic_cast<const SpecialBlockTile*>(cell)) return BlockSprite(b->type);
    if (auto* k = dynamic_cast<const CollectableTile*>(cell))
        return k->type == CollectableType::Cherry ? "Cherry" : "Watermelon";
    return "";
}

std::string FormatNumber(double v) { return fmt::format("{:g}", std::round(v * 10) / 10); }

// The kinds of goal, in the order the kind button cycles through them.
enum class GoalKind { Score, Links, Layers, Blockers, Collectables, Padlocks };
// These names and the hints below are indexed by GoalKind, so a new kind needs an entry in both at
// the same position, and the 6 in RefreshGoals has to grow with it.
constexpr const char* kGoalKindNames[] = {"Score", "Links", "Layers", "Blockers", "Collect", "Padlocks"};
constexpr const char* kGoalKindHints[] = {"Reach a score",
                                          "Explode this many links of a colour",
                                          "Clear this many layers of a kind",
                                          "Break this many blockers of a kind",
                                          "Bring this many collectables down",
                                          "Destroy every padlock"};

GoalKind KindOf(const Goal* goal) {
    if (dynamic_cast<const CollectCandyGoal*>(goal)) return GoalKind::Links;
    if (dynamic_cast<const CollectElementGoal*>(goal)) return GoalKind::Layers;
    if (dynamic_cast<const CollectSpecialBlockGoal*>(goal)) return GoalKind::Blockers;
    if (dynamic_cast<const CollectCollectableGoal*>(goal)) return GoalKind::Collectables;
    if (dynamic_cast<const DestroyAllChocolateGoal*>(goal)) return GoalKind::Padlocks;
    // A null goal ends here as well, so its row reads as a score goal and the kind button can
    // replace it with a real one.
    return GoalKind::Score;
}

// Starting values for a kind just chosen. Cycling the kind builds a new goal, so the target and
// amount of the old one are lost, though undo brings them back.
std::unique_ptr<Goal> MakeGoal(GoalKind kind) {
    switch (kind) {
        case GoalKind::Score: {
            auto g = std::make_unique<ReachScoreGoal>();
            g->score = 1000;
            return g;
        }
        case GoalKind::Links:
            return std::make_unique<CollectCandyGoal>(CandyColor::Blue, 20);
        case GoalKind::Layers: {
            auto g = std::make_unique<CollectElementGoal>();
            g->elementType = ElementType::Ice;
            g->amount = 5;
            return g;
        }
        case GoalKind::Blockers: {
            auto g = std::make_unique<CollectSpecialBlockGoal>();
            g->specialBlockType = SpecialBlockType::Chocolate;
            g->amount = 5;
            return g;
        }
        case GoalKind::Collectables: {
            auto g = std::make_unique<CollectCollectableGoal>();
            g->collectableType = CollectableType::Cherry;
            g->amount = 2;
            return g;
        }
        case GoalKind::Padlocks:
            return std::make_unique<DestroyAllChocolateGoal>();
    }
    return nullptr;
}

// The picture of what a goal asks for, and the next target of its kind.
std::string GoalSprite(const Goal* goal) {
    if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal))
        return std::string("Link_") + kColourNames[static_cast<int>(g->candyType)];
    if (auto* g = dynamic_cast<const CollectElementGoal*>(goal)) return LayerSprite(g->elementType);
    if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) return BlockSprite(g->specialBlockType);
    if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal))
        return g->collectableType == CollectableType::Cherry ? "Cherry" : "Watermelon";
    if (dynamic_cast<const DestroyAllChocolateGoal*>(goal)) return "Padlock";
    return "Star";
}

// The targets wrap round: colour 5 goes to (5 + 1) % 6 = 0. Layers run from 1 to 4, since 4 % 4 +
// 1 = 1, so 0 is not offered as a target. Score and padlock goals match no cast, and a click on
// their target leaves no step.
void NextTarget(Goal* goal) {
    if (auto* g = dynamic_cast<CollectCandyGoal*>(goal))
        g->candyType = static_cast<CandyColor>((static_cast<int>(g->candyType) + 1) % 6);
    if (auto* g = dynamic_cast<CollectElementGoal*>(goal))
        g->elementType = static_cast<ElementType>(static_cast<int>(g->elementType) % 4 + 1);
    if (auto* g = dynamic_cast<CollectSpecialBlockGoal*>(goal))
        g->specialBlockType = static_cast<SpecialBlockType>((static_cast<int>(g->specialBlockType) + 1) % 3);
    if (auto* g = dynamic_cast<CollectCollectableGoal*>(goal))
        g->collectableType = static_cast<CollectableType>((static_cast<int>(g->collectableType) + 1) % 2);
}

// Null means that the goal has no number, as with DestroyAllChocolateGoal. The pointer leads into
// the goal itself, and a const Level still gives it out, so writes belong inside an Edit or they
// miss the history.
int* AmountOf(Goal* goal) {
    if (auto* g = dynamic_cast<ReachScoreGoal*>(goal)) return &g->score;
    if (auto* g = dynamic_cast<CollectCandyGoal*>(goal)) return &g->amount;
    if (auto* g = dynamic_cast<CollectElementGoal*>(goal)) return &g->amount;
    if (auto* g = dynamic_cast<CollectSpecialBlockGoal*>(goal)) return &g->amount;
    if (auto* g = dynamic_cast<CollectCollectableGoal*>(goal)) return &g->amount;
    return nullptr;
}

// Level files sort by number, then by name.
bool FileOrder(const fs::path& a, const fs::path& b) {
    auto number = [](const fs::path& p) {
        const std::string s = p.stem().string();
        int n = 0;
        const auto [end, failed] = std::from_chars(s.data(), s.data() + s.size(), n);
        // An unnumbered name counts as 1073741824 and so comes after the usual numbers. Comparing
        // numbers puts 2.json before 10.json, which comparing names would not.
        return failed == std::errc() && end == s.data() + s.size() ? n : 1 << 30;
    };
    const int na = number(a), nb = number(b);
    return na != nb ? na < nb : a.filename() < b.filename();
}

}  // namespace

void RegisterEditorScenes(Context& ctx, EditorSession& session) {
    // The scene builders and the quit guard keep this pointer, so the session has to outlive their
    // use of it.
    EditorSession* s = &session;
    ctx.scenes.Register("EditorScene", [s](Context& c) {
        GameObject* g = c.CreateObject("EditorScene");
        auto* scene = g->AddComponent<EditorScene>();
        // Build reads the session from its start, so it has to be set before that call.
        scene->session = s;
        scene->Build();
    });
    // Play: the game's own scene with the edited level; its ways out lead back
    // here.
    ctx.scenes.Register("GameScene", [s](Context& c) {
        // An id below 1 is raised to 1 for the board. The callback reads `playedText` each time it
        // is called, so a level asked for again is the one from the moment of Play, whatever has
        // been done to an earlier copy.
        const int id = std::max(1, s->document.level().id);
        Templates::BuildBoardScene(
            c, id, [s] { return Level::FromFileText("edited level", s->playedText); }, true);
    });
    ctx.scenes.Register("LevelScene", [](Context& c) { c.scenes.LoadScene("EditorScene"); });
    // Closing the window with unsaved changes asks first; from the level being played, back in
    // the editor.
    ctx.quitGuard = [s, &ctx] {
        // True lets the window close. With the editor on screen the scene can ask at once. From
        // another scene the flag is set before the editor is loaded, because Build looks at it to
        // open the question.
        if (auto* scene = dynamic_cast<EditorScene*>(Core::BaseScene::Current())) return scene->MayQuit();
        if (!s->document.unsaved()) return true;
        s->askToQuit = true;
        ctx.scenes.LoadScene("EditorScene");
        return false;
    };
}

// ---------------------------------------------------------------- layout

void EditorScene::Build() {
    Context& ctx = context();
    GameObject* cam = ctx.CreateObject("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = kBackground;

    Canvas* editorCanvas = Ui::MakeCanvas("EditorCanvas", 0.5f, 0);
    // The hand-placed coordinates of this screen are in these units, so the scaler's reference
    // size must agree with the area made below.
    auto* scaler = editorCanvas->GetComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    canvas = editorCanvas;
    // The editor's area: 1920 x 1080 units in the middle of the window.
    RectTransform* area = CreateUiObject("EditorArea", editorCanvas->transform());
    Ui::Place(area, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    root_ = area->transform();

    BuildTopBar(root_);
    BuildPalette(root_);
    BuildSettings(root_);
    Transform* boardPanel = Widgets::Panel(root_, "BoardPanel", "", kBoardX, kTop, kBoardW, kBottom - kTop);
    boardArea_ = boardPanel->gameObject()->GetComponent<RectTransform>();

    Transform* checks = Widgets::Panel(root_, "ChecksPanel", "Checks", kSideX, kTop, kSideW, kChecksH);
    checks_ = checks;
    Transform* estimate = Widgets::Panel(root_, "EstimatePanel", "Difficulty", kSideX, kTop + kChecksH + 16, kSideW,
                                         kBottom - kTop - kChecksH - 16);
    estimate->gameObject()->GetComponent<Image>()->raycastTarget = true;  // for its hint
    estimate->gameObject()->AddComponent<Widgets::Hint>()->text =
        "The bot plays the level in the background after every change: 1000 "
        "seeded games";
    for (int i = 0; i < 6; ++i) {
        const float y = i == 0 ? 52.0f : 106.0f + 46.0f * static_cast<float>(i - 1);
        estimateLines_[i] =
            Widgets::Label(estimate, "EstimateLine" + std::to_string(i), "", i == 0 ? 46.0f : 20.0f, 18, y, kSideW - 36,
                           i == 0 ? 56.0f : 48.0f, Kit::Palette::Cream, TextAlign::MiddleLeft);
    }
    Image* track = Ui::MakeImage(estimate, "EstimateTrack",
                                 Kit::RoundedRect(ctx, kSideW - 36, 18, 9, 0x140e24, 0x2e2150, 0x0a0614, 2));
    track->raycastTarget = false;
    Widgets::At(track->GetComponent<RectTransform>(), 18, 348, kSideW - 36, 18);
    estimateFill_ = Ui::MakeImage(track->transform(), "EstimateFill",
                                  Kit::RoundedRect(ctx, kSideW - 40, 14, 7, 0xffe38a, 0xf0a020, 0x8a5208, 1));
    estimateFill_->raycastTarget = false;
    estimateFill_->type = Image::Type::Filled;
    estimateFill_->fillMethod = FillMethod::Horizontal;
    estimateFill_->fillAmount = 0;
    estimateFill_->GetComponent<RectTransform>()->Stretch();
    Widgets::MakeButton(
        estimate, "UseStars", "Use suggested stars", Look::Orange, 18, kBottom - kTop - kChecksH - 16 - 66, kSideW - 36,
        52,
        [this] {
            // Without a won game there is no suggestion to take. Setting the scores is itself a
            // change of the level, so the next Refresh starts a new estimate.
            if (!figures_ || figures_->wins == 0) return;
            const EstimateFigures f = *figures_;
            session->document.Edit([&](Level& level) {
                level.score1 = f.suggested[0];
                level.score2 = f.suggested[1];
                level.score3 = f.suggested[2];
            });
        },
        "Sets the three star scores to the suggestion from the bot's won games");

    help_ = Widgets::Label(root_, "HelpLine", "", 24, 20, kBottom + 6, 1880, 40, Kit::Palette::Cream);
    // Refresh writes into the labels and images made above, so it comes after all of them. It also
    // builds the board, which does not exist until then.
    Refresh();
    if (session->askToQuit) {
        // Cleared before asking, so that the question is not put again the next time the editor is
        // built.
        session->askToQuit = false;
        (void)MayQuit();
    }
}

void EditorScene::BuildTopBar(Transform* root) {
    title_ = Widgets::Label(root, "Title", "", 32, 20, 6, 500, 48, Kit::Palette::Gold);
    struct Command {
        const char* name;
        const char* label;
        Look look;
        float w;
        std::function<void()> run;
        const char* hint;
    };
    const Command commands[] = {
        {"NewButton", "New", Look::Blue, 100, [this] { NewLevel(); }, "A new 9 x 9 level (Ctrl+N)"},
        {"OpenButton", "Open", Look::Blue, 100, [this] { ShowOpenList(); }, "Open another level file (Ctrl+O)"},
        {"SaveButton", "Save", Look::Blue, 100, [this] { Save(); }, "Save the level to its file (Ctrl+S)"},
        {"UndoButton", "Undo", Look::Purple, 100, [this] { Undo(); }, "Undo the last change (Ctrl+Z)"},
        {"RedoButton", "Redo", Look::Purple, 100, [this] { Redo(); }, "Redo what was undone (Ctrl+Y)"},
        {"PlayButton", "Play", Look::Green, 150, [this] { Play(); }, "Play the level now, and come back here (F5)"},
    };
    // The buttons run from 530, each 10 after the last: Play starts at 1080 and ends at 1230,
    // which leaves room before the width stepper at 1330.
    float x = 530;
    for (const Command& c : commands) {
        Widgets::MakeButton(root, c.name, c.label, c.look, x, 20, c.w, 58, c.run, c.hint);
        x += c.w + 10;
    }
    // The text comes from the session, so the last message is still there after a test play has
    // rebuilt the scene.
    status_ = Widgets::Label(root, "Status", session->status, 20, 20, 54, 500, 34, kSubtle);
    widthValue_ = Widgets::Stepper(
        root, "Width", "Width", 1330, 29, 280,
        [this](int d) {
            // `d` is a signed number of steps. Resize clamps the result, so stepping down from one
            // column changes nothing and leaves no undo step.
            const Level& l = session->document.level();
            session->document.Resize(l.width + d, l.height);
        },
        "Columns of the board (cells are kept; new ones are random links)");
    heightValue_ = Widgets::Stepper(
        root, "Height", "Height", 1624, 29, 280,
        [this](int d) {
            const Level& l = session->document.level();
            session->document.Resize(l.width, l.height + d);
        },
        "Rows of the board (cells are kept; new ones are random links)");
}

void EditorScene::BuildPalette(Transform* root) {
    Transform* panel = Widgets::Panel(root, "Palette", "Palette", kPaletteX, kTop, kPaletteW, kBottom - kTop);
    const auto& palette = Palette();
    float y = 52;
    std::string group;
    int column = 0;
    constexpr float kSize = 48, kGap = 4;
    for (size_t i = 0; i < palette.size(); ++i) {
        const Brush& b = palette[i];
        // A row holds six tiles, the last one ending at 16 + 5 * 52 + 48 = 324 inside the 340 wide
        // panel. A new group also starts a row. In a group of seven, the seventh tile moves 52
        // down and back to column 0. The very first tile does not move, as there is no row above
        // it.
        const bool newRow = b.group != group || column == 6;
        if (newRow && i > 0) y += kSize + kGap;
        if (b.group != group) {
            group = b.group;
            const std::string heading = group == "Links" ? "Links: 1-6, lying: Shift+1-6" : group;
            Widgets::Label(panel, "Group" + group, heading, 22, 16, y, 310, 30, kSubtle);
            y += 32;
        }
        if (newRow) column = 0;
        float rotation = 0;
        const std::string sprite = BrushSprite(b, rotation);
        // The button remembers the brush's index, which is what the session stores and what the
        // number keys and letters select too.
        Button* button = Widgets::SpriteButton(
            panel, "Brush" + std::to_string(i), sprite, 16 + static_cast<float>(column) * (kSize + kGap), y, kSize,
            [this, i] { SelectBrush(i); }, b.label + " (" + b.key + "): " + b.hint, rotation);
        if (b.kind == Brush::Kind::RandomLink)
            Widgets::Label(button->transform(), "Random", "?", 30, 0, 0, kSize, kSize, Kit::Palette::Ink,
                           TextAlign::MiddleCenter);
        // A brush reached with Shift shows no letter on its tile; its key is still named in the
        // hover text.
        const bool shifted = b.key.rfind("Shift+", 0) == 0;
        Text* key = Widgets::Label(button->transform(), "Key", shifted ? "" : b.key, 15, 2, 28, 18, 20,
                                   Kit::Palette::Gold, TextAlign::MiddleCenter);
        key->outlineWidth = 2;
        key->outlineColor = Kit::Palette::Outline;
        // Kept in palette order, because RefreshSettings finds the selected tile by the brush's
        // index.
        paletteTiles_.push_back(button->gameObject()->GetComponent<Image>());
        ++column;
    }
    // The ring is 8 larger than a tile, 4 on each side, which matches the offset used where
    // RefreshSettings moves it.
    selectedRing_ = Widgets::Ring(panel, "SelectedBrush", kSize + 8);
    // Steps past the last row of tiles, whose own height has not been added to `y` yet.
    y += kSize + 24;
    Widgets::Label(panel, "BrushTitle", "Painting with", 22, 16, y, 300, 30, kSubtle);
    brushIcon_ = Ui::MakeImage(panel, "BrushIcon", "");
    brushIcon_->raycastTarget = false;
    brushIcon_->preserveAspect = true;
    Widgets::At(brushIcon_->GetComponent<RectTransform>(), 16, y + 34, 80, 80);
    brushName_ = Widgets::Label(panel, "BrushName", "", 26, 108, y + 34, 220, 80, Kit::Palette::Cream);
    brushHint_ =
        Widgets::Label(panel, "BrushHint", "", 21, 16, y + 120, 310, 120, Kit::Palette::Cream, TextAlign::UpperLeft);
    Widgets::Label(panel, "Keys",
                   "Every brush has its key, shown on it; Shift gives the other one of a "
                   "pair (a lying link, a "
                   "striped column, a watermelon, two coats of syrup). Hover for names.",
                   18, 16, kBottom - kTop - 124, 310, 112, kSubtle, TextAlign::UpperLeft);
}

void EditorScene::BuildSettings(Transform* root) {
    Context& ctx = context();
    Transform* panel = Widgets::Panel(root, "Settings", "Level", kSettingsX, kTop, kSettingsW, kBottom - kTop);
    float y = 52;
    // Settings change the level through this one call, so each effective click is an undo step. No
    // label is written here: Update notices the new revision and refreshes. The callbacks below
    // copy `edit`, since the local is gone by the time they run.
    auto edit = [this](const std::function<void(Level&)>& change) { session->document.Edit(change); };

    limitTitle_ = Widgets::Label(panel, "LimitTitle", "Limit", 24, 16, y, 120, 40, Kit::Palette::Cream);
    Button* type = Widgets::MakeButton(
        panel, "LimitType", "Moves", Look::Dark, 100, y, 100, 40,
        [edit] {
            edit([](Level& l) {
                // The type is switched first, and the test after it sees the new type. Time gets
                // at least 60 seconds and moves at most 30, so 20 moves become 60 seconds, and
                // switching back gives 30 moves, not 20.
                l.limitType = l.limitType == LimitType::Moves ? LimitType::Time : LimitType::Moves;
                l.limit = l.limitType == LimitType::Time ? std::max(l.limit, 60) : std::min(l.limit, 30);
            });
        },
        "Whether the limit counts moves or seconds (click to switch)");
    limitType_ = Widgets::LabelOf(type);
    auto stepLimit = [edit](int steps) {
        // One step is 5 seconds or 1 move, and the limit does not go below 1: with 30 seconds
        // left, ten steps down would give -20 and are held at 1.
        edit([steps](Level& l) { l.limit = std::max(1, l.limit + steps * (l.limitType == LimitType::Time ? 5 : 1)); });
    };
    Widgets::OnRightClick(Widgets::MakeButton(
                              panel, "LimitLess", "-", Look::Dark, 210, y, 40, 40, [stepLimit] { stepLimit(-1); },
                              "Fewer moves or seconds (right click: ten steps)"),
                          [stepLimit] { stepLimit(-10); });
    limitValue_ =
        Widgets::Label(panel, "LimitValue", "", 26, 250, y, 50, 40, Kit::Palette::Cream, TextAlign::MiddleCenter);
    Widgets::OnRightClick(Widgets::MakeButton(
                              panel, "LimitMore", "+", Look::Dark, 300, y, 40, 40, [stepLimit] { stepLimit(1); },
                              "More moves or seconds (right click: ten steps)"),
                          [stepLimit] { stepLimit(10); });
    y += 52;

    Widgets::Label(panel, "ColoursTitle", "Colours of random links", 22, 16, y, 320, 30, kSubtle);
    y += 32;
    for (int c = 0; c < 6; ++c) {
        Button* b = Widgets::SpriteButton(
            panel, std::string("Colour") + kColourNames[c], std::string("Link_") + kColourNames[c],
            16 + static_cast<float>(c) * 54.0f, y, 50,
            [edit, c] {
                // A colour switched on again goes to the end of the list. Switching Blue off and
                // on in a new level therefore leaves it last, after Purple, instead of first.
                edit([c](Level& l) {
                    const auto colour = static_cast<CandyColor>(c);
                    auto it = std::find(l.availableColors.begin(), l.availableColors.end(), colour);
                    if (it != l.availableColors.end()) {
                        l.availableColors.erase(it);
                    } else {
                        l.availableColors.push_back(colour);
                    }
                });
            },
            std::string(kColourNames[c]) + ": click to let random links take this colour, or not");
        colourTiles_[c] = b->gameObject()->GetComponent<Image>();
    }
    y += 62;

    Widgets::Label(panel, "StarsTitle", "Stars at score", 22, 16, y, 320, 30, kSubtle);
    y += 32;
    for (int s = 0; s < 3; ++s) {
        starValues_[s] = Widgets::Stepper(
            panel, "Star" + std::to_string(s + 1), std::to_string(s + 1) + (s ? " stars" : " star"), 16, y, 324,
            [edit, s](int d) {
                edit([s, d](Level& l) {
                    // The steps are added to whatever score is there, without rounding to
                    // hundreds: 1250 goes to 1350, and 50 goes down to 0.
                    int* v = s == 0 ? &l.score1 : s == 1 ? &l.score2 : &l.score3;
                    *v = std::max(0, *v + 100 * d);
                });
            },
            "The score that earns this many stars (steps of 100)");
        y += 46;
    }
    y += 4;

    Widgets::Label(panel, "BoostersTitle", "Boosters offered", 22, 16, y, 320, 30, kSubtle);
    y += 32;
    for (int b = 0; b < 4; ++b) {
        Button* button = Widgets::SpriteButton(
            panel, std::string("Booster") + std::to_string(b), kBoosterSprites[b], 16 + static_cast<float>(b) * 54.0f,
            y, 50,
            [edit, b] {
                edit([b](Level& l) {
                    // Indexing the map adds a missing booster as false, so the first click on one
                    // the level does not mention switches it on.
                    bool& on = l.availableBoosters[static_cast<BoosterType>(b)];
                    on = !on;
                });
            },
            std::string(kBoosterNames[b]) + ": click to offer it in this level, or not");
        boosterTiles_[b] = button->gameObject()->GetComponent<Image>();
    }
    y += 62;

    Widgets::Label(panel, "AwardTitle", "End award", 24, 16, y, 150, 40, Kit::Palette::Cream);
    Button* award = Widgets::MakeButton(
        panel, "Award", "", Look::Dark, 170, y, 170, 40,
        [edit] {
            edit([](Level& l) {
                // Two fields make one cycle of three states: off, striped, wrapped and off again.
                // Going to off also sets the type back to striped, so that the off state reached
                // here has one form and does not remember the last type.
                if (!l.awardSpecialCandies) {
                    l.awardSpecialCandies = true;
                    l.awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
                } else if (l.awardedSpecialCandyType == AwardedSpecialCandyType::Striped) {
                    l.awardedSpecialCandyType = AwardedSpecialCandyType::Wrapped;
                } else {
                    l.awardSpecialCandies = false;
                    l.awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
                }
            });
        },
        "On a won moves level the moves left become special links: off, striped "
        "or wrapped (click to switch)");
    awardValue_ = Widgets::LabelOf(award);
    y += 50;
    chanceValue_ = Widgets::Stepper(
        panel, "Chance", "Collectable drop %", 16, y, 324,
        [edit](int d) {
            // The clamp makes the ends exact whatever the start: 98 goes up to 100, and the next
            // step down gives 95.
            edit([d](Level& l) { l.collectableChance = std::clamp(l.collectableChance + 5 * d, 0, 100); });
        },
        "The chance that a dropped piece is a collectable still owed to a goal "
        "(steps of 5)");
    y += 56;

    Widgets::Label(panel, "GoalsTitle", "Goals", 24, 16, y, 150, 36, Kit::Palette::Gold);
    Widgets::MakeButton(
        panel, "AddGoal", "+ Add goal", Look::Green, 190, y, 150, 40,
        [edit] {
            edit([](Level& l) {
                if (l.goals.size() < 4)
                    l.goals.push_back(MakeGoal(l.goals.empty() ? GoalKind::Score : GoalKind::Links));
            });
        },
        "Add a goal (at most three, as many as the game's goal bar shows); all must be met to win");
    y += 48;
    RectTransform* goals = CreateUiObject("Goals", panel);
    Widgets::At(goals, 0, y, kSettingsW, kBottom - kTop - y);
    goals_ = goals->transform();
    (void)ctx;
}

void EditorScene::BuildBoard() {
    // The cell views hold plain pointers to images below the old board, so the list is emptied
    // together with it.
    if (board_) context().Destroy(board_->gameObject());
    cells_.clear();
    const Level& level = session->document.level();
    // A size the game refuses (the checks say so) shows no board until it is set right.
    const bool sound =
        level.width >= 1 && level.width <= Level::kMaxColumns && level.height >= 1 && level.height <= Level::kMaxRows;
    // A refused size is kept here as 0 x 0, which CellAt and CellPixels test for. As it differs
    // from the level's size, Refresh normally builds this empty board again until the size is
    // valid.
    boardW_ = sound ? level.width : 0;
    boardH_ = sound ? level.height : 0;
    const float areaW = kBoardW - 40, areaH = kBottom - kTop - 80;
    // The tightest of the width, the height and a cap of 96 decides. For 9 x 9 that is min(760 /
    // 9, 854 / 9, 96), about 84.4. Without a board the float divisions give infinity, the cap
    // wins, and w and h come out as 0.
    cellSize_ = std::min({areaW / static_cast<float>(boardW_), areaH / static_cast<float>(boardH_), 96.0f});
    const float w = cellSize_ * static_cast<float>(boardW_), h = cellSize_ * static_cast<float>(boardH_);
    if (boardCaption_) context().Destroy(boardCaption_->gameObject());
    boardCaption_ = Widgets::Label(
        boardArea_->transform(), "BoardCaption",
        sound ? fmt::format("Board, {} x {}: the left button paints, the right one clears", boardW_, boardH_)
              : std::string("No board: set the width and the height at the top"),
        22, 20, 6, kBoardW - 40, 30, kSubtle, TextAlign::MiddleCenter);
    board_ = CreateUiObject("Board", boardArea_->transform());
    Ui::Place(board_, {0.5f, 0.5f}, {0, 0}, {w, h});
    for (int i = 0; i < boardW_ * boardH_; ++i) {
        // The same row by row order as the level's tiles, so cell i on screen shows tile i of the
        // record.
        const int x = i % boardW_, y = i / boardW_;
        CellView v;
        const std::string name = "Cell" + std::to_string(i);
        v.background = Ui::MakeImage(board_->transform(), name, (x + y) % 2 ? "Cell_Dark" : "Cell_Light");
        Widgets::At(v.background->GetComponent<RectTransform>(), static_cast<float>(x) * cellSize_,
                    static_cast<float>(y) * cellSize_, cellSize_, cellSize_);
        auto layer = [&](const char* part) {
            Image* image = Ui::MakeImage(v.background->transform(), part, "");
            // The layers let the pointer through to the cell's background. HandlePointer takes a
            // hit as the board just when the hit object's parent is `board_`, and a layer's parent
            // is the background.
            image->raycastTarget = false;
            image->preserveAspect = true;
            Ui::Place(image->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0},
                      {cellSize_ * 0.96f, cellSize_ * 0.96f});
            return image;
        };
        v.under = layer("Under");
        v.piece = layer("Piece");
        v.piece->GetComponent<RectTransform>()->sizeDelta = {cellSize_ * 0.86f, cellSize_ * 0.86f};
        v.mark = Widgets::Label(v.background->transform(), "Random", "?", cellSize_ * 0.42f, 0, 0, cellSize_, cellSize_,
                                Kit::Palette::Ink, TextAlign::MiddleCenter);
        v.over = layer("Over");
        // Made once for each cell and switched on and off by RefreshCells, which also sets its
        // tint.
        v.problem = Ui::MakeImage(
            v.background->transform(), "Problem",
            Kit::RoundedRect(context(), cellSize_, cellSize_, cellSize_ * 0.18f, 0xff6b6b, 0xff6b6b, 0xff2020, 0));
        v.problem->raycastTarget = false;
        v.problem->color = Color(1, 1, 1, 0.45f);
        v.problem->GetComponent<RectTransform>()->Stretch();
        cells_.push_back(v);
    }
}

// ---------------------------------------------------------------- refresh

void EditorScene::Refresh() {
    const EditorDocument& doc = session->document;
    const Level& level = doc.level();
    // The board is rebuilt for a new size; other changes reuse the cell images, which is much less
    // work after each edit.
    if (level.width != boardW_ || level.height != boardH_ || !board_) BuildBoard();
    // The messages come first, because the cell marks, the list of checks and the estimate below
    // all read them.
    messages_ = CheckLevel(level, doc.FileNumber());
    // What the reader found in the file is added as warnings, so it does not stop Play or the
    // estimate. The list of cells is empty and marks nothing on the board, but a click on the
    // message can still show the cell its path names.
    for (const auto& w : doc.fileWarnings())
        messages_.push_back(
            {false, w.path, "in the file: " + w.reason + "; saving leaves it out", CellOfPath(w.path), {}});
    RefreshCells();
    RefreshSettings();
    RefreshGoals();
    RefreshChecks();
    RefreshEstimate(true);
    const std::string name = doc.file().empty() ? std::string("new level") : doc.file().filename().string();
    title_->text = "Level editor: " + name + (doc.unsaved() ? " *" : "");
    // Tells Update that this revision is on screen; without it the whole refresh would run again
    // on the next frame.
    shownRevision_ = doc.revision();
}

void EditorScene::RefreshCells() {
    const Level& level = session->document.level();
    // Messages can name cells that are not on screen, for example when no board is shown, so each
    // index is tested before it marks a cell. In a stroke the messages are still those from before
    // it began.
    marked_.assign(cells_.size(), false);
    for (const CheckMessage& m : messages_)
        for (int c : m.cells)
            if (c >= 0 && c < static_cast<int>(marked_.size())) marked_[static_cast<size_t>(c)] = true;
    for (size_t i = 0; i < cells_.size(); ++i) {
        // A level with fewer tiles than cells shows the rest as empty instead of reading past the
        // end.
        const LevelTile* cell = i < level.tiles.size() ? level.tiles[i].get() : nullptr;
        CellView& v = cells_[i];
        const bool hole = dynamic_cast<const HoleTile*>(cell) != nullptr;
        const int x = static_cast<int>(i) % boardW_, y = static_cast<int>(i) / boardW_;
        v.background->sprite = hole ? "" : (x + y) % 2 ? "Cell_Dark" : "Cell_Light";
        // With no sprite the image serves as a plain coloured square, here a dark one for a hole.
        v.background->color = hole ? Color::Hex(0x1c1430) : Color::White();
        float rotation = 0;
        bool random = false;
        v.piece->sprite = hole ? "" : PieceSprite(cell, rotation, random);
        // For the same reason an empty piece needs alpha 0, or a white square would stand in the
        // cell. The two layer images below are treated alike.
        v.piece->color = v.piece->sprite.empty() ? Color(1, 1, 1, 0) : Color::White();
        v.piece->transform()->localRotation = rotation;
        v.mark->gameObject()->SetActive(random);
        // A hole shows no layer even if its record has one. Ice is drawn in the image over the
        // piece and the other layers in the one under it.
        const ElementType layer = cell && !hole ? cell->elementType : ElementType::None;
        const bool over = layer == ElementType::Ice;
        v.under->sprite = layer != ElementType::None && !over ? LayerSprite(layer) : "";
        v.under->color = v.under->sprite.empty() ? Color(1, 1, 1, 0) : Color::White();
        v.over->sprite = over ? "Ice" : "";
        v.over->color = over ? Color(1, 1, 1, 0.9f) : Color(1, 1, 1, 0);
        // The flash wins over the mark of a problem: it is yellow and stronger, and it also lights
        // a cell that has no problem.
        const bool flash = static_cast<int>(i) == flashCell_;
        v.problem->gameObject()->SetActive(marked_[i] || flash);
        v.problem->color = flash ? Color(1, 0.9f, 0.3f, 0.7f) : Color(1, 1, 1, 0.45f);
    }
}

void EditorScene::RefreshSettings() {
    const Level& level = session->document.level();
    widthValue_->text = std::to_string(level.width);
    heightValue_->text = std::to_string(level.height);
    limitType_->text = level.limitType == LimitType::Time ? "Seconds" : "Moves";
    limitValue_->text = std::to_string(level.limit);
    const int scores[3] = {level.score1, level.score2, level.score3};
    for (int s = 0; s < 3; ++s) starValues_[s]->text = std::to_string(scores[s]);
    for (int c = 0; c < 6; ++c) {
        const bool on = std::find(level.availableColors.begin(), level.availableColors.end(),
                                  static_cast<CandyColor>(c)) != level.availableColors.end();
        // The tile and its icon are separate images, so both have to be dimmed. The same goes for
        // the boosters below.
        colourTiles_[c]->color = on ? Color::White() : Color(1, 1, 1, 0.25f);
        if (auto* icon = colourTiles_[c]->transform()->Find("Icon"))
            icon->gameObject()->GetComponent<Image>()->color = on ? Color::White() : Color(1, 1, 1, 0.25f);
    }
    for (int b = 0; b < 4; ++b) {
        // A booster the level does not list counts as off. Looking it up with find keeps the
        // refresh from adding an entry to the level.
        auto it = level.availableBoosters.find(static_cast<BoosterType>(b));
        const bool on = it != level.availableBoosters.end() && it->second;
        boosterTiles_[b]->color = on ? Color::White() : Color(1, 1, 1, 0.25f);
        if (auto* icon = boosterTiles_[b]->transform()->Find("Icon"))
            icon->gameObject()->GetComponent<Image>()->color = on ? Color::White() : Color(1, 1, 1, 0.25f);
    }
    awardValue_->text = !level.awardSpecialCandies                                          ? "Off"
                        : level.awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped ? "Wrapped links"
                                                                                            : "Striped links";
    chanceValue_->text = std::to_string(level.collectableChance);
    // The index is held within the palette, so that a number too large shows the last brush
    // instead of reading past the end.
    const Brush& brush = Palette()[std::min(session->brush, Palette().size() - 1)];
    float rotation = 0;
    brushIcon_->sprite = BrushSprite(brush, rotation);
    brushIcon_->transform()->localRotation = rotation;
    brushName_->text = brush.label + "\nkey " + brush.key;
    std::string hint = brush.hint + ".";
    // The full stop added above means there is always a first character. The cast is needed
    // because toupper is undefined for a negative char.
    hint[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(hint[0])));
    brushHint_->text = hint;
    if (session->brush < paletteTiles_.size() && selectedRing_) {
        // The ring's corner lies 4 left of and 4 above the tile's, with y growing upwards: a tile
        // at (16, -84) puts the ring at (12, -80).
        const Vec2 at = paletteTiles_[session->brush]->GetComponent<RectTransform>()->anchoredPosition();
        selectedRing_->GetComponent<RectTransform>()->SetAnchoredPosition({at.x - 4, at.y + 4});
    }
}

void EditorScene::RefreshGoals() {
    // The rows are made anew each time, since the number of goals and the buttons in a row depend
    // on the goals.
    if (goalRows_) context().Destroy(goalRows_);
    RectTransform* rows = CreateUiObject("GoalRows", goals_);
    rows->Stretch();
    goalRows_ = rows->gameObject();
    const Level& level = session->document.level();
    float y = 0;
    for (size_t i = 0; i < level.goals.size(); ++i) {
        const Goal* goal = level.goals[i].get();
        Transform* row = rows->transform();
        const std::string n = "Goal" + std::to_string(i + 1);
        const GoalKind kind = KindOf(goal);
        // The callbacks keep the goal's index and not its address, because undo, redo and opening
        // a file replace the whole level and free its goals. The index is tested again at the
        // click, as the list may have become shorter.
        auto edit = [this, i](std::function<void(std::unique_ptr<Goal>&)> change) {
            session->document.Edit([&](Level& l) {
                if (i < l.goals.size()) change(l.goals[i]);
            });
        };
        Widgets::MakeButton(
            row, n + "Kind", kGoalKindNames[static_cast<int>(kind)], Look::Dark, 16, y, 104, 44,
            [edit] {
                edit([](std::unique_ptr<Goal>& g) {
                    // Moves on to the next kind and wraps from Padlocks to Score: (5 + 1) % 6 = 0.
                    g = MakeGoal(static_cast<GoalKind>((static_cast<int>(KindOf(g.get())) + 1) % 6));
                });
            },
            std::string(kGoalKindHints[static_cast<int>(kind)]) + " (click for another kind of goal)");
        Widgets::SpriteButton(
            row, n + "Target", GoalSprite(goal), 124, y, 44,
            [edit] { edit([](std::unique_ptr<Goal>& g) { NextTarget(g.get()); }); },
            goal ? goal->ToString() + " (click for another colour or kind)" : "");
        if (const int* amount = AmountOf(level.goals[i].get())) {
            // A click changes a score by 100, links by 5 and the rest by 1; a right click does ten
            // times that, so 1000, 50 or 10.
            const int step = kind == GoalKind::Score ? 100 : kind == GoalKind::Links ? 5 : 1;
            auto stepAmount = [edit](int by) {
                edit([by](std::unique_ptr<Goal>& g) {
                    // The amount is looked up again inside the edit, in the goal as it is now, and
                    // is kept from going below 0.
                    if (int* a = AmountOf(g.get())) *a = std::max(0, *a + by);
                });
            };
            Widgets::OnRightClick(
                Widgets::MakeButton(
                    row, n + "Less", "-", Look::Dark, 174, y + 2, 36, 40, [stepAmount, step] { stepAmount(-step); },
                    "Ask for less (right click: ten steps)"),
                [stepAmount, step] { stepAmount(-10 * step); });
            Widgets::Label(row, n + "Amount", std::to_string(*amount), 24, 210, y, 76, 44, Kit::Palette::Cream,
                           TextAlign::MiddleCenter);
            Widgets::OnRightClick(
                Widgets::MakeButton(
                    row, n + "More", "+", Look::Dark, 286, y + 2, 36, 40, [stepAmount, step] { stepAmount(step); },
                    "Ask for more (right click: ten steps)"),
                [stepAmount, step] { stepAmount(10 * step); });
        } else {
            Widgets::Label(row, n + "Amount", "all", 24, 174, y, 148, 44, Kit::Palette::Cream, TextAlign::MiddleCenter);
        }
        Widgets::MakeButton(
            row, n + "Remove", "x", Look::Red, 326, y + 4, 22, 36,
            [this, i] {
                session->document.Edit([i](Level& l) {
                    if (i < l.goals.size()) l.goals.erase(l.goals.begin() + static_cast<long>(i));
                });
            },
            "Remove this goal");
        Widgets::Label(row, n + "Text", goal ? goal->ToString() : "", 19, 16, y + 44, 320, 26, kSubtle);
        y += 78;
    }
    if (level.goals.empty())
        Widgets::Label(rows->transform(), "NoGoals", "No goals yet: add one", 22, 16, 0, 320, 40, kSubtle);
}

void EditorScene::RefreshChecks() {
    if (checkRows_) context().Destroy(checkRows_);
    RectTransform* rows = CreateUiObject("CheckRows", checks_);
    rows->Stretch();
    checkRows_ = rows->gameObject();
    // Collects the text of all messages, including those for which the panel has no room, so
    // MessageTexts can return the full list.
    messageTexts_.clear();
    const int width = session->document.level().width;
    if (messages_.empty()) {
        const std::string ok = "No problems found: the level can be played.";
        messageTexts_.push_back(ok);
        Widgets::Label(rows->transform(), "Ok", ok, 23, 18, 56, kSideW - 36, 60, kGoodColour, TextAlign::UpperLeft);
        return;
    }
    // As many messages as the panel holds, each as tall as its text (about 34 letters a line).
    float y = 52;
    size_t shown = 0;
    bool full = false;
    for (const CheckMessage& m : messages_) {
        const std::string text = std::string(m.error ? "Error" : "Warning") + " at " + m.Where(width) + ": " + m.text;
        messageTexts_.push_back(text);
        // The height is guessed from the length: 80 letters make ceil(80 / 34) = 3 lines and a row
        // of 12 + 63 = 75.
        const float lines = std::ceil(static_cast<float>(text.size()) / 34.0f);
        const float h = 12 + 21 * lines;
        // The last 40 units stay free for the line that counts the rest. Once a message does not
        // fit, `full` keeps later, shorter ones out too, so the rows shown are the first ones in
        // order and the count is right. The loop goes on just to collect the texts.
        if (full || y + h > kChecksH - 40) {
            full = true;
            continue;
        }
        // A message about no single cell has a negative number, which ShowCell ignores; its hover
        // text gives the path in the level instead.
        Button* row = Widgets::MakeButton(
            rows->transform(), "Check" + std::to_string(shown + 1), "", Look::Dark, 14, y, kSideW - 28, h,
            [this, cell = m.cell] { ShowCell(cell); }, m.cell >= 0 ? "Click to show the cell on the board" : m.path);
        Widgets::Label(row->transform(), "Text", text, 17, 10, 6, kSideW - 48, h - 12,
                       m.error ? kErrorColour : kWarningColour, TextAlign::UpperLeft);
        y += h + 6;
        ++shown;
    }
    if (messages_.size() > shown)
        Widgets::Label(rows->transform(), "More",
                       fmt::format("and {} more (hover the marked cells)", messages_.size() - shown), 19, 18, y,
                       kSideW - 36, 30, kSubtle);
}

void EditorScene::RefreshEstimate(bool restart) {
    EstimateFigures none;
    LiveEstimate* estimate = session->estimate.get();
    const bool errors = std::any_of(messages_.begin(), messages_.end(), [](const CheckMessage& m) { return m.error; });
    const uint64_t revision = session->document.revision();
    // Refresh also runs when the level is the same, for example after saving. Comparing revisions
    // keeps the bot's games going in that case instead of starting them over.
    if (restart && estimatedRevision_ != revision) {
        estimatedRevision_ = revision;
        figures_.reset();
        // No count of games is -1, so the next comparison is sure to find a difference and write
        // the lines.
        shownGames_ = -1;
        if (estimate) {
            if (errors) {
                // A level with errors is not given to the bot, and games still running for an
                // earlier revision are stopped.
                estimate->Stop();
            } else {
                estimate->Start(session->document.Text(), revision);
            }
        }
    }
    if (estimate && !errors) {
        auto latest = estimate->Latest();
        // The latest figures may still belong to an earlier revision, as the games are played in
        // the background. They are taken when their revision matches; otherwise the panel says
        // that the bot is playing.
        if (latest && latest->revision == revision) figures_ = latest;
    }
    const int games = figures_ ? figures_->games : 0;
    // Called on each frame, so nothing is written until the number of games has changed or a
    // refresh asks for it.
    if (games == shownGames_ && !restart) return;
    shownGames_ = games;
    auto line = [this](int i, const std::string& text) { estimateLines_[i]->text = text; };
    if (!estimate) {
        line(0, "");
        line(1, "No estimate in this run");
        for (int i = 2; i < 6; ++i) line(i, "");
        estimateFill_->fillAmount = 0;
        return;
    }
    if (errors) {
        line(0, "-");
        line(1, "Fix the errors to estimate the level");
        for (int i = 2; i < 6; ++i) line(i, "");
        estimateFill_->fillAmount = 0;
        return;
    }
    if (!figures_) {
        line(0, "...");
        line(1, "The bot is playing the level");
        for (int i = 2; i < 6; ++i) line(i, "");
        estimateFill_->fillAmount = 0;
        return;
    }
    const EstimateFigures& f = *figures_;
    if (!f.failure.empty()) {
        line(0, "!");
        line(1, "A game failed: " + f.failure.substr(0, 120));
        for (int i = 2; i < 6; ++i) line(i, "");
        return;
    }
    line(0, fmt::format("{:.0f} % won", 100 * f.winRate));
    line(1, fmt::format("95 % interval {:.0f} to {:.0f} %", 100 * f.winLow, 100 * f.winHigh));
    // The moves or seconds left are described over won games, so without a win there is nothing to
    // print.
    line(2, f.wins ? fmt::format("{} left in won games: median {}, 10th {}, 90th {}", f.timeLimit ? "Seconds" : "Moves",
                                 FormatNumber(f.left.p50), FormatNumber(f.left.p10), FormatNumber(f.left.p90))
                   : std::string("No game won"));
    line(3, fmt::format("Score: median {:.0f}, 10th {:.0f}, 90th {:.0f}", f.score.p50, f.score.p10, f.score.p90));
    line(4, f.wins ? fmt::format("Suggested stars: {} / {} / {}", f.suggested[0], f.suggested[1], f.suggested[2])
                   : std::string("Suggested stars: none without a win"));
    line(5, fmt::format("{} of {} seeded games played in {:.1f} s", f.games, f.plannedGames, f.seconds));
    // The share of games done fills the bar: 250 of 1000 gives 0.25. No planned games gives 0
    // instead of a division by zero.
    estimateFill_->fillAmount = f.plannedGames ? static_cast<float>(f.games) / static_cast<float>(f.plannedGames) : 0;
}

// ---------------------------------------------------------------- frame

void EditorScene::Update() {
    if (!session) return;
    if (modal_) {
        // While a dialog is open the brushes, commands and board get no input from here; the Back
        // key closes the dialog without running a choice.
        for (NavKey key : context().input.navKeys())
            if (key == NavKey::Back) CloseModal();
    } else {
        HandleKeys();
        HandlePointer();
    }
    if (flashCell_ >= 0 && static_cast<float>(context().time.time) > flashUntil_) {
        // Reset before the redraw, which would otherwise paint the flash again.
        flashCell_ = -1;
        RefreshCells();
    }
    // The shown revision is left alone in the second branch, so the difference remains until the
    // stroke ends and the full refresh runs once, with new checks and a new estimate. Running
    // those for each painted cell would make dragging slow.
    if (session->document.revision() != shownRevision_ && !session->document.InStroke()) {
        Refresh();
    } else if (session->document.revision() != shownRevision_) {
        RefreshCells();
    }
    RefreshEstimate(false);
    const std::string help = HelpLine();
    if (help_->text != help) help_->text = help;
}

void EditorScene::HandleKeys() {
    for (const std::string& key : context().input.keys()) {
        if (key == "Ctrl+Z") {
            Undo();
        } else if (key == "Ctrl+Y" || key == "Ctrl+Shift+Z") {
            Redo();
        } else if (key == "Ctrl+S") {
            Save();
        } else if (key == "Ctrl+O") {
            ShowOpenList();
        } else if (key == "Ctrl+N") {
            NewLevel();
        } else if (key == "F5" || key == "Ctrl+P") {
            Play();
        } else {
            const auto& palette = Palette();
            // Keys are compared as whole strings, so "1" and "Shift+1" pick different brushes. A
            // key that names none does nothing.
            for (size_t i = 0; i < palette.size(); ++i)
                if (palette[i].key == key) SelectBrush(i);
        }
        // A command may have opened a dialog; keys pressed in the same frame must not act on the
        // level behind it.
        if (modal_) return;
    }
}

void EditorScene::HandlePointer() {
    Input& input = context().input;
    EditorDocument& doc = session->document;
    const Vec2 at = input.mousePosition();
    const int cell = CellAt(at);
    // A press on the board starts a stroke; a press elsewhere (a button) is not
    // painting.
    auto overBoard = [&] {
        // Both tests are needed: the position gives the cell, and the raycast tells whether
        // something else, such as a dialog, lies in front of the board.
        GameObject* hit = EventSystem::Get(context()).Raycast(at);
        return cell >= 0 && hit && hit->transform()->parent() == board_->transform();
    };
    // A right click off the board: ten steps of a stepper.
    if (strokeButton_ < 0 && input.GetMouseButtonDown(1) && !overBoard()) {
        // The click may land on a child of the button, such as its label, so the search goes up
        // through the parents and stops at the first one with a right click action.
        for (GameObject* hit = EventSystem::Get(context()).Raycast(at); hit;
             hit = hit->transform()->parent() ? hit->transform()->parent()->gameObject() : nullptr) {
            if (auto* right = hit->GetComponent<Widgets::RightClick>()) {
                if (right->action) right->action();
                break;
            }
        }
        return;
    }
    // -1 means that no stroke is running. Once one is, it belongs to the button that began it, and
    // the other button is ignored until that one is released.
    if (strokeButton_ < 0) {
        if (input.GetMouseButtonDown(0) && overBoard()) {
            strokeButton_ = 0;
        } else if (input.GetMouseButtonDown(1) && overBoard()) {
            strokeButton_ = 1;
        } else {
            return;
        }
        doc.BeginStroke();
        // No cell has been painted yet, so the first frame samples the pointer's own position and
        // not a line from the end of the last stroke.
        lastStrokeCell_ = -1;
    }
    // Every cell on the way since the last frame, so that a quick drag leaves no gaps.
    const Vec2 from = lastStrokeCell_ < 0 ? at : lastStrokeAt_;
    const float distance = std::hypot(at.x - from.x, at.y - from.y);
    // Samples lie about a third of a cell apart, and at least 2 pixels. With 30 pixel cells a drag
    // of 100 pixels takes 100 / 10 + 1 = 11 samples, the last exactly at the pointer. The cap of
    // 1000 bounds the work in one frame.
    const float step = std::max(2.0f, CellPixels() / 3);
    const int samples = std::min(1000, static_cast<int>(distance / step) + 1);
    for (int k = 1; k <= samples; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(samples);
        const int crossed = CellAt({from.x + (at.x - from.x) * t, from.y + (at.y - from.y) * t});
        // Points off the board are passed over without ending the stroke, and a cell is not
        // painted again while the samples stay in it.
        if (crossed < 0 || crossed == lastStrokeCell_) continue;
        if (strokeButton_ == 0) {
            doc.Paint(crossed, Palette()[session->brush]);
        } else {
            doc.ClearCell(crossed);
        }
        lastStrokeCell_ = crossed;
    }
    lastStrokeAt_ = at;
    // Tested after painting, so a press and release within one frame still paints its cell.
    // EndStroke does nothing if Undo has already closed the stroke.
    if (!input.GetMouseButton(strokeButton_)) {
        strokeButton_ = -1;
        doc.EndStroke();
    }
}

// ---------------------------------------------------------------- commands

void EditorScene::SelectBrush(size_t index) {
    if (index >= Palette().size()) return;
    // The brush belongs to the session and not to the level: choosing one adds no undo step and no
    // revision, so the settings are redrawn here directly.
    session->brush = index;
    RefreshSettings();
}

// The screen is not refreshed here; Undo changes the revision, and Update reacts to that in the
// same way as to an edit.
void EditorScene::Undo() { SetStatus(session->document.Undo() ? "Undone" : "Nothing to undo"); }

void EditorScene::Redo() { SetStatus(session->document.Redo() ? "Redone" : "Nothing to redo"); }

void EditorScene::Save() {
    std::string error;
    if (session->document.Save(error)) {
        SetStatus("Saved " + session->document.file().filename().string());
        // Saving does not change the revision, so Update would not notice it. This call removes
        // the star from the title and the warnings about the opened file.
        Refresh();
    } else {
        SetStatus("Not saved: " + error);
    }
}

void EditorScene::Open(const fs::path& file) {
    // The path is copied into the action, which may run much later, after the dialog has been
    // answered.
    Guard("open another level", [this, file] {
        std::string error;
        if (session->document.Open(file, error)) {
            SetStatus("Opened " + file.filename().string());
        } else {
            SetStatus(error);
        }
        Refresh();
    });
}

void EditorScene::ShowOpenList() {
    fs::path folder = session->document.file().parent_path();
    // A level without a folder in its path, such as the one the editor starts with, lists the
    // current folder.
    if (folder.empty()) folder = fs::current_path();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end(), FileOrder);
    // Cut after sorting, so the lowest numbers stay. Sixty files and Cancel need 8 rows, which
    // makes the dialog 230 + 8 * 62 = 726 high and keeps it inside the 1080 of the canvas.
    if (files.size() > 60) files.resize(60);
    std::vector<std::pair<std::string, std::function<void()>>> choices;
    choices.reserve(files.size() + 1);
    for (const fs::path& f : files) choices.push_back({f.filename().string(), [this, f] { Open(f); }});
    choices.push_back({"Cancel", {}});
    Ask("Open a level", files.empty() ? "No level files in " + folder.string() : "Level files in " + folder.string(),
        std::move(choices));
}

void EditorScene::NewLevel() {
    Guard("start a new level", [this] {
        fs::path folder = session->document.file().parent_path();
        fs::path file = folder / "new-level.json";
        // Takes the first name not in use: new-level.json, then new-level-2.json and so on. These
        // names hold no plain number, so StartNew derives the id from the numbered files in the
        // folder.
        for (int n = 2; fs::exists(file); ++n) file = folder / fmt::format("new-level-{}.json", n);
        session->document.StartNew(file);
        SetStatus("A new level: it will be saved as " + file.filename().string());
        Refresh();
    });
}

void EditorScene::Play() {
    const bool errors = std::any_of(messages_.begin(), messages_.end(), [](const CheckMessage& m) { return m.error; });
    if (errors) {
        SetStatus("Fix the errors first: the level cannot be played as it is");
        return;
    }
    // A second press during the fade must not start another change of scene.
    if (Core::Transition::Running()) return;
    // Closes an open stroke, so its cells are in the undo history when the editor comes back. The
    // text is stored before the load, because the board scene reads its level from it.
    session->document.EndStroke();
    session->playedText = session->document.Text();
    Core::Transition::LoadLevel("GameScene", 0.6f, Color::Hex(0x1c1430));
}

bool EditorScene::MayQuit() {
    if (!session->document.unsaved()) return true;
    // False keeps the window open for now. If the designer saves or discards, the stored action
    // asks to quit again.
    Guard("quit", [this] { context().quitRequested = true; });
    return false;
}

void EditorScene::Guard(const std::string& doing, std::function<void()> then) {
    // With nothing to lose the action runs at once and no dialog appears, so a caller cannot count
    // on it being done, or not done, when Guard returns.
    if (!session->document.unsaved()) {
        then();
        return;
    }
    Ask("Unsaved changes", "The level has changes that are not saved. Save them before you " + doing + "?",
        {{"Save",
          [this, then] {
              std::string error;
              // The action follows a successful save. If writing fails it is dropped and the
              // reason is shown, so the changes are still in the editor.
              if (session->document.Save(error)) {
                  then();
              } else {
                  SetStatus("Not saved: " + error);
              }
          }},
         {"Discard", then},
         {"Cancel", {}}});
}

void EditorScene::Ask(const std::string& title, const std::string& text,
                      std::vector<std::pair<std::string, std::function<void()>>> choices) {
    // There is one dialog at a time; `modal_` would lose track of an older one.
    CloseModal();
    Context& ctx = context();
    Image* shade = Ui::MakeImage(root_, "Modal", "", Color(0.05f, 0.02f, 0.1f, 0.8f));
    // Much larger than the editor's area, so the margins of a window with other proportions are
    // darkened as well.
    Ui::Place(shade->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {6000, 6000});
    modal_ = shade->gameObject();
    // More than four choices are laid out as a grid of small buttons, fewer as one row of large
    // ones. A folder with three files still gets the row, as Cancel makes four.
    const bool list = choices.size() > 4;
    const float w = list ? 1300.0f : 900.0f;
    // Cancel is counted as a choice, so there is room for it below the files: nine files and
    // Cancel give 2 rows and a height of 354. The second row then ends at 272 and Cancel starts at
    // 274.
    const float rows = list ? std::ceil(static_cast<float>(choices.size()) / 8.0f) : 1.0f;
    const float h = list ? 230.0f + rows * 62.0f : 420.0f;
    Image* panel =
        Ui::MakeImage(shade->transform(), "Panel", Kit::RoundedRect(ctx, w, h, 40, 0xfff8e6, 0xffe3b0, 0x2a1f3d, 6));
    Ui::Place(panel->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {w, h});
    RectTransform* inner = CreateUiObject("Inner", panel->transform());
    inner->Stretch();
    Widgets::Label(inner->transform(), "Title", title, 44, 40, 24, w - 80, 60, Color::Hex(0xd9487a),
                   TextAlign::MiddleCenter);
    Widgets::Label(inner->transform(), "Text", text, 28, 40, 92, w - 80, list ? 50.0f : 140.0f, Kit::Palette::Ink,
                   TextAlign::MiddleCenter);
    const float bw = list ? 140.0f : 220.0f;
    for (size_t i = 0; i < choices.size(); ++i) {
        auto& [label, action] = choices[i];
        float x, y;
        if (list) {
            const bool cancel = i + 1 == choices.size();
            // Eight columns of 152 starting at 48 end at 1252, which leaves the same 48 free at
            // the right. Cancel must be the last choice, because the last one is centred below the
            // grid whatever its label.
            x = cancel ? (w - bw) / 2 : 48 + static_cast<float>(i % 8) * (bw + 12);
            y = cancel ? h - 80 : 160 + std::floor(static_cast<float>(i) / 8.0f) * 62;
        } else {
            const float total = static_cast<float>(choices.size()) * (bw + 20) - 20;
            // Centres the row: three choices take 3 * 240 - 20 = 700 of 900, so they start at 100,
            // 340 and 580.
            x = (w - total) / 2 + static_cast<float>(i) * (bw + 20);
            y = h - 110;
        }
        // The colour follows from the label's text, so renaming "Cancel" or "Discard" at a caller
        // changes how the button looks.
        const Look look = label == "Cancel"    ? Look::Grey
                          : label == "Discard" ? Look::Red
                          : list               ? Look::Blue
                                               : Look::Green;
        Widgets::MakeButton(inner->transform(), "Choice" + std::to_string(i), label, look, x, y, bw,
                            list ? 50.0f : 70.0f, [this, run = action] {
                                // Closed before the action runs, because the action may open a
                                // dialog of its own, as Open does for an unsaved level, and
                                // closing afterwards would remove that one. An empty action, as
                                // Cancel has, just closes.
                                CloseModal();
                                if (run) run();
                            });
    }
}

void EditorScene::CloseModal() {
    if (!modal_) return;
    context().Destroy(modal_);
    // Update and HelpLine take a set pointer as an open dialog, so it has to be cleared together
    // with the object.
    modal_ = nullptr;
}

void EditorScene::SetStatus(const std::string& text) {
    // Written to the session as well, so the text is there again when the scene is next built.
    session->status = text;
    if (status_) status_->text = text;
}

void EditorScene::ShowCell(int cell) {
    if (cell < 0 || cell >= static_cast<int>(cells_.size())) return;
    flashCell_ = cell;
    // The cell flashes for 1.5 seconds and Update ends it. The level has not changed, so the cells
    // are redrawn here directly.
    flashUntil_ = static_cast<float>(context().time.time) + 1.5f;
    RefreshCells();
}

// ---------------------------------------------------------------- queries

float EditorScene::CellPixels() const {
    // Without a board one pixel is returned, which keeps the caller clear of a division by zero.
    if (!board_ || boardW_ <= 0) return 1;
    return board_->GetWorldRect().w / static_cast<float>(boardW_);
}

Vec2 EditorScene::CellCentre(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(cells_.size())) return {-1, -1};
    return cells_[static_cast<size_t>(cell)].background->GetComponent<RectTransform>()->GetWorldRect().Center();
}

int EditorScene::CellAt(Vec2 screen) const {
    if (!board_ || boardW_ <= 0 || boardH_ <= 0) return -1;
    const Rect r = board_->GetWorldRect();
    if (!r.Contains(screen) || r.w <= 0 || r.h <= 0) return -1;
    // The position within the board is scaled to columns: on a board 760 wide with 9 columns, 200
    // from the left gives 200 / 760 * 9 = 2.4, so column 2. The min covers a point right on the
    // far edge, which would otherwise give column 9.
    const int x = std::min(boardW_ - 1, static_cast<int>((screen.x - r.x) / r.w * static_cast<float>(boardW_)));
    const int y = std::min(boardH_ - 1, static_cast<int>((screen.y - r.y) / r.h * static_cast<float>(boardH_)));
    return x + y * boardW_;
}

std::vector<std::string> EditorScene::MessageTexts() const { return messageTexts_; }

bool EditorScene::CellMarked(int cell) const {
    // A cell outside the board is simply not marked, so callers need not test the range first.
    return cell >= 0 && cell < static_cast<int>(marked_.size()) && marked_[static_cast<size_t>(cell)];
}

std::string EditorScene::HelpLine() const {
    const Vec2 at = context().input.mousePosition();
    if (!modal_) {
        // The cell under the pointer comes first, then the nearest hint found going up from the
        // object hit, and then the general line. With a dialog open it goes straight to the
        // general line.
        const int cell = CellAt(at);
        if (cell >= 0) {
            const Level& level = session->document.level();
            const LevelTile* record =
                static_cast<size_t>(cell) < level.tiles.size() ? level.tiles[static_cast<size_t>(cell)].get() : nullptr;
            std::string line = fmt::format("Cell ({}, {}): {}.", cell % boardW_, cell / boardW_, DescribeCell(record));
            for (const CheckMessage& m : messages_)
                if (std::find(m.cells.begin(), m.cells.end(), cell) != m.cells.end())
                    line += "  " + std::string(m.error ? "Error: " : "Warning: ") + m.text;
            return line + "   Left click or drag: paint " + Palette()[session->brush].label + ". Right click: clear.";
        }
        for (GameObject* hit = EventSystem::Get(context()).Raycast(at); hit;
             hit = hit->transform()->parent() ? hit->transform()->parent()->gameObject() : nullptr)
            if (auto* hint = hit->GetComponent<Widgets::Hint>()) return hint->text;
    }
    return "Pick a brush (or press its key), paint with the left button, clear "
           "with the right.  "
           "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+O open, F5 play.";
}

std::string EditorScene::EstimateText() const {
    std::string out;
    // Lines left blank for the present state are skipped, so the text has just the lines that can
    // be read on screen.
    for (const Text* t : estimateLines_)
        if (t && !t->text.empty()) out += t->text + "\n";
    return out;
}

}  // namespace Quillfen::Game::Editor
