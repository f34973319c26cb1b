#pragma once
#include <vector>

#include "core/data/DataProblem.h"

namespace Quillfen::Core {

// A record read from JSON together with every problem met on the way. The record is only
// meaningful when there is no problem.
template <class T>
struct ReadResult {
    T value{};
    std::vector<DataProblem> problems;

    bool Ok() const { return problems.empty(); }
};

}  // namespace Quillfen::Core
