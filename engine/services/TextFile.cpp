#include "engine/services/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace Quillfen::Engine {

namespace {

std::string Limit(std::size_t maxBytes) {
    if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0) return fmt::format("{} MiB", maxBytes >> 20);
    if (maxBytes >= 1024 && maxBytes % 1024 == 0) return fmt::format("{} KiB", maxBytes >> 10);
    return fmt::format("{} bytes", maxBytes);
}

std::string Refusal(const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file (a device, a pipe or a socket), so it is not read";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return fmt::format("is {} bytes, more than the {} a data file may hold", info.st_size, Limit(maxBytes));
    }
    return {};
}

std::string OpenError(int error) {
    if (error == ENOENT || error == ENOTDIR) return "no such file";
    return fmt::format("cannot be read ({})", std::strerror(error));
}

}  // namespace

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    TextFileRead read;
    // A device or a pipe is not even opened (opening some devices does something); the
    // descriptor's own kind is checked again below, in case the name changed in between.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        read.error = OpenError(errno);
        return read;
    }
    if (read.error = Refusal(info, maxBytes); !read.error.empty()) return read;
    // Without O_NONBLOCK a pipe put in the file's place would wait for a writer for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.error = OpenError(errno);
        return read;
    }
    if (::fstat(fd, &info) != 0) {
        read.error = OpenError(errno);
    } else {
        read.error = Refusal(info, maxBytes);
    }
    std::string text;
    if (read.error.empty()) {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t used = 0;
        while (true) {
            // One byte more than allowed tells a file that grew past the limit.
            if (used == text.size()) text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
            if (used == text.size()) break;
            const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                read.error = OpenError(errno);
                break;
            }
            if (got == 0) break;
            used += static_cast<std::size_t>(got);
        }
        text.resize(used);
        if (read.error.empty() && used > maxBytes)
            read.error = fmt::format("is more than the {} a data file may hold", Limit(maxBytes));
    }
    ::close(fd);
    if (!read.error.empty()) return read;
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    read.text = std::move(text);
    return read;
}

}  // namespace Quillfen::Engine
