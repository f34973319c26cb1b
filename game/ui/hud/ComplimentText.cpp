/*
 * Runs one showing of a pooled praise word: picture, word and sound first, then tweens that end
 * together at kLifetime, when the object returns to its pool. Because the object is reused, alpha,
 * position and scale are set afresh each time.
 */
#include "game/ui/hud/ComplimentText.h"

#include "core/pools/PooledObjectReturn.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/Accessibility.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Context.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillfen::Game::UI {

using namespace Engine;

void ComplimentText::SetComplimentType(Common::ComplimentType type) {
    static const char* const kWords[] = {N_("Good!"), N_("Super!"), N_("Yummy!")};
    const int i = static_cast<int>(type);
    if (complimentImage) {
        complimentImage->sprite = i == 0 ? goodSprite : i == 1 ? superSprite : yummySprite;
        complimentImage->SetNativeSize();
    }
    if (word && i >= 0 && i < 3) word->text = Tr(kWords[i]);
    Core::SoundManager::Play("ComplimentText");

    // Pop in, hold, rise a little and fade; then back to the pool.
    GameObject* g = gameObject();
    // A tween left from an earlier showing could otherwise return the object to the pool in the
    // middle of this one.
    Tween::CancelAll(g);
    auto* group = GetComponent<CanvasGroup>();
    if (group) group->alpha = 1.0f;
    g->transform()->localPosition = {0, 120};
    if (Core::Accessibility::ReducedMotion()) {
        g->transform()->localScale = {1.0f, 1.0f};  // it only shows and fades
    } else {
        g->transform()->localScale = {0.3f, 0.3f};
        Tween::Scale(g, {1.0f, 1.0f}, 0.3f).SetEase(Ease::OutBack);
        // Rises from 0.8 s to 1.3 s, while the fade below runs from 0.9 s to 1.3 s.
        Tween::LocalMove(g, {0, 190}, 0.5f).SetDelay(kLifetime - 0.5f).SetEase(Ease::InQuad);
    }
    // Needed with reduced motion too, since its completion is what returns the object.
    Tween::Value(g, 1.0f, 0.0f, 0.4f)
        .SetDelay(kLifetime - 0.4f)
        .OnUpdate([group, g](float a) {
            if (group) group->alpha = a;
            g->context().changed = true;
        })
        .OnComplete([g] { Core::ReturnToPool(g); });
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
