#pragma once
#include <string>

namespace Quillfen::Core {

// One thing wrong with a data file: where (a JSON pointer such as "/tiles/12/elementType",
// empty for the file as a whole) and why.
struct DataProblem {
    std::string path;
    std::string reason;

    // "FILE: /path: reason", or "FILE: reason" when the problem concerns the whole file.
    std::string Describe(const std::string& file) const;

    bool operator==(const DataProblem&) const = default;
};

}  // namespace Quillfen::Core
