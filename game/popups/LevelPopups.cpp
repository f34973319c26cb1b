/*
 * Runs the popups around a level: the start and goals popups, the win and lose results, the
 * continue offer, short notices, settings and exit. They reach the running level through
 * LevelPlayHost, either by casting their parent scene or, for the continue offer, by the pointer
 * given to SetGameScene. Setters bring in the level's data, while Start sets off sounds and timed
 * tasks. Buttons then call the host, open another popup on the scene or perform the transition
 * attached to the popup.
 */
#include "game/popups/LevelPopups.h"

#include "engine/ui/CanvasGroup.h"

#include <fmt/format.h>

#include "core/data/FileUtils.h"
#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/Transition.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/Accessibility.h"
#include "core/widgets/AnimatedButton.h"
#include "core/widgets/SmallComponents.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/data/Level.h"
#include "game/common/data/goals/ReachScoreGoal.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/common/hud/HudViews.h"
#include "game/popups/LevelPlayHost.h"
#include "game/ui/rewards/UiSparkles.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
using namespace Common;
namespace Keys = Core::PreferenceKeys;

namespace {

PreferenceStore& Prefs() { return *Context::Current().prefs; }

void PlaySound(const char* name) { Core::SoundManager::Play(name); }

// Casts across from the scene to the interface it may implement. The result is null when there is
// no scene or it does not host a level, so callers must test it.
LevelPlayHost* HostOf(const Core::Popup& popup) { return dynamic_cast<LevelPlayHost*>(popup.parentScene.Get()); }

// Zero selects the girl and any other value the boy, so exactly one of the two is active.
void ShowAvatar(GameObject* girl, GameObject* boy) {
    const bool isBoy = Prefs().GetInt(Keys::AvatarSelected) != 0;
    if (girl) girl->SetActive(!isBoy);
    if (boy) boy->SetActive(isBoy);
}

// The popup's scene change; a destination that is not part of the game (a
// tool's run without menus) just closes the popup.
void RunSceneTransition(Core::Popup& popup) {
    // A popup without a transition component takes the closing path as well.
    auto* t = popup.GetComponent<Core::SceneTransition>();
    if (t && Context::Current().scenes.Exists(t->scene)) {
        t->PerformTransition();
    } else {
        popup.Close();
    }
}

}  // namespace

// Returns which layout was chosen: 0 for a score goal beside others, 1 for a score goal alone, 2
// for no score goal. Elements are added to goalGroup and never cleared, so it expects a group that
// has not been filled yet. The goals stay owned by the caller's list; the views are given raw
// pointers to them.
int GoalsLayout::Show(std::vector<std::unique_ptr<Goal>>& goals) const {
    Context& ctx = Context::Current();
    if (goalGroup) {
        for (auto& g : goals) {
            if (!g || dynamic_cast<const ReachScoreGoal*>(g.get())) continue;
            if (GameObject* element = ctx.templates.Instantiate(goalTemplate, goalGroup))
                if (auto* view = element->GetComponent<GoalView>()) view->Fill(g.get());
        }
    }
    // Worked out apart from the loop above, so the panel's visibility is right even when there is
    // no goalGroup to fill.
    bool elements = false;
    for (auto& g : goals)
        if (g && !dynamic_cast<const ReachScoreGoal*>(g.get())) elements = true;
    if (goalsPanel) goalsPanel->SetActive(elements);
    const ReachScoreGoal* score = nullptr;
    // Only the first score goal found is displayed.
    for (auto& g : goals)
        if (auto* s = dynamic_cast<const ReachScoreGoal*>(g.get()); s && !score) score = s;
    // The list size counts every entry, so a score of 5000 as the sole goal gives layout 1, and
    // the same score with one more goal gives 0.
    if (score && goals.size() == 1) {
        if (scoreGoalGroup) scoreGoalGroup->SetActive(false);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(true);
        if (scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = std::to_string(score->score);
        return 1;
    }
    if (score) {
        if (scoreGoalGroup) scoreGoalGroup->SetActive(true);
        if (scoreGoalAmountText) scoreGoalAmountText->text = std::to_string(score->score);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
        return 0;
    }
    if (scoreGoalGroup) scoreGoalGroup->SetActive(false);
    if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
    return 2;
}

// ---- StartGamePopup

StartGamePopup::StartGamePopup() = default;
StartGamePopup::~StartGamePopup() = default;

void StartGamePopup::LoadLevelData(int levelNum) {
    numLevel = levelNum;
    // The level is kept in a member because the goal views filled below receive pointers to goals
    // it owns.
    level_ = std::make_unique<Level>(
        Core::FileUtils::LoadJsonFile<Level>(context().assets, "Levels/" + std::to_string(levelNum)));
    if (levelText) levelText->text = fmt::format(fmt::runtime(Tr("Level {}")), levelNum);
    const int stars = Prefs().GetInt(Keys::LevelStars(levelNum));
    Image* images[] = {star1Image, star2Image, star3Image};
    // Only earned stars are switched: with 2 stars the first two images change and the third keeps
    // its sprite.
    for (int i = 0; i < 3 && i < stars; ++i)
        if (images[i]) images[i]->sprite = enabledStarSprite;
    const int kind = goals.Show(level_->goals);
    if (playButton) {
        auto* rt = playButton->GetComponent<RectTransform>();
        // Only layout 0 uses the score position; a score goal on its own shares the other position
        // with the no-score layout.
        if (rt) rt->SetAnchoredPosition(kind == 0 ? playButtonPositionScore : playButtonPositionNoScore);
    }
    context().changed = true;
}

void StartGamePopup::OnPlayButtonPressed() {
    // Stored before the transition, so the choice is in place when the next scene loads.
    if (auto* manager = PuzzleMatchManager::instance()) manager->lastSelectedLevel = numLevel;
    RunSceneTransition(*this);
}

// ---- LevelGoalsPopup

void LevelGoalsPopup::SetGoals(std::vector<std::unique_ptr<Goal>>& list) { goals.Show(list); }

void LevelGoalsPopup::Start() {
    Popup::Start();
    StartTask(CloseLater());
}

// The host is fetched before Close, and the game starts only after the popup has been told to
// close.
Task LevelGoalsPopup::CloseLater() {
    co_await Wait(kShowTime);
    LevelPlayHost* host = HostOf(*this);
    Close();
    if (host) host->StartGame();
}

// ---- EndGamePopup

void EndGamePopup::Start() {
    Popup::Start();
    ShowAvatar(girl, boy);
}

void EndGamePopup::SetLevel(int n) {
    if (levelText) levelText->text = fmt::format(fmt::runtime(Tr("Level {}")), n);
}

void EndGamePopup::SetScore(int s) {
    if (scoreText) scoreText->text = std::to_string(s);
}

// An amount of 0 or less hides the text's parent, and with it whatever else that parent holds.
// Nothing here shows it again.
void EndGamePopup::SetCoins(int c) {
    if (!coinsText) return;
    coinsText->text = "+" + std::to_string(c);
    if (c <= 0)
        if (Transform* parent = coinsText->transform()->parent()) parent->gameObject()->SetActive(false);
}

// Rebuilds the level's goal display inside the popup. The elements are gathered into a list first,
// so adding copies cannot disturb the walk over the children. An empty list means that only a
// score was asked for, and that text is set even when there is no goalGroup to copy into.
void EndGamePopup::SetGoals(Transform* group) {
    std::vector<GameObject*> elements;
    if (group)
        for (Transform* child : group->children())
            if (!child->gameObject()->isDestroyed() && child->gameObject()->GetComponent<GoalView>())
                elements.push_back(child->gameObject());
    if (scoreOnlyReachedText) scoreOnlyReachedText->SetActive(elements.empty());
    if (!goalGroup) return;
    // A copy of each element: the same template, filled with the same goal.
    for (GameObject* element : elements) {
        auto* source = element->GetComponent<GoalView>();
        GameObject* copy = context().templates.Instantiate("UI/GoalUiElement", goalGroup);
        if (!copy) continue;
        auto* view = copy->GetComponent<GoalView>();
        if (!view) continue;
        if (Goal* goal = source->CurrentGoal()) view->Fill(goal);
        // The tick is copied separately, since it comes from the source view and not from the
        // goal.
        view->SetCompletedTick(source->IsCompleted());
    }
}

void EndGamePopup::OnReplayButtonPressed() {
    LevelPlayHost* host = HostOf(*this);
    if (!host) return;
    // Replaying needs at least one life, but none is taken here. With no lives left, the lives
    // shop opens and this popup is not closed.
    if (Prefs().GetInt(Keys::NumLives) >= 1) {
        host->RestartGame();
        Close();
    } else if (auto* scene = parentScene.Get()) {
        scene->OpenPopup<Core::Popup>("Popups/BuyLivesPopup");
    }
}

void EndGamePopup::OnCloseButtonPressed() { RunSceneTransition(*this); }

// ---- WinPopup

void WinPopup::SetStars(int n) {
    stars = n;
    Image* images[] = {star1, star2, star3};
    for (int i = n; i < 3; ++i) {
        if (images[i]) images[i]->sprite = disabledStarSprite;
        if (starParticles[i]) starParticles[i]->SetActive(false);
        if (starWhiteParticles[i]) starWhiteParticles[i]->SetActive(false);
    }
}

void WinPopup::Start() {
    EndGamePopup::Start();
    PlaySound("Win");
    StartTask(RevealStars());
}

// The lit stars land one after another, each with its burst.
Task WinPopup::RevealStars() {
    Image* images[] = {star1, star2, star3};
    // Every star starts at zero scale, lit or not, because all three land in turn.
    for (Image* image : images)
        if (image) image->transform()->localScale = {0, 0};
    for (int i = 0; i < 3; ++i) {
        // The waits add up, so the stars begin at about 0.35, 0.65 and 0.95 seconds. Each landing
        // takes 0.35 seconds and slightly overlaps the next.
        co_await Wait(i == 0 ? 0.35f : 0.3f);
        if (!images[i]) continue;
        GameObject* g = images[i]->gameObject();
        if (Core::Accessibility::ReducedMotion()) {
            g->transform()->localScale = {1.0f, 1.0f};  // no landing: the star is there
            context().changed = true;
        } else {
            Tween::Scale(g, {1.0f, 1.0f}, 0.35f).SetEase(Ease::OutBack);
        }
        // Unearned stars land too, but without burst or sound.
        if (i < stars) {
            for (GameObject* fx : {starParticles[i], starWhiteParticles[i]})
                if (fx && fx->activeSelf())
                    if (auto* p = fx->GetComponent<UI::UiSparkles>()) p->Play();
            PlaySound("StarProgressBar");
        }
    }
}

// ---- LosePopup

void LosePopup::Start() {
    EndGamePopup::Start();
    PlaySound("Lose");
    Core::SoundManager::Play("Rain", true);
}

// Ends the sound begun in Start, which would otherwise not be stopped by this popup.
void LosePopup::OnDestroy() { Core::SoundManager::Stop("Rain"); }

// ---- NoMovesOrTimePopup

int NoMovesOrTimePopup::Cost() const {
    const auto* manager = PuzzleMatchManager::instance();
    const Level* level = gameScene ? gameScene->PlayedLevel() : nullptr;
    if (!manager || !level) return 0;
    return level->limitType == LimitType::Moves ? manager->gameConfig.extraMovesCost
                                                : manager->gameConfig.extraTimeCost;
}

void NoMovesOrTimePopup::SetGameScene(LevelPlayHost* scene) {
    gameScene = scene;
    const auto* manager = PuzzleMatchManager::instance();
    const Level* level = scene ? scene->PlayedLevel() : nullptr;
    if (!manager || !level) return;
    const GameConfiguration& config = manager->gameConfig;
    if (level->limitType == LimitType::Time) {
        if (movesGroup) movesGroup->SetActive(false);
        if (title1Text) title1Text->text = Tr("Out of time!");
        // The count is passed twice: TrN uses it to pick singular or plural, and the formatter to
        // fill {0}. A value of 1 gives "Add +1 extra second to continue." in English.
        if (title2Text)
            title2Text->text =
                fmt::format(fmt::runtime(TrN("Add +{0} extra second to continue.",
                                             "Add +{0} extra seconds to continue.", config.numExtraTime)),
                            config.numExtraTime);
        if (costText) costText->text = std::to_string(config.extraTimeCost);
    } else {
        if (timeGroup) timeGroup->SetActive(false);
        if (title1Text) title1Text->text = Tr("Out of moves!");
        if (title2Text)
            title2Text->text = fmt::format(fmt::runtime(TrN("Add +{0} extra move to continue.",
                                                            "Add +{0} extra moves to continue.", config.numExtraMoves)),
                                           config.numExtraMoves);
        if (costText) costText->text = std::to_string(config.extraMovesCost);
        if (numExtraMovesText) numExtraMovesText->text = fmt::format("+{0}", config.numExtraMoves);
    }
}

void NoMovesOrTimePopup::Start() {
    Popup::Start();
    const int coins = Prefs().GetInt(Keys::NumCoins);
    if (numCoinsText) numCoinsText->text = FormatCoins(coins);
    ShowAvatar(girl, boy);
    // At a price of 100, 80 coins redden the cost and disable the button, while 100 coins do not.
    // The greyed image belongs to the button's first child, not to the button itself.
    if (Cost() > coins) {
        if (costText) costText->color = {0.9f, 0.1f, 0.1f, 1};
        if (button) {
            const auto& children = button->transform()->children();
            if (!children.empty())
                if (auto* image = children.front()->gameObject()->GetComponent<Image>())
                    image->color = {0.5f, 0.5f, 0.5f, 0.5f};
            button->interactable = false;
        }
    }
}

void NoMovesOrTimePopup::OnPlayButtonPressed() {
    const int cost = Cost();
    auto* manager = PuzzleMatchManager::instance();
    CoinsSystem* coins = manager ? manager->coinsSystem : nullptr;
    // Checked again at the press, against the coins system instead of the stored preference that
    // Start read.
    if (!coins || coins->Coins() < cost) {
        PlaySound("Button");
        return;
    }
    coins->SpendCoins(cost);
    if (coinParticles)
        if (auto* p = coinParticles->GetComponent<UI::UiSparkles>()) p->Play();
    PlaySound("CoinsPopButton");
    // Copied to a local so that nothing is read from the popup once Close has been called.
    LevelPlayHost* host = gameScene;
    Close();
    if (host) host->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed() {
    LevelPlayHost* host = gameScene;
    Close();
    if (host) host->OpenLosePopup();
}

void NoMovesOrTimePopup::OpenCoinsPopup() {
    Core::BaseScene* scene = parentScene.Get();
    LevelPlayHost* host = HostOf(*this);
    if (!scene || !host) return;
    scene->CloseCurrentPopup();
    // The listener captures the host and not this popup, which is already closed by the time the
    // coins shop closes.
    scene->OpenPopup<Core::Popup>("Popups/BuyCoinsPopup", [host](Core::Popup* shop) {
        if (shop) shop->onClose.AddListener([host] { host->OpenNoMovesOrTimePopup(); });
    });
}

// ---- SpecialCandiesAwardPopup

void SpecialCandiesAwardPopup::Start() {
    Popup::Start();
    StartTask(CloseLater());
}

Task SpecialCandiesAwardPopup::CloseLater() {
    co_await Wait(kShowTime);
    Close();
}

// ---- RegenLevelPopup

void RegenLevelPopup::Start() {
    Popup::Start();
    // The panel under this popup (the scene keeps them side by side with the popups).
    if (Core::BaseScene* scene = parentScene.Get()) {
        for (size_t i = 0; i < scene->currentPopups.size() && i < scene->currentPanels.size(); ++i) {
            // The position of this popup in one list is the position of its panel in the other.
            if (scene->currentPopups[i].Get() != gameObject()) continue;
            if (GameObject* panel = scene->currentPanels[i].Get()) {
                auto* shade = panel->GetComponent<CanvasGroup>();
                if (!shade) shade = panel->AddComponent<CanvasGroup>();
                shade->alpha = kPanelShade;
            }
        }
    }
    StartTask(CycleText());
    StartTask(CloseLater());
}

Task RegenLevelPopup::CycleText() {
    // N_ only marks the strings for translation; Tr looks them up when they are shown.
    static const char* const kTexts[] = {N_("Regenerating level."), N_("Regenerating level.."),
                                         N_("Regenerating level...")};
    // The loop is bounded at 300 steps, though CloseLater normally ends it earlier.
    for (int cycle = 0; cycle < 100; ++cycle) {
        for (const char* t : kTexts) {
            if (text) text->text = Tr(t);
            context().changed = true;
            co_await Wait(kDotTime);
        }
    }
}

Task RegenLevelPopup::CloseLater() {
    co_await Wait(kShowTime);
    StopAllTasks();  // the dots stop with the popup
    Close();
}

// ---- InGameSettingsPopup

void InGameSettingsPopup::Start() {
    Popup::Start();
    UpdateButtons();
    // The pause button is drawn above this popup so that it can close it.
    GameObject* pause = context().Find("SettingsButton");
    GameObject* canvas = context().Find("Canvas");
    if (pause && canvas) {
        pause->transform()->SetParent(canvas->transform(), false);
        pause->transform()->SetAsLastSibling();
    }
}

void InGameSettingsPopup::UpdateButtons() {
    PreferenceStore& prefs = Prefs();
    auto show = [](Core::AnimatedButton* b, bool on) {
        if (!b) return;
        if (auto* swapper = b->GetComponentInChildren<Core::SpriteSwapper>(true)) swapper->SetEnabled(on);
    };
    show(soundButton, prefs.GetInt(Keys::SoundEnabled) == 1);
    show(musicButton, prefs.GetInt(Keys::MusicEnabled) == 1);
    // Haptics count as on when nothing has been stored yet, whereas sound and music need a stored
    // 1.
    show(hapticsButton, !prefs.HasKey(Keys::HapticsEnabled) || prefs.GetInt(Keys::HapticsEnabled) == 1);
    // The haptics switch is never offered in a level.
    if (hapticsButton) hapticsButton->gameObject()->SetActive(false);
}

void InGameSettingsPopup::OnSoundButtonPressed() {
    // The button is not flipped directly: UpdateButtons reads the preferences again after the
    // toggle.
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleSound();
    UpdateButtons();
}

void InGameSettingsPopup::OnMusicButtonPressed() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleMusic();
    UpdateButtons();
}

void InGameSettingsPopup::OnHapticsButtonPressed() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->ToggleHaptics();
    UpdateButtons();
}

void InGameSettingsPopup::OnExitButtonPressed() {
    GameObject* pause = context().Find("SettingsButton");
    GameObject* canvas = context().Find("GameUICanvas");
    if (pause && canvas) {
        // The pause button goes back to the game's own canvas before the exit popup opens, undoing
        // the move made in Start.
        pause->transform()->SetParent(canvas->transform(), true);
        pause->transform()->SetAsLastSibling();
    }
    Core::BaseScene* scene = parentScene.Get();
    if (scene) {
        scene->CloseCurrentPopup();
        scene->OpenPopup<ExitGamePopup>("Popups/ExitGamePopup");
    } else {
        Close();
    }
}

// ---- ExitGamePopup

void ExitGamePopup::OnExitButtonPressed() {
    auto* manager = PuzzleMatchManager::instance();
    // Leaving a level in progress costs a life, taken before the transition starts.
    if (manager && manager->livesSystem) manager->livesSystem->RemoveLife();
    RunSceneTransition(*this);
}

}  // namespace Quillfen::Game::Popups
