/*
 * Plays sound effects and music through SDL_mixer, and keeps the same playback state when there is
 * no device. An AudioSource asks the AudioSystem for a clip by name, then has it played; the
 * system caches loaded clips and lends raw pointers to them. Without an open device, clip lengths
 * come from the file headers instead of decoded data. Whether a source is playing is worked out
 * from the game's clock and not asked of the mixer.
 */
#include "engine/audio/Audio.h"

#include "engine/services/ErrorOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/audio/MixerLibrary.h"
#include "engine/scene/Context.h"
#include "engine/services/Assets.h"

namespace Quillfen::Engine {

namespace {

// Joins the bytes one by one, so neither the host's byte order nor alignment matters: 44 AC 00 00
// gives 44100.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Frames and sample rate of a file; false when its headers do not say.
bool FramesOf(const std::string& bytes, uint64_t& frames, uint32_t& rate) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
        uint32_t blockAlign = 0;
        for (size_t at = 12; at + 8 <= n;) {
            const uint32_t size = Le32(b + at + 4);
            // The fields read below lie within the first 16 bytes of the chunk's content, which
            // starts at at + 8.
            if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 8 + 16 <= n) {
                if ((b[at + 8] | b[at + 9] << 8) != 1) return false;  // only plain PCM is counted here
                rate = Le32(b + at + 12);
                blockAlign = static_cast<uint32_t>(b[at + 20] | b[at + 21] << 8);
            } else if (bytes.compare(at, 4, "data") == 0) {
                // The frame size comes from the format chunk, so data that precedes it cannot be
                // measured.
                if (blockAlign == 0 || rate == 0) return false;
                // A declared size beyond the end of the file is cut to the bytes present. With a
                // blockAlign of 4, 176400 bytes are 44100 frames.
                frames = std::min<uint64_t>(size, n - at - 8) / blockAlign;
                return true;
            }
            at += 8 + size + (size & 1u);
        }
        return false;
    }
    if (n < 64 || bytes.compare(0, 4, "OggS") != 0) return false;
    // The identification header's rate; the last page's granule position is the frame count.
    const size_t id = bytes.find("\x01vorbis", 0, 7);
    if (id == std::string::npos || id + 16 > n) return false;
    // The rate follows seven bytes of signature, four of version and one of channel count.
    rate = Le32(b + id + 12);
    const size_t last = bytes.rfind("OggS");
    if (last == std::string::npos || last + 14 > n) return false;
    uint64_t granule = 0;
    // The position is stored lowest byte first at offset 6 of the page, so the loop starts at the
    // highest byte and shifts the others in behind it.
    for (int i = 7; i >= 0; --i) granule = granule << 8 | b[last + 6 + static_cast<size_t>(i)];
    // All bits set means that no packet ends on that page, so there is no count to use.
    if (granule == ~uint64_t{0} || rate == 0) return false;
    frames = granule;
    return true;
}

}  // namespace

float AudioSystem::ClipLengthFromHeaders(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1.0f;
    std::ostringstream ss;
    ss << in.rdbuf();
    uint64_t frames = 0;
    uint32_t rate = 0;
    if (!FramesOf(ss.str(), frames, rate)) return -1.0f;
    // As the decoded clip measures itself: converted to the mixer's rate and
    // channels, bytes over bytes per second.
    if (rate != static_cast<uint32_t>(kFrequency)) frames = frames * static_cast<uint64_t>(kFrequency) / rate;
    constexpr int frameBytes = kChannels * 2;
    return static_cast<float>(frames * frameBytes) / static_cast<float>(kFrequency * frameBytes);
}

bool AudioSystem::SoundDeviceLikely() {
    if (const char* driver = SDL_getenv("SDL_AUDIODRIVER"); driver && *driver) return true;  // chosen by the player
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    // Takes the errors of the calls below, which would otherwise throw; if /dev/snd cannot be
    // opened, the loop has no entries.
    std::error_code ec;
    if (const char* server = SDL_getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"); run && *run) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return true;
    }
    // A sound card's playback device (ALSA, or OSS emulation).
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // ALSA names a playback device like pcmC0D0p, while a capture device ends in c.
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    return fs::exists("/dev/dsp", ec);
#else
    // Nothing is probed on other platforms; the attempt to open the device decides.
    return true;
#endif
}

// Each early return leaves open_ false, which is the muted state that the other methods test for.
AudioSystem::AudioSystem(const Assets& assets, bool wantDevice) : assets_(assets) {
    if (!wantDevice) return;  // headless: muted, nothing decoded
    if (!SoundDeviceLikely()) {
        PrintMessage("no sound device; playing muted");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PrintMessage("no sound device; playing muted");
        return;
    }
    // Kept up even when the device will not open: shutting it down waits on its threads.
    initialisedSubsystem_ = true;
    // mix_ can be set while open_ stays false, when the library loads but the device does not
    // open. Test open_, not mix_, before playing.
    mix_ = MixerLibrary::Get();
    if (!mix_ || mix_->OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, 1024) != 0) {
        PrintMessage("no sound device; playing muted");
        return;
    }
    // Up to 24 effects can sound at once; with all of them busy, PlayChunk returns -1.
    mix_->AllocateChannels(24);
    open_ = true;
}

// The order matters: playback stops before the data it reads is freed, and the mixer closes before
// SDL's audio subsystem ends. The loops need no test of open_, because chunk and music are set
// only while the device is open.
AudioSystem::~AudioSystem() {
    if (open_) {
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
    }
    for (auto& [name, clip] : clips_)
        if (clip->chunk) mix_->FreeChunk(clip->chunk);
    for (auto& [name, clip] : musics_)
        if (clip->music) mix_->FreeMusic(clip->music);
    if (open_) mix_->CloseAudio();
    if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache owns the clip and erases nothing, so the pointer holds until the system is destroyed.
// A failed load is not stored, so the next request tries again.
AudioClip* AudioSystem::GetClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    if (!open_) {
        // Nothing to play it on: its length is all that is needed.
        const auto path = assets_.SoundPath(name);
        const float length = path ? ClipLengthFromHeaders(*path) : -1.0f;
        if (length < 0.0f) return nullptr;
        clip->length = length;
        AudioClip* raw = clip.get();
        clips_[name] = std::move(clip);
        return raw;
    }
    {
        if (auto path = assets_.SoundPath(name)) {
            // The last argument makes the mixer close the stream once it has read it.
            clip->chunk = mix_->LoadWAV_RW(SDL_RWFromFile(path->string().c_str(), "rb"), 1);
            if (clip->chunk) {
                int freq = 44100, channels = 2;
                Uint16 format = AUDIO_S16SYS;
                mix_->QuerySpec(&freq, &format, &channels);
                const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
                // alen counts bytes already converted to the output format, so the device's own
                // figures are used: 352800 / (44100 * 2 * 2) is 2 seconds.
                clip->length = static_cast<float>(clip->chunk->alen) / static_cast<float>(freq * channels * bytes);
            }
        }
    }
    if (!clip->chunk) return nullptr;
    AudioClip* raw = clip.get();
    clips_[name] = std::move(clip);
    return raw;
}

// Leaves length at 0, since music counts as playing until it is stopped. Without a device the
// headers are read only to refuse a file that GetClip would refuse too.
AudioClip* AudioSystem::GetMusic(const std::string& name) {
    if (auto it = musics_.find(name); it != musics_.end()) return it->second.get();
    auto path = assets_.SoundPath(name);
    if (!path) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    if (open_) {
        clip->music = mix_->LoadMUS(path->string().c_str());
        if (!clip->music) return nullptr;
    } else if (ClipLengthFromHeaders(*path) < 0.0f) {
        return nullptr;  // unreadable
    }
    AudioClip* raw = clip.get();
    musics_[name] = std::move(clip);
    return raw;
}

int AudioSystem::PlayChunk(AudioClip* clip, bool loop, float volume) {
    if (!open_ || !clip || !clip->chunk) return -1;
    // The first -1 picks a free channel, and the last sets no time limit. A repeat count of -1
    // loops without end, and 0 plays once.
    const int channel = mix_->PlayChannelTimed(-1, clip->chunk, loop ? -1 : 0, -1);
    // Set after the start, because the channel is not known before. The product is truncated to a
    // whole step of the mixer's scale.
    if (channel >= 0) mix_->Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return channel;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (open_ && channel >= 0) mix_->Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

// The mixer reuses a channel once its sound has ended, so an old number may now carry another
// clip. Comparing chunks leaves that other clip playing.
void AudioSystem::HaltChannel(int channel, const AudioClip* clip) {
    if (!open_ || channel < 0 || !clip) return;
    if (mix_->GetChunk(channel) == clip->chunk) mix_->HaltChannel(channel);
}

void AudioSystem::PlayMusic(AudioClip* clip, bool loop, float volume) {
    if (!open_ || !clip || !clip->music) return;
    // Recorded before the volume is looked at, so that SetMusicVolume can start this clip later
    // with the same loop setting.
    music_ = clip;
    musicLoop_ = loop;
    musicWaiting_ = false;
    mix_->VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    if (volume <= 0.0f) {
        // Muted music is not decoded: it waits for a volume.
        mix_->HaltMusic();
        musicWaiting_ = true;
        return;
    }
    // This argument counts plays, so 1 is a single pass, where a chunk's repeat count would be 0.
    mix_->PlayMusic(clip->music, loop ? -1 : 1);
}

void AudioSystem::SetMusicVolume(float volume) {
    if (!open_) return;
    // Music that has ended by itself fails this test, so muting and unmuting does not bring it
    // back.
    if (volume <= 0.0f && mix_->PlayingMusic()) {
        // Muted while playing: stop decoding; turned up again, it starts over.
        mix_->HaltMusic();
        musicWaiting_ = music_ != nullptr;
    }
    mix_->VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
    // Serves both music that began muted and music muted midway. Clearing the flag keeps later
    // volume changes from restarting the stream.
    if (volume > 0.0f && musicWaiting_ && music_) {
        musicWaiting_ = false;
        mix_->PlayMusic(music_->music, musicLoop_ ? -1 : 1);
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) {
        mix_->Pause(-1);
        mix_->PauseMusic();
    } else {
        mix_->Resume(-1);
        mix_->ResumeMusic();
    }
}

// The clip and the flag are both cleared, or a later rise in volume could start music that was
// stopped.
void AudioSystem::HaltMusic() {
    music_ = nullptr;
    musicWaiting_ = false;
    if (open_) mix_->HaltMusic();
}

bool AudioSystem::musicStreaming() const { return open_ && mix_->PlayingMusic() != 0; }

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
    // Logged before the lookup, so a clip that fails to load is still listed.
    if (audio) audio->NotePlayed(clip);
    // With no audio system length_ stays 0, so isPlaying is true only for a looping or music
    // source.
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
    // The channel may be -1, when muted or when none is free; the source still counts as playing
    // for length_ seconds.
    channel_ = audio->PlayChunk(current_, loop, vol);
}

// Tests the flag and not isPlaying, so a source whose time has run out still gives up its channel.
// A second call, as when OnDestroy follows OnDisable, does nothing.
void AudioSource::Stop() {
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

// A clip of 2.5 seconds started at 10.0 plays until the clock reaches 12.5. Loops and music have
// no such end and last until Stop.
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || isMusic) return true;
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
    // A source not yet attached to an object has no context to ask. The stored mute and volume are
    // applied by the next Play.
    AudioSystem* audio = gameObject() ? context().audio.get() : nullptr;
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
