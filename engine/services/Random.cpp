#include "engine/services/Random.h"

namespace Quillfen::Engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Unbiased: uniform_int_distribution over the closed range [min, max - 1].
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(engine_));
}

float Random::Value() {
    // 24 random bits over [0, 2^24 - 1] scaled so both 0 and 1 can come out.
    const auto bits = static_cast<uint32_t>(engine_() >> 8);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Quillfen::Engine
