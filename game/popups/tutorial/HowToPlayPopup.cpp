/*
 * Turns through a fixed table of help pages and can send the player back into the guided lesson.
 * Start, Back and Next go through ShowPage, which keeps page_ in range and refreshes the texts,
 * the pictures and the two buttons together. The lesson button works through stored state: it
 * marks the lesson as wanted, selects its level and loads the game scene, which reads the mark
 * when play starts.
 */
#include "game/popups/tutorial/HowToPlayPopup.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/Transition.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/Text.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/tutorial/Teaching.h"

namespace Quillfen::Game::Popups {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

const std::vector<HowToPlayPopup::Page>& HowToPlayPopup::Pages() {
    // Built once, on the first call, with untranslated texts; ShowPage passes them through Tr on
    // each display.
    static const std::vector<Page> pages = {
        {N_("Turning"),
         N_("Tap a link and it turns a quarter turn. A double link lies both ways and never needs turning.")},
        {N_("Lines"),
         N_("Three or more links of one colour make a line when each of them lies along it. A turn that makes no line "
            "costs no move.")},
        {N_("Specials and combos"),
         N_("Four links in a line make a striped link, five make a colour bomb, and an L of five makes a wrapped link. "
            "Tap a special link to fire it, and specials caught in a blast fire too.")},
        {N_("Layers and blockers"),
         N_("Honey, ice and syrup lie under the links: make lines on top of them to clear them. Padlocks and "
            "marshmallows break when you make a line next to them.")},
        {N_("Goals and stars"),
         N_("Reach every goal before the moves or the time run out. The higher your score, the more stars you earn, up "
            "to three.")},
        {N_("Boosters"),
         N_("Tap a booster under the board, then a link, to use it. Boosters come from the prize wheel and the shop.")},
        {N_("Lives and coins"),
         N_("Losing a level costs a life, and lives come back with time. Coins buy extra moves, lives and boosters.")},
    };
    return pages;
}

void HowToPlayPopup::Start() {
    Popup::Start();
    ShowPage(page_);
}

void HowToPlayPopup::ShowPage(int page) {
    const auto& pages = Pages();
    // The clamp lets Next and Back pass page_ + 1 or page_ - 1 unchecked: with 7 pages, 7 becomes
    // 6 and -1 becomes 0. It needs at least one page in the table.
    page_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    const Page& p = pages[static_cast<size_t>(page_)];
    if (pageTitleText) pageTitleText->text = Tr(p.title);
    if (bodyText) bodyText->text = Tr(p.text);
    if (pageText) pageText->text = fmt::format("{} / {}", page_ + 1, pages.size());
    // Bounded by pictures, not pages, so a page without a picture shows none.
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]) pictures[i]->SetActive(static_cast<int>(i) == page_);
    if (backButton) backButton->gameObject()->SetActive(page_ > 0);
    if (nextButton) nextButton->gameObject()->SetActive(page_ + 1 < static_cast<int>(pages.size()));
    context().changed = true;
}

void HowToPlayPopup::OnNextButtonPressed() { ShowPage(page_ + 1); }
void HowToPlayPopup::OnBackButtonPressed() { ShowPage(page_ - 1); }

void HowToPlayPopup::OnLessonButtonPressed() {
    Core::BaseScene* scene = parentScene.Get();
    if (!scene || Core::Transition::Running()) return;
    // Missing preferences count as having no life. Leaving here, before ForgetLesson, keeps the
    // stored lesson mark as it was.
    if (!context().prefs || context().prefs->GetInt(Keys::NumLives) < 1) {
        scene->OpenPopup<Core::Popup>("Popups/BuyLivesPopup");
        return;
    }
    // Has to come before the load: the stored 0 makes LessonWanted say yes even to a player well
    // past the first level.
    Teaching::ForgetLesson(context());
    if (auto* manager = Common::PuzzleMatchManager::instance()) manager->lastSelectedLevel = Teaching::kLessonLevel;
    Core::Transition::LoadLevel("GameScene", 0.8f, Color::Hex(0x1c1430));
}

}  // namespace Quillfen::Game::Popups
