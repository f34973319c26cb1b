#include "app/StartChecks.h"

#include <charconv>
#include <system_error>

#include "engine/services/FontLocator.h"

namespace Quillfen::App {

namespace fs = std::filesystem;

namespace {

bool HoldsFileOf(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        for (const char* wanted : extensions)
            if (extension == wanted && it->is_regular_file(ec)) return true;
    }
    return false;
}

}  // namespace

LevelArgument ParseLevelArgument(const std::string& text) {
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    if (!text.empty() && at == end && error == std::errc()) return {number, {}};
    if (!text.empty() && at == end && error == std::errc::result_out_of_range)
        return {text[0] == '-' ? -1 : static_cast<long long>(1) << 62, {}};
    return {std::nullopt, text};
}

int CheckStartFiles(const fs::path& root, bool wantSound, StartFiles& found, std::ostream& err,
                    const std::string& rememberFontsIn) {
    const fs::path sprites = root / "sprites";
    if (!HoldsFileOf(sprites, {".svg", ".png"})) {
        err << "quillfen: no sprites in " << sprites.string()
            << "; the game cannot draw without them (pass --assets DIR with a sprites folder)\n";
        return 2;
    }
    found.faces = Engine::FontLocator::RememberedGameFaces(rememberFontsIn);
    if (found.faces.regular.empty()) {
        err << "quillfen: no font to draw text with: " << Engine::FontLocator::GameFaces::kFamily
            << " is not installed, nor DejaVu Sans or any sans-serif font (Debian: fonts-comfortaa)\n";
        return 2;
    }
    const fs::path sounds = root / "sounds";
    found.muted = !HoldsFileOf(sounds, {".ogg", ".wav"});
    if (found.muted && wantSound) err << "quillfen: no sounds in " << sounds.string() << "; playing muted\n";
    return 0;
}

}  // namespace Quillfen::App
