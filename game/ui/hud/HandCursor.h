#pragma once
#include <cstdint>

#include "engine/scene/Object.h"

namespace Quillfen::Engine {
class Camera;
class Graphic;
}  // namespace Quillfen::Engine

namespace Quillfen::Game::UI {

// Whether the game draws its hand cursor whatever the settings say (--cursor).
// One per context, on an object that survives scene changes.
class HandCursorOptions final : public Engine::Component {
public:
    bool always = false;
    void Awake() override;
};

// A hand with its shadow that follows the pointer over everything; on a press
// the cursor shrinks a little and the hand sinks onto its shadow, on release
// both come back. Shown with --cursor or the "hand_cursor" setting; the
// system pointer is hidden while it shows.
class HandCursor : public Engine::Component {
public:
    static constexpr const char* kPreference = "hand_cursor";

    Engine::Graphic* hand = nullptr;
    Engine::Graphic* shadow = nullptr;
    Engine::Vec2 handPos{};
    Engine::Vec2 shadowPos{};
    Engine::Vec2 savedScale{1, 1};
    Engine::Camera* _cam = nullptr;

    // --cursor, or the setting on.
    static bool Wanted();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool shown() const { return shown_; }

private:
    void Show(bool on);
    static constexpr uint64_t kLookEveryFrames = 15;
    bool shown_ = false;
    uint64_t nextLook_ = 0;  // the frame at which the setting is looked up again
};

}  // namespace Quillfen::Game::UI
