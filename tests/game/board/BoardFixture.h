#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/common/board/BoardText.h"
#include "game/common/board/GameBoard.h"
#include "game/common/data/Level.h"
#include "game/scenes/GameScene.h"
#include "game/templates/BoardScene.h"
#include "game/templates/GameSetup.h"
#include "game/templates/PieceTemplates.h"

namespace QuillfenTest {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Drop the leading empty lines of raw-string fixtures.
    while (!lines.empty() && lines.front().find_first_not_of(" \t") == std::string::npos) lines.erase(lines.begin());
    return lines;
}

// A level file of the fixtures, read as the game reads levels (for a bot's levelSource).
inline std::function<std::unique_ptr<Quillfen::Game::Common::Level>()> FixtureLevel(const std::string& name) {
    const std::string path = std::string(QUILLFEN_TEST_FIXTURES) + "/levels/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return [content = text.str(), path] { return Quillfen::Game::Common::Level::FromFileText(path, content); };
}

// A board built as the game builds it, from a board text fixture.
struct BoardFixture {
    Quillfen::Engine::Context ctx;
    Quillfen::Game::Common::GameBoard* board = nullptr;

    explicit BoardFixture(const std::string& text, uint32_t seed = 1) {
        using namespace Quillfen;
        ctx.assets.SetRoot(QUILLFEN_TEST_ASSETS);
        ctx.Seed(seed);
        Game::Templates::RegisterPieceTemplates(ctx);
        Engine::GameObject* cam = ctx.CreateObject("Main Camera");
        cam->AddComponent<Engine::Camera>();
        Engine::GameObject* holder = ctx.CreateObject("GameBoard");
        board = holder->AddComponent<Game::Common::GameBoard>();
        const auto pools = Game::Templates::BuildBoardPools(ctx, holder->transform());
        board->tilePool = pools.tilePool;
        board->fxPool = pools.fxPool;
        std::string error;
        auto grid = Game::Common::BoardText::Parse(Lines(text), error);
        if (!grid) {
            ADD_FAILURE() << "bad fixture: " << error;
            return;
        }
        board->levelSource = [s = *grid] {
            return std::make_unique<Game::Common::Level>(Game::Common::BoardText::MakeLevel(s));
        };
        board->InitializeObjectPools();
        board->LoadLevel();
        if (!Game::Common::BoardText::Apply(*board, *grid, error)) ADD_FAILURE() << "bad fixture: " << error;
    }

    // Cells of a list of pieces as "x,y x,y ...".
    std::string Cells(const std::vector<Quillfen::Engine::GameObject*>& pieces) const {
        std::string out;
        for (auto* p : pieces) {
            if (!out.empty()) out += " ";
            if (!p) {
                out += "-";
                continue;
            }
            auto* t = p->GetComponent<Quillfen::Game::Common::Tile>();
            out += std::to_string(t->x) + "," + std::to_string(t->y);
        }
        return out;
    }
};

// A board in the game's own scene (camera placed and sized as in play, cells of
// the size the pieces' pictures give), with the cells of a board text; pointer
// presses reach its pieces. Nothing runs on it until the test starts it.
struct SceneFixture {
    Quillfen::Engine::Context ctx;
    Quillfen::Game::Common::GameBoard* board = nullptr;
    explicit SceneFixture(const std::string& text) {
        using namespace Quillfen;
        Game::Templates::SetUpHeadless(ctx, QUILLFEN_TEST_LEVEL_ASSETS);
        std::string error;
        auto grid = Game::Common::BoardText::Parse(Lines(text), error);
        if (!grid) {
            ADD_FAILURE() << error;
            return;
        }
        // Level 1 first: its pieces give the cell size the text's cells keep.
        board = Game::Templates::BuildBoardScene(ctx, 1);
        board->levelSource = [g = *grid] {
            return std::make_unique<Game::Common::Level>(Game::Common::BoardText::MakeLevel(g));
        };
        board->ResetLevelData();
        if (!Game::Common::BoardText::Apply(*board, *grid, error)) ADD_FAILURE() << error;
        // The test plays the scene's part: presses go to the booster handlers only.
        if (auto* scene = ctx.FindObjectOfType<Game::Scenes::GameScene>()) scene->gameStarted = false;
        ctx.Step(1.0f / 60.0f);
    }
};

}  // namespace QuillfenTest
