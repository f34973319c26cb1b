/*
 * Decides whether the game can start with the assets at hand, and sorts a level argument into a
 * number or a path. Both checks write a line and return 2 at the first thing the game cannot do
 * without. CheckStartFiles looks only for files being there and fills StartFiles, while
 * CheckPiecePictures reads each picture and judges its bytes through Unusable, where an empty
 * answer means nothing is wrong. Neither calls the other, so a full check takes both.
 */
#include "app/StartChecks.h"

#include <charconv>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/SpriteInfo.h"
#include "engine/services/Assets.h"
#include "engine/services/FontLocator.h"
#include "engine/services/TextFile.h"
#include "game/templates/PieceTemplates.h"

namespace Quillfen::App {

namespace fs = std::filesystem;

namespace {

// Looks in the folder itself, not below it, and compares extensions letter for letter, so "A.SVG"
// does not count as ".svg". A folder that is missing or cannot be listed gives false.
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

// Why the picture's bytes cannot be drawn, or nothing when they can. An SVG is not rasterised
// here (that would cost the start more than all the rest of it): its size must read, and it
// must end as an SVG text ends, which a file cut short does not.
std::string Unusable(const std::string& bytes, bool png) {
    const Engine::Vec2 size = png ? Engine::SpriteInfo::ParsePngSize(bytes) : Engine::SpriteInfo::ParseSvgSize(bytes);
    if (!(size.x > 0 && size.y > 0)) return png ? "is not a PNG picture" : "is not an SVG picture with a size";
    if (png) {
        // The stream reads the string's own memory without a copy, so bytes must live until the
        // load is done. The 1 passed to IMG_Load_RW makes it close the stream, on failure too.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) return std::string("cannot be drawn (") + IMG_GetError() + ")";
        SDL_FreeSurface(surface);
    } else if (bytes.find("</svg>") == std::string::npos) {
        return "is cut short (no closing </svg>)";
    }
    return {};
}

}  // namespace

int CheckPiecePictures(const fs::path& root, std::ostream& err) {
    const Engine::Assets assets(root);
    for (const std::string& name : Game::Templates::PiecePictures()) {
        const auto path = assets.SpritePath(name);
        std::string why;
        if (!path) {
            why = "is missing";
        } else if (Engine::TextFileRead read = Engine::ReadTextFile(*path); !read.text) {
            why = read.error;
        } else {
            why = Unusable(*read.text, path->extension() == ".png");
        }
        if (why.empty()) continue;
        // A missing picture has no path to name, so the line builds the .svg one from the
        // picture's name.
        err << "quillfen: the picture " << (path ? path->string() : (root / "sprites" / (name + ".svg")).string())
            << " " << why << "; without it pieces of the board are invisible (reinstall the game, or pass --assets "
            << "DIR with a whole sprites folder)\n";
        return 2;
    }
    return 0;
}

LevelArgument ParseLevelArgument(const std::string& text) {
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up: "12" is level 12, but "12.json" stops at the dot and "+12"
    // at its sign, so both fall through to a path.
    if (!text.empty() && at == end && error == std::errc()) return {number, {}};
    // Digits too many for a long long are still a number, not a file name: "99999999999999999999"
    // becomes 2^62 and its negative -1, values a caller's range check can refuse.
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
    // Recorded whether or not sound is wanted; only the warning depends on wantSound.
    found.muted = !HoldsFileOf(sounds, {".ogg", ".wav"});
    if (found.muted && wantSound) err << "quillfen: no sounds in " << sounds.string() << "; playing muted\n";
    return 0;
}

}  // namespace Quillfen::App
