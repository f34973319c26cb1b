/*
 * Works out how much to enlarge a window on a HiDPI desktop and the size that results.
 * X11DesktopScale gathers GDK_SCALE and the display's X resources and hands them to DesktopScale,
 * which does the choosing from plain strings; ScaledWindowSize then applies a factor and fits the
 * window to the screen.
 */
#include "engine/platform/sdl/DesktopScale.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Quillfen::Engine {

namespace {

constexpr float kMaxScale = 4.0f;

// The value of one resource ("Xft.dpi") in a resource string, one "name:\tvalue" a line.
std::string_view Resource(std::string_view resources, std::string_view name) {
    while (!resources.empty()) {
        const size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        // The colon must follow at once, so a longer name that starts the same does not match. The
        // first match wins.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            line.remove_prefix(name.size() + 1);
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
                line.remove_suffix(1);
            return line;
        }
    }
    return {};
}

}  // namespace

float DesktopScale(const char* gdkScale, std::string_view xResources) {
    if (gdkScale && *gdkScale) {
        int factor = 0;
        const std::string_view text(gdkScale);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
        // The whole text must be a number: "2" gives 2 and "8" is capped to 4, while "1.5" stops
        // at the dot and "0" is too small, so both fall through to the DPI.
        if (error == std::errc() && end == text.data() + text.size() && factor >= 1)
            return std::min(static_cast<float>(factor), kMaxScale);
    }
    // A copy, as strtod needs a terminating null that a string_view does not promise.
    const std::string dpi(Resource(xResources, "Xft.dpi"));
    if (!dpi.empty()) {
        char* end = nullptr;
        const double value = std::strtod(dpi.c_str(), &end);
        // 144 gives 1.5 and 480 is capped from 5 to 4; 96 or less leaves the scale at 1.
        if (end == dpi.c_str() + dpi.size() && std::isfinite(value) && value > 96.0)
            return std::min(static_cast<float>(value / 96.0), kMaxScale);
    }
    return 1.0f;
}

float X11DesktopScale() {
    const char* gdkScale = SDL_getenv("GDK_SCALE");
    std::string resources;
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL has loaded libX11 already for its X11 video; this only looks its functions up.
    if (void* x11 = SDL_LoadObject("libX11.so.6")) {
        using Open = void* (*)(const char*);
        using Close = int (*)(void*);
        using Resources = char* (*)(void*);
        const auto open = reinterpret_cast<Open>(SDL_LoadFunction(x11, "XOpenDisplay"));
        const auto close = reinterpret_cast<Close>(SDL_LoadFunction(x11, "XCloseDisplay"));
        const auto read = reinterpret_cast<Resources>(SDL_LoadFunction(x11, "XResourceManagerString"));
        if (open && close && read) {
            if (void* display = open(nullptr)) {
                // Copied before the display closes, as Xlib owns the text and frees it then.
                if (const char* text = read(display)) resources = text;
                close(display);
            }
        }
        SDL_UnloadObject(x11);
    }
#endif
    // With no display the resources stay empty, but GDK_SCALE still counts.
    return DesktopScale(gdkScale, resources);
}

WindowSize ScaledWindowSize(int width, int height, float scale, int usableHeight) {
    WindowSize size{std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)))};
    // For 540 x 960 at scale 2 with 1080 usable, 1080 x 1920 is too tall: the height becomes 993
    // and the width 1080 * 993 / 1920 = 558.
    if (usableHeight > 0 && size.height > usableHeight * 92 / 100) {
        const int fit = usableHeight * 92 / 100;
        size.width = std::max(1, size.width * fit / size.height);
        size.height = fit;
    }
    return size;
}

}  // namespace Quillfen::Engine
