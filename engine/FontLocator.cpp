/*
 * Asks fontconfig for the files of the game's faces and of a fallback pair. The constructor loads
 * the configuration that Match queries, and the destructor releases it. FindGameFaces gathers the
 * candidates, then fills the gaps in a fixed order.
 */
#include "engine/FontLocator.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace Quillfen::Engine {

FontLocator::FontLocator() : config_(FcInitLoadConfigAndFonts()) {}

FontLocator::~FontLocator() {
    if (config_) FcConfigDestroy(config_);
}

FontLocator::GameFaces FontLocator::FindGameFaces() const {
    GameFaces faces;
    faces.regular = Find(GameFaces::kFamily, false);
    faces.bold = Find(GameFaces::kFamily, true);
    faces.fallbackRegular = Find("DejaVu Sans", false);
    faces.fallbackBold = Find("DejaVu Sans", true);
    if (faces.fallbackRegular.empty()) faces.fallbackRegular = FindAny("sans-serif", false);
    if (faces.fallbackBold.empty()) faces.fallbackBold = faces.fallbackRegular;
    // Each weight borrows from the other before the fallback is tried: if only a bold file exists,
    // both fields name it and mainFamilyFound is true.
    if (faces.regular.empty()) faces.regular = faces.bold;
    if (faces.bold.empty()) faces.bold = faces.regular;
    // Must be read before the fallback is copied into regular, which would hide the miss.
    faces.mainFamilyFound = !faces.regular.empty();
    if (faces.regular.empty()) {
        faces.regular = faces.fallbackRegular;
        faces.bold = faces.fallbackBold;
    }
    return faces;
}

std::string FontLocator::Match(const std::string& family, bool bold, bool requireFamily) const {
    if (!config_) return {};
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
    // fontconfig returns its closest font even when the family is absent, so the names listed by
    // the match are compared, ignoring case, until one fits or none is left.
    bool familyOk = !requireFamily;
    for (int i = 0; !familyOk; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, i, &name) != FcResultMatch) break;
        familyOk = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
    }
    std::string file;
    FcChar8* path = nullptr;
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    // path points into match, so the string is copied before this call.
    FcPatternDestroy(match);
    return file;
}

}  // namespace Quillfen::Engine
