#include "engine/scene/Context.h"
#include "core/sound/BackgroundMusic.h"

#include "core/data/PreferenceKeys.h"

namespace Quillfen::Core {

using namespace Engine;

BackgroundMusic* BackgroundMusic::instance() {
    Context* ctx = Context::CurrentOrNull();
    return ctx ? ctx->GetInstance<BackgroundMusic>() : nullptr;
}

void BackgroundMusic::Awake() {
    if (BackgroundMusic* existing = instance(); existing && existing != this) {
        Engine::Destroy(gameObject());
        gameObject()->SetActive(false);  // silent until the end of the frame removes it
        return;
    }
    context().SetInstance(this);
    gameObject()->DontDestroyOnLoad();
    audioSource = GetComponent<AudioSource>();
}

void BackgroundMusic::Start() {
    if (!audioSource) return;
    audioSource->SetMute(context().prefs->GetInt(PreferenceKeys::MusicEnabled) == 0);
    audioSource->Play();
}

}  // namespace Quillfen::Core
