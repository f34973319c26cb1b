/*
 * Answers whether a text asset exists and names it relative to the asset root, with forward
 * slashes on any platform.
 */
#include "core/data/FileUtils.h"

namespace Quillfen::Core {

bool FileUtils::FileExists(const Engine::Assets& assets, const std::string& path) { return assets.TextExists(path); }

std::string FileUtils::FileName(const Engine::Assets& assets, const std::string& path) {
    const auto file = assets.TextPath(path);
    if (!file) return path;
    return file->lexically_relative(assets.Root()).generic_string();
}

}  // namespace Quillfen::Core
