// The home scene, the level map, the settings, the daily rewards and the hand cursor.
#include <gtest/gtest.h>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/MessagePopups.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "game/common/data/GameConfiguration.h"
#include "game/common/economy/DailyRewards.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/LevelPopups.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/scenes/LevelScene.h"
#include "game/templates/GameSetup.h"
#include "game/templates/MenuScenes.h"
#include "game/templates/UiBuild.h"
#include "game/tools/ScenarioRunner.h"
#include "game/ui/hud/HandCursor.h"
#include "game/ui/map/Girl.h"
#include "game/ui/map/LevelAvatar.h"
#include "game/ui/map/LevelButton.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include <unistd.h>

using namespace Quillfen::Engine;
using namespace Quillfen::Game;
using Common::DateTime;
namespace Keys = Quillfen::Core::PreferenceKeys;
namespace Rewards = Common::DailyRewards;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Advance(Context& ctx, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) ctx.Step(kFrame);
}

// A headless game with the shipped assets, on the level map.
struct Map {
    Context ctx;
    ContextScope scope{ctx};
    explicit Map(const std::string& assets = QUILLFEN_TEST_ASSETS) {
        Templates::SetUpHeadless(ctx, assets);
        ctx.Step(kFrame);
    }
    Scenes::LevelScene* Open() {
        ctx.scenes.LoadScene("LevelScene");
        ctx.FlushDestroys();
        ctx.Step(kFrame);
        return ctx.FindObjectOfType<Scenes::LevelScene>();
    }
    int ShippedLevels() const {
        int n = 0;
        while (ctx.assets.TextExists("Levels/" + std::to_string(n + 1))) ++n;
        return n;
    }
};

// How each level's button showed as the map scrolled from its bottom to its top, half a
// screen a frame: its state letter (C, P with its lit stars, L), "*" for a shine, the
// colour of the number shown. `most` gets the most buttons the map had built on the way.
std::map<int, std::string> LooksOnTheWayUp(Context& ctx, Scenes::LevelScene& scene, int* most = nullptr) {
    RectTransform* content = scene.scrollView;
    const float view = scene.scrollRect->viewport->rect().h;
    std::map<int, std::string> looks;
    for (float y = content->rect().h - view;; y -= view / 2) {
        content->SetAnchoredPosition({0, std::max(y, 0.0f)});
        ctx.Step(kFrame);
        if (most) *most = std::max(*most, scene.levelButtons.made());
        for (const UI::LevelButton* b : scene.Buttons()) {
            std::string look;
            switch (b->state()) {
                case UI::LevelButton::State::Current:
                    look = "C";
                    break;
                case UI::LevelButton::State::Played:
                    look = "P" + std::to_string(b->litStars());
                    break;
                case UI::LevelButton::State::Locked:
                    look = "L";
                    break;
            }
            if (b->shineAnimation->activeSelf()) look += "*";
            for (const Text* t : {b->numLevelTextBlue, b->numLevelTextPink, b->numLevelTextLocked})
                if (t->gameObject()->activeSelf()) look += " " + t->gameObject()->name + " " + t->text;
            looks[b->numLevel] = look;
        }
        if (y <= 0) return looks;
    }
}

// The canvas distance from the avatar to its place over a button.
float AvatarOffset(const Scenes::LevelScene& scene, int level) {
    const Vec2 a = scene.avatar->transform()->localPosition;
    const Vec2 b = scene.FindButton(level)->transform()->localPosition + Vec2{0, UI::LevelAvatar::kWorldUnit};
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(DailyRewards, TheStreakFollowsCalendarDays) {
    MemoryPreferenceStore prefs;
    const DateTime day1{2026, 12, 18, 23, 59, 0};
    EXPECT_EQ(Rewards::CheckBonus(prefs, day1), Rewards::BonusDue::NextDay) << "never collected";
    EXPECT_EQ(Rewards::TakeBonusDay(prefs, day1), 0);
    EXPECT_EQ(prefs.GetString(Keys::DateLastPlayed), "12/18/2026 00:00:00");
    EXPECT_EQ(prefs.GetInt(Keys::DailyBonusDay), 1);

    struct Case {
        DateTime now;
        Rewards::BonusDue due;
    };
    const Case cases[] = {
        {{2026, 12, 18, 23, 59, 59}, Rewards::BonusDue::No},       // the same day
        {{2026, 12, 19, 0, 1, 0}, Rewards::BonusDue::NextDay},     // 24 h 1 min after the 18th's midnight
        {{2026, 12, 19, 23, 59, 59}, Rewards::BonusDue::NextDay},  // still the next day
        {{2026, 12, 20, 0, 0, 0}, Rewards::BonusDue::Restart},     // the 19th skipped
        {{2027, 1, 3, 12, 0, 0}, Rewards::BonusDue::Restart},
        {{2026, 12, 17, 12, 0, 0}, Rewards::BonusDue::No},  // a clock turned back gives nothing
    };
    for (const Case& c : cases) EXPECT_EQ(Rewards::CheckBonus(prefs, c.now), c.due) << Keys::FormatDate(c.now);

    // Day 6 wraps to day 0; an unreadable date starts the streak again.
    prefs.SetInt(Keys::DailyBonusDay, 6);
    EXPECT_EQ(Rewards::TakeBonusDay(prefs, {2026, 12, 19, 8, 0, 0}), 6);
    EXPECT_EQ(prefs.GetInt(Keys::DailyBonusDay), 0);
    prefs.SetString(Keys::DateLastPlayed, "yesterday");
    EXPECT_EQ(Rewards::CheckBonus(prefs, {2026, 12, 19, 8, 0, 0}), Rewards::BonusDue::Restart);
}

TEST(DailyRewards, SpinsAreFreeOncePerDayThenRiseInPrice) {
    MemoryPreferenceStore prefs;
    Common::GameConfiguration config;
    config.spinWheelCost = 100;
    config.spinWheelCostIncrement = 50;
    const DateTime morning{2026, 12, 18, 9, 0, 0};
    EXPECT_TRUE(Rewards::SpinIsFree(prefs, morning));
    prefs.SetInt(Keys::NumSpins, 0);  // the free spin is offered
    std::vector<int> prices;
    Rewards::RecordSpin(prefs, morning);  // the free one
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Rewards::SpinIsFree(prefs, {2026, 12, 18, 23, 0, 0}));
        prices.push_back(Rewards::SpinCost(config, prefs.GetInt(Keys::NumSpins)));
        Rewards::RecordSpin(prefs, morning);
    }
    EXPECT_EQ(prices, (std::vector<int>{100, 150, 200}));
    EXPECT_TRUE(Rewards::SpinIsFree(prefs, {2026, 12, 19, 0, 0, 1})) << "a new day";
}

TEST(DailyRewards, PrizesPayCoinsBoostersAndAFreeRefill) {
    Map map;
    Context& ctx = map.ctx;
    ctx.CreateObject("Loader")->AddComponent<Common::Loader>();
    ctx.Step(kFrame);
    ctx.prefs->SetInt(Keys::NumCoins, 50);
    ctx.prefs->SetInt(Keys::NumLives, 1);
    Rewards::PayPrize(Common::DailyBonusType::Coins4, 30);
    Rewards::PayPrize(Common::DailyBonusType::Bomb, 2);
    Rewards::PayPrize(Common::DailyBonusType::Bomb, 1);
    Rewards::PayPrize(Common::DailyBonusType::ColorBomb, 1);
    Rewards::PayPrize(Common::DailyBonusType::Lives, 1);
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumCoins), 80) << "the lives prize costs nothing";
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumBoosters(1)), 3);
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumBoosters(3)), 1);
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NumLives), Common::PuzzleMatchManager::instance()->gameConfig.maxLives);
}

// The shine turns by showing its turned pictures in turn (none is turned while drawn),
// and the avatar bobs the same whether its frames come at 60 Hz or at a window's idle rate.
TEST(LevelMap, TheShineTurnsByItsPicturesAndTheAvatarBobsAlikeAtAnyFrameRate) {
    Map map;
    auto* scene = map.Open();
    ASSERT_NE(scene, nullptr);
    UI::LevelButton* current = scene->FindButton(1);
    const auto& frames = current->shineFrames;
    ASSERT_EQ(frames.size(), 10u);
    auto* shine = current->shineAnimation->GetComponent<Image>();
    const std::string* turned = map.ctx.assets.GeneratedSprite(frames[1]);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned->find("rotate(-3.000"), std::string::npos) << "3 degrees counter-clockwise";
    const auto shown = [&] { return std::find(frames.begin(), frames.end(), shine->sprite) - frames.begin(); };
    const float start = current->shineAngle, speed = UI::LevelButton::kShineSpeed;
    const auto after = [&](int steps) {  // the picture for the angle reached, its rays repeating every 30 degrees
        return static_cast<long>(std::fmod(start + speed * static_cast<float>(steps) * kFrame, 30.0f) / 3.0f);
    };
    Advance(map.ctx, 0.3f);
    EXPECT_EQ(shown(), after(18));
    EXPECT_NE(shown(), 0) << "it has turned";
    Advance(map.ctx, 2.0f);
    EXPECT_EQ(shown(), after(138));
    EXPECT_EQ(current->shineAnimation->transform()->localRotation, 0.0f);

    // From the same start: seven frames, and one frame as long as seven. Each map in a
    // context of its own, one after the other.
    struct Bob {
        float moved = 0, runningTime = 0;
    };
    const auto bob = [](bool oneLongFrame) {
        Map m;
        auto* s = m.Open();
        EXPECT_TRUE(s && s->avatar->floating);
        if (!s) return Bob{};
        const Vec2 start0 = s->avatar->transform()->localPosition;
        if (oneLongFrame) {
            m.ctx.Step(7 * kFrame);
        } else {
            for (int i = 0; i < 7; ++i) m.ctx.Step(kFrame);
        }
        return Bob{s->avatar->transform()->localPosition.y - start0.y, s->avatar->runningTime};
    };
    const Bob steady = bob(false);
    const Bob slow = bob(true);
    EXPECT_GT(std::fabs(steady.moved), 0.01f) << "it bobs";
    EXPECT_NEAR(slow.moved, steady.moved, 1e-3f);
    EXPECT_NEAR(slow.runningTime, steady.runningTime, 1e-5f);
}

TEST(LevelMap, OneButtonPerShippedLevelAndTheAvatarOnTheNextOne) {
    Map map;
    auto* scene = map.Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->levels(), map.ShippedLevels());
    // First run: level 1 shines, the others are locked, the avatar is on level 1.
    EXPECT_EQ(scene->FindButton(1)->state(), UI::LevelButton::State::Current);
    EXPECT_TRUE(scene->FindButton(1)->shineAnimation->activeSelf());
    EXPECT_LT(AvatarOffset(*scene, 1), 1.0f);
    EXPECT_TRUE(scene->avatar->floating);
    EXPECT_TRUE(scene->scrollRect->vertical);
    // Each level has its button on the way up the road (built as it comes near the view).
    const auto looks = LooksOnTheWayUp(map.ctx, *scene);
    ASSERT_EQ(static_cast<int>(looks.size()), map.ShippedLevels());
    EXPECT_EQ(looks.at(1), "C* NumberBlue 1");
    for (int n = 2; n <= map.ShippedLevels(); ++n) EXPECT_EQ(looks.at(n), "L NumberLocked " + std::to_string(n));
    map.Open();

    // Beyond the last level the avatar stands on the last button.
    map.ctx.prefs->SetInt(Keys::NextLevel, map.ShippedLevels() + 1);
    scene = map.Open();
    EXPECT_LT(AvatarOffset(*scene, map.ShippedLevels()), 1.0f);
    EXPECT_EQ(scene->FindButton(map.ShippedLevels())->state(), UI::LevelButton::State::Played);
}

// A map of 450 levels (the shipped ones again and again) builds the buttons near its view
// only, however far it scrolls: each button shows its own level when it comes back into
// view as another level's, and a tap on one far down the road opens that level.
TEST(LevelMap, ALongMapBuildsTheButtonsNearTheViewOnly) {
    namespace fs = std::filesystem;
    const fs::path shipped = QUILLFEN_TEST_ASSETS;
    const fs::path root = fs::temp_directory_path() / ("quillfen-long-map-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Levels");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "Levels") fs::create_symlink(entry.path(), root / entry.path().filename());
    int have = 0;
    while (fs::exists(shipped / "Levels" / (std::to_string(have + 1) + ".json"))) ++have;
    ASSERT_GT(have, 0);
    constexpr int kLevels = 450;
    for (int n = 1; n <= kLevels; ++n)
        fs::create_symlink(shipped / "Levels" / (std::to_string((n - 1) % have + 1) + ".json"),
                           root / "Levels" / (std::to_string(n) + ".json"));
    struct Remove {
        fs::path dir;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } remove{root};

    Map map(root.string());
    map.ctx.prefs->SetInt(Keys::NextLevel, 300);
    map.ctx.prefs->SetInt(Keys::LevelStars(2), 3);
    map.ctx.prefs->SetInt(Keys::LevelStars(150), 2);
    map.ctx.prefs->SetInt(Keys::LevelStars(299), 1);
    auto* scene = map.Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->levels(), kLevels);
    ASSERT_NE(scene->FindButton(300), nullptr);
    EXPECT_EQ(scene->FindButton(300)->state(), UI::LevelButton::State::Current);
    EXPECT_LT(AvatarOffset(*scene, 300), 1.0f);
    EXPECT_EQ(scene->FindButton(2), nullptr) << "far from the view";

    // Four screens of 1920 units (the view, one above, one below, and the quarter screens
    // it moves between updates) hold 24 buttons 330 units apart.
    int most = 0;
    const auto looks = LooksOnTheWayUp(map.ctx, *scene, &most);
    EXPECT_LE(most, 26);
    ASSERT_EQ(static_cast<int>(looks.size()), kLevels);
    for (int n = 1; n <= kLevels; ++n) {
        const std::string number = std::to_string(n);
        const std::string stars = n == 2 ? "3" : n == 150 ? "2" : n == 299 ? "1" : "0";
        const std::string want = n < 300    ? "P" + stars + " NumberPink " + number
                                 : n == 300 ? "C* NumberBlue " + number
                                            : "L NumberLocked " + number;
        EXPECT_EQ(looks.at(n), want);
    }

    // Down to the bottom of the road, and a tap on level 2.
    RectTransform* content = scene->scrollView;
    content->SetAnchoredPosition({0, content->rect().h - scene->scrollRect->viewport->rect().h});
    map.ctx.Step(kFrame);
    UI::LevelButton* two = scene->FindButton(2);
    ASSERT_NE(two, nullptr);
    const Vec2 at = two->buttonImage->GetComponent<RectTransform>()->GetWorldRect().Center();
    map.ctx.input.InjectPress(at);
    map.ctx.Step(kFrame);
    map.ctx.input.InjectRelease(at);
    Advance(map.ctx, 0.5f);
    auto* start = scene->FindPopup<Popups::StartGamePopup>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->numLevel, 2);
}

TEST(MenuScenes, TakeTheConfiguredInterfaceScalingAsTheGameSceneDoes) {
    Map map;
    map.Open();  // the application manager and its configuration
    auto* manager = Common::PuzzleMatchManager::instance();
    ASSERT_NE(manager, nullptr);
    manager->gameConfig.defaultCanvasScalingMatch = 0.25f;
    manager->gameConfig.resolutionOverrides.clear();
    Common::ResolutionOverride tablet;
    tablet.width = 800;
    tablet.height = 1280;
    tablet.zoomLevel = 1.6f;
    tablet.canvasScalingMatch = 0.75f;
    manager->gameConfig.resolutionOverrides.push_back(tablet);
    manager->lastSelectedLevel = 1;
    map.ctx.prefs->SetInt(Keys::NextLevel, 12);

    struct Case {
        int width, height;
        float match;
    };
    // The configured default, the entry for its screen, and a landscape window.
    for (const Case c : {Case{540, 960, 0.25f}, Case{800, 1280, 0.75f}, Case{1280, 720, 0.25f}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        map.ctx.screenWidth = c.width;
        map.ctx.screenHeight = c.height;
        const std::pair<const char*, const char*> canvases[] = {{"HomeScene", "HomeCanvas"},
                                                                {"LevelScene", "LevelCanvas"},
                                                                {"GameScene", "GameUICanvas"},
                                                                {"GameScene", "Canvas"}};
        for (const auto& [sceneName, canvasName] : canvases) {
            map.ctx.scenes.LoadScene(sceneName);
            map.ctx.FlushDestroys();
            map.ctx.Step(kFrame);
            GameObject* canvas = map.ctx.Find(canvasName);
            ASSERT_NE(canvas, nullptr) << canvasName;
            EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match) << canvasName;
        }
        // Whatever the scaling, the map opens with the current level in the middle of the window.
        auto* scene = map.Open();
        ASSERT_NE(scene, nullptr);
        const Rect button = scene->FindButton(12)->GetComponent<RectTransform>()->GetWorldRect();
        const float width = static_cast<float>(c.width), height = static_cast<float>(c.height);
        EXPECT_NEAR(button.y + button.h / 2, height / 2, height * 0.05f);
        EXPECT_GT(button.x, 0.0f);
        EXPECT_LT(button.x + button.w, width);
        EXPECT_LT(button.h, height / 5) << "the map is shown whole across, not magnified";
    }
}

TEST(LevelMap, TheAvatarWalksToANewlyUnlockedLevel) {
    Map map;
    map.ctx.prefs->SetInt(Keys::NextLevel, 4);
    map.Open();
    auto* manager = Common::PuzzleMatchManager::instance();
    ASSERT_NE(manager, nullptr);
    manager->unlockedNextLevel = true;
    manager->lastSelectedLevel = 3;
    auto* scene = map.Open();
    EXPECT_LT(AvatarOffset(*scene, 3), 1.0f) << "it starts over the level just won";
    EXPECT_FALSE(scene->scrollRect->vertical);
    Advance(map.ctx, 0.45f);
    EXPECT_LT(AvatarOffset(*scene, 3), 1.0f) << "it waits half a second";
    Advance(map.ctx, 0.5f);
    EXPECT_GT(AvatarOffset(*scene, 3), 10.0f);
    EXPECT_GT(AvatarOffset(*scene, 4), 10.0f) << "half way";
    EXPECT_FALSE(scene->avatar->floating);
    EXPECT_FALSE(scene->scrollRect->vertical) << "no scrolling until it arrives";
    Advance(map.ctx, 0.4f);
    EXPECT_LT(AvatarOffset(*scene, 4), 2.0f);
    EXPECT_TRUE(scene->avatar->floating);
    EXPECT_TRUE(scene->scrollRect->vertical);
}

TEST(LevelMap, PressesOfLockedMissingAndOpenLevels) {
    Map map;
    map.ctx.prefs->SetInt(Keys::NextLevel, 2);
    auto* scene = map.Open();
    ASSERT_NE(scene->FindButton(3), nullptr);
    scene->FindButton(3)->OnButtonPressed();
    map.ctx.Step(kFrame);
    EXPECT_FALSE(scene->HasOpenPopup()) << "a locked level does nothing";

    // A button whose level file has gone: the alert.
    UI::LevelButton* gone = scene->FindButton(1);
    gone->numLevel = 999;
    gone->OnButtonPressed();
    map.ctx.Step(kFrame);
    auto* alert = scene->FindPopup<Quillfen::Core::AlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->bodyText->text, "This level does not exist.");
    GameObject* fresh = map.ctx.templates.Instantiate("Popups/AlertPopup", scene->canvas->transform());
    EXPECT_EQ(alert->titleText->text, fresh->GetComponent<Quillfen::Core::AlertPopup>()->titleText->text)
        << "the title keeps the template's text";
}

TEST(Settings, ResetProgressDeletesTheStarsOfEveryShippedLevelAndKeepsScores) {
    Map map;
    Context& ctx = map.ctx;
    const int levels = map.ShippedLevels();
    for (int n = 1; n <= levels + 2; ++n) {
        ctx.prefs->SetInt(Keys::LevelStars(n), 3);
        ctx.prefs->SetInt(Keys::LevelScore(n), 1000 * n);
    }
    ctx.prefs->SetInt(Keys::NextLevel, levels + 1);
    auto* scene = map.Open();
    scene->OpenPopup<Popups::SettingsPopup>("Popups/SettingsPopup");
    ctx.Step(kFrame);
    ctx.Step(kFrame);
    auto* settings = scene->FindPopup<Popups::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    settings->ResetProgress();
    EXPECT_EQ(ctx.prefs->GetInt(Keys::NextLevel), 0);
    EXPECT_EQ(Common::PuzzleMatchManager::instance()->lastSelectedLevel, 0);
    for (int n = 1; n <= levels; ++n) EXPECT_FALSE(ctx.prefs->HasKey(Keys::LevelStars(n))) << n;
    EXPECT_TRUE(ctx.prefs->HasKey(Keys::LevelStars(levels + 1))) << "no such level: its key is not the reset's";
    for (int n = 1; n <= levels + 2; ++n) EXPECT_EQ(ctx.prefs->GetInt(Keys::LevelScore(n)), 1000 * n);
    EXPECT_FALSE(settings->resetProgressButton->interactable);
    EXPECT_EQ(settings->resetProgressImage->sprite, settings->resetProgressDisabledSprite);
}

TEST(HandCursor, FollowsThePointerAndAlwaysComesBackToRest) {
    Context ctx;
    ContextScope scope(ctx);
    Templates::SetUpHeadless(ctx, QUILLFEN_TEST_ASSETS);
    ctx.CreateObject("Options")->AddComponent<UI::HandCursorOptions>()->always = true;
    ctx.CreateObject("Main Camera")->AddComponent<Camera>();
    GameObject* cursorRoot = ctx.templates.Instantiate("UI/HandCursor");
    auto* cursor = cursorRoot->GetComponentInChildren<UI::HandCursor>(true);
    ASSERT_NE(cursor, nullptr);
    ctx.input.InjectMove({100, 200});
    ctx.Step(kFrame);
    EXPECT_TRUE(cursor->shown());
    EXPECT_FALSE(ctx.systemCursorVisible);
    const auto* rt = cursor->GetComponent<RectTransform>();
    const Vec2 at = rt->canvas()->CanvasToScreen(rt->CanvasPosition());
    EXPECT_NEAR(at.x, 100, 0.5f);
    EXPECT_NEAR(at.y, 200, 0.5f);

    // A press and a release 0.05 s apart still end in the rest pose.
    ctx.input.InjectPress({100, 200});
    ctx.Step(kFrame);
    ctx.input.InjectRelease({100, 200});
    Advance(ctx, 0.05f);
    EXPECT_LT(cursor->transform()->localScale.x, 1.0f);
    Advance(ctx, 0.3f);
    EXPECT_FLOAT_EQ(cursor->transform()->localScale.x, cursor->savedScale.x);
    EXPECT_EQ(cursor->hand->transform()->localPosition, cursor->handPos);

    // Without a camera it stays where it is, but still presses.
    cursor->_cam = nullptr;
    ctx.mainCamera = nullptr;
    ctx.input.InjectPress({300, 400});
    Advance(ctx, 0.2f);
    const Vec2 still = rt->canvas()->CanvasToScreen(rt->CanvasPosition());
    EXPECT_NEAR(still.x, 100, 0.5f);
    EXPECT_FLOAT_EQ(cursor->transform()->localScale.x, cursor->savedScale.x * 0.95f);
    EXPECT_EQ(cursor->hand->transform()->localPosition, cursor->shadowPos);
}

TEST(SpinWheel, EverySlotCanBeWonWithTheSameChance) {
    Map map;
    auto* scene = map.Open();
    scene->OnSpinWheelButtonPressed();
    map.ctx.Step(kFrame);
    map.ctx.Step(kFrame);
    auto* wheel = scene->FindPopup<Popups::SpinWheelPopup>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->isFreeSpin);
    int counts[8] = {};
    constexpr int kSpins = 8000;
    for (int i = 0; i < kSpins; ++i) {
        wheel->isSpinning = false;
        wheel->OnSpinButtonPressed();
        ASSERT_TRUE(wheel->isSpinning);
        ASSERT_GE(wheel->selectedItem, 0);
        ASSERT_LT(wheel->selectedItem, 8);
        ++counts[wheel->selectedItem];
    }
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_GT(counts[slot], kSpins / 8 * 85 / 100)
            << Popups::SpinWheelPopup::SlotNames()[static_cast<size_t>(slot)];
        EXPECT_LT(counts[slot], kSpins / 8 * 115 / 100)
            << Popups::SpinWheelPopup::SlotNames()[static_cast<size_t>(slot)];
    }
}

// The first key of a screen lands where the player looks: the home scene's Play, the
// level to play on the map, Play in the start popup, a popup's main button (never the
// close button that comes first in reading order).
TEST(KeyboardFocus, TheFirstKeyGoesToTheMainButtonOfEachScreen) {
    const std::string map =
        "clock 2026-12-18 10:00:00\npref date_last_played 12/18/2026 00:00:00\npref next_level 4\n"
        "start\nwait 1\n";
    const std::string onMap = map + "scene LevelScene\nwait 2\n";
    struct Case {
        std::string script;
        const char* focused;  // the object's name, or the parent's for a level button's face
    } cases[] = {
        {map + "key Tab\n", "PlayButton"},
        {onMap + "key Tab\n", "Level4"},
        {onMap + "key Tab\nkey Return\nwait 1\nkey Tab\n", "PlayButton"},
        {onMap + "click OnSpinWheelButtonPressed\nwait 1\nkey Tab\n", "SpinButton"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        Tools::ScenarioRunner runner(QUILLFEN_TEST_ASSETS, out, err);
        std::vector<std::string> lines;
        std::istringstream in(c.script);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_EQ(runner.Run(lines), 0) << c.script << err.str();
        Component* focus = EventSystem::Get(runner.context()).focused();
        ASSERT_NE(focus, nullptr) << c.script;
        std::string name = focus->gameObject()->name;
        if (name == "Button") name = focus->transform()->parent()->gameObject()->name;
        EXPECT_EQ(name, c.focused) << c.script;
    }
}

// The home scene greets the player with the avatar chosen, and with the new one as soon
// as the settings are saved.
TEST(HomeScene, ShowsTheChosenAvatar) {
    const std::string home = "clock 2026-12-18 10:00:00\npref date_last_played 12/18/2026 00:00:00\n";
    struct Case {
        std::string script;
        const char* sprite;
    } cases[] = {
        {home + "start\nwait 1\n", "Home_Girl"},
        {home + "pref avatar_selected 1\nstart\nwait 1\n", "Home_Boy"},
        {home + "start\nwait 1\nclick OnSettingsButtonPressed\nwait 1\nclick BoyToggle\nclick "
                "OnSaveButtonPressed\nwait 1\n",
         "Home_Boy"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        Tools::ScenarioRunner runner(QUILLFEN_TEST_ASSETS, out, err);
        std::vector<std::string> lines;
        std::istringstream in(c.script);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_EQ(runner.Run(lines), 0) << c.script << err.str();
        auto* avatar = runner.context().FindObjectOfType<UI::Girl>();
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetComponent<SpriteRenderer>()->sprite, c.sprite) << c.script;
    }
}
