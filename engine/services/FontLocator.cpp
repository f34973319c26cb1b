/*
 * Finds the font files the game draws with, as four paths: regular, bold and a fallback for each.
 * RememberedGameFaces tries the cheaper sources first: the paths saved in a file, then the
 * packaged locations, then a fontconfig search through FindGameFaces, whose result it saves for
 * the next start. Match does the actual fontconfig query; in a web build it finds nothing.
 */
#include "engine/services/FontLocator.h"

#include <SDL_ttf.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <strings.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/DataFolder.h"
#include "engine/services/TextFile.h"

namespace Quillfen::Engine {

#if defined(__EMSCRIPTEN__)
// A web page has no fontconfig: it carries the font packages' files where they install them
// (see PackagedGameFaces), and nothing else.
FontLocator::FontLocator() = default;
FontLocator::~FontLocator() = default;
#else
FontLocator::FontLocator() : config_(FcInitLoadConfigAndFonts()) {}

FontLocator::~FontLocator() {
    if (config_) FcConfigDestroy(config_);
}
#endif

FontLocator::GameFaces FontLocator::FindGameFaces() const {
    GameFaces faces;
    faces.regular = Find(GameFaces::kFamily, false);
    faces.bold = Find(GameFaces::kFamily, true);
    faces.fallbackRegular = Find("DejaVu Sans", false);
    faces.fallbackBold = Find("DejaVu Sans", true);
    if (faces.fallbackRegular.empty()) faces.fallbackRegular = FindAny("sans-serif", false);
    if (faces.fallbackBold.empty()) faces.fallbackBold = faces.fallbackRegular;
    // One weight stands in for the other: with just the bold file installed, both paths name it
    // and the main family still counts as found.
    if (faces.regular.empty()) faces.regular = faces.bold;
    if (faces.bold.empty()) faces.bold = faces.regular;
    // Taken before the fallbacks are copied in below; later it would be true whenever a fallback
    // exists.
    faces.mainFamilyFound = !faces.regular.empty();
    if (faces.regular.empty()) {
        faces.regular = faces.fallbackRegular;
        faces.bold = faces.fallbackBold;
    }
    return faces;
}

FontLocator::GameFaces FontLocator::PackagedGameFaces(const std::string& fontsRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(fontsRoot);
    GameFaces faces;
    faces.regular = (root / "truetype/comfortaa/Comfortaa-Regular.ttf").string();
    faces.bold = (root / "truetype/comfortaa/Comfortaa-Bold.ttf").string();
    faces.fallbackRegular = (root / "truetype/dejavu/DejaVuSans.ttf").string();
    faces.fallbackBold = (root / "truetype/dejavu/DejaVuSans-Bold.ttf").string();
    // All four or none: one missing file gives up the whole set, and RememberedGameFaces then
    // turns to fontconfig.
    for (const std::string* path : {&faces.regular, &faces.bold, &faces.fallbackRegular, &faces.fallbackBold})
        if (!fs::is_regular_file(*path, ec)) return {};
    faces.mainFamilyFound = true;
    return faces;
}

FontLocator::GameFaces FontLocator::RememberedGameFaces(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!file.empty()) {
        const TextFileRead read = ReadTextFile(file, 64u << 10);
        std::istringstream in(read.text.value_or(""));
        GameFaces faces;
        bool ok = read.text.has_value();
        // An empty line is accepted, since a fallback may not have been found; an empty main face
        // fails the test after the loop. A path that is given must still open as a font, which
        // catches files removed or replaced since.
        for (std::string* path : {&faces.regular, &faces.bold, &faces.fallbackRegular, &faces.fallbackBold})
            ok = ok && std::getline(in, *path) && (path->empty() || (fs::is_regular_file(*path, ec) && IsFont(*path)));
        if (ok && !faces.regular.empty() && !faces.bold.empty()) {
            faces.mainFamilyFound = true;
            return faces;
        }
        // Stale: found afresh below, and not read again at the next start.
        if (read.text) fs::remove(file, ec);
    }
    // A start with nothing remembered (a player's very first): fontconfig's
    // start costs more than the rest of the font work together.
    // A fontconfig setup of the player's own choosing (FONTCONFIG_FILE) is asked, as ever.
    const char* chosen = std::getenv("FONTCONFIG_FILE");
    if (!chosen || !*chosen)
        if (GameFaces packaged = PackagedGameFaces(); packaged.mainFamilyFound) return packaged;
    GameFaces faces = FontLocator().FindGameFaces();
    // Without the main family nothing is saved, so a font installed later is found at the next
    // start. The newline after the last path matters: with both fallbacks empty, getline would
    // otherwise meet the end of the file on the fourth line and the list would count as stale.
    if (!file.empty() && faces.mainFamilyFound) {
        if (const fs::path folder = fs::path(file).parent_path(); !folder.empty()) fs::create_directories(folder, ec);
        (void)ReplaceFileContents(
            file, faces.regular + '\n' + faces.bold + '\n' + faces.fallbackRegular + '\n' + faces.fallbackBold + '\n');
    }
    return faces;
}

bool FontLocator::IsFont(const std::string& path) {
    if (TTF_Init() != 0) return false;  // counted: paired with the TTF_Quit below
    TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return font != nullptr;
}

// fontconfig answers with its closest font even when the family is not installed: asked for
// "DejaVu Sans" it may offer "Noto Sans". With requireFamily such a substitute gives an empty
// path.
std::string FontLocator::Match(const std::string& family, bool bold, bool requireFamily) const {
    if (!config_) return {};
#if defined(__EMSCRIPTEN__)
    (void)family;
    (void)bold;
    (void)requireFamily;
    return {};
#else
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    bool familyOk = !requireFamily;
    // A font can carry several family names, so they are compared in turn, ignoring case, until
    // one fits or the index runs out.
    for (int i = 0; !familyOk; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, i, &name) != FcResultMatch) break;
        familyOk = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
    }
    std::string file;
    // The string belongs to match, so it is copied into file before match is destroyed.
    FcChar8* path = nullptr;
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
    return file;
#endif
}

}  // namespace Quillfen::Engine
