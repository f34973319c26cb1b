#pragma once
#include <vector>

#include "core/scenes/Popup.h"

namespace Quillfen::Engine {
class Text;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class AnimatedButton;
}

namespace Quillfen::Game::Popups {

// "How to play", opened from the help: a few pages, each a picture and a short
// text, turned with "Back" and "Next"; "Play the lesson" plays the first
// level's guided lesson again.
class HowToPlayPopup : public Core::Popup {
public:
    struct Page {
        const char* title;
        const char* text;
    };
    static const std::vector<Page>& Pages();

    Engine::Text* pageTitleText = nullptr;
    Engine::Text* bodyText = nullptr;
    Engine::Text* pageText = nullptr;  // "3 / 7"
    // One picture a page, in the order of Pages(); only the current one shows.
    std::vector<Engine::GameObject*> pictures;
    Core::AnimatedButton* backButton = nullptr;
    Core::AnimatedButton* nextButton = nullptr;

    const char* PopupName() const override { return "HowToPlayPopup"; }
    void Start() override;
    void ShowPage(int page);
    int page() const { return page_; }
    void OnNextButtonPressed();
    void OnBackButtonPressed();
    void OnCloseButtonPressed() { Close(); }
    // Plays the lesson now (a life is needed as for any level).
    void OnLessonButtonPressed();

private:
    int page_ = 0;
};

}  // namespace Quillfen::Game::Popups
