// The shops and the economy's bars: what they show and what a purchase does.
// QUILLFEN_SHOTS=DIR writes a screenshot of each shop into DIR.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/data/PreferenceKeys.h"
#include "core/scenes/BaseScene.h"
#include "core/sound/SoundManager.h"
#include "core/widgets/AnimatedButton.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/economy/CoinsSystem.h"
#include "game/common/economy/LivesSystem.h"
#include "game/common/economy/PuzzleMatchManager.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/IapRow.h"
#include "game/templates/GameSetup.h"
#include "game/templates/ShopPopups.h"
#include "game/templates/UiBuild.h"
#include "game/ui/rewards/BuyCoinsBar.h"
#include "game/ui/rewards/BuyLivesBar.h"
#include "game/ui/rewards/CoinFlight.h"
#include "game/ui/rewards/UiSparkles.h"

using namespace Quillfen;
using namespace Quillfen::Engine;
using namespace Quillfen::Game;
using namespace Quillfen::Game::Common;
namespace Keys = Quillfen::Core::PreferenceKeys;

namespace {

// Lets a test choose which scene the popups believe they are in. The booster shop sells under
// "GameScene" and refuses under "LevelScene", so the name decides the outcome of several tests
// below.
class TestScene final : public Core::BaseScene {
public:
    std::string name = "GameScene";
    // The pointer is into name, so it stays valid only while the scene lives and name is not
    // reassigned.
    const char* SceneName() const override { return name.c_str(); }
};

// Records what a purchase reports back to the button that opened the shop. It lives on the test's
// stack and the popup gets its address, so it must outlast the popup's use of it.
struct Button final : BoosterButton {
    BoosterType type;
    // -100 is a value no stock reaches here, so finding it afterwards proves UpdateAmount was
    // never called. Zero would not do, since an empty stock could be reported as 0.
    int shown = -100;
    explicit Button(BoosterType t) : type(t) {}
    BoosterType Booster() const override { return type; }
    void UpdateAmount(int amount) override { shown = amount; }
};

// The game's templates and manager, a canvas and a scene to open popups in.
struct Shop {
    // Holds the preferences, clock and objects that the tests work on. The raw pointers below
    // refer to things set up through it and are not deleted here.
    Context ctx;
    TestScene* scene = nullptr;
    PuzzleMatchManager* manager = nullptr;

    // The order matters: screen size and clock are set before the templates, and the scene has its
    // name and canvas before the first frame runs. The manager is looked up only after that frame,
    // once the newly added components have had a chance to start.
    explicit Shop(const std::string& sceneName = "GameScene") {
        ctx.screenWidth = 540;
        ctx.screenHeight = 960;
        // A fixed start time keeps the life countdown independent of when the tests run. The
        // literal has to parse, because the result is dereferenced unchecked.
        ctx.clock.Set(*Clock::ParseLocal("2026-12-18 09:00:00"));
        Templates::SetUpHeadless(ctx, QUILLFEN_TEST_LEVEL_ASSETS);
        ctx.CreateObject("Loader")->AddComponent<Loader>();
        Canvas* canvas = Templates::Ui::MakeCanvas("Canvas");
        scene = ctx.CreateObject("Scene")->AddComponent<TestScene>();
        scene->name = sceneName;
        scene->canvas = canvas;
        Step(1);
        manager = PuzzleMatchManager::instance();
    }
    // Advances in frames of 1/60 second, so Step(61) is just over one second: enough for a
    // countdown at 30:00 to read 29:59.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) ctx.Step(1 / 60.0f);
    }
    // Opens a popup by path, runs two frames and then finds it by type. The result is null if no
    // such popup is open by then, which is why callers assert on it before reading its fields.
    template <class T>
    T* Open(const std::string& path, std::function<void(T*)> fill = {}) {
        scene->OpenPopup<T>(path, std::move(fill), true);
        Step(2);
        return scene->FindPopup<T>();
    }
    // Tests call this once just before a press and drop the result, so that the next call reports
    // only the sounds of that press.
    std::vector<std::string> Sounds() { return Core::SoundManager::instance()->TakeRequestLog(); }
    // Does nothing unless QUILLFEN_SHOTS is set. When it is, 40 extra frames pass first so that
    // the popup is drawn fully opened. Time therefore differs between the two kinds of run, and
    // checks that depend on it, such as a countdown text, belong before the call.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("QUILLFEN_SHOTS");
        if (!dir) return;
        Step(40);
        HeadlessPlatform screen(ctx);
        screen.SaveScreenshot(ctx, std::string(dir) + "/" + name + ".png");
    }
    int Coins() { return manager->coinsSystem->Coins(); }
};

// Pictures a burst has in flight.
int Flying(const UI::UiSparkles* burst) { return static_cast<int>(burst->transform()->childCount()); }

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The sums are 250 - 200 = 50 coins and 1 + 3 = 4 bombs. Price, pack size and balance are set
// before the popup opens, so the expected labels don't depend on the shipped configuration.
TEST(BoosterShop, BuysOnePackForItsPriceAndShowsTheNewStock) {
    Shop shop;
    shop.ctx.prefs->SetInt(Keys::NumCoins, 250);
    // Stock is kept under the booster's number: 1 is the bomb here, and the next test uses 0 for
    // the bolt cutter.
    shop.ctx.prefs->SetInt(Keys::NumBoosters(1), 1);
    shop.manager->gameConfig.ingameBoosterCost[BoosterType::Bomb] = 200;
    shop.manager->gameConfig.ingameBoosterAmount[BoosterType::Bomb] = 3;
    Button bomb(BoosterType::Bomb);
    auto* popup = shop.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                      [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&bomb); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->boosterNameText->text, "Bomb");
    EXPECT_EQ(popup->boosterDescriptionText->text, "Destroy all the adjacent links.");
    EXPECT_EQ(popup->boosterImage->sprite, "Booster_Bomb");
    EXPECT_EQ(popup->boosterAmountText->text, "3");
    EXPECT_EQ(popup->boosterCostText->text, "200");
    EXPECT_EQ(popup->numCoinsText->text, "250");
    EXPECT_TRUE(popup->button->interactable);
    shop.Shot("booster_shop");
    shop.Sounds();
    popup->button->Press();
    // Ten frames are short enough that the burst still has pictures in flight and the closing
    // popup can still be read.
    shop.Step(10);
    EXPECT_EQ(shop.Coins(), 50);
    EXPECT_EQ(shop.ctx.prefs->GetInt(Keys::NumBoosters(1)), 4);
    EXPECT_EQ(bomb.shown, 4);
    EXPECT_TRUE(Has(shop.Sounds(), "CoinsPopButton"));
    EXPECT_GT(Flying(popup->coinParticles), 0);
    EXPECT_TRUE(popup->closing());
}

// With 150 coins against a price of 200, the button is disabled and the price changes colour. The
// test then presses anyway, to show that the refusal does not rest on the button's look alone.
TEST(BoosterShop, TooFewCoinsShowTheRedPriceAndBuyNothing) {
    Shop shop;
    shop.ctx.prefs->SetInt(Keys::NumCoins, 150);
    shop.manager->gameConfig.ingameBoosterCost[BoosterType::Lollipop] = 200;
    Button cutter(BoosterType::Lollipop);
    auto* popup = shop.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                      [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&cutter); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->boosterNameText->text, "Bolt cutter");
    EXPECT_EQ(popup->boosterDescriptionText->text, "Destroy one link of your choice on the board.");
    EXPECT_FALSE(popup->button->interactable);
    EXPECT_FLOAT_EQ(popup->boosterCostText->color.r, 0.9f);
    shop.Shot("booster_shop_too_few_coins");
    shop.Sounds();
    popup->button->Press();  // a press that still arrives
    shop.Step(10);
    EXPECT_EQ(shop.Coins(), 150);
    // Checks for the key itself, not for a zero: a refused purchase must not write a stock entry
    // at all.
    EXPECT_FALSE(shop.ctx.prefs->HasKey(Keys::NumBoosters(0)));
    EXPECT_EQ(cutter.shown, -100);
    // Compares the whole list, so a purchase sound next to the click would fail the test.
    EXPECT_EQ(shop.Sounds(), std::vector<std::string>{"Button"});
    EXPECT_TRUE(popup->closing());
}

// Short of coins, the booster shop leads to the coins shop, and back to the same booster
// once the coins shop closes: now the pack can be bought.
TEST(BoosterShop, TooFewCoinsLeadToTheCoinsShopAndBack) {
    Shop shop;
    shop.ctx.prefs->SetInt(Keys::NumCoins, 150);
    shop.manager->gameConfig.ingameBoosterCost[BoosterType::Bomb] = 200;
    Button bomb(BoosterType::Bomb);
    auto* popup = shop.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                      [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&bomb); });
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->getCoinsButton->activeSelf()) << "a way to the coins while the price is out of reach";
    EXPECT_TRUE(popup->coinsShopButton->activeSelf());
    popup->getCoinsButton->GetComponent<Core::AnimatedButton>()->Press();
    // Gives the booster shop time to close and the coins shop time to open in its place. The old
    // popup pointer is not used after this; the shop is looked up afresh when it returns.
    shop.Step(40);
    auto* coins = shop.scene->FindPopup<Popups::BuyCoinsPopup>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(shop.scene->FindPopup<Popups::BuyBoostersPopup>(), nullptr) << "the booster shop made way";
    std::vector<Popups::IapRow*> rows;
    coins->iapItemsParent->gameObject()->GetComponentsInChildren<Popups::IapRow>(rows);
    ASSERT_FALSE(rows.empty());
    // The first shipped offer must bring at least 50 coins, since 150 are in hand and the pack
    // costs 200. The final balance is worked out from that same offer.
    rows[0]->OnPurchaseButtonPressed();
    coins->OnCloseButtonPressed();
    shop.Step(40);
    auto* again = shop.scene->FindPopup<Popups::BuyBoostersPopup>();
    ASSERT_NE(again, nullptr) << "back to the booster";
    EXPECT_EQ(again->boosterNameText->text, "Bomb");
    EXPECT_TRUE(again->button->interactable);
    EXPECT_FALSE(again->getCoinsButton->activeSelf());
    again->OnBuyButtonPressed();
    EXPECT_EQ(shop.Coins(), 150 + shop.manager->gameConfig.iapItems[0].numCoins - 200);
    // The pack size is left to the shipped configuration here, so the test asks only for some
    // stock and not for an exact count.
    EXPECT_GT(shop.ctx.prefs->GetInt(Keys::NumBoosters(1)), 0);

    // Outside a level nothing is sold, and no way to coins is offered there either.
    Shop map("LevelScene");
    // With no coins the price is out of reach, which in the game scene would show the way to the
    // coins. Its absence here therefore comes from the scene's name.
    map.ctx.prefs->SetInt(Keys::NumCoins, 0);
    auto* outside = map.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                       [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&bomb); });
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(outside->getCoinsButton->activeSelf());
    EXPECT_FALSE(outside->coinsShopButton->activeSelf());
}

// The amounts and costs are those of the shipped configuration, so a change to a pack or a price
// there needs the same change in this table.
TEST(BoosterShop, EachBoosterShowsItsNameDescriptionPictureAndPack) {
    struct Case {
        BoosterType type;
        const char *name, *description, *sprite, *amount, *cost;
    };
    for (const Case& c :
         {Case{BoosterType::Lollipop, "Bolt cutter", "Destroy one link of your choice on the board.",
               "Booster_Lollipop", "3", "150"},
          Case{BoosterType::Bomb, "Bomb", "Destroy all the adjacent links.", "Booster_Bomb", "3", "200"},
          Case{BoosterType::Switch, "Switch", "Switch two links.", "Booster_Switch", "3", "150"},
          Case{BoosterType::ColorBomb, "Color bomb", "Destroy all the links of the same random color.",
               "Booster_ColorBomb", "2", "250"}}) {
        SCOPED_TRACE(c.name);
        // A new shop for each case keeps coins and popups from carrying over. 500 coins cover the
        // dearest pack, at 250.
        Shop shop;  // the shipped configuration's packs and prices
        shop.ctx.prefs->SetInt(Keys::NumCoins, 500);
        Button button(c.type);
        auto* popup = shop.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                          [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&button); });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->boosterNameText->text, c.name);
        EXPECT_EQ(popup->boosterDescriptionText->text, c.description);
        EXPECT_EQ(popup->boosterImage->sprite, c.sprite);
        EXPECT_EQ(popup->boosterAmountText->text, c.amount);
        EXPECT_EQ(popup->boosterCostText->text, c.cost);
        shop.Shot(std::string("booster_shop_") + c.sprite);
    }
}

// 1000 coins are plenty, so a lack of money cannot be what stops the sale.
TEST(BoosterShop, OutsideTheGameSceneItSellsNothing) {
    Shop shop("LevelScene");
    shop.ctx.prefs->SetInt(Keys::NumCoins, 1000);
    Button sw(BoosterType::Switch);
    auto* popup = shop.Open<Popups::BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                                      [&](Popups::BuyBoostersPopup* p) { p->SetBooster(&sw); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->boosterNameText->text, "Switch");
    // Calls the handler directly, so the refusal is tested whatever state the button is in.
    popup->OnBuyButtonPressed();
    EXPECT_EQ(shop.Coins(), 1000);
    EXPECT_EQ(sw.shown, -100);
    EXPECT_TRUE(popup->closing());
}

// Five lives less three leaves two lit hearts, and 300 - 120 leaves 180 coins. Once the hearts are
// full the button is disabled, so a second press has nothing to buy.
TEST(LivesShop, RefillPaysOnceAndFillsTheHearts) {
    Shop shop;
    shop.manager->gameConfig.livesRefillCost = 120;
    shop.ctx.prefs->SetInt(Keys::NumCoins, 300);
    shop.manager->livesSystem->RemoveLife();
    shop.manager->livesSystem->RemoveLife();
    shop.manager->livesSystem->RemoveLife();
    // Just over a second passes, taking the countdown from 30:00 to 29:59 before the shop opens.
    shop.Step(61);
    auto* popup = shop.Open<Popups::BuyLivesPopup>("Popups/BuyLivesPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->refillCostText->text, "120");
    EXPECT_EQ(popup->timeToNextLifeText->text, "29:59");
    int lit = 0;
    // The comparison yields 0 or 1, so the sum counts the images that show a lit heart.
    for (auto* image : popup->lifeImages) lit += image->sprite == "Heart";
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE(popup->refillButton->interactable);
    shop.Shot("lives_shop");
    shop.Sounds();
    popup->refillButton->Press();
    shop.Step(10);
    EXPECT_EQ(shop.ctx.prefs->GetInt(Keys::NumLives), 5);
    EXPECT_EQ(shop.Coins(), 180);
    EXPECT_EQ(popup->timeToNextLifeText->text, "Full");
    EXPECT_FALSE(popup->refillButton->interactable);
    EXPECT_GT(Flying(popup->lifeParticles), 0);
    EXPECT_TRUE(Has(shop.Sounds(), "BuyPopButton"));
    lit = 0;
    for (auto* image : popup->lifeImages) lit += image->sprite == "Heart";
    EXPECT_EQ(lit, 5);
}

// 50 coins don't cover 120. The life count stays at 5 - 1 = 4, the coins are untouched and the
// only sound is the click.
TEST(LivesShop, WithoutTheCoinsTheRefillClosesTheShop) {
    Shop shop;
    shop.manager->gameConfig.livesRefillCost = 120;
    shop.ctx.prefs->SetInt(Keys::NumCoins, 50);
    shop.manager->livesSystem->RemoveLife();
    auto* popup = shop.Open<Popups::BuyLivesPopup>("Popups/BuyLivesPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->refillButton->interactable);
    EXPECT_FLOAT_EQ(popup->refillCostText->color.r, 0.9f);
    shop.Sounds();
    // The button is disabled, so the handler is called directly to reach its own check of the
    // coins.
    popup->OnRefillButtonPressed();
    EXPECT_TRUE(popup->closing());
    EXPECT_EQ(shop.Sounds(), std::vector<std::string>{"Button"});
    EXPECT_EQ(shop.ctx.prefs->GetInt(Keys::NumLives), 4);
    EXPECT_EQ(shop.Coins(), 50);
}

// The popup lights five hearts even when the limit is seven. Whether lives are full has to be
// judged by the count against maxLives, and already on opening, as no life changes while the popup
// is shown.
TEST(LivesShop, SevenFullLivesLightFiveHeartsAndDisableTheRefillAtStart) {
    Shop shop;
    shop.manager->gameConfig.maxLives = 7;
    shop.ctx.prefs->SetInt(Keys::NumLives, 7);
    shop.ctx.prefs->SetInt(Keys::NumCoins, 1000);
    auto* popup = shop.Open<Popups::BuyLivesPopup>("Popups/BuyLivesPopup");
    ASSERT_NE(popup, nullptr);
    int lit = 0;
    for (auto* image : popup->lifeImages) lit += image->sprite == "Heart";
    EXPECT_EQ(lit, 5);
    EXPECT_FALSE(popup->refillButton->interactable);
    EXPECT_EQ(popup->refillButtonImage->sprite, popup->refillButtonDisabledSprite);
}

TEST(CoinsShop, RowsShowTheirOffersAndAPurchaseCreditsAtOnce) {
    Shop shop;
    // A reference to the manager's own configuration, so replacing the offers changes what the
    // popup builds its rows from. It has to happen before the popup opens.
    auto& items = shop.manager->gameConfig.iapItems;
    items.clear();
    items.push_back({"a", 100, 0, false, false, CoinIcon::VerySmall});
    // Carries both flags on purpose, to show which badge is chosen when an offer is marked as most
    // popular and as best value.
    items.push_back({"b", 1200, 20, true, true, CoinIcon::MediumLarge});
    items.push_back({"c", 6000, 40, false, true, CoinIcon::VeryLarge});
    shop.ctx.prefs->SetInt(Keys::NumCoins, 1234);
    auto* popup = shop.Open<Popups::BuyCoinsPopup>("Popups/BuyCoinsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->numCoinsText->text, "1,234");
    std::vector<Popups::IapRow*> rows;
    // The rows are expected in the order of the offers, so rows[1] is the one with 1200 coins.
    popup->iapItemsParent->gameObject()->GetComponentsInChildren<Popups::IapRow>(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->numCoinsText->text, "100");
    EXPECT_FALSE(rows[0]->discount->activeSelf()) << "discount 0 shows no badge";
    EXPECT_FALSE(rows[0]->mostPopular->activeSelf());
    EXPECT_FALSE(rows[0]->bestValue->activeSelf());
    EXPECT_TRUE(rows[1]->mostPopular->activeSelf()) << "most popular wins over best value";
    EXPECT_FALSE(rows[1]->bestValue->activeSelf());
    EXPECT_EQ(rows[1]->discountText->text, "20%");
    EXPECT_EQ(rows[1]->coinsImage->sprite, "Coins_MediumLarge");
    EXPECT_FALSE(rows[2]->mostPopular->activeSelf());
    EXPECT_TRUE(rows[2]->bestValue->activeSelf());
    for (auto* row : rows) EXPECT_EQ(row->priceText->text, "Free") << "credited at once, never paid for";
    shop.Shot("coins_shop");
    shop.Sounds();
    rows[1]->OnPurchaseButtonPressed();
    // No frame runs between the purchase and these checks: the balance and the counter must change
    // within the call itself, 1234 + 1200 = 2434.
    EXPECT_EQ(shop.Coins(), 2434);
    EXPECT_EQ(popup->numCoinsText->text, "2,434");
    EXPECT_GT(Flying(popup->coinsParticles), 0);
    // Taken once and kept, because two checks need the same list and taking the log is what clears
    // it for the next call.
    const auto sounds = shop.Sounds();
    EXPECT_TRUE(Has(sounds, "CoinsPopButton"));
    EXPECT_TRUE(Has(sounds, "Button"));
}

// Starts with full lives, where the lives button must do nothing, then removes one and expects the
// same button to open the shop.
TEST(EconomyBars, BarsFollowEveryChangeAndTheLivesButtonOpensTheShopOnlyWhenALifeIsMissing) {
    Shop shop("LevelScene");
    shop.ctx.prefs->SetInt(Keys::NumCoins, 1500);
    auto* coinsBar = Templates::MakeBuyCoinsBar(shop.scene->canvas->transform(), -240, -90);
    auto* livesBar = Templates::MakeBuyLivesBar(shop.scene->canvas->transform(), 240, -90);
    // The bars get one frame before their texts are read; later changes must show without a
    // further frame.
    shop.Step(1);
    EXPECT_EQ(coinsBar->numCoinsText->text, "1,500");
    EXPECT_EQ(livesBar->numLivesText->text, "5");
    EXPECT_EQ(livesBar->timeToNextLifeText->text, "Full");
    EXPECT_EQ(livesBar->buttonImage->sprite, livesBar->disabledButtonSprite);
    EXPECT_EQ(livesBar->buttonIcon->sprite, "Icon_Tick") << "no \"+\" while it can buy nothing";
    livesBar->OnBuyButtonPressed();
    shop.Step(2);
    EXPECT_EQ(shop.scene->FindPopup<Popups::BuyLivesPopup>(), nullptr);

    // 1500 - 499 = 1001 was chosen with a zero after the comma, so a thousands group that lost its
    // padding would show up as "1,1".
    shop.manager->coinsSystem->SpendCoins(499);
    EXPECT_EQ(coinsBar->numCoinsText->text, "1,001");
    shop.manager->livesSystem->RemoveLife();
    EXPECT_EQ(livesBar->numLivesText->text, "4");
    EXPECT_EQ(livesBar->timeToNextLifeText->text, "30:00");
    EXPECT_EQ(livesBar->buttonImage->sprite, livesBar->enabledButtonSprite);
    EXPECT_EQ(livesBar->buttonIcon->sprite, "Icon_Plus");
    // Without any change in the number of lives, the countdown text must still move on as time
    // passes.
    shop.Step(61);
    EXPECT_EQ(livesBar->timeToNextLifeText->text, "29:59");
    shop.Shot("bars");
    livesBar->OnBuyButtonPressed();
    shop.Step(2);
    EXPECT_NE(shop.scene->FindPopup<Popups::BuyLivesPopup>(), nullptr);
    coinsBar->OnBuyButtonPressed();
    shop.Step(2);
    EXPECT_NE(shop.scene->FindPopup<Popups::BuyCoinsPopup>(), nullptr);
}

namespace {
// Finds the coins by object name, so the name must match the one the flight gives them. Destroyed
// objects are skipped, as they can still be in the context's list.
std::vector<RectTransform*> FlyingCoins(Context& ctx) {
    std::vector<RectTransform*> out;
    for (const auto& o : ctx.objects())
        if (!o->isDestroyed() && o->name == "FlyingCoin") out.push_back(o->GetComponent<RectTransform>());
    return out;
}
}  // namespace

// Coins bought fly from the pack to the shop's counter, land there and are gone; the
// more coins, the more fly (3 to 8). With reduced motion only the counter pops.
TEST(CoinFlight, CollectedCoinsFlyToTheCounterAndLand) {
    // Samples the lower bound (0 and 20 give 3), a value in between (100 gives 4) and the upper
    // bound (550 and 6000 give 8). The 550 matters again below, where a purchase of that size must
    // launch 8 coins.
    struct Case {
        int amount, coins;
    } counts[] = {{0, 3}, {20, 3}, {100, 4}, {550, 8}, {6000, 8}};
    for (const auto& c : counts) EXPECT_EQ(UI::CoinFlight::CoinsFor(c.amount), c.coins) << c.amount;

    for (const bool reduced : {false, true}) {
        Shop shop("LevelScene");
        shop.ctx.accessibility.reducedMotion = reduced;
        auto& items = shop.manager->gameConfig.iapItems;
        items.clear();
        items.push_back({"a", 550, 0, false, false, CoinIcon::Small});
        auto* popup = shop.Open<Popups::BuyCoinsPopup>("Popups/BuyCoinsPopup");
        ASSERT_NE(popup, nullptr);
        shop.Step(40);  // opened
        std::vector<Popups::IapRow*> rows;
        popup->iapItemsParent->gameObject()->GetComponentsInChildren<Popups::IapRow>(rows);
        ASSERT_EQ(rows.size(), 1u);
        rows[0]->OnPurchaseButtonPressed();
        // Read before any frame runs, so the flight must start within the purchase call.
        const auto flying = FlyingCoins(shop.ctx);
        ASSERT_EQ(flying.size(), reduced ? 0u : 8u) << "reduced motion " << reduced;
        auto* counter = popup->numCoinsText->GetComponent<RectTransform>();
        if (!reduced) {
            // A third of a second in, the first coin must still be more than one unit from the
            // counter. Both positions are taken in canvas space so that they can be compared.
            shop.Step(20);
            const Vec2 to = counter->CanvasPosition(), first = flying.front()->CanvasPosition();
            EXPECT_GT(std::hypot(first.x - to.x, first.y - to.y), 1.0f) << "on its way";
        }
        // Waits out one flight plus a stagger for each of the eight coins, turned from seconds
        // into frames at 60 a second. The 30 frames on top cover the fraction lost in the cast and
        // the counter's pop.
        shop.Step(static_cast<int>((UI::CoinFlight::kFlightTime + 8 * UI::CoinFlight::kStagger) * 60) + 30);
        EXPECT_TRUE(FlyingCoins(shop.ctx).empty()) << "landed and gone";
        EXPECT_FLOAT_EQ(counter->transform()->localScale.x, 1.0f) << "the counter settles after its pop";
        // The test sets no balance, so 200 is what a new game starts with. The total is 750 in
        // both modes: reduced motion changes the show, not the credit.
        EXPECT_EQ(shop.Coins(), 200 + 550);
    }
}
