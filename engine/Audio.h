#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Quillfen::Engine {

class Assets;

struct AudioClip {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    float length = 0.0f;  // seconds
};

// The audio device and the clips loaded by asset name. When no device can be
// opened the game runs muted: clips still load (on a silent device) so that
// their lengths and every source's state behave the same.
class AudioSystem {
public:
    AudioSystem(const Assets& assets, bool wantDevice);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool hasDevice() const { return open_; }
    bool audible() const { return open_ && !silentDevice_; }
    // Nothing when the asset is missing or unreadable.
    AudioClip* GetClip(const std::string& name);
    AudioClip* GetMusic(const std::string& name);

    // Every clip started since the log was last taken, in order.
    std::vector<std::string> TakePlayedLog() { return std::exchange(played_, {}); }
    void NotePlayed(const std::string& name) { played_.push_back(name); }

    int PlayChunk(AudioClip* clip, bool loop, float volume);
    void SetChannelVolume(int channel, float volume);
    void HaltChannel(int channel, const AudioClip* clip);
    void PlayMusic(AudioClip* clip, bool loop, float volume);
    void SetMusicVolume(float volume);
    void HaltMusic();
    // The window went to the background: every channel and the music wait.
    void SetPaused(bool paused);

private:
    const Assets& assets_;
    bool open_ = false;
    bool silentDevice_ = false;
    bool initialisedSubsystem_ = false;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::unique_ptr<AudioClip>> musics_;
    std::vector<std::string> played_;
};

// Plays one clip at a time. Its state follows the game's clock, so headless
// runs see the same lengths as a real device.
class AudioSource : public Component {
public:
    // No Update or LateUpdate: the frame passes it by.
    AudioSource() { frameHooks_ = false; }
    std::string clip;  // asset name
    bool loop = false;
    bool playOnAwake = false;
    bool isMusic = false;  // the one music source uses the mixer's music channel

    void Play();
    void Stop();
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void SetMute(bool value);
    float volume() const { return volume_; }
    void SetVolume(float value);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyVolume();
    bool mute_ = false;
    float volume_ = 1.0f;
    int channel_ = -1;
    bool playing_ = false;
    double startedAt_ = 0.0;
    float length_ = 0.0f;
    AudioClip* current_ = nullptr;
};

}  // namespace Quillfen::Engine
