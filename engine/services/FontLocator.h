#pragma once
#include <string>

typedef struct _FcConfig FcConfig;  // NOLINT(bugprone-reserved-identifier): the library's own name

namespace Quillfen::Engine {

// Finds installed font files through fontconfig. Holds its own fontconfig
// configuration (released with it; the library's global one would stay
// allocated until the process ends).
class FontLocator {
public:
    FontLocator();
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    // The file of `family` in the requested weight; empty when fontconfig has
    // no font of that family (its nearest substitute does not count).
    std::string Find(const std::string& family, bool bold) const { return Match(family, bold, true); }
    // Whatever fontconfig offers for a pattern such as "sans-serif".
    std::string FindAny(const std::string& pattern, bool bold) const { return Match(pattern, bold, false); }

    // The files the game draws its text with: Comfortaa, else DejaVu Sans, else any
    // sans-serif font; the fallback faces draw what the main ones lack. Empty paths when
    // fontconfig knows no font at all.
    struct GameFaces {
        static constexpr const char* kFamily = "Comfortaa";
        std::string regular, bold, fallbackRegular, fallbackBold;
        bool mainFamilyFound = false;
    };
    GameFaces FindGameFaces() const;
    // FindGameFaces through a file of the paths found last time (empty: none):
    // while every file it names is still there, fontconfig is not started at
    // all (a file it names that is gone or not a font makes it stale: it is
    // dropped). Only the game's own family is remembered, so a font installed
    // later is still found. With no such file, the files the game's font
    // packages install (PackagedGameFaces) come before fontconfig's start,
    // unless FONTCONFIG_FILE names a configuration of the player's choosing.
    static GameFaces RememberedGameFaces(const std::string& file);
    // The faces at the paths where the font packages the game depends on put
    // them (Debian's fonts-comfortaa and fonts-dejavu-core), when all four are
    // there; `fontsRoot` stands for /usr/share/fonts. Empty paths otherwise.
    static GameFaces PackagedGameFaces(const std::string& fontsRoot = "/usr/share/fonts");
    // Whether the file opens as a font the text can be drawn with.
    static bool IsFont(const std::string& path);

private:
    std::string Match(const std::string& family, bool bold, bool requireFamily) const;
    FcConfig* config_ = nullptr;
};

}  // namespace Quillfen::Engine
