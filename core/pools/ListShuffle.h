#pragma once
#include <utility>
#include <vector>

#include "engine/services/Random.h"

namespace Quillfen::Core {

// Uniform in-place shuffle: for n from the count down to 2, exchange entry
// n - 1 with a uniformly drawn entry k in [0, n).
struct ListShuffle {
    template <class T>
    static void Shuffle(std::vector<T>& list, Engine::Random& random) {
        for (int n = static_cast<int>(list.size()); n >= 2; --n) {
            const int k = random.Range(0, n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }
};

}  // namespace Quillfen::Core
