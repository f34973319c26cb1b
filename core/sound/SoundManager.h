#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/pools/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ContextSingleton.h"

namespace Quillfen::Core {

class BackgroundMusic;

// The switchboard of effects, music and haptics. Effects play on pooled
// sources; the three switches live in the preference store.
class SoundManager : public Engine::Behaviour, public Engine::ContextSingleton<SoundManager> {
public:
    std::vector<std::string> sounds;  // clip asset names registered at start
    ObjectPool* soundPool = nullptr;
    BackgroundMusic* bgMusic = nullptr;

    // Plays (or stops) a sound by name on the switchboard of the current context,
    // if there is one: the one way the game asks for a sound.
    static void Play(const std::string& soundName, bool loop = false);
    static void Stop(const std::string& soundName);

    void Awake() override;
    void Start() override;

    void AddSounds(const std::vector<std::string>& clips);
    void RemoveSounds(const std::vector<std::string>& clips);
    void PlaySound(const std::string& soundName, bool loop = false);
    void PlayClip(const std::string& clip, bool loop);
    void StopSound(const std::string& soundName);

    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void SetHapticsEnabled();
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();

    bool IsRegistered(const std::string& name) const { return nameToSound_.count(name) != 0; }
    // Names asked for since the log was last taken (scenarios print them).
    std::vector<std::string> TakeRequestLog() { return std::exchange(requests_, {}); }
    // Names asked for while no clip was registered under them (each once), since
    // this was last taken: such a request is dropped, so nobody hears it.
    std::vector<std::string> TakeUnregisteredRequests() { return std::exchange(unregistered_, {}); }
    // Every name asked for since start (played or stopped), each once.
    const std::set<std::string>& NamesAskedFor() const { return askedFor_; }

private:
    void NoteUnregistered(const std::string& soundName);

    std::unordered_map<std::string, std::string> nameToSound_;
    std::vector<std::string> requests_;
    std::vector<std::string> unregistered_;
    std::set<std::string> askedFor_;
};

// Lets interface objects ask for sounds by name.
class PlaySound : public Engine::Component {
public:
    void Play(const std::string& soundName);
    void PlayLooped(const std::string& soundName);
    void Stop(const std::string& soundName);
};

}  // namespace Quillfen::Core
