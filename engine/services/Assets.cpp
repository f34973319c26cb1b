/*
 * Turns asset names into files under one root folder. Locate can pick that root; each lookup then
 * goes through Find, which refuses names that leave the root and tries the given extensions in
 * order, so the first existing file wins. Text, sprites and sounds differ in subfolder and
 * extension list, and sprites try the variant folder first when one is set. Lookups keep no cache:
 * each asks the file system again.
 */
#include "engine/services/Assets.h"

#include "engine/services/TextFile.h"

#include <SDL.h>

#include <cstdlib>

namespace Quillfen::Engine {

namespace fs = std::filesystem;

namespace {
// Compared part by part: "a..b" passes, while "Levels/../3" is refused although it would stay
// inside the root.
bool SafeRelative(const std::string& path) {
    if (path.empty()) return false;
    const fs::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}
bool LooksLikeAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "game_configuration.json", ec);
}
}  // namespace

fs::path Assets::ExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path dir;
    if (char* base = SDL_GetBasePath()) {
        dir = fs::path(base);
        SDL_free(base);
        // SDL's path ends in a separator, so "/opt/game/" has no file name and becomes
        // "/opt/game". Left on, the first parent_path() in Locate would merely drop the separator,
        // and its candidates would sit one level too low.
        if (!dir.empty() && !dir.has_filename()) dir = dir.parent_path();
    } else if (argv0) {
        dir = fs::absolute(argv0, ec).parent_path();
    }
    return dir;
}

// A folder given explicitly or by the environment is returned unchecked, so a wrong one shows up
// later as missing assets; the guesses after them must hold the configuration file.
fs::path Assets::Locate(const std::string& explicitRoot, const char* argv0) {
    if (!explicitRoot.empty()) return fs::path(explicitRoot);
    if (const char* env = std::getenv("QUILLFEN_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    // The executable's own folder (works wherever the game is installed).
    const fs::path dir = ExecutableDir(argv0);
    if (!dir.empty()) {
        // Installed: <prefix>/games/quillfen finds <prefix>/share/games/quillfen.
        for (const fs::path& candidate :
             {dir / "assets", dir.parent_path() / "assets", dir.parent_path().parent_path() / "assets",
              dir.parent_path() / "share" / "games" / "quillfen"}) {
            if (LooksLikeAssets(candidate)) return candidate;
        }
    }
    if (LooksLikeAssets("assets")) return fs::absolute("assets", ec);
    return {};
}

std::optional<fs::path> Assets::Find(const std::string& folder, const std::string& path,
                                     std::initializer_list<const char*> extensions) const {
    if (!SafeRelative(path)) return std::nullopt;
    const fs::path base = folder.empty() ? root_ / path : root_ / folder / path;
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path candidate = base;
        // Appended, not put in place of an extension: "Levels/3.5" becomes "Levels/3.5.json".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> Assets::TextPath(const std::string& path) const { return Find("", path, {".json", ".txt"}); }

bool Assets::TextExists(const std::string& path) const { return TextPath(path).has_value(); }

std::optional<std::string> Assets::ReadText(const std::string& path, std::string* why) const {
    const auto file = TextPath(path);
    if (!file) {
        if (why) *why = "no such data file";
        return std::nullopt;
    }
    TextFileRead read = ReadTextFile(*file);
    if (why) *why = std::move(read.error);
    return std::move(read.text);
}

std::optional<fs::path> Assets::SpritePath(const std::string& name) const {
    if (!spriteVariant_.empty())
        if (auto variant = Find("sprites/" + spriteVariant_, name, {".svg", ".png"})) return variant;
    return Find("sprites", name, {".svg", ".png"});
}

std::optional<fs::path> Assets::SoundPath(const std::string& name) const {
    return Find("sounds", name, {".ogg", ".wav"});
}

}  // namespace Quillfen::Engine
