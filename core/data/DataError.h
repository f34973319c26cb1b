#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/DataProblem.h"

namespace Quillfen::Core {

// A data file that could not be read into its record. Carries every problem the reader
// found; what() lists them one per line ("file: /path: reason").
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::vector<DataProblem> problems);

    const std::string& File() const { return file_; }
    const std::vector<DataProblem>& Problems() const { return problems_; }

private:
    std::string file_;
    std::vector<DataProblem> problems_;
};

}  // namespace Quillfen::Core
