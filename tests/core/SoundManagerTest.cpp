/*
 * Drives the sound manager, its pool of effect sources and the background music through a small
 * scene, without an audio device. Playing an effect takes a source out of the pool, and the clip's
 * end or a stop gives it back, so the tests judge behaviour by counting sources rather than by
 * listening. The switches are checked through the stored preferences, the music's mute state and
 * the haptics log.
 */
#include <gtest/gtest.h>

#include "core/data/PreferenceKeys.h"
#include "core/sound/BackgroundMusic.h"
#include "core/sound/SoundFx.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Context.h"
#include "engine/services/Haptics.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Core;
namespace Keys = PreferenceKeys;

namespace {

// Holds one scene with music and manager already running. The constructor sets the asset root,
// audio system and preferences before Build() creates the components, then steps one frame, so
// each test starts with both switches on.
struct SoundRig {
    Context ctx;
    SoundManager* manager = nullptr;
    ObjectPool* pool = nullptr;

    SoundRig() {
        ctx.assets.SetRoot(QUILLFEN_TEST_FIXTURES "/audio");
        ctx.audio = std::make_unique<AudioSystem>(ctx.assets, false);
        ctx.prefs->SetInt(Keys::SoundEnabled, 1);
        ctx.prefs->SetInt(Keys::MusicEnabled, 1);
        manager = Build();
        ctx.Step(1 / 60.0f);
    }
    // Also serves as a second scene's copy when called again. It repoints `pool` each time, so
    // InUse() describes the latest object built, while `manager` changes just where the caller
    // stores the result.
    SoundManager* Build() {
        GameObject* music = ctx.CreateObject("BackgroundMusic");
        auto* src = music->AddComponent<AudioSource>();
        src->clip = "Hum";
        src->loop = true;
        src->isMusic = true;
        music->AddComponent<BackgroundMusic>();
        GameObject* g = ctx.CreateObject("SoundManager");
        pool = g->AddComponent<ObjectPool>();
        pool->templateBuilder = [](Transform* parent) {
            GameObject* s = CreateGameObject("SoundFx", parent);
            s->AddComponent<AudioSource>();
            s->AddComponent<SoundFx>();
            return s;
        };
        auto* m = g->AddComponent<SoundManager>();
        m->sounds = {"Pop", "Hum"};
        return m;
    }
    // instances() holds the idle sources, so the rest of those created are playing: 2 created with
    // 0 idle gives 2, and 2 created with 2 idle gives 0.
    int InUse() const { return pool->createdCount() - static_cast<int>(pool->instances().size()); }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't
        // lose one: 0.25 s is 15 frames, 0.1 s is 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) ctx.Step(1 / 60.0f);
    }
};

}  // namespace

TEST(SoundSwitchboard, EffectsUsePooledSourcesAndReturnAfterTheClip) {
    SoundRig rig;
    rig.manager->PlaySound("Pop");
    rig.manager->PlaySound("Pop");
    EXPECT_EQ(rig.InUse(), 2) << "two requests in one frame play on two sources";
    rig.Run(0.25f);
    EXPECT_EQ(rig.InUse(), 2) << "0.2 s clip + 0.1 s";
    // Now 21 frames, or 0.35 s, have passed, which is beyond the 0.3 s after which a source goes
    // back.
    rig.Run(0.1f);
    EXPECT_EQ(rig.InUse(), 0);
    rig.manager->PlaySound("Pop");
    EXPECT_EQ(rig.pool->createdCount(), 2) << "sources are reused";

    rig.manager->PlaySound("NoSuchSound");  // dropped, nothing breaks
    rig.manager->StopSound("Hum");          // not playing: nothing happens
    // The one source in use belongs to the third \"Pop\"; the unknown name took none and the idle
    // stop released none.
    EXPECT_EQ(rig.InUse(), 1);
}

TEST(SoundSwitchboard, SoundSwitchOffTakesNothingFromThePool) {
    SoundRig rig;
    rig.manager->ToggleSound();
    EXPECT_EQ(rig.ctx.prefs->GetInt(Keys::SoundEnabled), 0);
    rig.manager->PlaySound("Pop");
    // Zero created, not just zero in use, shows that the switch is tested before the pool is asked
    // for a source.
    EXPECT_EQ(rig.pool->createdCount(), 0);
    rig.manager->SetSoundEnabled(true);
    rig.manager->PlaySound("Pop");
    EXPECT_EQ(rig.pool->createdCount(), 1);
}

TEST(SoundSwitchboard, LoopingEffectsPlayUntilStoppedAndEarlyStopsDoNotLeakTimers) {
    SoundRig rig;
    rig.manager->PlaySound("Pop", true);
    rig.Run(2.0f);
    EXPECT_EQ(rig.InUse(), 1) << "a looping effect outlives its clip";
    rig.manager->StopSound("Pop");
    EXPECT_EQ(rig.InUse(), 0);

    // A one-shot stopped early and reused for a loop must not be switched off by its old timer.
    rig.manager->PlaySound("Hum");
    rig.manager->StopSound("Hum");
    // The pool hands out the source \"Hum\" just gave back, so a timer left from \"Hum\" would hit
    // this loop.
    rig.manager->PlaySound("Pop", true);
    rig.Run(1.5f);
    EXPECT_EQ(rig.InUse(), 1);
}

TEST(SoundSwitchboard, MusicAndHapticsSwitches) {
    SoundRig rig;
    auto* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_FALSE(music->audioSource->mute());
    rig.manager->ToggleMusic();
    EXPECT_TRUE(music->audioSource->mute());
    rig.manager->ToggleMusic();
    EXPECT_FALSE(music->audioSource->mute());
    EXPECT_EQ(rig.ctx.prefs->GetInt(Keys::MusicEnabled), 1);

    EXPECT_EQ(rig.ctx.prefs->GetInt(Keys::HapticsEnabled), 1) << "stored as on when absent";
    EXPECT_TRUE(rig.ctx.haptics->IsEnabled());
    rig.manager->ToggleHaptics();
    EXPECT_FALSE(rig.ctx.haptics->IsEnabled());
    PlaySound* button = rig.manager->gameObject()->AddComponent<PlaySound>();
    // \"Button\" is not among the rig's sounds; what counts here is the Selection haptic that
    // Play() asks for. The press made while haptics are off is dropped, not kept for later, so the
    // next one brings the count to 1.
    button->Play("Button");
    EXPECT_EQ(rig.ctx.haptics->PlayedCount(HapticPreset::Selection), 0);
    rig.manager->ToggleHaptics();
    button->Play("Button");
    EXPECT_EQ(rig.ctx.haptics->PlayedCount(HapticPreset::Selection), 1);
}

TEST(SoundSwitchboard, CopiesFromLaterScenesRemoveThemselves) {
    SoundRig rig;
    SoundManager* first = SoundManager::instance();
    BackgroundMusic* firstMusic = BackgroundMusic::instance();
    rig.Build();
    // The copies get a frame to find the existing instances and remove themselves before the
    // objects are counted.
    rig.ctx.Step(1 / 60.0f);
    EXPECT_EQ(SoundManager::instance(), first);
    EXPECT_EQ(BackgroundMusic::instance(), firstMusic);
    int managers = 0;
    for (const auto& o : rig.ctx.objects()) managers += o->GetComponent<SoundManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    // Build() already listed \"Pop\", so adding it again and removing it once must still leave it
    // unregistered.
    rig.manager->AddSounds({"Pop"});
    EXPECT_TRUE(rig.manager->IsRegistered("Pop"));
    rig.manager->RemoveSounds({"Pop"});
    EXPECT_FALSE(rig.manager->IsRegistered("Pop"));
}
