// Renders the game's SVG icon to a square PNG with the game's own SVG reader
// (SDL2_image), so the menu icon looks as the game draws its sprites.
//   quillfen_icon quillfen.svg SIZE out.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0) {
        std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* surface = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!surface || IMG_SavePNG(surface, argv[3]) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return 1;
    }
    SDL_FreeSurface(surface);
    return 0;
}
