#pragma once
#include <functional>
#include <string>

#include "core/scenes/Popup.h"

namespace Quillfen::Engine {
class Text;
class GameObject;
}  // namespace Quillfen::Engine

namespace Quillfen::Core {

// A message with a title; both of its buttons close it. A caller may add one
// more button that leads on (the help's "How to play"), hidden otherwise.
class AlertPopup : public Popup {
public:
    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;
    Engine::GameObject* extraButton = nullptr;
    Engine::Text* extraButtonText = nullptr;
    std::function<void()> extraAction;
    const char* PopupName() const override { return "AlertPopup"; }
    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    // Shows the extra button with this label; pressing it runs the action.
    void SetExtraButton(const std::string& label, std::function<void()> action);
    void OnButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
    void OnExtraButtonPressed();
};

// A question: confirming runs the end action, then closes; closing only closes.
class ConfirmPopup : public Popup {
public:
    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;
    std::function<void()> endAction;
    const char* PopupName() const override { return "ConfirmPopup"; }
    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    void SetEndAction(std::function<void()> action) { endAction = std::move(action); }
    void OnConfirmButtonPressed();
    void OnCloseButtonPressed() { Close(); }
};

// Shown while something loads.
class LoadingPopup : public Popup {
public:
    const char* PopupName() const override { return "LoadingPopup"; }
};

}  // namespace Quillfen::Core
