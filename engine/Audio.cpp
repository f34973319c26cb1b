/*
 * Plays clips through SDL_mixer and tracks the state of each source. AudioSystem opens a device,
 * falling back to a silent one, loads clips by name on first use and owns them until it is
 * destroyed. AudioSource::Play asks it for its clip, starts that on a free mixer channel or as the
 * mixer's music, and keeps the channel number for later volume changes and halts. Whether a source
 * is playing is worked out from the context's clock and the clip's length, not asked of the mixer.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "engine/Assets.h"
#include "engine/Context.h"

namespace Quillfen::Engine {

AudioSystem::AudioSystem(const Assets& assets, bool wantDevice) : assets_(assets) {
    auto tryOpen = [this]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        initialisedSubsystem_ = true;
        // ALSA with no card lists no device; opening its default anyway only fills
        // stderr with the library's complaints. (-1 means "cannot tell": try.)
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool noDevice = driver && SDL_strcmp(driver, "alsa") == 0 && SDL_GetNumAudioDevices(0) == 0;
        if (noDevice || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // A failed attempt shuts the subsystem again, so that the next one can start it with
            // another driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            initialisedSubsystem_ = false;
            return false;
        }
        // At most 24 effects sound at once; with all channels busy PlayChunk returns -1.
        Mix_AllocateChannels(24);
        return true;
    };
    if (wantDevice) open_ = tryOpen();
    if (!open_) {
        // No sound card (or a headless run): a silent device keeps clips loadable.
        const char* previous = SDL_getenv("SDL_AUDIODRIVER");
        // Copied because the pointer from SDL_getenv may not survive the SDL_setenv below.
        std::string saved = previous ? previous : "";
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = tryOpen();
        silentDevice_ = true;
        if (previous) {
            SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        }
        if (wantDevice) std::fprintf(stderr, "no sound device; playing muted\n");
    }
}

AudioSystem::~AudioSystem() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Chunks and music are freed after playback is halted and before the mixer closes.
    for (auto& [name, clip] : clips_)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    for (auto& [name, clip] : musics_)
        if (clip->music) Mix_FreeMusic(clip->music);
    if (open_) Mix_CloseAudio();
    if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClip* AudioSystem::GetClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    if (open_) {
        if (auto path = assets_.SoundPath(name)) {
            clip->chunk = Mix_LoadWAV(path->string().c_str());
            if (clip->chunk) {
                int freq = 44100, channels = 2;
                Uint16 format = AUDIO_S16SYS;
                Mix_QuerySpec(&freq, &format, &channels);
                const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
                // The mixer converts a chunk to the device's format on loading, so the length
                // needs the opened format, not the file's. At 44100 Hz, 2 channels and 2 bytes a
                // second takes 176400 bytes, so 352800 bytes last 2 s.
                clip->length = static_cast<float>(clip->chunk->alen) / static_cast<float>(freq * channels * bytes);
            }
        }
    }
    // A failure is not cached: the next request for the name tries to load it again.
    if (!clip->chunk) return nullptr;
    AudioClip* raw = clip.get();
    // The map holds pointers, so the raw pointer given out stays valid as more clips are added.
    clips_[name] = std::move(clip);
    return raw;
}

AudioClip* AudioSystem::GetMusic(const std::string& name) {
    if (auto it = musics_.find(name); it != musics_.end()) return it->second.get();
    if (!open_) return nullptr;
    auto path = assets_.SoundPath(name);
    if (!path) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->music = Mix_LoadMUS(path->string().c_str());
    if (!clip->music) return nullptr;
    AudioClip* raw = clip.get();
    musics_[name] = std::move(clip);
    return raw;
}

int AudioSystem::PlayChunk(AudioClip* clip, bool loop, float volume) {
    if (!open_ || !clip || !clip->chunk) return -1;
    // Here the loop count means extra repeats, so 0 plays once; Mix_PlayMusic counts plays, so
    // there 1 plays once.
    const int channel = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
    // The channel is known only after the start, and it may still carry the volume of its previous
    // sound.
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return channel;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

void AudioSystem::HaltChannel(int channel, const AudioClip* clip) {
    if (!open_ || channel < 0 || !clip) return;
    // Once a clip has ended the mixer may give its channel to another sound, which must not be cut
    // off here.
    if (Mix_GetChunk(channel) == clip->chunk) Mix_HaltChannel(channel);
}

void AudioSystem::PlayMusic(AudioClip* clip, bool loop, float volume) {
    if (!open_ || !clip || !clip->music) return;
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    Mix_PlayMusic(clip->music, loop ? -1 : 1);
}

void AudioSystem::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
}

void AudioSystem::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void AudioSystem::HaltMusic() {
    if (open_) Mix_HaltMusic();
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Context& ctx = context();
    Stop();
    AudioSystem* audio = ctx.audio.get();
    startedAt_ = ctx.time.time;
    playing_ = true;
    length_ = 0.0f;
    // Logged before the lookup, so a name whose clip cannot be loaded appears too.
    if (audio) audio->NotePlayed(clip);
    if (!audio) return;
    const float vol = mute_ ? 0.0f : volume_;
    if (isMusic) {
        current_ = audio->GetMusic(clip);
        audio->PlayMusic(current_, loop, vol);
        length_ = 0.0f;
        if (!current_) playing_ = false;
        return;
    }
    current_ = audio->GetClip(clip);
    if (!current_) {
        playing_ = false;
        return;
    }
    length_ = current_->length;
    channel_ = audio->PlayChunk(current_, loop, vol);
}

void AudioSource::Stop() {
    // playing_ stays true after a clip runs out by itself, so a late Stop still gets past this
    // line and relies on the chunk check in HaltChannel.
    if (!playing_) return;
    playing_ = false;
    AudioSystem* audio = context().audio.get();
    if (!audio) return;
    if (isMusic) {
        audio->HaltMusic();
    } else {
        audio->HaltChannel(channel_, current_);
    }
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || isMusic) return true;
    // A 2 s clip started at 10 s counts as playing until the clock reaches 12 s.
    return context().time.time < startedAt_ + length_;
}

void AudioSource::SetMute(bool value) {
    mute_ = value;
    ApplyVolume();
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Mute and volume may be set before the source belongs to an object; the values are kept and
    // Play uses them.
    AudioSystem* audio = gameObject() ? context().audio.get() : nullptr;
    // A finished source leaves its old channel alone, since another source may be using it by now.
    if (!audio || !isPlaying()) return;
    const float vol = mute_ ? 0.0f : volume_;
    if (isMusic) {
        audio->SetMusicVolume(vol);
    } else {
        audio->SetChannelVolume(channel_, vol);
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace Quillfen::Engine
