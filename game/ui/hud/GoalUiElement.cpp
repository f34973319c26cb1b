/*
 * Shows one level goal and follows its progress. Fill works out the concrete goal type by
 * dynamic_cast and sets the picture and target; UpdateGoal casts the stored goal again to pick the
 * matching counter from the game state, then shows what is left. Both kinds of goal, counted and
 * destroy-all, finish through SetCompletedTick, which swaps the amount for a mark.
 */
#include "game/ui/hud/GoalUiElement.h"

#include "core/data/EnumDescription.h"
#include "core/sound/SoundManager.h"
#include "engine/i18n/Translate.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/data/goals/CollectCandyGoal.h"
#include "game/common/data/goals/CollectCollectableGoal.h"
#include "game/common/data/goals/CollectElementGoal.h"
#include "game/common/data/goals/CollectSpecialBlockGoal.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::UI {

using namespace Engine;
using namespace Common;

namespace {
// Passes over a null component or one without an Animator, so callers can hand in optional widgets
// unchecked.
void Trigger(Component* c, const char* trigger) {
    if (!c) return;
    if (auto* a = c->GetComponent<Animator>()) a->SetTrigger(trigger);
}
// The path may name either a sprite known to the assets or a generated one; it is assigned only if
// one of the two lookups finds it.
void ShowPicture(Image* image, const std::string& path) {
    if (!image) return;
    // A missing picture leaves the image as it was.
    if (!image->context().assets.SpritePath(path) && !image->context().assets.GeneratedSprite(path)) return;
    image->sprite = path;
}
void PlayReachedGoal() { Core::SoundManager::Play("ReachedGoal"); }
}  // namespace

Color GoalUiElement::TintOf(int candyColor) {
    switch (candyColor) {
        case 0:
            return {0.18f, 0.7f, 1.0f, 1};
        case 1:
            return {0.0f, 0.75f, 0.1f, 1};
        case 2:
            return {1.0f, 0.5f, 0.15f, 1};
        case 3:
            return {0.65f, 0.25f, 0.8f, 1};
        case 4:
            return {0.9f, 0.15f, 0.15f, 1};
        case 5:
            return {1.0f, 0.9f, 0.15f, 1};
        default:
            return Color::White();
    }
}

// Both marks stay hidden until SetCompletedTick shows the one that applies.
void GoalUiElement::Awake() {
    if (tickImage) tickImage->gameObject()->SetActive(false);
    if (crossImage) crossImage->gameObject()->SetActive(false);
}

// Keeps the bare pointer without taking ownership, and UpdateGoal reads through it later, so the
// goal must outlive its use here.
void GoalUiElement::Fill(Goal* goal) {
    currentGoal = goal;
    auto setAmount = [&](int amount) {
        targetAmount = amount;
        if (amountText) amountText->text = std::to_string(amount);
    };
    if (verbText) {
        const bool colourGoal = dynamic_cast<CollectCandyGoal*>(goal) != nullptr;
        verbText->text = colourGoal ? Tr("Collect") : "";
        verbText->gameObject()->SetActive(colourGoal);
    }
    if (auto* g = dynamic_cast<CollectCandyGoal*>(goal)) {
        ShowPicture(image, "Game/Item_Chain");
        // Every colour goal shares the same chain picture, so the tint alone tells the colours
        // apart.
        if (image) image->color = TintOf(static_cast<int>(g->candyType));
        setAmount(g->amount);
    } else if (auto* e = dynamic_cast<CollectElementGoal*>(goal)) {
        // The picture's path is built from the enum's name, so a renamed value needs a picture
        // under the new name.
        ShowPicture(image, "Game/" + std::string(Core::EnumName(e->elementType)));
        setAmount(e->amount);
    } else if (auto* b = dynamic_cast<CollectSpecialBlockGoal*>(goal)) {
        ShowPicture(image, "Game/" + std::string(Core::EnumName(b->specialBlockType)));
        setAmount(b->amount);
    } else if (auto* c = dynamic_cast<CollectCollectableGoal*>(goal)) {
        ShowPicture(image, "Game/" + std::string(Core::EnumName(c->collectableType)));
        setAmount(c->amount);
    } else if (dynamic_cast<DestroyAllChocolateGoal*>(goal)) {
        ShowPicture(image, "Game/Chocolate");
        // This goal has no number to count down; its completion comes from Refresh in UpdateGoal,
        // not from targetAmount.
        if (amountText) amountText->text = Tr("All");
    }
    context().changed = true;
}

void GoalUiElement::UpdateGoal(const GameState& state) {
    // The padlock goal completes once the board says none is left.
    if (auto* padlocks = dynamic_cast<DestroyAllChocolateGoal*>(currentGoal)) {
        if (padlocks->Refresh(state)) {
            SetCompletedTick(true);
            PlayReachedGoal();
        }
        return;
    }
    // A goal already met stays met.
    if (currentAmount == targetAmount) return;
    // How far the goal has come, from the game state.
    int count = 0;
    if (auto* g = dynamic_cast<CollectCandyGoal*>(currentGoal)) {
        count = state.collectedCandies.at(g->candyType);
    } else if (auto* e = dynamic_cast<CollectElementGoal*>(currentGoal)) {
        count = state.collectedElements.at(e->elementType);
    } else if (auto* b = dynamic_cast<CollectSpecialBlockGoal*>(currentGoal)) {
        count = state.collectedSpecialBlocks.at(b->specialBlockType);
    } else if (auto* c = dynamic_cast<CollectCollectableGoal*>(currentGoal)) {
        count = state.collectedCollectables.at(c->collectableType);
    }
    // Nothing new to show.
    if (count == currentAmount) return;
    // Show the new count; a goal met shows its tick.
    currentAmount = count;
    // An overshoot is clamped: with a target of 10 and a count of 12, currentAmount becomes 10.
    // That equality is what makes later calls return early, so the tick and sound are not
    // repeated.
    if (count >= targetAmount) {
        currentAmount = targetAmount;
        SetCompletedTick(true);
        PlayReachedGoal();
    }
    // The amount still to go (hidden once the goal is met).
    if (amountText) {
        // Uses the unclamped count, so 10 - 12 would give -2 without the max. For a goal just met,
        // SetCompletedTick has already hidden this text, and the activeSelf test below then skips
        // the pop.
        amountText->text = std::to_string(std::max(0, targetAmount - count));
        // A pop each time it changes.
        if (amountText->gameObject()->activeSelf()) Trigger(amountText, "GoalAchieved");
    }
    context().changed = true;
}

// Hides the amount whichever way the goal ended. Passing false is how an unmet goal gets its
// cross, with no animation.
void GoalUiElement::SetCompletedTick(bool completed) {
    isCompleted = completed;
    if (amountText) amountText->gameObject()->SetActive(false);
    if (completed) {
        if (tickImage) tickImage->gameObject()->SetActive(true);
        Trigger(image, "GoalAchieved");
        Trigger(tickImage, "GoalAchieved");
    } else if (crossImage) {
        crossImage->gameObject()->SetActive(true);
    }
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
