/*
 * Builds a one-line JSON snapshot of the menus by reading live scene objects. MenuState starts
 * from the current scene, hands the popups that are not closing to PopupState, then tries the
 * scene as a home scene and as a level map with dynamic_cast, so the keys of a scene of another
 * kind are simply absent. Coins and lives come from the preferences, the cursor from the context.
 * The ordered JSON type keeps the keys in the order they are written here.
 */
#include "game/tools/MenuState.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/scenes/MessagePopups.h"
#include "core/scenes/Transition.h"
#include "core/widgets/SmallComponents.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/hud/HandCursor.h"
#include "game/ui/map/LevelAvatar.h"
#include "game/ui/map/LevelButton.h"
#include "game/ui/rewards/RewardWidgets.h"

namespace Quillfen::Game::Tools {

using namespace Engine;
namespace Keys = Core::PreferenceKeys;

namespace {

// Tries the known popup classes in turn and adds the fields of the first that fits; a popup of
// another class yields its name alone. The pointer is read at once, so it must not be null. A text
// object that the popup lacks comes out as an empty string.
nlohmann::ordered_json PopupState(Core::Popup* popup) {
    nlohmann::ordered_json j;
    j["name"] = popup->PopupName();
    if (auto* p = dynamic_cast<Core::AlertPopup*>(popup)) {
        j["title"] = p->titleText ? p->titleText->text : "";
        j["body"] = p->bodyText ? p->bodyText->text : "";
    } else if (auto* c = dynamic_cast<Core::ConfirmPopup*>(popup)) {
        j["title"] = c->titleText ? c->titleText->text : "";
        j["body"] = c->bodyText ? c->bodyText->text : "";
    } else if (auto* d = dynamic_cast<Popups::DailyBonusPopup*>(popup)) {
        std::string marks;
        // One sign per item, in item order: three items with the first two active give "++-". A
        // null item counts as not active.
        for (const auto* w : d->items) marks += w && w->active ? '+' : '-';
        j["day"] = d->day;
        j["marked"] = marks;
        j["prize"] = std::string(Core::EnumName(d->currentType));
        j["amount"] = d->currentAmount;
    } else if (auto* w = dynamic_cast<Popups::SpinWheelPopup*>(popup)) {
        j["free"] = w->isFreeSpin;
        // A free spin is reported as cost 0, whatever spinCost holds.
        j["cost"] = w->isFreeSpin ? 0 : w->spinCost;
        j["spinning"] = w->isSpinning;
        // The chosen item is the index into SlotNames. It is read only while the wheel turns, so
        // the key is missing otherwise.
        if (w->isSpinning) j["slot"] = Popups::SpinWheelPopup::SlotNames()[static_cast<size_t>(w->selectedItem)];
    } else if (auto* z = dynamic_cast<Popups::SpinWheelPrizePopup*>(popup)) {
        j["image"] = z->image ? z->image->sprite : "";
        j["text"] = z->text ? z->text->text : "";
    } else if (auto* s = dynamic_cast<Popups::SettingsPopup*>(popup)) {
        j["avatar"] = s->currentAvatar;
        j["sound"] = s->currentSound;
        j["music"] = s->currentMusic;
        j["handCursor"] = s->currentHandCursor;
    }
    return j;
}

}  // namespace

std::string MenuState(Context& ctx) {
    nlohmann::ordered_json j;
    Core::BaseScene* scene = Core::BaseScene::Current();
    // Without a current BaseScene the name falls back on the scene manager's active scene.
    j["scene"] = scene ? scene->SceneName() : ctx.scenes.activeScene();
    j["transition"] = Core::Transition::Running();
    // Made an array from the start, so that no open popups print as [] and not as null.
    nlohmann::ordered_json popups = nlohmann::ordered_json::array();
    if (scene)
        for (Core::Popup* p : scene->OpenPopups())
            if (!p->closing()) popups.push_back(PopupState(p));
    j["popups"] = popups;
    if (auto* home = dynamic_cast<Scenes::HomeScene*>(scene)) {
        // A missing button reads as false.
        auto shown = [](Core::SpriteSwapper* s) { return s && s->showsEnabled(); };
        j["sound"] = shown(home->soundButton);
        j["music"] = shown(home->musicButton);
        j["hapticsVisible"] = home->hapticsButton && home->hapticsButton->gameObject()->activeInHierarchy();
    }
    if (auto* map = dynamic_cast<Scenes::LevelScene*>(scene)) {
        // One letter a level: C current, P played (with its lit stars), L locked; as its
        // button shows it, or as it will show once built (near the view).
        std::string buttons;
        for (int n = 1; n <= map->levels(); ++n) {
            if (!buttons.empty()) buttons += ' ';
            const UI::LevelButton* b = map->FindButton(n);
            // FindButton gives null for a level whose button is not built; the static StateOf and
            // StarsOf then answer from the level number.
            switch (b ? b->state() : UI::LevelButton::StateOf(n)) {
                case UI::LevelButton::State::Current:
                    buttons += 'C';
                    break;
                case UI::LevelButton::State::Played:
                    buttons.push_back('P');
                    // The count becomes a single digit, so it must stay within 0 to 9: two stars
                    // give "P2".
                    buttons.push_back(static_cast<char>('0' + (b ? b->litStars() : UI::LevelButton::StarsOf(n))));
                    break;
                case UI::LevelButton::State::Locked:
                    buttons += 'L';
                    break;
            }
        }
        j["buttons"] = buttons;
        if (map->avatar) {
            // The level the avatar stands over (nearest), and how far above it.
            const Vec2 a = map->avatar->transform()->localPosition;
            int nearest = 0;
            float best = 1e9f;
            for (int n = 1; n <= map->levels(); ++n) {
                // Levels count from 1, levelPlaces from 0. An avatar resting kWorldUnit above a
                // level's place measures a distance near 0 to it.
                const Vec2 p = map->levelPlaces[static_cast<size_t>(n - 1)] + Vec2{0, UI::LevelAvatar::kWorldUnit};
                const float d = std::hypot(p.x - a.x, p.y - a.y);
                if (d < best) {
                    best = d;
                    nearest = n;
                }
            }
            // Stays 0 when the map has no levels.
            j["avatarOver"] = nearest;
            j["floating"] = map->avatar->floating;
            // On its way (before it bobs), how far it still is from its place.
            if (!map->avatar->floating) j["avatarOff"] = std::round(best);
        }
        j["scrolling"] = map->scrollRect && map->scrollRect->vertical;
    }
    if (ctx.prefs) {
        j["coins"] = ctx.prefs->GetInt(Keys::NumCoins);
        j["lives"] = ctx.prefs->GetInt(Keys::NumLives);
    }
    const auto* cursor = ctx.FindObjectOfType<UI::HandCursor>();
    j["handCursor"] = cursor && cursor->shown();
    j["systemCursor"] = ctx.systemCursorVisible;
    // Written only when true, so a reader must take a missing key as no quit requested.
    if (ctx.quitRequested) j["quit"] = true;
    return j.dump();
}

}  // namespace Quillfen::Game::Tools
