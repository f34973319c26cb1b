// Boosters on the board and the end-of-level award.
#include <cstdlib>

#include "core/data/PreferenceKeys.h"
#include "core/pools/PooledObjectReturn.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "engine/services/Haptics.h"
#include "game/common/board/Booster.h"
#include "game/common/board/GameBoard.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/play/PlayLog.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
constexpr float kTimeBetweenRewardedCandiesCreation = 0.2f;
constexpr float kTimeBetweenRewardedCandiesExplosion = 0.8f;
constexpr float kSwitchTime = 0.25f;

void SetDrawOrder(GameObject* piece, int order) {
    if (auto* sprite = piece->GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
}
}  // namespace

GameObject* GameBoard::PieceUnderPointer() {
    Context& ctx = context();
    if (!ctx.mainCamera) return nullptr;
    Collider2D* hit = Physics2D::OverlapPoint(ctx, ctx.mainCamera->ScreenToWorldPoint(ctx.input.mousePosition()));
    if (!hit || hit->gameObject()->tag != "Tile") return nullptr;
    return hit->gameObject();
}

bool GameBoard::SwitchInFlight() const { return switchTween_ != 0 && context().tweens.IsTweening(switchTween_); }

void GameBoard::ConsumeBooster(BoosterButton* button) {
    if (!button) return;
    const std::string key = Core::PreferenceKeys::NumBoosters(static_cast<int>(button->Booster()));
    PreferenceStore& prefs = *context().prefs;
    // Never below 0: a negative stock would let the player use the booster for ever.
    const int stock = std::max(prefs.GetInt(key) - 1, 0);
    prefs.SetInt(key, stock);
    button->UpdateAmount(stock);
}

void GameBoard::OnBoosterModeDisabled() {
    PickForSwitch(nullptr);
    if (currentlyAwarding || !AtRest()) return;
    if (suggestedMatchTask) StopTask(suggestedMatchTask);
    suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
}

bool GameBoard::UseBlastBooster(BoosterType type, GameObject* piece) {
    if (!piece || IndexOf(piece) < 0 || piece->GetComponent<Unbreakable>() || piece->GetComponent<Collectable>())
        return false;
    std::unique_ptr<Booster> booster = MakeBooster(type);
    if (!booster) return false;
    booster->Resolve(*this, piece);
    return true;
}

void GameBoard::HandleBoosterInput(BoosterButton* button) {
    if (!context().input.GetMouseButtonDown(0)) return;
    GameObject* piece = PieceUnderPointer();
    auto* log = context().GetSystem<PlayLog>();
    if (!piece) {
        // A press beside the board gives up the pick; nothing is spent.
        if (log) log->Add(PlayAction::Kind::ModeOff);
        if (gameScene) gameScene->DisableBoosterMode();
        return;
    }
    if (log) log->Add(PlayAction::Kind::Tap, {}, IndexOf(piece));
    PickForBooster(button, piece);
}

bool GameBoard::PickForBooster(BoosterButton* button, GameObject* piece) {
    // An unbreakable block or a collectable cannot be picked; the mode stays on.
    if (!piece || piece->GetComponent<Unbreakable>() || piece->GetComponent<Collectable>()) return false;
    if (button && UseBlastBooster(button->Booster(), piece)) {
        ConsumeBooster(button);
        StartTask(ApplyGravityAsync(0.0f));
    }
    if (gameScene) gameScene->DisableBoosterMode();
    selectedTile = piece;
    return true;
}

void GameBoard::PickForSwitch(GameObject* piece) {
    if (piece == switchPick_) return;
    for (GameObject* p : {switchPick_, piece})
        if (p && p->activeInHierarchy())
            if (auto* animator = p->GetComponent<Animator>()) animator->SetTrigger(p == piece ? "Picked" : "Reset");
    switchPick_ = piece;
}

void GameBoard::HandleSwitchBoosterInput(BoosterButton* button) {
    if (SwitchInFlight()) return;
    const Input& input = context().input;
    // A picked piece that left the board (a pool took it back) is no pick.
    if (switchPick_ && IndexOf(switchPick_) < 0) switchPick_ = nullptr;
    if (input.GetMouseButtonDown(0)) {
        drag = true;
        switchPress_ = nullptr;
        GameObject* piece = PieceUnderPointer();
        if (!piece) {
            if (auto* log = context().GetSystem<PlayLog>()) log->Add(PlayAction::Kind::ModeOff);
            if (gameScene) gameScene->DisableBoosterMode();
            return;
        }
        if (auto* log = context().GetSystem<PlayLog>()) log->Add(PlayAction::Kind::Press, {}, IndexOf(piece));
        // The second of two taps, on a neighbour of the picked piece: the two switch.
        if (switchPick_ && piece != switchPick_ && SwitchWithBooster(button, switchPick_, piece)) return;
        // Any piece may be dragged or picked: blockers, collectables and pieces on ice too.
        selectedTile = piece;
        switchPress_ = piece;
    }
    if (input.GetMouseButtonUp(0)) {
        drag = false;
        if (auto* log = context().GetSystem<PlayLog>()) log->Add(PlayAction::Kind::Release);
        // A press let go without a switch is a tap: it picks its piece, or lets
        // the picked piece go when it was that one.
        if (switchPress_ && selectedTile == switchPress_)
            PickForSwitch(switchPress_ == switchPick_ ? nullptr : switchPress_);
        switchPress_ = nullptr;
        return;
    }
    if (!drag || !selectedTile) return;
    GameObject* other = PieceUnderPointer();
    if (!other || other == selectedTile) return;
    const int from = IndexOf(selectedTile), to = IndexOf(other);
    if (SwitchWithBooster(button, selectedTile, other))
        if (auto* log = context().GetSystem<PlayLog>())
            log->Add(PlayAction::Kind::Drag, button ? button->Booster() : BoosterType::Switch, from, to);
}

bool GameBoard::SwitchWithBooster(BoosterButton* button, GameObject* dragged, GameObject* other) {
    const int a = IndexOf(dragged), b = IndexOf(other);
    if (SwitchInFlight() || a < 0 || b < 0 || a == b) return false;
    const int w = width();
    const int dx = std::abs(a % w - b % w), dy = std::abs(a / w - b / w);
    // Orthogonal neighbours only: a diagonal drag waits for the next cell.
    if (dx > 1 || dy > 1 || (dx == 1 && dy == 1)) return false;
    auto* ta = dragged->GetComponent<Tile>();
    auto* tb = other->GetComponent<Tile>();
    if (!ta || !tb || (ta->x != tb->x && ta->y != tb->y)) return false;

    SetDrawOrder(dragged, 1);
    const Vec2 draggedTo = tilePositions[static_cast<size_t>(b)];
    const Vec2 otherTo = tilePositions[static_cast<size_t>(a)];
    TweenRef slide = Tween::Move(dragged, draggedTo, kSwitchTime);
    Tween::Move(other, otherTo, kSwitchTime);

    tiles[static_cast<size_t>(a)] = other;
    tiles[static_cast<size_t>(b)] = dragged;
    ta->x = b % w, ta->y = b / w;
    tb->x = a % w, tb->y = a / w;

    lastSelectedTile = dragged;
    lastSelectedTileX = ta->x, lastSelectedTileY = ta->y;
    if (const auto* c = dragged->GetComponent<Candy>()) lastSelectedCandyColor = c->color;
    lastOtherSelectedTile = other;
    lastOtherSelectedTileX = tb->x, lastOtherSelectedTileY = tb->y;
    if (const auto* c = other->GetComponent<Candy>()) lastOtherSelectedCandyColor = c->color;

    selectedTile = nullptr;
    switchPress_ = nullptr;
    PickForSwitch(nullptr);
    UpdatePossibleSwaps();
    // The exchange stands whether or not it makes a match; the booster is spent either way.
    switchTween_ = slide.id();
    turnTweens_.push_back(slide
                              .OnComplete([this, dragged, button] {
                                  SetDrawOrder(dragged, 0);
                                  if (gameScene) gameScene->DisableBoosterMode();
                                  if (!HandleMatches(true) && !currentlyAwarding) {
                                      // No match, so no settling either: the hint (and with it the check
                                      // for a board left without moves) starts again from here.
                                      if (suggestedMatchTask) StopTask(suggestedMatchTask);
                                      suggestedMatchTask = StartTask(HighlightRandomMatchAsync());
                                  }
                                  ConsumeBooster(button);
                              })
                              .id());
    return true;
}

Task GameBoard::AwardSpecialCandiesAsync() {
    // From here on taps are ignored and gravity steps resolve no matches.
    currentlyAwarding = true;
    co_await Wait(1.0f);
    if (gameScene) gameScene->OpenAwardNotice();
    co_await Wait(1.5f);

    Random& random = context().random;
    const int cells = width() * height();
    auto anyPlainLink = [this] {
        for (GameObject* t : tiles)
            if (IsNormalCandy(t)) return true;
        return false;
    };
    // Each move left turns a plain link into a special. A board with no plain
    // link left ends the conversion (the draw below would never find one).
    while (currentLimit > 0 && cells > 0 && anyPlainLink()) {
        int index = 0;
        do {
            index = random.Range(0, cells);
        } while (!IsNormalCandy(tiles[static_cast<size_t>(index)]));
        const int x = index % width(), y = index / width();
        Core::ReturnToPool(tiles[static_cast<size_t>(index)]);
        tiles[static_cast<size_t>(index)] = nullptr;
        if (level->awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped) {
            CreateWrappedTile(x, y, GetRandomCandyColor());
        } else {
            const bool vertical = random.Range(0, 2) == 1;
            const CandyColor colour = GetRandomCandyColor();
            if (vertical) {
                CreateVerticalStripedTile(x, y, colour);
            } else {
                CreateHorizontalStripedTile(x, y, colour);
            }
        }
        PlaySound("BoosterAward");
        currentLimit -= 1;
        UpdateLimitText();
        UpdateConnectors(false);
        co_await Wait(kTimeBetweenRewardedCandiesCreation);
    }

    // Then every special on the board fires, the first in cell order each time.
    for (;;) {
        GameObject* special = nullptr;
        for (GameObject* t : tiles)
            if (IsSpecialCandy(t)) {
                special = t;
                break;
            }
        if (!special) break;
        if (context().haptics) context().haptics->Play(HapticPreset::MediumImpact);
        ExplodeTile(special, false);
        ApplyGravity();
        co_await Wait(kTimeBetweenRewardedCandiesExplosion);
    }
    if (gameScene) gameScene->OpenWinPopup();
}

}  // namespace Quillfen::Game::Common
