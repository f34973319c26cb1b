/*
 * Turns a score into a filled bar, lit stars and a cheering avatar. Fill stores the level's
 * thresholds and starts the bar unlit; each UpdateProgressBar then sets the fill, lights newly
 * reached stars and places the marks again from the bar's current width. The third threshold
 * stands for the full bar, so the other positions are percentages of it.
 */
#include "game/ui/hud/ProgressBar.h"

#include <algorithm>

#include "core/data/PreferenceKeys.h"
#include "core/sound/SoundManager.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Game::UI {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

// The Animator is looked up on the star's own object, and Activate simply skips the pop if there
// is none.
void ProgressStar::Awake() {
    animator = GetComponent<Animator>();
    if (image) image->sprite = offSprite;
}

void ProgressStar::Activate() {
    if (image) image->sprite = onSprite;
    if (animator) animator->SetTrigger("Pop");
    context().changed = true;
}

// Zero picks the girl and any other value the boy; the animator chosen here is the one triggered
// at each star.
void ProgressBar::Awake() {
    if (context().prefs->GetInt(Keys::AvatarSelected) != 0) {
        avatarAnimator = boyAnimator;
        if (girlAvatar) girlAvatar->SetActive(false);
    } else {
        avatarAnimator = girlAnimator;
        if (boyAvatar) boyAvatar->SetActive(false);
    }
}

// Widened before multiplying, as a score of 30,000,000 times 100 overflows a 32-bit int. Without a
// positive third threshold the result is 0.
int ProgressBar::GetProgressValue(int value) const {
    return star3 > 0 ? static_cast<int>(static_cast<long long>(value) * 100 / star3) : 0;
}

// Works from right to left, since x1 depends on the corrected x2: marks 90, 95, 100 with a gap of
// 10 become 80, 90, 100.
std::array<float, 3> ProgressBar::SpreadMarks(float x1, float x2, float x3, float gap) {
    x2 = std::min(x2, x3 - gap);
    x1 = std::min(x1, x2 - gap);
    return {x1, x2, x3};
}

void ProgressBar::Fill(int score1, int score2, int score3) {
    if (progressBarImage) progressBarImage->fillAmount = 0;
    star1 = score1;
    star2 = score2;
    star3 = score3;
    UpdateProgressBar(0);
    // Must follow the update above, which lights any star whose threshold is 0; the flags and
    // sprites are cleared after it.
    star1Achieved = star2Achieved = star3Achieved = false;
    for (ProgressStar* s : {star1Image, star2Image, star3Image})
        if (s && s->image) s->image->sprite = s->offSprite;
}

void ProgressBar::UpdateProgressBar(int score) {
    // The whole percentage, as a fraction (999 of 2000 is 0.49).
    if (progressBarImage) progressBarImage->fillAmount = static_cast<float>(GetProgressValue(score)) / 100.0f;
    // Stars reached, in order.
    struct Step {
        int threshold;
        bool* achieved;
        ProgressStar* image;
    };
    for (Step s : {Step{star1, &star1Achieved, star1Image}, Step{star2, &star2Achieved, star2Image},
                   Step{star3, &star3Achieved, star3Image}}) {
        // The flag lets a star fire once per Fill. One jump can light several: 250 against 100,
        // 200, 300 lights two.
        if (score < s.threshold || *s.achieved) continue;
        *s.achieved = true;
        if (s.image) s.image->Activate();
        if (avatarAnimator) avatarAnimator->SetTrigger("Happy");
        Core::SoundManager::Play("StarProgressBar");
    }
    // The stars along the bar (they sit on it, anchored at its left end), a mark's
    // width apart at least.
    if (progressBarImage) {
        const float width = progressBarImage->GetComponent<RectTransform>()->rect().w;
        float gap = 0.0f;
        // The gap is 80% of the widest star, so neighbouring marks may overlap slightly.
        for (ProgressStar* star : {star1Image, star2Image, star3Image})
            if (star) gap = std::max(gap, star->GetComponent<RectTransform>()->rect().w * 0.8f);
        const auto x = SpreadMarks(width * static_cast<float>(GetProgressValue(star1)) / 100.0f,
                                   width * static_cast<float>(GetProgressValue(star2)) / 100.0f, width, gap);
        auto place = [](ProgressStar* star, float at) {
            if (!star) return;
            auto* rt = star->GetComponent<RectTransform>();
            rt->SetAnchoredPosition({at, rt->anchoredPosition().y});
        };
        place(star1Image, x[0]);
        place(star2Image, x[1]);
        place(star3Image, x[2]);
    }
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
