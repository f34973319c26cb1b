#include "game/scenes/BackKey.h"

#include <string>

#include "core/scenes/BaseScene.h"
#include "core/scenes/MessagePopups.h"
#include "core/scenes/Transition.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "game/scenes/GameScene.h"

namespace Quillfen::Game::Scenes {

using namespace Engine;

void BackKey::Awake() { context().SetInstance<BackKey>(this); }

void BackKey::Update() {
    if (pending_) {
        pending_ = false;
        GoBack();
    }
    if (!context().input.backPressed() || Core::Transition::Running()) return;
    Core::BaseScene* scene = Core::BaseScene::Current();
    if (!scene) return;
    if (scene->HasOpenPopup()) {
        // A popup's close button answers the key (the scene's own back key clicks it);
        // the question to quit has none, and the key answers it with no.
        const auto popups = scene->OpenPopups();
        if (quitQuestion && !popups.empty() && popups.back() == quitQuestion.Get()) scene->CloseCurrentPopup();
        return;
    }
    // Next frame: a popup opened now would meet this same key press at the scene's
    // back key, which closes it at once.
    pending_ = true;
}

void BackKey::GoBack() {
    Context& ctx = context();
    if (Core::Transition::Running()) return;
    Core::BaseScene* scene = Core::BaseScene::Current();
    if (!scene || scene->HasOpenPopup()) return;
    const std::string name = scene->SceneName();
    const Color black(0, 0, 0, 1);
    if (name == "GameScene") {
        // Leaving a level in play costs a life: the exit popup asks first.
        const auto* game = dynamic_cast<const GameScene*>(scene);
        if (game && game->InPlayOrContinueOffer()) {
            scene->OpenPopup<Core::Popup>("Popups/ExitGamePopup");
        } else {
            Core::Transition::LoadLevel("LevelScene", 1.0f, black);
        }
    } else if (name == "LevelScene") {
        Core::Transition::LoadLevel("HomeScene", 1.0f, black);
    } else if (name == "HomeScene") {
        Handle<BackKey> self(this);
        Context* c = &ctx;
        scene->OpenPopup<Core::ConfirmPopup>("Popups/ConfirmPopup", [self, c](Core::ConfirmPopup* confirm) {
            if (!confirm) return;
            if (self) self->quitQuestion = confirm;
            confirm->SetTitle(Tr("Quit"));
            confirm->SetText(Tr("Do you want to quit the game?"));
            confirm->SetEndAction([c] { c->quitRequested = true; });
        });
    }
}

}  // namespace Quillfen::Game::Scenes
