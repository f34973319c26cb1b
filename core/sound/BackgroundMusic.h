#pragma once
#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ContextSingleton.h"

namespace Quillfen::Core {

// The one music source. A copy brought in by a later scene removes itself.
class BackgroundMusic : public Engine::Behaviour, public Engine::ContextSingleton<BackgroundMusic> {
public:
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;
};

}  // namespace Quillfen::Core
