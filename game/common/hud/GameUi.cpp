/*
 * Passes the state of a game to the interface around the board and keeps a copy of the plain
 * values, so it also works with no widgets attached. Limit changes end in StyleLimit, which reads
 * the number back out of the text to choose the colour and the beat. SetGoals rebuilds the goal
 * elements and remembers the caller's list, which UpdateGoals later walks after refreshing the
 * elements. SetLimitType should come before SetLimit, because the type decides how the limit is
 * judged.
 */
#include "game/common/hud/GameUi.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/data/goals/GameState.h"
#include "game/common/data/goals/ReachScoreGoal.h"
#include "game/common/hud/ScoreFloats.h"

namespace Quillfen::Game::Common {

using namespace Engine;

namespace {
// The original interface draws a clock at 200 units in a box made for it; ours
// keeps that size where the box allows and shrinks it to fit otherwise.
float ClockFontSize(const Text* text) {
    const auto* rt = text->GetComponent<RectTransform>();
    const float width = rt ? rt->sizeDelta.x : 0.0f;
    // A box 300 wide gives size 100; from 600 on the size stays at 200. A missing or zero width
    // also gives 200.
    return width > 0 ? std::min(200.0f, width / 3.0f) : 200.0f;
}
}  // namespace

// Does not restyle the limit: the warning follows the new type from the next SetLimit on.
void GameUi::SetLimitType(LimitType type) {
    limitType = type;
    limitTitle = type == LimitType::Moves ? Tr("Moves") : Tr("Time");
    if (limitTitleText) limitTitleText->text = limitTitle;
    if (limitText && type == LimitType::Time) limitText->fontSize = ClockFontSize(limitText);
    context().changed = true;
}

void GameUi::SetLimit(int amount) { SetLimit(std::to_string(amount)); }

void GameUi::SetLimit(const std::string& amount) {
    // Kept before StyleLimit runs, since that parses this string and not the text widget.
    limit = amount;
    if (limitText) limitText->text = amount;
    StyleLimit();
    context().changed = true;
}

// The last ten seconds of a clock, and the last five moves, show in red.
void GameUi::StyleLimit() {
    if (!limitText) return;
    // The normal colour is taken once, before the first overwrite. Reading it on a later call
    // could pick up the warning red and keep it for good.
    if (!limitColourKnown_) {
        limitColour_ = limitText->color;
        limitColourKnown_ = true;
    }
    int left = 0;
    if (limitType == LimitType::Time) {
        // "1:05" is read as 65 seconds and "0:09" as 9, which warns; text without a colon counts
        // as plain seconds.
        const auto colon = limit.find(':');
        left = colon == std::string::npos
                   ? std::atoi(limit.c_str())
                   : std::atoi(limit.substr(0, colon).c_str()) * 60 + std::atoi(limit.substr(colon + 1).c_str());
    } else {
        left = std::atoi(limit.c_str());
    }
    const bool warn = limitType == LimitType::Time ? left <= 10 : left <= 5;
    limitText->color = warn ? Color::Hex(0xff5a4a) : limitColour_;
    // A beat on every second of the warning.
    if (warn && limitType == LimitType::Time && left > 0) {
        GameObject* g = limitText->gameObject();
        // Ends the last beat first, so two scale tweens do not work on the same text. No beat
        // plays at zero.
        Tween::CancelAll(g);
        g->transform()->localScale = {1.25f, 1.25f};
        Tween::Scale(g, {1.0f, 1.0f}, 0.35f).SetEase(Ease::OutQuad);
    }
}

void GameUi::SetScore(int value) {
    // Holds the final value at once, even while scoreCountUp is still counting the visible text
    // towards it.
    score = value;
    if (scoreCountUp) {
        scoreCountUp->CountTo(value);
    } else if (scoreText) {
        scoreText->text = std::to_string(value);
    }
    context().changed = true;
}

void GameUi::SetGoals(std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages) {
    // Only a pointer to the caller's list is kept, so the list must outlive its use in UpdateGoals
    // or be replaced by another SetGoals call.
    goals_ = &goals;
    // The old elements go.
    if (goalGroup) {
        for (Transform* child : goalGroup->children())
            for (const auto& c : child->gameObject()->components())
                if (dynamic_cast<GoalView*>(c.get())) {
                    // Hidden at once, as a destroyed element may still be found among the group's
                    // children. The loop walks that same list and relies on Destroy not changing
                    // it meanwhile.
                    child->gameObject()->SetActive(false);
                    context().Destroy(child->gameObject());
                    break;
                }
    }
    // The score goal.
    const ReachScoreGoal* scoreGoal = nullptr;
    // Counts the goals that get an element of their own, and so decides the smaller scale. A score
    // goal with two others stays at full size although the list holds three; with three others
    // each element is scaled to 0.8, if scaleImages is set.
    int others = 0;
    for (const auto& g : goals) {
        if (auto* s = dynamic_cast<const ReachScoreGoal*>(g.get()); s && !scoreGoal) scoreGoal = s;
        if (g && !dynamic_cast<const ReachScoreGoal*>(g.get())) ++others;
    }
    // A score goal that stands alone has its own item; beside other goals it uses the shared one.
    // The item not in use is hidden each time, because an earlier call may have shown it.
    if (scoreGoal && goals.size() == 1) {
        if (scoreGoalItem) scoreGoalItem->SetActive(false);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(true);
        if (scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = std::to_string(scoreGoal->score);
    } else if (scoreGoal) {
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
        if (scoreGoalItem) scoreGoalItem->SetActive(true);
        if (scoreGoalItemText) scoreGoalItemText->text = std::to_string(scoreGoal->score);
    } else {
        if (scoreGoalItem) scoreGoalItem->SetActive(false);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
    }
    // One element for every other goal.
    if (goalGroup) {
        for (auto& g : goals) {
            if (!g || dynamic_cast<const ReachScoreGoal*>(g.get())) continue;
            GameObject* element = context().templates.Instantiate(goalTemplate, goalGroup);
            if (!element) continue;
            // Filled only if the template carries a GoalView; an element without one stays in the
            // group, but GoalElements does not return it.
            if (auto* view = element->GetComponent<GoalView>()) view->Fill(g.get());
            // Three or more goals are drawn smaller.
            if (scaleImages && others >= 3) element->transform()->localScale = {0.8f, 0.8f};
        }
    }
    context().changed = true;
}

std::vector<GoalView*> GameUi::GoalElements() const {
    std::vector<GoalView*> out;
    if (!goalGroup) return out;
    // Elements that SetGoals has destroyed can still be listed as children and must not be
    // updated.
    for (Transform* child : goalGroup->children())
        if (!child->gameObject()->isDestroyed())
            if (auto* view = child->gameObject()->GetComponent<GoalView>()) out.push_back(view);
    return out;
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    // The thresholds are kept even when no bar is attached.
    starScores[0] = score1;
    starScores[1] = score2;
    starScores[2] = score3;
    if (progressBar) progressBar->Fill(score1, score2, score3);
}

void GameUi::SetProgressBar(int value) {
    progressScore = value;
    if (progressBar) progressBar->UpdateProgressBar(value);
}

void GameUi::UpdateGoals(const GameState& state) {
    // The elements are collected into a separate list first, so the updates do not run over the
    // group's live child list.
    for (GoalView* view : GoalElements()) view->UpdateGoal(state);
    // The elements see a padlock goal complete first (to show its tick); it
    // completes all the same where none shows it (a game played without an
    // interface has none).
    if (goals_)
        for (auto& g : *goals_)
            if (auto* padlocks = dynamic_cast<DestroyAllChocolateGoal*>(g.get())) padlocks->Refresh(state);
}

}  // namespace Quillfen::Game::Common
