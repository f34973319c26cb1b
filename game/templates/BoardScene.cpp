#include "game/templates/BoardScene.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/hud/GameUi.h"
#include "game/common/hud/ScoreFloats.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/scenes/GameScene.h"
#include "game/templates/CoreTemplates.h"
#include "game/templates/PieceTemplates.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using namespace Common;

GameBoard* BuildBoardScene(Context& ctx, int levelNumber, std::function<std::unique_ptr<Level>()> source) {
    ctx.CreateObject("Loader")->AddComponent<Loader>();
    if (auto* manager = PuzzleMatchManager::instance()) manager->lastSelectedLevel = levelNumber;

    GameObject* cam = ctx.CreateObject("Main Camera");
    const Color background = Color::Hex(0x33264f);
    Camera* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = background;

    // The interface: limit on the left, score on the right, goals under them.
    Canvas* canvas = Ui::MakeCanvas("GameUiCanvas", 0.5f);
    Transform* root = canvas->transform();
    Image* bar = Ui::MakeImage(root, "TopBar", "", Color::Hex(0x1c1430, 0.72f));
    bar->raycastTarget = false;
    RectTransform* barRect = bar->GetComponent<RectTransform>();
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->pivot = {0.5f, 1};
    barRect->sizeDelta = {0, 300};
    barRect->SetAnchoredPosition({0, 0});
    GameUi* ui = ctx.CreateObject("GameUi", root)->AddComponent<GameUi>();
    const Color cream = Color::Hex(0xfff4d6);
    ui->limitTitleText = Ui::MakeText(barRect->transform(), "LimitTitle", "Moves", 44, Color::Hex(0xffc94a));
    Ui::Place(ui->limitTitleText->GetComponent<RectTransform>(), {0, 1}, {60, -40}, {300, 60});
    ui->limitText = Ui::MakeText(barRect->transform(), "Limit", "0", 110, cream);
    Ui::Place(ui->limitText->GetComponent<RectTransform>(), {0, 1}, {60, -100}, {300, 130});
    Text* scoreTitle = Ui::MakeText(barRect->transform(), "ScoreTitle", "Score", 44, Color::Hex(0xffc94a));
    Ui::Place(scoreTitle->GetComponent<RectTransform>(), {1, 1}, {-60, -40}, {320, 60});
    ui->scoreText = Ui::MakeText(barRect->transform(), "Score", "0", 90, cream);
    Ui::Place(ui->scoreText->GetComponent<RectTransform>(), {1, 1}, {-60, -110}, {320, 110});
    ui->goalsText = Ui::MakeText(barRect->transform(), "Goals", "", 42, cream);
    Ui::Place(ui->goalsText->GetComponent<RectTransform>(), {0.5f, 1}, {0, -30}, {400, 200});

    // Star progress along the bottom of the bar.
    constexpr float kBarWidth = 900.0f;
    Image* track = Ui::MakeImage(barRect->transform(), "ProgressTrack", "", Color::Hex(0x0f0a1c, 0.9f));
    track->raycastTarget = false;
    Ui::Place(track->GetComponent<RectTransform>(), {0.5f, 0}, {0, 34}, {kBarWidth, 26});
    Image* fill = Ui::MakeImage(track->transform(), "ProgressFill", "", Color::Hex(0xffc94a));
    fill->raycastTarget = false;
    fill->type = Image::Type::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->GetComponent<RectTransform>()->Stretch();
    ui->progressFill = fill;
    ui->progressWidth = kBarWidth;
    for (int i = 0; i < 3; ++i) {
        Image* star = Ui::MakeImage(track->transform(), "ProgressStar", "Star");
        star->raycastTarget = false;
        RectTransform* rt = star->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {70, 70};
        rt->SetAnchoredPosition({kBarWidth * (i + 1) / 3.0f, 0});
        ui->progressStars[i] = star;
    }

    Text* compliment = Ui::MakeText(root, "ComplimentText", "", 150, Color::Hex(0xffd84a));
    Ui::Place(compliment->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 80}, {1000, 220});
    compliment->outlineWidth = 12;
    compliment->gameObject()->SetActive(false);
    Text* notice = Ui::MakeText(root, "NoticeText", "", 90, Color::Hex(0xfff4d6));
    Ui::Place(notice->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {1000, 300});
    notice->outlineWidth = 10;
    notice->gameObject()->SetActive(false);

    GameObject* holder = ctx.CreateObject("GameBoard");
    holder->SetActive(false);  // the board registers its sounds when it first becomes active
    GameObject* center = ctx.CreateObject("BoardCenter");
    center->transform()->localPosition = {0, 0};
    auto* scene = ctx.CreateObject("GameScene")->AddComponent<Scenes::GameScene>();
    GameBoard* board = holder->AddComponent<GameBoard>();
    board->gameSounds = BoardSounds();
    holder->SetActive(true);
    const BoardPools pools = BuildBoardPools(ctx, holder->transform());
    board->tilePool = pools.tilePool;
    board->fxPool = pools.fxPool;
    board->boardCenter = center->transform();
    board->gameUi = ui;
    board->scoreFloats = ScoreFloats::Create(root);
    ui->scoreCountUp = ui->scoreText->gameObject()->AddComponent<ScoreCountUp>();
    ui->scoreCountUp->text = ui->scoreText;
    board->gameScene = scene;
    board->levelNumber = levelNumber;
    board->levelSource = std::move(source);
    scene->gameBoard = board;
    scene->complimentText = compliment;
    scene->noticeText = notice;
    board->InitializeObjectPools();
    board->LoadLevel();

    // The board sits in the middle of the screen below the top bar (300 of 1920
    // reference units): the camera looks a little higher instead.
    constexpr float kBarShare = 300.0f / 1920.0f;
    cam->transform()->localPosition = {0, camera->orthographicSize * kBarShare};
    // New links drop in from above the board; a strip of background hides them
    // until they enter the top row.
    if (!board->tilePositions.empty()) {
        const float top = board->tilePositions.front().y + board->tileH / 2;
        GameObject* mask = ctx.CreateObject("BoardTopMask");
        auto* sprite = mask->AddComponent<SpriteRenderer>();
        sprite->sprite = "Solid";
        sprite->color = background;
        sprite->sortingOrder = 20;
        sprite->size = {60.0f, 40.0f};
        mask->transform()->localPosition = {0, top + 20.0f};
    }
    scene->StartGame();
    return board;
}

}  // namespace Quillfen::Game::Templates
