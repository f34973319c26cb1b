/*
 * Runs one effect on the object's own audio source. Play starts the clip and, unless it loops,
 * sets a timer that calls DisableSoundFx; OnDisable cancels that timer and stops the source.
 */
#include "core/sound/SoundFx.h"
#include "engine/scene/Context.h"

#include "core/pools/ObjectPool.h"

namespace Quillfen::Core {

using namespace Engine;

void SoundFx::Awake() { audioSource = GetComponent<AudioSource>(); }

const std::string& SoundFx::clip() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return audioSource ? audioSource->clip : none;
}

void SoundFx::Play(const std::string& clipName, bool loop) {
    if (clipName.empty() || !audioSource) return;
    AudioSystem* audio = context().audio.get();
    AudioClip* clip = audio ? audio->GetClip(clipName) : nullptr;
    audioSource->clip = clipName;
    audioSource->loop = loop;
    audioSource->Play();
    if (loop) return;
    const float length = clip ? clip->length : 0.0f;
    // A 2 s clip ends its turn after 2.1 s; a clip that was not found counts as 0 s and gives the
    // object back after 0.1 s.
    disableTween_ = context().tweens.DelayedCall(gameObject(), length + 0.1f, [this] { DisableSoundFx(); }).id();
}

void SoundFx::DisableSoundFx() {
    if (auto* pooled = GetComponent<PooledObject>(); pooled && pooled->pool) {
        pooled->pool->ReturnObject(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

void SoundFx::OnDisable() {
    // A source stopped early must not be switched off later by its old timer,
    // when it may already be playing something else.
    if (disableTween_) context().tweens.Cancel(disableTween_);
    disableTween_ = 0;
    if (audioSource) audioSource->Stop();
}

}  // namespace Quillfen::Core
