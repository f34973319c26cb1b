#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/scene/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Quillfen::Engine {

// The game in a resizable, HiDPI-aware window. Screen sizes are drawable
// pixels; mouse and touch (first finger = pointer 0) feed Input in those
// pixels; arrows, Tab, Enter/Space and Esc (gamepad D-pad, left stick, A and B)
// are navigation keys, Esc (and the Android back key) is also "back"; F11 toggles
// desktop fullscreen; closing the window quits. Frames wait for vsync and for the
// context's target frame rate (a dummy or software renderer has no vsync).
// The game pauses (its clock and its music stop) while the window is minimised or
// has lost the focus.
class SdlPlatform : public Platform {
public:
    struct Options {
        std::string title = "Quillfen Links";
        // The window's size; with scaleWithDesktop, for a plain screen, made larger on a
        // desktop that scales what it shows (HiDPI) where the program sizes its own
        // windows (X11), else in screen pixels. Fitted on a short screen either way.
        int width = 540;
        int height = 960;
        bool scaleWithDesktop = true;
        bool vsync = true;
        bool fullscreen = false;
        // Where the window was last time (window coordinates); centred when unset or
        // when no display shows that place any more.
        std::optional<int> x, y;
        std::string icon;  // an SVG file for the window's icon; none when empty
        // The windows' class, the desktop's name for the program (its menu entry's
        // StartupWMClass); SDL's own choice, the executable's name, when empty.
        std::string windowClass;
    };
    // The window's place and size as a player left it (the windowed size while in full
    // screen), to open it there again next time: the place to ask for, which under a
    // window manager lies a frame above and left of the game's area.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    Placement placement() const;

    SdlPlatform(Context& ctx, const Options& options);
    explicit SdlPlatform(Context& ctx) : SdlPlatform(ctx, Options{}) {}
    ~SdlPlatform() override;

    bool PumpEvents(Context& ctx) override;
    float NextFrameDelta() override;
    void Present(Context& ctx) override;
    bool SaveScreenshot(Context& ctx, const std::string& path) override;
    Renderer& renderer() override { return *renderer_; }
    bool headless() const override { return false; }

    // Handles one SDL event (PumpEvents calls it for each); false on quit.
    bool HandleEvent(Context& ctx, const SDL_Event& event);

    // After this many still frames in a row (nothing drawn, no input), or while
    // only an idle animation moves, frames slow to idleFrameRate until an event
    // arrives or something else moves; a timed task due sooner still wakes on
    // time. 0 keeps the full rate.
    int idleAfterFrames = 30;
    int idleFrameRate = 12;
    // How often a screen where nothing moves at all wakes (for components' Update),
    // and one where only a looping decoration moves (idle motion, see
    // DrawItem::idle) has moved within the last second.
    static constexpr int kStillRate = 5;
    static constexpr int kIdleMotionRate = 6;
    // The longest frame time counts: a still window's wake, not a stall's jump.
    static constexpr float kLongestFrame = 0.25f;

    void ToggleFullscreen();
    SDL_Window* window() const { return window_; }
    // The SDL renderer's name ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRendering() const { return software_; }

private:
    void CreateRenderer(bool vsync);
    void UpdateScreenSize(Context& ctx);
    Vec2 ToPixels(float windowX, float windowY) const;
    void RecreateWindow();
    void SetIcon();
    void SetPaused(Context& ctx, bool paused);
    void RememberPlacement();
    void MeasureFrame(int x, int y);
    bool HasWindowManager();  // asked once, of the first window
    void StartControllers();

    Context& ctx_;
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string rendererName_;
    bool software_ = false;
    bool controllersStarted_ = false;
    bool iconPending_ = false;  // set once the first frame is up
    bool gpu_ = false;          // decided before the window: try the accelerated renderer
    bool started_ = false;
    uint64_t lastTick_ = 0;
    uint64_t nextFrame_ = 0;
    int targetFrameRate_ = 60;
    float pixelScaleX_ = 1.0f, pixelScaleY_ = 1.0f;
    int64_t fingerId_ = -1;  // the finger that drives pointer 0
    bool paused_ = false;
    bool minimised_ = false, unfocused_ = false;  // either pauses the game
    Placement windowed_;                          // kept while not in full screen
    // Where the window was asked to open, and how far from there the window manager put
    // it (its frame); measured once, at the first move reported.
    int askedX_ = 0, askedY_ = 0;
    int frameX_ = 0, frameY_ = 0;
    bool frameMeasured_ = false;
    bool windowManagerChecked_ = false, windowManager_ = true;
    bool cursorShown_ = true;
    int stillFrames_ = 0;
    uint64_t idleMotionAt_ = 0;             // performance counter at the last frame drawn for idle motion only
    bool settled_ = false;                  // the picture has been at rest since the last frame drawn
    std::map<int32_t, void*> controllers_;  // SDL instance id -> SDL_GameController*
    int stickX_ = 0, stickY_ = 0;           // the left stick's last step (-1, 0, 1)
};

}  // namespace Quillfen::Engine
