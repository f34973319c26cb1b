/*
 * Routes sound requests by name to pooled SoundFx objects and keeps the sound, music and haptics
 * switches in the preferences. The static Play and Stop forward to the current instance, which
 * looks the name up among the registered clips; an unknown name is noted and goes no further. A
 * known one reaches PlayClip, which checks the switch and the asset before it takes an object from
 * the pool. Music is not pooled: its switch mutes the BackgroundMusic source found in Start.
 */
#include "core/sound/SoundManager.h"

#include <algorithm>

#include "core/data/PreferenceKeys.h"
#include "core/sound/BackgroundMusic.h"
#include "core/sound/SoundFx.h"
#include "engine/scene/Context.h"
#include "engine/services/Haptics.h"

namespace Quillfen::Core {

using namespace Engine;
namespace Keys = PreferenceKeys;

void SoundManager::Play(const std::string& soundName, bool loop) {
    if (SoundManager* manager = instance()) manager->PlaySound(soundName, loop);
}

void SoundManager::Stop(const std::string& soundName) {
    if (SoundManager* manager = instance()) manager->StopSound(soundName);
}

void SoundManager::Awake() {
    if (!ClaimInstance()) return;
    if (!soundPool) soundPool = GetComponent<ObjectPool>();
}

void SoundManager::Start() {
    AddSounds(sounds);
    if (GameObject* music = context().Find("BackgroundMusic")) bgMusic = music->GetComponent<BackgroundMusic>();
    // With no stored choice haptics begin switched on. This has to come before SetHapticsEnabled,
    // which reads the value back.
    if (!context().prefs->HasKey(Keys::HapticsEnabled)) context().prefs->SetInt(Keys::HapticsEnabled, 1);
    SetHapticsEnabled();
}

void SoundManager::AddSounds(const std::vector<std::string>& clips) {
    for (const auto& clip : clips) {
        if (!clip.empty()) nameToSound_.emplace(clip, clip);  // an existing name stays as it is
    }
}

// StopSound finds clips through this map too, so a looping effect has to be stopped before its
// name is removed.
void SoundManager::RemoveSounds(const std::vector<std::string>& clips) {
    for (const auto& clip : clips) nameToSound_.erase(clip);
}

void SoundManager::PlaySound(const std::string& soundName, bool loop) {
    // All requests are recorded before the lookup and the sound switch, so names that end up
    // silent are logged as well.
    requests_.push_back(soundName);
    askedFor_.insert(soundName);
    auto it = nameToSound_.find(soundName);
    if (it == nameToSound_.end()) return NoteUnregistered(soundName);
    PlayClip(it->second, loop);
}

void SoundManager::PlayClip(const std::string& clip, bool loop) {
    // Nobody hears the bot's games.
    if (clip.empty() || context().neverDrawn || context().prefs->GetInt(Keys::SoundEnabled) != 1 || !soundPool) return;
    AudioSystem* audio = context().audio.get();
    // Checked before GetObject, so a missing asset does not take an object out of the pool.
    // Without an audio system the effect still goes through its pooled object.
    if (audio && !audio->GetClip(clip)) return;  // no such clip asset
    GameObject* obj = soundPool->GetObject();
    if (auto* fx = obj->GetComponent<SoundFx>()) fx->Play(clip, loop);
}

void SoundManager::NoteUnregistered(const std::string& soundName) {
    if (std::find(unregistered_.begin(), unregistered_.end(), soundName) == unregistered_.end())
        unregistered_.push_back(soundName);
}

void SoundManager::StopSound(const std::string& soundName) {
    // A stop counts as asking for the name, but it is not added to requests_, which holds plays
    // only.
    askedFor_.insert(soundName);
    auto it = nameToSound_.find(soundName);
    if (it == nameToSound_.end()) return NoteUnregistered(soundName);
    if (!soundPool) return;
    std::vector<SoundFx*> playing;
    soundPool->gameObject()->GetComponentsInChildren<SoundFx>(playing);
    for (SoundFx* fx : playing) {
        // An inactive source keeps the name of its last clip, so the name alone would also match
        // objects that are no longer playing. Every active source with this clip is returned, not
        // just the latest.
        if (fx->gameObject()->activeInHierarchy() && fx->clip() == it->second)
            soundPool->ReturnObject(fx->gameObject());
    }
}

// PlayClip reads this switch when an effect starts; effects already sounding run on.
void SoundManager::SetSoundEnabled(bool enabled) { context().prefs->SetInt(Keys::SoundEnabled, enabled ? 1 : 0); }

void SoundManager::SetMusicEnabled(bool enabled) {
    context().prefs->SetInt(Keys::MusicEnabled, enabled ? 1 : 0);
    // Muting only sets the volume to 0: the track keeps running and is heard again from wherever
    // it has got to.
    if (bgMusic && bgMusic->audioSource) bgMusic->audioSource->SetMute(!enabled);
}

void SoundManager::SetHapticsEnabled() {
    // The stored switch governs haptics directly: on when it is 1.
    if (context().haptics) context().haptics->SetEnabled(context().prefs->GetInt(Keys::HapticsEnabled) == 1);
}

void SoundManager::ToggleSound() {
    // Flips between 0 and 1: a stored 1 gives 1 - 1 = 0, a stored 0 gives 1.
    context().prefs->SetInt(Keys::SoundEnabled, 1 - context().prefs->GetInt(Keys::SoundEnabled));
}

void SoundManager::ToggleMusic() {
    const int v = 1 - context().prefs->GetInt(Keys::MusicEnabled);
    context().prefs->SetInt(Keys::MusicEnabled, v);
    if (bgMusic && bgMusic->audioSource) bgMusic->audioSource->SetMute(v == 0);
}

void SoundManager::ToggleHaptics() {
    context().prefs->SetInt(Keys::HapticsEnabled, 1 - context().prefs->GetInt(Keys::HapticsEnabled));
    SetHapticsEnabled();
}

void PlaySound::Play(const std::string& soundName) {
    SoundManager::Play(soundName);
    // Separate from the sound switch: a "Button" request asks for haptics even when effects are
    // off.
    if (soundName == "Button" && context().haptics) context().haptics->Play(HapticPreset::Selection);
}

// A looped effect gets no return timer, so it holds its pooled object until it is stopped.
void PlaySound::PlayLooped(const std::string& soundName) { SoundManager::Play(soundName, true); }

void PlaySound::Stop(const std::string& soundName) { SoundManager::Stop(soundName); }

}  // namespace Quillfen::Core
