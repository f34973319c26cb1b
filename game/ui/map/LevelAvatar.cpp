#include "game/ui/map/LevelAvatar.h"

#include <algorithm>
#include <cmath>

#include "core/data/PreferenceKeys.h"
#include "core/widgets/Accessibility.h"
#include "engine/scene/Context.h"
#include "engine/ui/Image.h"

namespace Quillfen::Game::UI {

using namespace Engine;

void LevelAvatar::Start() {
    const int avatar = context().prefs ? context().prefs->GetInt(Core::PreferenceKeys::AvatarSelected) : 0;
    if (avatarImage) avatarImage->sprite = avatar == 0 ? girlAvatarSprite : boyAvatarSprite;
}

void LevelAvatar::Update() {
    // With reduced motion it stands still over its level.
    if (!floating || Core::Accessibility::ReducedMotion()) return;
    // A long frame (a window at its idle rate) moves it as the 60 Hz frames it
    // stands for would, so the bob keeps its height at any frame rate.
    const float dt = context().time.deltaTime;
    const int steps = std::max(1, static_cast<int>(std::lround(dt * 60.0f)));
    const float d = dt / static_cast<float>(steps);
    Vec2 p = transform()->localPosition;
    for (int i = 0; i < steps; ++i) {
        p.y += std::sin(runningTime + d) * 0.002f * kWorldUnit;
        runningTime += 2.0f * d;
    }
    transform()->localPosition = p;
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
