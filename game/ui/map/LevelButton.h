#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Engine {
class Image;
class Text;
}  // namespace Quillfen::Engine

namespace Quillfen::Core {
class BaseScene;
}

namespace Quillfen::Game::UI {

// One level on the map: current (shining), played (with its stars) or locked.
class LevelButton : public Engine::Behaviour {
public:
    enum class State { Current, Played, Locked };

    int numLevel = 0;
    std::string currentButtonSprite;
    std::string playedButtonSprite;
    std::string lockedButtonSprite;
    std::string yellowStarSprite;
    std::string offStarSprite = "Star_Off";
    Engine::Image* buttonImage = nullptr;
    Engine::Text* numLevelTextBlue = nullptr;
    Engine::Text* numLevelTextPink = nullptr;
    // The number a locked level still shows, muted: the player sees how far the road goes.
    Engine::Text* numLevelTextLocked = nullptr;
    Engine::GameObject* star1 = nullptr;
    Engine::GameObject* star2 = nullptr;
    Engine::GameObject* star3 = nullptr;
    Engine::GameObject* shineAnimation = nullptr;
    // The shine turns by showing these pictures in turn, each the shine's
    // sprite turned a step further (drawn once, copied as they are: no
    // picture is turned while drawing); the last one is one step short of
    // where the first one's picture repeats (its symmetry). Empty: the shine
    // object's transform turns instead.
    std::vector<std::string> shineFrames;
    float shineSymmetry = 360.0f;                // degrees after which the shine's picture repeats
    float shineAngle = 0.0f;                     // how far it has turned, in [0, shineSymmetry)
    static constexpr float kShineSpeed = 18.0f;  // degrees a second, counter-clockwise
    // Opens the start popup of a level over the map (wired by the map's layout).
    std::function<void(Core::BaseScene&, int)> openStartGamePopup;

    // The level to play next: "next_level", with 0 read as 1.
    static int NextLevel();
    // How level `level` shows on the map, from the stored progress: its state, and
    // the stars lit under a played one (0 to 3).
    static State StateOf(int level);
    static int StarsOf(int level);

    void Start() override;
    // Shows numLevel as the progress has it: its face, number, stars and shine (a
    // button of the map's pool takes another level's look this way).
    void Show();
    void Update() override;
    void OnButtonPressed();
    State state() const;
    // The stars shown lit (0 to 3).
    int litStars() const;

private:
    // The shine's picture for shineAngle.
    void ShowShineFrame();
};

}  // namespace Quillfen::Game::UI
