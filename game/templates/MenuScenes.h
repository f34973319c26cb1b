#pragma once

namespace Quillfen::Engine {
class Context;
class Transform;
}  // namespace Quillfen::Engine
namespace Quillfen::Core {
class BaseScene;
}

namespace Quillfen::Game::Templates {

// The home scene and the level map ("HomeScene", "LevelScene"), the map's
// avatar ("UI/LevelAvatar") and the hand cursor ("UI/HandCursor").
void RegisterMenuScenes(Engine::Context& ctx);
void BuildHomeScene(Engine::Context& ctx);
void BuildLevelScene(Engine::Context& ctx);

// The objects that live across every scene: the hand cursor and the back key.
// Made once at start-up.
void MakePersistentObjects(Engine::Context& ctx, bool alwaysShowCursor);
// The game's start: the objects above, then the home scene (loaded at the end
// of the frame).
void BeginGame(Engine::Context& ctx, bool alwaysShowCursor);

// Map layout: the canvas rectangle of level n's button inside the map content.
struct MapLayout {
    static constexpr int kEpisodeSize = 15;
    static constexpr float kWidth = 1080.0f;
    static constexpr float kSpacing = 330.0f;
    static constexpr float kHeading = 330.0f;
    static constexpr float kBottom = 330.0f;
    static constexpr float kTop = 520.0f;
    int levels = 0;
    float Height() const;
    // The button's centre: x from the middle, y up from the content's bottom.
    float X(int level) const;
    float Y(int level) const;
    float EpisodeBottom(int episode) const;
    float EpisodeHeight(int episode) const;
    int Episodes() const { return (levels + kEpisodeSize - 1) / kEpisodeSize; }
};

}  // namespace Quillfen::Game::Templates
