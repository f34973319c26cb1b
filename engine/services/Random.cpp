#include "engine/services/Random.h"

namespace Quillfen::Engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Unbiased, by Lemire's nearly divisionless method on one 32-bit draw: the values
    // uniform_int_distribution gives with g++'s library, written out so that every
    // standard library (the browser build's too) draws the same numbers from a seed.
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(engine_()) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(engine_()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // 24 random bits over [0, 2^24 - 1] scaled so both 0 and 1 can come out.
    const auto bits = static_cast<uint32_t>(engine_() >> 8);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Quillfen::Engine
