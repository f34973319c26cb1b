#pragma once

struct SDL_Window;

namespace Quillfen::Engine {

// Whether a window manager runs where the window is. On X, one that follows the
// desktop standards (every current one) names itself on the root window; without
// one, full screen only pretends: the window keeps its size and the game is drawn
// for the screen's. Elsewhere (Wayland, other systems): yes.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace Quillfen::Engine
