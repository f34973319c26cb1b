/*
 * Turns the stored progress into the look of one map button, and a press on it into the fitting
 * popup. Show compares numLevel with the next level to play and writes the result into sprites,
 * texts and active flags. From then on state(), litStars() and the locked check on a press read
 * those sprites back instead of the preferences, so Show has to run first and the face sprites
 * need distinct names. Update moves nothing but the shine.
 */
#include "game/ui/map/LevelButton.h"

#include <algorithm>
#include <cmath>

#include "core/data/FileUtils.h"
#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/MessagePopups.h"
#include "core/scenes/Popup.h"
#include "core/widgets/Accessibility.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Selectable.h"

namespace Quillfen::Game::UI {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

int LevelButton::NextLevel() {
    const Context& ctx = Context::Current();
    const int next = ctx.prefs ? ctx.prefs->GetInt(Keys::NextLevel) : 0;
    // A missing store and a stored 0 both lead to level 1.
    return next == 0 ? 1 : next;
}

LevelButton::State LevelButton::StateOf(int level) {
    const int next = NextLevel();
    // With 7 as the next level, 6 is played, 7 is current and 8 is locked.
    return level == next ? State::Current : level < next ? State::Played : State::Locked;
}

int LevelButton::StarsOf(int level) {
    const Context& ctx = Context::Current();
    const int stars = ctx.prefs ? ctx.prefs->GetInt(Keys::LevelStars(level)) : 0;
    // A value outside 1 to 3 counts as no stars instead of being clamped, so a stored 5 gives 0.
    return stars >= 1 && stars <= 3 ? stars : 0;
}

void LevelButton::Start() { Show(); }

void LevelButton::Show() {
    const State shows = StateOf(numLevel);
    const std::string number = std::to_string(numLevel);
    auto show = [](GameObject* g, bool on) {
        // Objects that are absent or already in the wanted state are left alone, so showing the
        // same level again switches nothing.
        if (g && g->activeSelf() != on) g->SetActive(on);
    };
    for (Text* t : {numLevelTextBlue, numLevelTextPink, numLevelTextLocked})
        if (t) t->text = number;
    if (numLevelTextBlue) show(numLevelTextBlue->gameObject(), shows == State::Current);
    if (numLevelTextPink) show(numLevelTextPink->gameObject(), shows == State::Played);
    if (numLevelTextLocked) show(numLevelTextLocked->gameObject(), shows == State::Locked);
    // The keys start on the level to play.
    if (auto* press = buttonImage ? buttonImage->GetComponent<Selectable>() : nullptr)
        press->defaultFocus = shows == State::Current;
    if (buttonImage)
        buttonImage->sprite = shows == State::Current  ? currentButtonSprite
                              : shows == State::Played ? playedButtonSprite
                                                       : lockedButtonSprite;
    show(shineAnimation, shows == State::Current);
    // With reduced motion Update returns early, so the picture for the current angle has to be set
    // here.
    if (shows == State::Current) ShowShineFrame();
    const int lit = shows == State::Played ? StarsOf(numLevel) : 0;
    int n = 0;
    for (GameObject* star : {star1, star2, star3}) {
        if (!star) continue;
        show(star, shows == State::Played);
        // Stars light from the first one on: with two earned, star1 and star2 turn yellow and
        // star3 stays off. A star that is null does not use up a lit one, as n counts only those
        // present.
        if (auto* image = star->GetComponent<Image>()) image->sprite = n < lit ? yellowStarSprite : offStarSprite;
        ++n;
    }
    context().changed = true;
}

void LevelButton::ShowShineFrame() {
    if (shineFrames.empty() || !shineAnimation) return;
    const float step = shineSymmetry / static_cast<float>(shineFrames.size());
    // With 6 frames over 90 degrees a step is 15, so an angle of 40 gives 2.67 and picks frame 2.
    // The min keeps the index in range should rounding carry an angle just under the symmetry up
    // to the frame count.
    const size_t frame = std::min(shineFrames.size() - 1, static_cast<size_t>(shineAngle / step));
    if (auto* image = shineAnimation->GetComponent<Image>(); image && image->sprite != shineFrames[frame]) {
        image->sprite = shineFrames[frame];
        context().changed = true;
    }
}

void LevelButton::Update() {
    // The shine behind the current level turns slowly (and stands still with reduced motion).
    if (!shineAnimation || !shineAnimation->activeSelf() || Core::Accessibility::ReducedMotion()) return;
    // Without frames the transform itself turns, which marks the context changed on every update;
    // with frames that happens only when the picture switches.
    if (shineFrames.empty()) {
        Transform* t = shineAnimation->transform();
        t->localRotation += kShineSpeed * context().time.deltaTime;
        // A full turn takes 20 seconds at this speed, so one subtraction is enough for any shorter
        // frame.
        if (t->localRotation >= 360.0f) t->localRotation -= 360.0f;
        context().changed = true;
        return;
    }
    // fmod drops whole repeats at once, so even a long frame leaves the angle below shineSymmetry,
    // as ShowShineFrame expects.
    shineAngle = std::fmod(shineAngle + kShineSpeed * context().time.deltaTime, shineSymmetry);
    ShowShineFrame();
}

LevelButton::State LevelButton::state() const {
    if (buttonImage && buttonImage->sprite == lockedButtonSprite) return State::Locked;
    if (buttonImage && buttonImage->sprite == playedButtonSprite) return State::Played;
    // Also the answer when there is no button image or its sprite is neither of the two above.
    return State::Current;
}

int LevelButton::litStars() const {
    int n = 0;
    for (GameObject* star : {star1, star2, star3})
        if (star && star->activeSelf())
            if (auto* image = star->GetComponent<Image>(); image && image->sprite == yellowStarSprite) ++n;
    return n;
}

void LevelButton::OnButtonPressed() {
    if (buttonImage && buttonImage->sprite == lockedButtonSprite) return;
    GameObject* holder = context().Find("LevelScene");
    auto* scene = holder ? holder->GetComponent<Core::BaseScene>() : nullptr;
    if (!scene) return;
    // The lives are checked before the level's file, so a player without lives gets the lives
    // popup even for a level that does not exist. No preference store counts as no lives.
    const int lives = context().prefs ? context().prefs->GetInt(Keys::NumLives) : 0;
    if (lives < 1) {
        scene->OpenPopup<Core::Popup>("Popups/BuyLivesPopup");
    } else if (Core::FileUtils::FileExists(context().assets, "Levels/" + std::to_string(numLevel))) {
        if (openStartGamePopup) openStartGamePopup(*scene, numLevel);
    } else {
        scene->OpenPopup<Core::AlertPopup>("Popups/AlertPopup", [](Core::AlertPopup* alert) {
            if (alert) alert->SetText(Tr("This level does not exist."));
        });
    }
}

}  // namespace Quillfen::Game::UI
