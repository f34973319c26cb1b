#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace Quillfen::Engine {
class Canvas;
class Image;
}  // namespace Quillfen::Engine

namespace Quillfen::Core {

class Popup;

// The controller of a scene: its interface canvas and the stack of open popups,
// each over a dark panel of its own. Popups are templates opened by asset path
// ("Popups/WinPopup") and close top first.
class BaseScene : public Engine::Behaviour {
public:
    // The alpha a panel fades towards (the loop stops just short of it).
    static constexpr float kPanelAlpha = 0.859375f;
    static constexpr float kPanelFadeTime = 0.2f;

    Engine::Canvas* canvas = nullptr;
    std::vector<Engine::Handle<Engine::GameObject>> currentPopups;
    std::vector<Engine::Handle<Engine::GameObject>> currentPanels;

    // The class of the controller ("GameScene"), for tools.
    virtual const char* SceneName() const = 0;

    // Opens the popup registered under `popupName` over a fresh panel. onOpened
    // runs with the popup's T before its own start, so callers fill it first.
    // Every popup gets its panel, whatever `darkenBackground` says.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened = {}, bool darkenBackground = true) {
        std::function<void(Engine::GameObject*)> fill;
        if (onOpened) fill = [cb = std::move(onOpened)](Engine::GameObject* popup) { cb(popup->GetComponent<T>()); };
        StartOpening(popupName, std::move(fill), darkenBackground);
    }
    void CloseCurrentPopup();
    // Called by Popup::Close: drops that popup and its own panel from the stacks,
    // whatever lies above them, and fades the panel out. A popup that is not on
    // the stack (closed already) changes nothing.
    void ClosePopup(const Popup& popup);
    // The same for the topmost popup.
    void ClosePopup();
    // Popup::Close runs between these two: a popup opened meanwhile (from the
    // closing popup's onClose) opens once the close is done, over its own panel.
    void BeginClose() { ++busy_; }
    void EndClose();
    bool HasOpenPopup() const;
    // The open popups, bottom first (destroyed ones left out).
    std::vector<Popup*> OpenPopups() const;
    // A popup of the class open now, or null.
    template <class T>
    T* FindPopup() const {
        for (auto it = currentPopups.rbegin(); it != currentPopups.rend(); ++it)
            if (auto* g = it->Get())
                if (auto* p = g->GetComponent<T>()) return p;
        return nullptr;
    }

    Engine::Task FadeIn(Engine::Handle<Engine::Image> image, float time);
    Engine::Task FadeOut(Engine::Handle<Engine::Image> image, float time, std::function<void()> onComplete);

    // The controller of the running scene, or null.
    static BaseScene* Current();

    // Also gives the scene its back key: Esc (gamepad B, the back key) clicks the top
    // popup's "CloseButton", as the mouse would (a component of its own, so scenes that
    // have their own LateUpdate keep it).
    void Awake() override;
    void OnDestroy() override;

    // What a failed opening reported (tests).
    int failedOpenings = 0;

private:
    void StartOpening(const std::string& popupName, std::function<void(Engine::GameObject*)> onOpened,
                      bool darkenBackground);
    Engine::Task OpenPopupAsync(std::string popupName, std::function<void(Engine::GameObject*)> onOpened,
                                bool darkenBackground);
    void FlushWaitingOpenings();
    void RemoveEntry(size_t index);

    // While a popup closes or a new one is being filled, further openings wait
    // in order, so that each popup lands on the stacks at the index of its panel.
    int busy_ = 0;
    std::vector<std::function<void()>> waitingOpenings_;
};

}  // namespace Quillfen::Core
