#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Quillfen::Engine {

// The most a data file, a scenario or a board text may hold: the largest level is a few
// dozen KiB, and a file a thousand times larger is a mistake (or a device) and not a level.
inline constexpr std::size_t kMaxTextFileBytes = 4u << 20;

struct TextFileRead {
    std::optional<std::string> text;  // the whole file, without a UTF-8 byte-order mark
    std::string error;                // why there is no text: "no such file", "is a folder, not a file", ...
};

// Reads a text file the game was given. Only a regular file is read: a folder, a device
// (/dev/zero) or a named pipe is refused at once, without waiting for a writer, and so is a
// file larger than maxBytes. A UTF-8 byte-order mark at the start is dropped.
TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);

}  // namespace Quillfen::Engine
