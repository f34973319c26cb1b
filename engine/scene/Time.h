#pragma once
#include <cstdint>

namespace Quillfen::Engine {

struct Time {
    double time = 0.0;       // seconds since the context started (virtual in headless runs)
    float deltaTime = 0.0f;  // seconds of the current frame
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
};

}  // namespace Quillfen::Engine
