#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): the library's own name

namespace Quillfen::Engine {

class Assets;
struct MixerLibrary;

struct AudioClip {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    float length = 0.0f;  // seconds
};

// The audio device and the clips loaded by asset name. When there is no
// device (a headless run, a machine without sound) the game runs muted and
// decodes nothing: a clip's length comes from its file's header, so every
// source's state behaves the same. Music that is muted is not decoded either;
// it starts when its volume is turned up.
class AudioSystem {
public:
    // The mixer's output: lengths are measured in its frames.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    AudioSystem(const Assets& assets, bool wantDevice);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool hasDevice() const { return open_; }
    bool audible() const { return open_; }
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
    // Music started by PlayMusic is being decoded (not waiting, muted, for a volume).
    bool musicStreaming() const;

    // Seconds of sound in an OGG Vorbis or WAV file as the mixer would hold it
    // once decoded, read from the headers alone; negative when they cannot tell.
    static float ClipLengthFromHeaders(const std::filesystem::path& path);
    // Whether a sound device may exist, found out without opening one (a failed
    // open costs a tenth of a second in shutting the audio subsystem down again).
    static bool SoundDeviceLikely();

private:
    const Assets& assets_;
    const MixerLibrary* mix_ = nullptr;  // loaded when a device is opened
    bool open_ = false;
    bool initialisedSubsystem_ = false;
    AudioClip* music_ = nullptr;  // the music asked for last
    bool musicLoop_ = false;
    bool musicWaiting_ = false;  // muted: starts once its volume is turned up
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
