/*
 * Holds three independent components: one switches an image between two sprites, one sets the
 * target frame rate, and one picks the canvas scaler's match from the screen size.
 */
#include "core/widgets/SmallComponents.h"

#include "engine/scene/Context.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace Quillfen::Core {

using namespace Engine;

void SpriteSwapper::Awake() {
    if (!image) image = GetComponent<Image>();
}

bool SpriteSwapper::showsEnabled() const { return image && image->sprite == enabledSprite; }

void SpriteSwapper::SwapSprite() {
    if (!image) return;
    // The current sprite is the only state, so an image showing neither of the two goes to
    // enabledSprite first.
    image->sprite = image->sprite == enabledSprite ? disabledSprite : enabledSprite;
    context().changed = true;
}

void SpriteSwapper::SetEnabled(bool enabled) {
    if (!image) return;
    image->sprite = enabled ? enabledSprite : disabledSprite;
    context().changed = true;
}

void SetFps::Start() { context().time.targetFrameRate = fps; }

float AdjustCanvasToResolution::MatchFor(int screenWidth, int screenHeight) const {
    // Width and height must both be equal, so a 1080 x 1920 override does not apply to 1920 x
    // 1080. The first hit wins, which makes the list's order matter.
    for (const Override& o : resolutionOverrides)
        if (o.width == screenWidth && o.height == screenHeight) return o.canvasScalingMatch;
    return defaultCanvasScalingMatch;
}

void AdjustCanvasToResolution::Awake() {
    if (!canvasScaler) canvasScaler = GetComponent<CanvasScaler>();
    // Picked once, on Awake; this component does not follow later changes of the screen size.
    if (canvasScaler) canvasScaler->matchWidthOrHeight = MatchFor(context().screenWidth, context().screenHeight);
}

}  // namespace Quillfen::Core
