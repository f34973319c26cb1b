/*
 * Starts the music of the one claimed instance, muted from the stored switch before playback
 * begins; a rejected copy gets no source, so its Start does nothing.
 */
#include "core/sound/BackgroundMusic.h"
#include "engine/scene/Context.h"

#include "core/data/PreferenceKeys.h"

namespace Quillfen::Core {

using namespace Engine;

void BackgroundMusic::Awake() {
    if (!ClaimInstance()) return;
    audioSource = GetComponent<AudioSource>();
}

void BackgroundMusic::Start() {
    if (!audioSource) return;
    audioSource->SetMute(context().prefs->GetInt(PreferenceKeys::MusicEnabled) == 0);
    audioSource->Play();
}

}  // namespace Quillfen::Core
