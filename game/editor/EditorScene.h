#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scenes/BaseScene.h"
#include "engine/scene/Math.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/LevelChecks.h"
#include "game/editor/LiveEstimate.h"

namespace Quillfen::Engine {
class Context;
class Image;
class Text;
class Transform;
class RectTransform;
class GameObject;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::Editor {

struct Brush;

// What lasts while the editor runs, across its scenes (the editor, and the
// level played from it): the level with its history, the estimate's workers,
// the chosen brush.
struct EditorSession {
    EditorDocument document;
    std::unique_ptr<LiveEstimate> estimate;  // none: no estimate is made
    size_t brush = 12;                       // the palette's random link
    std::string status;                      // the last thing done ("Saved 12.json")
    std::string playedText;                  // the level being played from the editor
    bool askToQuit = false;                  // the window was closed during play: ask in the editor
};

// The editor's scenes in `ctx`: "EditorScene" (the editor itself), and for Play
// the game's own "GameScene" with the edited level, whose way back
// ("LevelScene") leads to the editor.
void RegisterEditorScenes(Engine::Context& ctx, EditorSession& session);

// The level editor: the palette on the left, the board in the middle, the
// level's settings and goals, the checks and the difficulty estimate on the
// right, a help line at the bottom. Left click or drag paints the chosen brush,
// right click clears a cell; keys pick brushes and run the commands (Ctrl+Z,
// Ctrl+Y, Ctrl+S, Ctrl+O, Ctrl+N, F5 plays).
class EditorScene : public Core::BaseScene {
public:
    EditorSession* session = nullptr;

    const char* SceneName() const override { return "EditorScene"; }
    // Lays out the editor (the canvas, camera and panels) for the session's
    // level.
    void Build();
    void Update() override;

    // The commands, as the buttons and keys run them.
    void SelectBrush(size_t index);
    void Undo();
    void Redo();
    void Save();
    // Opens a level file, after asking about unsaved changes.
    void Open(const std::filesystem::path& file);
    void ShowOpenList();
    void NewLevel();
    void Play();
    // Asked before the window closes: false (and the question shown) while
    // changes are unsaved.
    bool MayQuit();

    // For tests and tools: where a cell is on screen, the messages shown, the
    // help line.
    Engine::Vec2 CellCentre(int cell) const;
    int CellAt(Engine::Vec2 screen) const;
    const std::vector<CheckMessage>& Messages() const { return messages_; }
    // The message rows' texts and the cells marked as having a message.
    std::vector<std::string> MessageTexts() const;
    bool CellMarked(int cell) const;
    std::string HelpLine() const;
    std::string EstimateText() const;
    bool ModalOpen() const { return modal_ != nullptr; }

private:
    struct CellView {
        Engine::Image* background = nullptr;
        Engine::Image* under = nullptr;  // honey, syrup
        Engine::Image* piece = nullptr;
        Engine::Text* mark = nullptr;   // "?" on a random link
        Engine::Image* over = nullptr;  // ice
        Engine::Image* problem = nullptr;
    };

    void BuildTopBar(Engine::Transform* root);
    void BuildPalette(Engine::Transform* root);
    void BuildSettings(Engine::Transform* root);
    void BuildBoard();
    void Refresh();
    void RefreshCells();
    void RefreshSettings();
    void RefreshGoals();
    void RefreshChecks();
    void RefreshEstimate(bool restart);
    void HandleKeys();
    void HandlePointer();
    void ShowCell(int cell);
    float CellPixels() const;  // the width of a cell on screen
    void Ask(const std::string& title, const std::string& text,
             std::vector<std::pair<std::string, std::function<void()>>> choices);
    void CloseModal();
    void SetStatus(const std::string& text);
    // After a guard: runs `then` now when nothing is unsaved, else after the
    // designer's answer.
    void Guard(const std::string& doing, std::function<void()> then);

    Engine::Transform* root_ = nullptr;
    Engine::RectTransform* boardArea_ = nullptr;
    Engine::RectTransform* board_ = nullptr;
    Engine::Text* boardCaption_ = nullptr;
    std::vector<CellView> cells_;
    int boardW_ = 0, boardH_ = 0;
    float cellSize_ = 0;
    std::vector<Engine::Image*> paletteTiles_;
    Engine::Image* selectedRing_ = nullptr;
    Engine::Image* brushIcon_ = nullptr;
    Engine::Text* brushName_ = nullptr;
    Engine::Text* brushHint_ = nullptr;
    Engine::Text* title_ = nullptr;
    Engine::Text* status_ = nullptr;
    Engine::Text* help_ = nullptr;
    Engine::Text* widthValue_ = nullptr;
    Engine::Text* heightValue_ = nullptr;
    Engine::Text* limitTitle_ = nullptr;
    Engine::Text* limitValue_ = nullptr;
    Engine::Text* limitType_ = nullptr;
    Engine::Text* starValues_[3] = {nullptr, nullptr, nullptr};
    Engine::Text* awardValue_ = nullptr;
    Engine::Text* chanceValue_ = nullptr;
    Engine::Image* colourTiles_[6] = {};
    Engine::Image* boosterTiles_[4] = {};
    Engine::Transform* goals_ = nullptr;
    Engine::GameObject* goalRows_ = nullptr;
    Engine::Transform* checks_ = nullptr;
    Engine::GameObject* checkRows_ = nullptr;
    Engine::Text* estimateLines_[6] = {};
    Engine::Image* estimateFill_ = nullptr;
    Engine::GameObject* modal_ = nullptr;
    std::vector<CheckMessage> messages_;
    std::vector<std::string> messageTexts_;
    std::vector<bool> marked_;
    uint64_t shownRevision_ = ~uint64_t{0};
    uint64_t estimatedRevision_ = ~uint64_t{0};
    int shownGames_ = -1;
    std::optional<EstimateFigures> figures_;
    int strokeButton_ = -1;  // 0 painting, 1 clearing, -1 none
    int lastStrokeCell_ = -1;
    Engine::Vec2 lastStrokeAt_{};
    int flashCell_ = -1;
    float flashUntil_ = 0;
};

}  // namespace Quillfen::Game::Editor
