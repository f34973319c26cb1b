/*
 * Fills one table with the SDL_mixer functions that the audio code calls. Load has two forms: a
 * web build takes the addresses of linked functions, while other builds open the shared library
 * and look each one up by name. Get runs Load once and hands every caller the same result.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/services/ErrorOutput.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace Quillfen::Engine {

namespace {

#if defined(__EMSCRIPTEN__)
// A web page has no shared libraries: SDL_mixer is linked in.
MixerLibrary* Load() {
    // Values are matched to fields by position, so this list must keep the struct's order. Pause
    // and Resume have the same type, so swapping them would still compile.
    static MixerLibrary mix{
        &Mix_OpenAudio,    &Mix_CloseAudio,  &Mix_AllocateChannels, &Mix_QuerySpec,        &Mix_LoadWAV_RW,
        &Mix_LoadMUS,      &Mix_FreeChunk,   &Mix_FreeMusic,        &Mix_PlayChannelTimed, &Mix_Volume,
        &Mix_GetChunk,     &Mix_HaltChannel, &Mix_HaltMusic,        &Mix_VolumeMusic,      &Mix_PlayMusic,
        &Mix_PlayingMusic, &Mix_Pause,       &Mix_Resume,           &Mix_PauseMusic,       &Mix_ResumeMusic};
    return &mix;
}
#else
#if defined(_WIN32)
constexpr const char* kLibraryName = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";
#endif

// F is deduced from the field, and the cast accepts any address, so nothing checks that the name
// belongs to that field.
template <typename F>
bool Bind(void* library, const char* name, F& fn) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return fn != nullptr;
}

MixerLibrary* Load() {
    void* library = SDL_LoadObject(kLibraryName);
    if (!library) {
        PrintMessage(std::string("cannot load ") + kLibraryName + ": " + SDL_GetError());
        return nullptr;
    }
    static MixerLibrary mix;
    // The chain stops at the first missing function, so SDL_GetError below describes that one.
    const bool all =
        Bind(library, "Mix_OpenAudio", mix.OpenAudio) && Bind(library, "Mix_CloseAudio", mix.CloseAudio) &&
        Bind(library, "Mix_AllocateChannels", mix.AllocateChannels) && Bind(library, "Mix_QuerySpec", mix.QuerySpec) &&
        Bind(library, "Mix_LoadWAV_RW", mix.LoadWAV_RW) && Bind(library, "Mix_LoadMUS", mix.LoadMUS) &&
        Bind(library, "Mix_FreeChunk", mix.FreeChunk) && Bind(library, "Mix_FreeMusic", mix.FreeMusic) &&
        Bind(library, "Mix_PlayChannelTimed", mix.PlayChannelTimed) && Bind(library, "Mix_Volume", mix.Volume) &&
        Bind(library, "Mix_GetChunk", mix.GetChunk) && Bind(library, "Mix_HaltChannel", mix.HaltChannel) &&
        Bind(library, "Mix_HaltMusic", mix.HaltMusic) && Bind(library, "Mix_VolumeMusic", mix.VolumeMusic) &&
        Bind(library, "Mix_PlayMusic", mix.PlayMusic) && Bind(library, "Mix_PlayingMusic", mix.PlayingMusic) &&
        Bind(library, "Mix_Pause", mix.Pause) && Bind(library, "Mix_Resume", mix.Resume) &&
        Bind(library, "Mix_PauseMusic", mix.PauseMusic) && Bind(library, "Mix_ResumeMusic", mix.ResumeMusic);
    if (!all) {
        PrintMessage(std::string(kLibraryName) + " lacks a function the game needs: " + SDL_GetError());
        // Pointers bound so far are dead after this, so the partly filled table is not returned.
        SDL_UnloadObject(library);
        return nullptr;
    }
    return &mix;  // the library stays loaded: its threads and callbacks may outlive any one user
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    // Initialised once, even with several threads calling. A null result is kept too, so a failed
    // load is not retried.
    static const MixerLibrary* loaded = Load();
    return loaded;
}

}  // namespace Quillfen::Engine
