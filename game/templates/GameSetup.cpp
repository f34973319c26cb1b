/*
 * Registers the game's templates and scenes with a context in a single call, and prepares a
 * context for running without a window. Registration has to come before anything is instantiated
 * by its path.
 */
#include "game/templates/GameSetup.h"

#include "engine/scene/Context.h"
#include "game/templates/BoardScene.h"
#include "game/templates/CoreTemplates.h"
#include "game/templates/LevelPopupTemplates.h"
#include "game/templates/MenuPopups.h"
#include "game/templates/MenuScenes.h"
#include "game/templates/PieceTemplates.h"
#include "game/templates/ShopPopups.h"
#include "game/templates/help/TeachingTemplates.h"

namespace Quillfen::Game::Templates {

void RegisterGameTemplates(Engine::Context& ctx) {
    RegisterCoreTemplates(ctx);
    RegisterPieceTemplates(ctx);
    RegisterHudTemplates(ctx);
    RegisterLevelPopups(ctx);
    RegisterGameScene(ctx);
    RegisterShopPopups(ctx);
    RegisterMenuScenes(ctx);
    RegisterMenuPopups(ctx);
    RegisterTeachingTemplates(ctx);
}

void SetUpHeadless(Engine::Context& ctx, const std::filesystem::path& assetsRoot) {
    ctx.headless = true;
    ctx.assets.SetRoot(assetsRoot);
    RegisterGameTemplates(ctx);
    // This works only after RegisterGameTemplates, which makes the path known. The asset root is
    // also set by then, so sounds can be looked up.
    ctx.templates.Instantiate("Core/SoundManager");
}

}  // namespace Quillfen::Game::Templates
