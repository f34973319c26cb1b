#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace Quillfen::Core {
class AnimatedButton;
}

namespace Quillfen::Game::UI {

// A button for a rewarded advert. The game shows no adverts: it hides itself
// at start and ShowAd does nothing.
class RewardedAdButton : public Engine::Behaviour {
public:
    static constexpr const char* iOSAdUnitId = "Rewarded_iOS";
    static constexpr const char* androidAdUnitId = "Rewarded_Android";

    Core::AnimatedButton* button = nullptr;
    std::string adUnitId;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowAd() {}
};

}  // namespace Quillfen::Game::UI
