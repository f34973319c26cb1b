#pragma once
#include <cstdint>
#include <random>

namespace Quillfen::Engine {

// A seedable uniform generator. Integer draws are half-open [min, max);
// Value() is in [0, 1] inclusive.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform in [min, max); returns min when the range is empty.
    int Range(int min, int max);
    // Uniform in [min, max] (floats include both ends, as the engine this game was made for does).
    float Range(float min, float max);
    float Value();

    std::mt19937& engine() { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace Quillfen::Engine
