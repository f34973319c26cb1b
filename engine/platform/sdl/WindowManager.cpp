// Kept apart: the X headers define names (None, Bool, Success) that clash with the engine's.
#include "engine/platform/sdl/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace Quillfen::Engine {

// libX11 is the one SDL has loaded already: looked up, not linked.
bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling info, so it must be set first.
    SDL_VERSION(&info.version);
    // A failed query or a window that is not on X11 counts as managed.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // Takes one more reference to the library; SDL_UnloadObject gives it back, and no path returns
    // in between.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using RootWindowOf = Window (*)(Display*);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto rootOf = reinterpret_cast<RootWindowOf>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
    auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    // Stays true if a function is missing; once the root window can be asked, the answer is no
    // until the property proves otherwise.
    bool runs = true;
    if (intern && rootOf && get && release) {
        Display* display = info.info.x11.display;
        // With True the atom is looked up, not created: None means the X server does not know the
        // name, so no window can carry the property.
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        runs = false;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Success alone proves little: a missing property returns it too, with type None and
            // count 0.
            if (get(display, rootOf(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                    Success &&
                type == XA_WINDOW && count == 1)
                runs = true;
            if (data) release(data);
        }
    }
    SDL_UnloadObject(x11);
    return runs;
#else
    (void)window;
    return true;
#endif
}

}  // namespace Quillfen::Engine
