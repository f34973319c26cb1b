#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"

namespace Quillfen::Core {

// One pooled effect source. It goes back to its pool 0.1 s after its clip ends;
// a looping effect plays until it is stopped.
class SoundFx : public Engine::Behaviour {
public:
    Engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void OnDisable() override;
    void Play(const std::string& clip, bool loop);
    void DisableSoundFx();
    const std::string& clip() const;

private:
    uint64_t disableTween_ = 0;
};

}  // namespace Quillfen::Core
