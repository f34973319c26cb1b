/*
 * Starts the game from a Loader object in a fresh Context and checks what that leaves in the
 * preferences. One test starts on empty preferences, changes some values, copies them out and
 * starts a second Context on the copy, where they must be unchanged. The other starts on a folder
 * that does not exist and expects a DataError naming the configuration. Both set the asset root
 * and register the templates before the loader is created.
 */
#include <gtest/gtest.h>

#include "core/data/DataError.h"
#include "core/data/PreferenceKeys.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/templates/CoreTemplates.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Game::Common;
namespace Keys = Quillfen::Core::PreferenceKeys;

namespace {
void StartScene(Context& ctx) {
    ctx.CreateObject("Loader")->AddComponent<Loader>();
    ctx.Step(1 / 60.0f);
}
}  // namespace

TEST(StartUp, FirstRunWritesDefaultsAndASecondRunKeepsEverything) {
    // Lives outside the inner block so that the saved values outlast the first Context, which owns
    // its own preferences.
    auto store = std::make_shared<MemoryPreferenceStore>();
    {
        Context ctx;
        ctx.assets.SetRoot(QUILLFEN_TEST_FIXTURES "/startup");
        Quillfen::Game::Templates::RegisterCoreTemplates(ctx);
        StartScene(ctx);
        PuzzleMatchManager* m = PuzzleMatchManager::instance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->gameConfig.maxLives, 5);
        EXPECT_EQ(m->lastSelectedLevel, 0);
        EXPECT_FALSE(m->unlockedNextLevel);
        EXPECT_EQ(ctx.prefs->GetInt(Keys::NumLives), 5);
        EXPECT_EQ(ctx.prefs->GetInt(Keys::NumCoins), 100);
        EXPECT_EQ(ctx.prefs->GetInt(Keys::SoundEnabled), 1);
        EXPECT_EQ(ctx.prefs->GetInt(Keys::MusicEnabled), 1);
        EXPECT_FALSE(ctx.prefs->HasKey(Keys::HapticsEnabled)) << "the sound switchboard writes that one";
        EXPECT_FALSE(ctx.prefs->HasKey(Keys::NextLevel));

        // A second scene with its own loader makes no second manager.
        ctx.scenes.Register("Other", [](Context& c) { c.CreateObject("Loader")->AddComponent<Loader>(); });
        ctx.scenes.LoadScene("Other");
        ctx.Step(1 / 60.0f);
        ctx.Step(1 / 60.0f);
        EXPECT_EQ(PuzzleMatchManager::instance(), m);
        // Counting over the objects finds a second manager that instance() alone would not reveal.
        int managers = 0;
        for (const auto& o : ctx.objects()) managers += o->GetComponent<PuzzleMatchManager>() != nullptr;
        EXPECT_EQ(managers, 1);

        // Spend every coin and change the sound switch, then "restart".
        ctx.prefs->SetInt(Keys::NumCoins, 0);
        ctx.prefs->SetInt(Keys::SoundEnabled, 0);
        ctx.prefs->SetInt(Keys::NumLives, 2);
        // The cast is unchecked and relies on a new Context starting with a MemoryPreferenceStore.
        auto* memory = static_cast<MemoryPreferenceStore*>(ctx.prefs.get());
        *store = *memory;
    }
    Context ctx;
    ctx.assets.SetRoot(QUILLFEN_TEST_FIXTURES "/startup");
    // Put in place before StartScene, so the start already sees the saved values. Zero coins is
    // the telling one: a start that took 0 for "not set" would write 100 again.
    ctx.prefs = std::make_unique<MemoryPreferenceStore>(*store);
    Quillfen::Game::Templates::RegisterCoreTemplates(ctx);
    StartScene(ctx);
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumCoins), 0) << "a spent balance stays spent";
    EXPECT_EQ(ctx.prefs->GetInt(Keys::SoundEnabled), 0);
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumLives), 2);
}

TEST(StartUp, ABrokenConfigurationIsReportedWithFileAndPath) {
    Context ctx;
    ctx.assets.SetRoot(QUILLFEN_TEST_FIXTURES "/no-such-folder");
    Quillfen::Game::Templates::RegisterCoreTemplates(ctx);
    try {
        StartScene(ctx);
        FAIL() << "a missing configuration must not start the game";
    } catch (const Quillfen::Core::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("game_configuration"), std::string::npos) << e.what();
    }
}
