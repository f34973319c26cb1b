#pragma once
#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"

namespace Quillfen::Core {

// The one music source. A copy brought in by a later scene removes itself.
class BackgroundMusic : public Engine::Behaviour {
public:
    Engine::AudioSource* audioSource = nullptr;

    static BackgroundMusic* instance();
    void Awake() override;
    void Start() override;
};

}  // namespace Quillfen::Core
