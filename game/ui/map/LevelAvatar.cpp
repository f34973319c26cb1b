#include "game/ui/map/LevelAvatar.h"

#include <cmath>

#include "core/widgets/Accessibility.h"
#include "core/data/PreferenceKeys.h"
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
    const float d = context().time.deltaTime;
    Vec2 p = transform()->localPosition;
    p.y += std::sin(runningTime + d) * 0.002f * kWorldUnit;
    transform()->localPosition = p;
    runningTime += 2.0f * d;
    context().changed = true;
}

}  // namespace Quillfen::Game::UI
