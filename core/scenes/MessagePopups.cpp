/*
 * Fills the texts of the message popups and runs the callbacks behind their buttons. Text and
 * button pointers may be null, and are then skipped.
 */
#include "core/scenes/MessagePopups.h"

#include "engine/scene/Context.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Quillfen::Core {

void AlertPopup::SetTitle(const std::string& text) {
    if (titleText) titleText->text = text;
}
void AlertPopup::SetText(const std::string& text) {
    if (bodyText) bodyText->text = text;
}
void AlertPopup::SetExtraButton(const std::string& label, std::function<void()> action) {
    extraAction = std::move(action);
    if (extraButtonText) extraButtonText->text = label;
    if (extraButton) extraButton->SetActive(true);
    context().changed = true;
}
void AlertPopup::OnExtraButtonPressed() {
    // Runs from a copy, as the action may call SetExtraButton and replace the function being run.
    // The popup stays open unless the action closes it.
    auto action = extraAction;
    if (action) action();
}
void ConfirmPopup::SetTitle(const std::string& text) {
    if (titleText) titleText->text = text;
}
void ConfirmPopup::SetText(const std::string& text) {
    if (bodyText) bodyText->text = text;
}

void ConfirmPopup::OnConfirmButtonPressed() {
    auto action = endAction;  // the action may replace endAction
    if (action) action();
    // Closes even when no end action is set.
    Close();
}

}  // namespace Quillfen::Core
