#pragma once
#include <functional>
#include <string>

#include "core/scenes/Popup.h"

namespace Quillfen::Engine {
class Text;
}

namespace Quillfen::Core {

// A message with a title; both of its buttons close it.
class AlertPopup : public Popup {
public:
    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;
    const char* PopupName() const override { return "AlertPopup"; }
    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    void OnButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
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
