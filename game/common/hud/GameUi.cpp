#include "engine/Context.h"
#include "game/common/hud/GameUi.h"
#include "game/common/hud/ScoreFloats.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "core/SoundManager.h"
#include "game/common/data/goals/DestroyAllChocolateGoal.h"
#include "game/common/data/goals/GameState.h"

namespace Quillfen::Game::Common {

void GameUi::SetLimitType(LimitType type) {
    limitTitle = type == LimitType::Moves ? "Moves" : "Time";
    if (limitTitleText) limitTitleText->text = limitTitle;
    if (limitText && type == LimitType::Time) limitText->fontSize = 200;
    context().changed = true;
}

void GameUi::SetLimit(int amount) { SetLimit(std::to_string(amount)); }

void GameUi::SetLimit(const std::string& amount) {
    limit = amount;
    if (limitText) limitText->text = amount;
    context().changed = true;
}

void GameUi::SetScore(int value) {
    score = value;
    if (scoreCountUp) {
        scoreCountUp->CountTo(value);
    } else if (scoreText) {
        scoreText->text = std::to_string(value);
    }
    context().changed = true;
}

void GameUi::SetGoals(std::vector<std::unique_ptr<Goal>>& list, bool /*scaleImages*/) {
    goals = &list;
    RefreshGoals(nullptr);
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    starScores[0] = score1;
    starScores[1] = score2;
    starScores[2] = score3;
    // Each star sits where its score falls along the bar.
    for (int i = 0; i < 3; ++i) {
        if (!progressStars[i] || score3 <= 0) continue;
        auto* rt = progressStars[i]->GetComponent<Engine::RectTransform>();
        const float share = std::clamp(static_cast<float>(starScores[i]) / static_cast<float>(score3), 0.0f, 1.0f);
        rt->SetAnchoredPosition({progressWidth * share, rt->anchoredPosition().y});
    }
    RefreshProgress();
}

void GameUi::SetProgressBar(int value) {
    progressScore = value;
    RefreshProgress();
}

void GameUi::RefreshProgress() {
    const float top = static_cast<float>(std::max(1, starScores[2]));
    if (progressFill) progressFill->fillAmount = std::clamp(static_cast<float>(progressScore) / top, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        if (!progressStars[i]) continue;
        const bool reached = starScores[2] > 0 && progressScore >= starScores[i];
        progressStars[i]->color = reached ? Engine::Color::White() : Engine::Color(0.35f, 0.3f, 0.45f, 1.0f);
    }
    context().changed = true;
}

void GameUi::UpdateGoals(const GameState& state) {
    if (goals) {
        for (auto& goal : *goals) {
            auto* padlocks = dynamic_cast<DestroyAllChocolateGoal*>(goal.get());
            if (padlocks && !padlocks->completed && state.destroyedAllChocolates) {
                padlocks->completed = true;
                if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound("ReachedGoal", false);
            }
        }
    }
    RefreshGoals(&state);
}

void GameUi::RefreshGoals(const GameState* state) {
    if (!goalsText || !goals) return;
    std::string text;
    for (const auto& goal : *goals) {
        if (!goal) continue;
        if (!text.empty()) text += "\n";
        text += goal->ToString();
        if (state && goal->IsComplete(*state)) text += "  \xE2\x9C\x93";
    }
    goalsText->text = text;
    context().changed = true;
}

}  // namespace Quillfen::Game::Common
