#include "engine/platform/sdl/SdlPlatform.h"

#include <malloc.h>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/sdl/DesktopScale.h"
#include "engine/platform/sdl/WindowManager.h"
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Context.h"

namespace Quillfen::Engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int kSettleFrames = 30;

// The OpenGL renderer on a software rasteriser (llvmpipe and friends) costs
// several times what SDL's own framebuffer path does.
bool GlIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// Whether this machine has a GPU the accelerated renderer can use, decided
// before any window exists: finding out by creating a GL renderer loads the
// whole GL stack (a software rasteriser where there is no GPU), and on X11
// maps and throws away windows on the way.
bool ExpectGpu() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name == "dummy" || name == "offscreen" || name == "evdev") return false;
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (forced && *forced) return std::strcmp(forced, "software") != 0;  // the player asked for one
#if defined(__linux__) && !defined(__ANDROID__)
    // A GPU driver exposes a render node; without one GL can only be software.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

#if defined(__linux__) && !defined(__ANDROID__)
// Whether a D-Bus session bus can be found or started the way libdbus looks
// for one: named in the environment, at the user's runtime folder, or started
// for the display by dbus-launch.
bool SessionBusReachable() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* address = SDL_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"); run && *run && fs::exists(fs::path(run) / "bus", ec))
        return true;
    const char* path = SDL_getenv("PATH");
    for (std::string dirs = path ? path : ""; !dirs.empty();) {
        const size_t colon = dirs.find(':');
        const std::string dir = dirs.substr(0, colon);
        dirs = colon == std::string::npos ? std::string() : dirs.substr(colon + 1);
        if (!dir.empty() && ::access((fs::path(dir) / "dbus-launch").c_str(), X_OK) == 0) return true;
    }
    return false;
}
#endif

// Starts SDL's events, which connect to the session bus (the screensaver is
// kept off through it). Where there is no bus and none can be started, libdbus
// would still fork a child to look along the PATH for dbus-launch and wait for
// it to fail: the bus is named as absent for that moment instead, with the same
// outcome (SDL goes on without one).
bool StartEvents() {
#if defined(__linux__) && !defined(__ANDROID__)
    const bool absent = !SessionBusReachable();
    if (absent) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (absent) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return started;
#else
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
#endif
}

// Starts SDL's video. The game takes no typed text, so X's input method never
// composes anything for it: it starts on an empty compose table rather than
// parsing the locale's Compose file (thousands of lines) at every start. The
// windows' class (X11's WM_CLASS, Wayland's app id), which SDL reads as video
// starts, is the desktop's name for the game, so that the desktop matches the
// window with its menu entry. Both only while video starts, so nothing the game
// might start later inherits them; what the player set is kept.
bool StartVideo(const std::string& windowClass) {
#if defined(__linux__) && !defined(__ANDROID__)
    std::vector<const char*> set;
    const auto setFor = [&set](const char* name, const char* value) {
        if (SDL_getenv(name) || !*value) return;
        setenv(name, value, 0);
        set.push_back(name);
    };
    setFor("XCOMPOSEFILE", "/dev/null");
    setFor("SDL_VIDEO_X11_WMCLASS", windowClass.c_str());
    setFor("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (const char* name : set) unsetenv(name);
    return started;
#else
    (void)windowClass;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#endif
}

}  // namespace

SdlPlatform::SdlPlatform(Context& ctx, const Options& options) : ctx_(ctx), options_(options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as finger events only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    if (!StartEvents() || !StartVideo(options_.windowClass))
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    started_ = true;

    gpu_ = ExpectGpu();
    // SDL's framebuffer path must not go through GL either.
    if (!gpu_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    RecreateWindow();
    CreateRenderer(options_.vsync);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
#if !defined(__EMSCRIPTEN__)  // a page has no threads
    // A large picture (the home screen's landscape at a size no file holds) does not hold up
    // the frame: the first frame shows a stand-in, the picture follows from a worker thread.
    renderer_->sprites().SetBackgroundRasterising(true);
#endif
    if (software_) {
        // The framebuffer keeps its pixels: redraw and send only what changed.
        renderer_->SetRetained(true);
        renderer_->presentHook = [this](const SDL_Rect* rects, int count) {
            if (count > 0) {
                SDL_UpdateWindowSurfaceRects(window_, rects, count);
            } else {
                SDL_UpdateWindowSurface(window_);
            }
        };
    }
    ctx.headless = false;
    UpdateScreenSize(ctx);
}

void SdlPlatform::StartControllers() {
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    }
}

SdlPlatform::~SdlPlatform() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    controllers_.clear();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

void SdlPlatform::RecreateWindow() {
    if (window_) SDL_DestroyWindow(window_);
    // At the desktop's scale where the program sizes its windows in screen pixels, and
    // fitted on a short screen with its shape kept.
    const char* driver = SDL_GetCurrentVideoDriver();
    const float scale =
        options_.scaleWithDesktop && driver && std::strcmp(driver, "x11") == 0 ? X11DesktopScale() : 1.0f;
    SDL_Rect usable;
    const int usableHeight = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
    const WindowSize size = ScaledWindowSize(options_.width, options_.height, scale, usableHeight);
    const int w = size.width, h = size.height;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#if defined(__linux__) && !defined(__ANDROID__)
    // The GL renderer would otherwise make the window again for GL.
    if (gpu_) {
        const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (!forced || !*forced || std::strncmp(forced, "opengl", 6) == 0) flags |= SDL_WINDOW_OPENGL;
    }
#endif
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The last place, if a display still shows the middle of it.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options_.x && options_.y) {
        const SDL_Point middle{*options_.x + w / 2, *options_.y + h / 2};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) {
                x = *options_.x;
                y = *options_.y;
                break;
            }
        }
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
    if (!window_) throw std::runtime_error(std::string("window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, static_cast<int>(180 * scale), static_cast<int>(320 * scale));
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) && !HasWindowManager()) {
        // Full screen would only pretend (see ToggleFullscreen): a window, where it was asked for.
        flags &= ~static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, x, y);
    }
    SDL_GetWindowPosition(window_, &askedX_, &askedY_);
    frameX_ = frameY_ = 0;
    frameMeasured_ = false;
    windowed_ = {};
    // Opened in full screen: the window to come back to is the one asked for.
    if (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        windowed_ = {x, y, w, h, false};
        SDL_Rect bounds;
        if (x == static_cast<int>(SDL_WINDOWPOS_CENTERED) && SDL_GetDisplayBounds(0, &bounds) == 0)
            windowed_ = {bounds.x + (bounds.w - w) / 2, bounds.y + (bounds.h - h) / 2, w, h, false};
    }
    RememberPlacement();
    // The icon (an SVG rasterised) waits for the first frame, as the controllers do.
    if (renderer_ && renderer_->stats().framesDrawn > 0) {
        SetIcon();
    } else {
        iconPending_ = true;
    }
}

void SdlPlatform::SetIcon() {
    if (options_.icon.empty() || !window_) return;
    SDL_RWops* rw = SDL_RWFromFile(options_.icon.c_str(), "rb");
    if (!rw) return;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128);
    SDL_RWclose(rw);
    if (!icon) return;  // a window without its icon still plays
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::CreateRenderer(bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (gpu_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (sdlRenderer_) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer_, &info);
        const bool gl = std::strncmp(info.name, "opengl", 6) == 0;
        if ((info.flags & SDL_RENDERER_SOFTWARE) || (gl && GlIsSoftware())) {
            // A render node, but GL runs in software after all (rare): start
            // again on a plain window with SDL's framebuffer path.
            SDL_DestroyRenderer(sdlRenderer_);
            sdlRenderer_ = nullptr;
            gpu_ = false;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            RecreateWindow();
        }
    }
    if (!sdlRenderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)) {
            // The accelerated renderer failed on a GL window: a plain one for the framebuffer.
            gpu_ = false;
            RecreateWindow();
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!sdlRenderer_) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdlRenderer_, &info);
    rendererName_ = info.name;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlPlatform::UpdateScreenSize(Context& ctx) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    pixelScaleX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    pixelScaleY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    if (ctx.screenWidth != pw || ctx.screenHeight != ph) {
        ctx.screenWidth = pw;
        ctx.screenHeight = ph;
        ctx.changed = true;
    }
    renderer_->Invalidate();
}

Vec2 SdlPlatform::ToPixels(float windowX, float windowY) const {
    return {windowX * pixelScaleX_, windowY * pixelScaleY_};
}

namespace {

DisplayBounds DisplayOf(SDL_Window* window) {
    SDL_Rect r;
    const int d = SDL_GetWindowDisplayIndex(window);
    if (d < 0 || SDL_GetDisplayBounds(d, &r) != 0) return {};
    return {r.w, r.h};
}
}  // namespace

void SdlPlatform::RememberPlacement() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    Placement now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    // Full screen left without a window manager to bring the window back: not a window.
    if (CoversDisplay(now, DisplayOf(window_))) return;
    windowed_ = now;
}

bool SdlPlatform::HasWindowManager() {
    if (!windowManagerChecked_ && window_) {
        windowManager_ = WindowManagerRuns(window_);
        windowManagerChecked_ = true;
    }
    return windowManager_;
}

void SdlPlatform::MeasureFrame(int x, int y) {
    if (frameMeasured_ || !window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    const FrameOffset frame = MeasureFrameOffset(askedX_, askedY_, x, y);
    frameX_ = frame.x;
    frameY_ = frame.y;
    frameMeasured_ = true;
}

SdlPlatform::Placement SdlPlatform::placement() const {
    Placement p = PlaceToAskFor(windowed_, {frameX_, frameY_});
    if (window_)
        p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    return p;
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    // Without a window manager F11 does nothing rather than draw past the window's edges.
    if (!HasWindowManager()) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;  // stays as it was
    if (full && windowed_.width > 0 && windowed_.height > 0) {
        // Without a window manager nothing brings the window back from the screen's size.
        Placement now;
        SDL_GetWindowSize(window_, &now.width, &now.height);
        if (CoversDisplay(now, DisplayOf(window_))) {
            const Placement asked = PlaceToAskFor(windowed_, {frameX_, frameY_});
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, asked.x, asked.y);
        }
    }
    UpdateScreenSize(ctx_);
}

void SdlPlatform::SetPaused(Context& ctx, bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ctx.ApplicationPause(paused);
}

bool SdlPlatform::HandleEvent(Context& ctx, const SDL_Event& e) {
    Input& input = ctx.input;
    switch (e.type) {
        case SDL_QUIT:
            if (ctx.quitGuard && !ctx.quitGuard()) break;
            ctx.ApplicationQuit();
            return false;
        case SDL_APP_TERMINATING:
            ctx.ApplicationQuit();
            return false;
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(ctx, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(ctx, false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize(ctx);
                    RememberPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    MeasureFrame(e.window.data1, e.window.data2);
                    RememberPlacement();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    renderer_->Invalidate();
                    break;
                // Minimised or in the background, the game waits: its clock and music stop.
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    SetPaused(ctx, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    unfocused_ = true;
                    SetPaused(ctx, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocused_ = false;
                    SetPaused(ctx, minimised_);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    SetPaused(ctx, unfocused_);
                    UpdateScreenSize(ctx);
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer_->sprites().Clear();
            renderer_->text().Clear();
            renderer_->Invalidate();
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            const bool repeats =
                key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_TAB;
            if (e.key.repeat && !repeats) break;
            if (const char* name = SDL_GetKeyName(key); name && *name) {
                const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                input.InjectKey(std::string(ctrl ? "Ctrl+" : "") + (shift ? "Shift+" : "") + name);
            }
            switch (key) {
                case SDLK_F11:
                    ToggleFullscreen();
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    input.InjectNavKey(NavKey::Back);
                    break;
                case SDLK_UP:
                    input.InjectNavKey(NavKey::Up);
                    break;
                case SDLK_DOWN:
                    input.InjectNavKey(NavKey::Down);
                    break;
                case SDLK_LEFT:
                    input.InjectNavKey(NavKey::Left);
                    break;
                case SDLK_RIGHT:
                    input.InjectNavKey(NavKey::Right);
                    break;
                case SDLK_TAB:
                    input.InjectNavKey(shift ? NavKey::Previous : NavKey::Next);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    input.InjectNavKey(NavKey::Submit);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    input.InjectNavKey(NavKey::Up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    input.InjectNavKey(NavKey::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    input.InjectNavKey(NavKey::Left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    input.InjectNavKey(NavKey::Right);
                    break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                    input.InjectNavKey(NavKey::Previous);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    input.InjectNavKey(NavKey::Next);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                case SDL_CONTROLLER_BUTTON_START:
                    input.InjectNavKey(NavKey::Submit);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    input.InjectNavKey(NavKey::Back);
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The left stick steps once each time it is pushed past half-way.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            const int v = e.caxis.value > 16000 ? 1 : e.caxis.value < -16000 ? -1 : 0;
            const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            int& held = x ? stickX_ : stickY_;
            if (v != 0 && v != held)
                input.InjectNavKey(x ? (v > 0 ? NavKey::Right : NavKey::Left) : (v > 0 ? NavKey::Down : NavKey::Up));
            held = v;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.InjectMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                const Vec2 at = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.InjectSecondaryPress(at);
                } else {
                    input.InjectSecondaryRelease(at);
                }
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.InjectPress(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            } else {
                input.InjectRelease(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            input.InjectScroll(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * static_cast<float>(ctx.screenWidth),
                         e.tfinger.y * static_cast<float>(ctx.screenHeight)};
            if (e.type == SDL_FINGERDOWN) {
                if (fingerId_ >= 0) break;  // further fingers are ignored
                fingerId_ = e.tfinger.fingerId;
                input.InjectPress(p);
            } else if (e.tfinger.fingerId == fingerId_) {
                if (e.type == SDL_FINGERMOTION) {
                    input.InjectMove(p);
                } else {
                    input.InjectRelease(p);
                    fingerId_ = -1;
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (!controllers_.emplace(id, c).second) SDL_GameControllerClose(c);  // already open
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
            }
            break;
        default:
            break;
    }
    return true;
}

bool SdlPlatform::PumpEvents(Context& ctx) {
    if (ctx.systemCursorVisible != cursorShown_) {
        cursorShown_ = ctx.systemCursorVisible;
        SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    }
    if (ctx.quitRequested) {
        ctx.ApplicationQuit();
        return false;
    }
    SDL_Event e;
    bool keepGoing = true;
    while (keepGoing && SDL_PollEvent(&e)) {
        keepGoing = HandleEvent(ctx, e);
        stillFrames_ = 0;
    }
    return keepGoing;
}

float SdlPlatform::NextFrameDelta() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int fps = ctx_.time.targetFrameRate > 0 ? std::min(ctx_.time.targetFrameRate, 1000) : 60;
    const uint64_t period = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastTick_ == 0) {
        lastTick_ = now - period;
        nextFrame_ = now;
    }
    // A still screen: wait longer, but wake for input at once and for a timed task when it is due.
    // So is a screen where only an idle animation (a hint) moves.
    const bool idleAnimation = ctx_.OnlyIdleAnimation();
    const bool idle = idleFrameRate > 0 && idleFrameRate < fps && idleAfterFrames > 0 &&
                      (stillFrames_ >= idleAfterFrames || idleAnimation);
    uint64_t due = nextFrame_;
    if (idle) {
        // An idle animation moves at the idle rate; a screen where nothing moves wakes
        // less often still, within the longest frame time that counts (kLongestFrame);
        // one where a looping decoration moves, at the rate it steps at.
        const bool decorating = idleMotionAt_ != 0 && now - idleMotionAt_ < freq;
        const int still = decorating ? kIdleMotionRate : kStillRate;
        const int most = idleAnimation ? fps / idleFrameRate : std::max(fps / idleFrameRate, fps / still);
        const int frames = ctx_.FramesUntilNextEvent(1.0f / static_cast<float>(fps), most);
        due = std::max(nextFrame_, lastTick_ + period * static_cast<uint64_t>(std::max(1, frames)));
    }
    // Our own cap: vsync may be off, ignored (dummy or software renderers) or faster.
    while (now < due) {
        const uint64_t ms = (due - now) * 1000 / freq;
        if (ms == 0) break;  // less than a millisecond to go: close enough
        if (idle) {
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms))) break;  // input: go now
        } else {
            SDL_Delay(static_cast<Uint32>(ms));
        }
        now = SDL_GetPerformanceCounter();
    }
    now = SDL_GetPerformanceCounter();
    nextFrame_ += period;
    if (nextFrame_ + period < now) nextFrame_ = now + period;  // fell behind: do not try to catch up
    const float dt = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(freq));
    lastTick_ = now;
    return std::clamp(dt, 0.0f, kLongestFrame);  // a stall (a dragged window, a breakpoint) is not a time jump
}

void SdlPlatform::Present(Context& ctx) {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    if (pw != ctx.screenWidth || ph != ctx.screenHeight) UpdateScreenSize(ctx);
    if (renderer_->Render(ctx)) {
        // Controllers (their device scan and mapping table) wait until the first frame is up.
        if (renderer_->stats().framesDrawn == 1) {
            if (!controllersStarted_) StartControllers();
            if (iconPending_) {
                iconPending_ = false;
                SetIcon();
            }
        }
        // Pictures rasterised for this frame go to their files now that it is up.
        if (renderer_->sprites().cachePending()) renderer_->sprites().WritePendingCache();
        // Only a looping decoration moved (and no tween ran): for the pace of
        // frames that is a still one, so the window keeps to its idle rate.
        if (renderer_->lastFrameIdleOnly() && ctx.tweens.Count() == 0) {
            ++stillFrames_;
            idleMotionAt_ = SDL_GetPerformanceCounter();
        } else {
            stillFrames_ = 0;
            settled_ = false;
        }
    } else {
        // At rest for a second or so (not between two steps of a pulse): what the
        // moving picture needed goes, and freed heap goes back.
        if (++stillFrames_ >= kSettleFrames && !settled_) {
            settled_ = true;
            renderer_->Settle();
#if !defined(__EMSCRIPTEN__)  // a page's memory only grows
            malloc_trim(0);
#endif
        }
    }
}

bool SdlPlatform::SaveScreenshot(Context& ctx, const std::string& path) { return renderer_->SaveScreenshot(ctx, path); }

}  // namespace Quillfen::Engine
