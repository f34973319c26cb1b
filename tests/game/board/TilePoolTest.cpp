#include <gtest/gtest.h>

#include "engine/scene/Context.h"
#include "game/common/pieces/TilePool.h"

using namespace Quillfen::Engine;
using namespace Quillfen::Game::Common;
using Quillfen::Core::ObjectPool;

TEST(PoolCatalogues, LookupsFollowTheEnumerationOrder) {
    Context ctx;
    GameObject* g = ctx.CreateObject("pools");
    g->SetActive(false);  // fields are set before the component wakes, as a template does
    auto* tiles = g->AddComponent<TilePool>();
    auto* fx = g->AddComponent<FxPool>();
    std::vector<ObjectPool*> made;
    auto pool = [&] {
        made.push_back(ctx.CreateObject("p")->AddComponent<ObjectPool>());
        return made.back();
    };
    ObjectPool* const yellow = tiles->yellowCandyPool = pool();
    ObjectPool* const greenV = tiles->greenVerticalStripedCandyPool = pool();
    ObjectPool* const orangeH = tiles->orangeHorizontalStripedCandyPool = pool();
    ObjectPool* const purpleW = tiles->purpleWrappedCandyPool = pool();
    ObjectPool* const chocolate = tiles->chocolatePool = pool();
    ObjectPool* const watermelon = tiles->watermelonPool = pool();
    ObjectPool* const syrup = fx->syrupExplosion = pool();
    ObjectPool* const marsh = fx->marshmallowExplosion = pool();
    ObjectPool* const red = fx->redCandyExplosion = pool();
    ObjectPool* const vLine = fx->verticalStripedCandyExplosion = pool();
    g->SetActive(true);

    EXPECT_EQ(tiles->GetCandyPool(CandyColor::Yellow), yellow);
    EXPECT_EQ(tiles->GetStripedCandyPool(StripeDirection::Vertical, CandyColor::Green), greenV);
    EXPECT_EQ(tiles->GetStripedCandyPool(StripeDirection::Horizontal, CandyColor::Orange), orangeH);
    EXPECT_EQ(tiles->GetStripedCandyPool(StripeDirection::Horizontal, CandyColor::Green), nullptr);
    EXPECT_EQ(tiles->GetWrappedCandyPool(CandyColor::Purple), purpleW);
    EXPECT_EQ(tiles->GetSpecialBlockPool(SpecialBlockType::Chocolate), chocolate);
    EXPECT_EQ(tiles->GetCollectablePool(CollectableType::Watermelon), watermelon);
    EXPECT_EQ(fx->GetCandyExplosionPool(CandyColor::Red), red);
    EXPECT_EQ(fx->GetStripedCandyExplosionPool(StripeDirection::Vertical), vLine);
    EXPECT_EQ(fx->GetElementExplosion(ElementType::Syrup1), syrup) << "both syrups share one effect";
    EXPECT_EQ(fx->GetElementExplosion(ElementType::Syrup2), syrup);
    EXPECT_EQ(fx->GetElementExplosion(ElementType::None), nullptr);
    EXPECT_EQ(fx->GetSpecialBlockExplosion(SpecialBlockType::Marshmallow), marsh);
    EXPECT_EQ(fx->GetSpecialBlockExplosion(SpecialBlockType::Unbreakable), nullptr);
    EXPECT_EQ(tiles->AllPools().size(), 6u);
}
