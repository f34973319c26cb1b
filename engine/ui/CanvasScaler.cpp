/*
 * Blends the screen-to-reference ratios of width and height in log space.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight, Vec2 reference, float match) {
    if (!(screenWidth > 0 && screenHeight > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Match 0.5 on a doubled width and halved height gives exp(0) = 1.
    const float logW = std::log(screenWidth / reference.x);
    const float logH = std::log(screenHeight / reference.y);
    return std::exp(logW + (logH - logW) * m);
}

}  // namespace Quillfen::Engine
