#pragma once
#include <string_view>

namespace Quillfen::Engine {

// How much larger than a plain screen's a desktop draws what it shows. On X11 the
// program sizes its own windows in screen pixels, so a window meant for a plain
// screen is made this much larger on a HiDPI one (Wayland scales windows itself).

// From what the desktop says: GDK_SCALE (a whole factor, as GTK reads it) when set,
// else "Xft.dpi" in the X resources (the desktop's text DPI, 96 on a plain screen)
// divided by 96. Never below 1 nor above 4; 1 when neither says anything sound.
float DesktopScale(const char* gdkScale, std::string_view xResources);

// The same for this session's X display (libX11 loaded at run time, the X resources
// read from the display); 1 without a display.
float X11DesktopScale();

struct WindowSize {
    int width = 0, height = 0;
};
// A window of width x height at the desktop's scale, made to fit 92 % of the usable
// screen height (in screen pixels; 0 when unknown) with its shape kept.
WindowSize ScaledWindowSize(int width, int height, float scale, int usableHeight);

}  // namespace Quillfen::Engine
