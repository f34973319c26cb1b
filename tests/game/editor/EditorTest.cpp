// The level editor: its document (painting, undo, redo, resizing, saving), the scene driven
// by the pointer and the keys, the checks at their cells, Play and back, the unsaved-changes
// guard, and the live estimate against the simulator's own figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data/JsonWriter.h"
#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "game/common/data/LevelRecords.h"
#include "game/editor/Brush.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/EditorScene.h"
#include "game/editor/LevelChecks.h"
#include "game/editor/LiveEstimate.h"
#include "game/scenes/GameScene.h"
#include "game/templates/GameSetup.h"
#include "game/tools/BotSimulation.h"

namespace Quillfen::Game::Editor {
namespace {

namespace fs = std::filesystem;
using namespace Common;
// One step of the engine, in seconds. The runs of 120 frames further down therefore stand for two
// seconds of play.
constexpr float kFrame = 1.0f / 60.0f;

// Read in binary so that the comparison with a saved file covers its line endings. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed afterwards.
struct Folder {
    fs::path path;
    Folder() {
        // The running test's name is part of the path, so a Folder must be made inside a test
        // body: outside one, current_test_info() is null.
        path = fs::temp_directory_path() /
               ("quillfen-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before its destructor may have left under the same name;
        // otherwise old levels would change the numbering that the tests look at.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Runs also when a failed ASSERT leaves the test early, so the folder does not outlive it.
    ~Folder() { fs::remove_all(path); }
    // Gives the test a level it may overwrite while the shipped one stays untouched. copy_file
    // throws if the target exists, so a level can be copied only once into a folder.
    fs::path Copy(const std::string& level) const {
        fs::path to = path / (level + ".json");
        fs::copy_file(fs::path(QUILLFEN_TEST_ASSETS) / "Levels" / (level + ".json"), to);
        return to;
    }
};

// Finds a brush by its key, so the tests do not depend on the palette's order. An unknown key
// gives the palette's size, which is one past the last brush and must not be used as an index.
size_t BrushIndex(const std::string& key) {
    const auto& p = Palette();
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i].key == key) return i;
    return p.size();
}

// Cells count row by row from the top left, so i is column + width * row. The level keeps
// ownership of the tile; fetch it again after a change instead of keeping the pointer.
const LevelTile* Cell(const EditorDocument& doc, int i) { return doc.level().tiles[static_cast<size_t>(i)].get(); }

TEST(EditorDocument, SavesAnUnchangedShippedLevelByteForByteAndReloadsWhatWasPainted) {
    Folder folder;
    const fs::path file = folder.Copy("12");
    const std::string original = ReadFile(file);
    EditorDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Open(file, error)) << error;
    EXPECT_FALSE(doc.unsaved());
    ASSERT_TRUE(doc.Save(error)) << error;
    EXPECT_EQ(ReadFile(file), original);

    // The piece goes first and the layer second, to show that the second brush changes only the
    // layer. Both must then be found in the same cell of the saved file.
    ASSERT_TRUE(doc.Paint(3, Palette()[BrushIndex("P")]));
    ASSERT_TRUE(doc.Paint(3, Palette()[BrushIndex("I")]));  // a layer keeps the piece
    EXPECT_TRUE(doc.unsaved());
    ASSERT_TRUE(doc.Save(error)) << error;
    EXPECT_FALSE(doc.unsaved());
    // A second document reads the file from disk, so the check covers what was written and not
    // what the first document still holds in memory.
    EditorDocument again;
    ASSERT_TRUE(again.Open(file, error)) << error;
    const auto* block = dynamic_cast<const SpecialBlockTile*>(Cell(again, 3));
    ASSERT_NE(block, nullptr);
    // The brush with the key P places a block typed Chocolate in the data, though the editor
    // describes that cell as "Padlock".
    EXPECT_EQ(block->type, SpecialBlockType::Chocolate);
    EXPECT_EQ(block->elementType, ElementType::Ice);
    EXPECT_EQ(again.Text(), doc.Text());

    // A link in the file's place is replaced, never written through.
    const fs::path target = folder.path / "elsewhere.json";
    { std::ofstream(target) << "keep"; }
    // The file has to go first, since a symlink cannot be created over an existing path. After the
    // save the target must still hold "keep", and the path must be an ordinary file again.
    fs::remove(file);
    fs::create_symlink(target, file);
    ASSERT_TRUE(doc.Save(error)) << error;
    EXPECT_EQ(ReadFile(target), "keep");
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST(EditorDocument, SaysWhatTheOpenedFileHoldsThatSavingLeavesOut) {
    Folder folder;
    const fs::path file = folder.Copy("12");
    std::string text = ReadFile(file);
    // The 11 characters replaced are the nine letters of limitType and its two quotes. The file
    // stays valid JSON but now has a key the level does not know, which gives exactly one warning.
    text.replace(text.find("\"limitType\""), 11, "\"limitTyp\"");
    { std::ofstream(file, std::ios::binary) << text; }
    EditorDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Open(file, error)) << error;
    ASSERT_EQ(doc.fileWarnings().size(), 1u);
    EXPECT_NE(doc.fileWarnings()[0].reason.find("limitTyp"), std::string::npos) << doc.fileWarnings()[0].reason;
    ASSERT_TRUE(doc.Save(error)) << error;
    // Saving writes the level as the document holds it, without the unknown key, so there is
    // nothing left to warn of.
    EXPECT_TRUE(doc.fileWarnings().empty());

    { std::ofstream(file, std::ios::binary) << "{\"width\": [}"; }
    EXPECT_FALSE(doc.Open(file, error));
    // rfind with a start of 0 can match only at the beginning, so a result of 0 means that the
    // message starts with the path. The same idiom is used for other prefixes below.
    EXPECT_EQ(error.rfind(file.string() + ":", 0), 0u) << error;
    EXPECT_EQ(doc.level().id, 12) << "a file that does not read changes nothing";
}

TEST(EditorDocument, ANewLevelTakesTheNumberAfterTheLevelsBesideIt) {
    Folder folder;
    folder.Copy("3");
    folder.Copy("12");
    EditorDocument doc;
    // The name holds no number, so the id comes from the levels in the folder: the highest is 12,
    // which gives 13, and the gap after 3 is not filled. A name that is a number, as with 40.json
    // below, decides the id itself.
    doc.StartNew(folder.path / "new-level.json");
    EXPECT_EQ(doc.level().id, 13);
    EXPECT_TRUE(doc.unsaved());
    doc.StartNew(folder.path / "40.json");
    EXPECT_EQ(doc.level().id, 40);
    EXPECT_TRUE(CheckLevel(doc.level(), doc.FileNumber()).empty());
}

TEST(EditorDocument, AStrokeIsOneStepOfTheHistoryAndUndoGivesBackTheLevelExactly) {
    EditorDocument doc;
    const std::string before = doc.Text();
    doc.BeginStroke();
    for (int cell : {0, 1, 2}) EXPECT_TRUE(doc.Paint(cell, Palette()[BrushIndex("3")]));
    // The history now holds one step for the three cells. The clear after the stroke adds a
    // second, so the first undo returns to the painted text and the second to the start. Had this
    // repeated paint or each cell counted as a step, CanUndo would still be true there.
    EXPECT_FALSE(doc.Paint(2, Palette()[BrushIndex("3")]));  // the same again changes nothing
    doc.EndStroke();
    const std::string painted = doc.Text();
    EXPECT_TRUE(doc.ClearCell(1));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), painted);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), before);
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Text(), painted);
    // A new change drops what could be redone.
    EXPECT_TRUE(doc.Edit([](Level& l) { l.limit = 7; }));
    // The undone clear was still waiting to be redone after the Redo above; the edit throws it
    // away.
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_FALSE(doc.Edit([](Level& l) { l.limit = 7; }));  // no change, no step
}

TEST(EditorDocument, ResizingKeepsEachCellWhereItIs) {
    EditorDocument doc;                                // 9 x 9
    doc.Paint(8, Palette()[BrushIndex("P")]);          // column 9, row 1
    doc.Paint(2 + 9 * 3, Palette()[BrushIndex("O")]);  // column 3, row 4
    // Narrowing changes the indices, not the places: the hole at column 3, row 4 moves from 2 + 9
    // * 3 = 29 to 2 + 5 * 3 = 17. The block in column 9 is cut off, and the three new rows are
    // filled with random links, the last of them at cell 59.
    ASSERT_TRUE(doc.Resize(5, 12));
    const Level& l = doc.level();
    ASSERT_EQ(l.tiles.size(), 60u);
    EXPECT_NE(dynamic_cast<const HoleTile*>(Cell(doc, 2 + 5 * 3)), nullptr);
    EXPECT_EQ(DescribeCell(Cell(doc, 59)), "Random link");
    EXPECT_TRUE(l.CheckConsistency(std::nullopt).empty());
    // Sizes out of range are brought to the nearest allowed one: 0 columns become 1, and 999 rows
    // become Level::kMaxRows. What Resize returns is left open here; the two checks below settle
    // the size.
    EXPECT_FALSE(doc.Resize(0, 999) && doc.level().width != 1);
    EXPECT_EQ(doc.level().width, 1);
    EXPECT_EQ(doc.level().height, Level::kMaxRows);
}

TEST(LevelChecks, PointAtTheirCells) {
    EditorDocument doc;
    // An unbreakable block on top of a column seals the cells under it.
    doc.Paint(4, Palette()[BrushIndex("U")]);
    const auto messages = CheckLevel(doc.level(), std::nullopt);
    const auto sealed =
        std::find_if(messages.begin(), messages.end(), [](const CheckMessage& m) { return m.cell >= 0; });
    ASSERT_NE(sealed, messages.end());
    // The message points at the first sealed cell, directly under the block: 4 + 9 = 13. With a
    // width of 9 that is column 4, row 1, both counted from 0 and the column named first.
    EXPECT_EQ(sealed->cell, 4 + 9);
    EXPECT_FALSE(sealed->error);
    EXPECT_EQ(sealed->Where(9), "cell (4, 1)");
    // The message is about the whole column under the block.
    std::vector<int> column;
    // Every row below the block belongs to the column, so the cells run from 13 to 76 in steps of
    // 9. The block's own cell, 4, is not among them.
    for (int row = 1; row < 9; ++row) column.push_back(4 + 9 * row);
    EXPECT_EQ(sealed->cells, column);

    // The id against the file's number, and the colours: errors about settings.
    doc.Edit([](Level& l) { l.availableColors.clear(); });
    // The file number 3 differs from the new level's id, which makes the id an error. A message
    // without a cell names its setting in Where instead.
    const auto errors = CheckLevel(doc.level(), 3);
    std::vector<std::string> where;
    where.reserve(errors.size());
    for (const auto& m : errors) where.push_back(m.Where(9));
    EXPECT_NE(std::find(where.begin(), where.end(), "id"), where.end());
    EXPECT_NE(std::find(where.begin(), where.end(), "availableColors"), where.end());
    // The index after /tiles/ is the cell, whatever field follows it. A path to the whole list or
    // to another setting belongs to no cell and gives -1.
    EXPECT_EQ(CellOfPath("/tiles/12/elementType"), 12);
    EXPECT_EQ(CellOfPath("/tiles"), -1);
    EXPECT_EQ(CellOfPath("/goals/1"), -1);
}

// The editor headless, on a 1600 x 900 screen.
struct Editor {
    Engine::Context ctx;
    // The order of the members matters: the scope needs the context before it, and members are
    // destroyed in reverse, so the context goes last.
    Engine::ContextScope scope{ctx};
    EditorSession session;
    // The estimate is off by default, so tests that do not look at it play no simulated games.
    // When it is on, it plays 200 games per level, the figure the last test looks for.
    explicit Editor(bool estimate = false) {
        ctx.screenWidth = 1600;
        ctx.screenHeight = 900;
        Templates::SetUpHeadless(ctx, QUILLFEN_TEST_ASSETS);
        if (estimate)
            session.estimate =
                std::make_unique<LiveEstimate>(QUILLFEN_TEST_ASSETS, LiveEstimate::Options{200, 2, 1, {40}});
        RegisterEditorScenes(ctx, session);
        ctx.scenes.LoadScene("EditorScene");
        ctx.FlushDestroys();
        Step();
    }
    // The destructor's body runs before any member is destroyed, so the scene's objects go while
    // the session and the context scope still exist.
    ~Editor() { ctx.DestroyAll(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) ctx.Step(kFrame);
    }
    // Looks the scene up on each call, since loading another scene replaces it. The result is null
    // while the game is being played.
    EditorScene* scene() const { return ctx.FindObjectOfType<EditorScene>(); }
    // An injected key only waits in the input; the frame that follows lets the scene act on it.
    void Key(const std::string& key) {
        ctx.input.InjectKey(key);
        Step();
    }
};

// A click on the button of that name, as the pointer makes it.
void Click(Editor& e, const std::string& name) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test goes on after a
    // button that was not found.
    Engine::GameObject* button = e.ctx.Find(name);
    ASSERT_NE(button, nullptr) << name;
    const Engine::Vec2 at = button->GetComponent<Engine::RectTransform>()->GetWorldRect().Center();
    // Press and release fall in separate frames, so the button sees the pointer go down before it
    // comes up.
    e.ctx.input.InjectPress(at);
    e.Step();
    e.ctx.input.InjectRelease(at);
    e.Step();
}

// The designer's first level: a new 9 x 9 board, a second goal, a padlock painted, checked,
// estimated and played, all with the editor's buttons.
TEST(EditorScene, ANewLevelWithTwoGoalsIsMadeCheckedAndPlayedWithTheButtons) {
    Editor e;
    Click(e, "AddGoal");
    ASSERT_EQ(e.session.document.level().goals.size(), 2u);
    // Buttons for goals and stars count from 1, so Goal2 is goals[1]. Those for boosters, brushes
    // and cells count from 0: Booster1 is Bomb, the second booster, and Cell40 is the middle of
    // the 9 x 9 board, column 4, row 4.
    Click(e, "Goal2Target");  // the links goal asks for the next colour
    Click(e, "Goal2More");
    const auto* links = dynamic_cast<const CollectCandyGoal*>(e.session.document.level().goals[1].get());
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->candyType, CandyColor::Green);
    EXPECT_EQ(links->amount, 25);
    Click(e, "LimitMore");
    // A right click on a stepper takes ten steps.
    const Engine::Vec2 at = e.ctx.Find("Star3More")->GetComponent<Engine::RectTransform>()->GetWorldRect().Center();
    e.ctx.input.InjectSecondaryPress(at);
    e.Step();
    e.ctx.input.InjectSecondaryRelease(at);
    e.Step();
    EXPECT_EQ(e.session.document.level().score3, 4000);
    Click(e, "ColourRed");
    Click(e, "Booster1");
    const Level& level = e.session.document.level();
    EXPECT_EQ(level.limit, 21);
    EXPECT_EQ(level.availableColors.size(), 5u);
    EXPECT_FALSE(level.availableBoosters.at(BoosterType::Bomb));
    Click(e, "Brush" + std::to_string(BrushIndex("P")));
    Click(e, "Cell40");
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 40)), "Padlock");
    EXPECT_EQ(e.scene()->MessageTexts(), std::vector<std::string>{"No problems found: the level can be played."});
    // Takes back the padlock only. The second goal, added much earlier, must still be there when
    // the game starts.
    Click(e, "UndoButton");
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 40)), "Random link");
    Click(e, "PlayButton");
    e.Step(120);
    auto* game = e.ctx.FindObjectOfType<Scenes::GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->level->goals.size(), 2u);
}

TEST(EditorScene, PaintsByDragClearsByRightClickAndUndoesByKey) {
    Editor e;
    EditorScene* scene = e.scene();
    ASSERT_NE(scene, nullptr);
    e.Key("5");  // the red link
    auto& in = e.ctx.input;
    in.InjectPress(scene->CellCentre(0));
    e.Step();
    for (int cell : {1, 2}) {
        in.InjectMove(scene->CellCentre(cell));
        e.Step();
    }
    in.InjectRelease(scene->CellCentre(2));
    e.Step();
    for (int cell : {0, 1, 2}) EXPECT_EQ(DescribeCell(Cell(e.session.document, cell)), "Red link") << cell;
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 3)), "Random link");
    // A quick drag crosses cells between two frames: none of them is skipped.
    in.InjectPress(scene->CellCentre(9));
    e.Step();
    // One move from cell 9 to cell 13 along the second row. Cells 10, 11 and 12 are never under
    // the pointer in any frame and must be filled in between.
    in.InjectMove(scene->CellCentre(13));
    e.Step();
    in.InjectRelease(scene->CellCentre(13));
    e.Step();
    for (int cell = 9; cell <= 13; ++cell) EXPECT_EQ(DescribeCell(Cell(e.session.document, cell)), "Red link") << cell;
    // Takes back the second drag, so that the history holds only the first one again before the
    // right click adds its own step. The next two undos then return the cleared cell and the first
    // drag in turn, and the redo brings back that drag, not the clear.
    e.Key("Ctrl+Z");

    in.InjectSecondaryPress(scene->CellCentre(1));
    e.Step();
    in.InjectSecondaryRelease(scene->CellCentre(1));
    e.Step();
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 1)), "Random link");

    e.Key("Ctrl+Z");
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 1)), "Red link");
    e.Key("Ctrl+Z");  // the whole drag was one step
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 0)), "Random link");
    e.Key("Ctrl+Y");
    EXPECT_EQ(DescribeCell(Cell(e.session.document, 2)), "Red link");

    // The help line names the cell under the pointer.
    in.InjectMove(scene->CellCentre(2));
    e.Step();
    EXPECT_EQ(scene->HelpLine().rfind("Cell (2, 0): Red link.", 0), 0u) << scene->HelpLine();
}

TEST(EditorScene, ShowsEachCheckBesideTheBoardAndMarksItsCell) {
    Editor e;
    EditorScene* scene = e.scene();
    e.Key("U");
    // Cell 4 is in the top row, so the block seals rows 1 to 8 of column 4. The marks run from
    // cell 13 to cell 76; the block itself and the column beside it stay unmarked.
    e.ctx.input.InjectPress(scene->CellCentre(4));
    e.Step();
    e.ctx.input.InjectRelease(scene->CellCentre(4));
    e.Step();
    const auto texts = scene->MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().rfind("Warning at cell (4, 1): ", 0), 0u) << texts.front();
    EXPECT_TRUE(scene->CellMarked(4 + 9));
    EXPECT_TRUE(scene->CellMarked(4 + 9 * 8));
    EXPECT_FALSE(scene->CellMarked(4));
    EXPECT_FALSE(scene->CellMarked(5 + 9));
    // Undoing the block must take the marks and the message with it, so both are worked out anew
    // from the changed level.
    e.Key("Ctrl+Z");
    EXPECT_FALSE(scene->CellMarked(4 + 9));
    EXPECT_EQ(scene->MessageTexts(), std::vector<std::string>{"No problems found: the level can be played."});
}

TEST(EditorScene, PlaysTheEditedLevelAndComesBackToIt) {
    Editor e;
    e.session.document.Edit([](Level& l) { l.limit = 3; });
    // The edit goes straight to the document and not through the scene, so the scene gets a frame
    // before Play.
    e.Step();
    e.scene()->Play();
    e.Step(120);
    auto* game = e.ctx.FindObjectOfType<Scenes::GameScene>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->level, nullptr);
    EXPECT_EQ(game->level->limit, 3);
    // The game's ways out (the lose or win popup, the exit) lead to the editor.
    e.ctx.scenes.LoadScene("LevelScene");
    e.Step(3);
    ASSERT_NE(e.scene(), nullptr);
    // The document lives in the session and not in the scene, so the level and its history survive
    // the trip through the game even though the editor scene is a new one.
    EXPECT_EQ(e.session.document.level().limit, 3);
    EXPECT_TRUE(e.session.document.CanUndo());
}

TEST(EditorScene, AsksBeforeUnsavedChangesAreLost) {
    Editor e;
    Folder folder;
    const fs::path other = folder.Copy("3");
    e.session.document.Edit([](Level& l) { l.limit = 9; });
    e.Step();
    // With unsaved changes MayQuit answers no and opens the question; the program is not asked to
    // quit until a choice is made.
    EXPECT_FALSE(e.scene()->MayQuit());
    EXPECT_TRUE(e.scene()->ModalOpen());
    EXPECT_FALSE(e.ctx.quitRequested);
    e.ctx.input.InjectNavKey(Engine::NavKey::Back);  // Esc: cancel
    e.Step();
    EXPECT_FALSE(e.scene()->ModalOpen());
    // Opening another file asks the same way, and the edited limit of 9 shows that the document is
    // left alone while the question is up.
    e.scene()->Open(other);
    EXPECT_TRUE(e.scene()->ModalOpen());
    EXPECT_EQ(e.session.document.level().limit, 9);  // nothing opened yet

    // Closed while the level is played: the editor comes back and asks there.
    e.ctx.input.InjectNavKey(Engine::NavKey::Back);
    e.Step();
    e.scene()->Play();
    e.Step(120);
    ASSERT_EQ(e.scene(), nullptr);
    // There is no editor scene to ask at this moment, so the guard refuses to quit and brings the
    // editor back, which takes a few frames. The question then shown must still be about quitting:
    // choosing Discard ends in quitRequested.
    EXPECT_FALSE(e.ctx.quitGuard());
    e.Step(2);
    ASSERT_NE(e.scene(), nullptr);
    EXPECT_TRUE(e.scene()->ModalOpen());
    Click(e, "Choice1");  // Discard
    EXPECT_TRUE(e.ctx.quitRequested);
}

TEST(LiveEstimate, GivesTheSimulatorsFiguresForTheSameSeeds) {
    const std::string text = ReadFile(fs::path(QUILLFEN_TEST_ASSETS) / "Levels" / "5.json");
    LiveEstimate estimate(QUILLFEN_TEST_ASSETS, {200, 2, 1, {40}});
    // A text that is not a level must finish with a failure to report, not leave the wait hanging,
    // and the same estimator must still work for the next text.
    estimate.Start("{not a level", 1);
    ASSERT_TRUE(estimate.WaitUntilDone(30));
    ASSERT_TRUE(estimate.Latest());
    EXPECT_FALSE(estimate.Latest()->failure.empty());

    estimate.Start(text, 2);
    ASSERT_TRUE(estimate.WaitUntilDone(60));
    const auto figures = estimate.Latest();
    ASSERT_TRUE(figures);
    // The figures carry the number given to Start, which tells them apart from the result of the
    // earlier text.
    EXPECT_EQ(figures->revision, 2u);
    EXPECT_EQ(figures->games, 200);
    EXPECT_TRUE(figures->failure.empty()) << figures->failure;

    Tools::SimulationOptions sim;
    // The number of games must match the estimator's 200, or the two sets of figures would come
    // from different samples. The other options keep their defaults.
    sim.games = 200;
    sim.jobs = 2;
    const auto stats = Tools::Simulate(QUILLFEN_TEST_ASSETS, {{"5", 5, {}}}, sim);
    EXPECT_EQ(figures->wins, stats.front().wins);
    EXPECT_DOUBLE_EQ(figures->winLow, stats.front().winLow);
    EXPECT_DOUBLE_EQ(figures->score.p50, stats.front().score.p50);
    EXPECT_DOUBLE_EQ(figures->left.p50, stats.front().estimate.left.p50);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(figures->suggested[k], stats.front().estimate.suggested[k]) << k;
    ASSERT_GT(figures->wins, 0);
    // Each suggested score may equal the one before it but never fall below it, the order the
    // validator also demands of score1 to score3.
    EXPECT_LE(figures->suggested[0], figures->suggested[1]);
    EXPECT_LE(figures->suggested[1], figures->suggested[2]);
    EXPECT_GE(figures->left.p50, 0);
}

TEST(EditorScene, FillsInTheEstimateAfterAChange) {
    Editor e(true);
    e.session.document.Edit([](Level& l) { l.limit = 25; });
    // The scene notices the change in this frame and starts the estimate. Waiting runs no frames,
    // so one more step is needed afterwards to bring the finished figures into the text.
    e.Step();
    ASSERT_TRUE(e.session.estimate->WaitUntilDone(60));
    e.Step();
    const std::string shown = e.scene()->EstimateText();
    EXPECT_NE(shown.find("% won"), std::string::npos) << shown;
    // All 200 games must be counted, so a partial result does not pass.
    EXPECT_NE(shown.find("200 of 200 seeded games"), std::string::npos) << shown;
}

}  // namespace
}  // namespace Quillfen::Game::Editor
