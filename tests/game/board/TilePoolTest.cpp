/*
 * Tests how a piece or an explosion finds its object pool, and how an explosion's colour runs over
 * time. The first test fills some pool fields of a switched-off object, wakes it and then looks
 * each pool up by colour, stripe direction, block or collectable. The second sets up the real
 * templates without a screen, takes bursts from them and steps the context by sixtieths of a
 * second, reading the sprite's colour along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Context.h"
#include "game/common/pieces/TilePool.h"
#include "game/templates/GameSetup.h"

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
    // Every call makes a pool of its own on a new object, so the pointers all differ and a lookup
    // that lands on a neighbouring field fails.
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
    // Waking comes only after the last field is set; lookups before this point would not test what
    // a running game sees.
    g->SetActive(true);

    EXPECT_EQ(tiles->GetCandyPool(CandyColor::Yellow), yellow);
    EXPECT_EQ(tiles->GetStripedCandyPool(StripeDirection::Vertical, CandyColor::Green), greenV);
    EXPECT_EQ(tiles->GetStripedCandyPool(StripeDirection::Horizontal, CandyColor::Orange), orangeH);
    // Green has only its vertical pool set, so the horizontal lookup gives null instead of falling
    // back to the other direction.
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
    // Six TilePool fields were set above; unset ones are not listed, nor are the four of FxPool.
    EXPECT_EQ(tiles->AllPools().size(), 6u);
}

// A burst starts in its own light colours and turns to the colour of what exploded as it
// fades, so that it never reads as grey; taken again from its pool it starts afresh.
TEST(Effects, ABurstKeepsTheColourOfWhatExploded) {
    Context ctx;
    ContextScope scope{ctx};
    Quillfen::Game::Templates::SetUpHeadless(ctx, QUILLFEN_TEST_ASSETS);
    ctx.Step(1 / 60.0f);
    for (const char* colour : {"Blue", "Red", "Yellow"}) {
        GameObject* burst = ctx.templates.Instantiate(std::string("Game/") + colour + "CandyExplosion");
        ASSERT_NE(burst, nullptr) << colour;
        // Read before any step, as the colour the sprite must have reached half a second later.
        const Color tint = burst->GetComponent<ParticleSystem>()->startColor;
        auto* sprite = burst->GetComponent<SpriteRenderer>();
        // The second round reuses the same object: if waking it did not reset the colour, it would
        // start at the tint and miss the bright check.
        for (int round = 0; round < 2; ++round) {
            burst->SetActive(true);
            ctx.Step(1 / 60.0f);
            // The smallest channel is above 0.85, so all three are: close to white whatever the
            // tint.
            EXPECT_GT(std::min({sprite->color.r, sprite->color.g, sprite->color.b}), 0.85f)
                << colour << ": bright at first";
            for (int i = 0; i < 30; ++i) ctx.Step(1 / 60.0f);
            EXPECT_NEAR(sprite->color.r, tint.r, 0.01f) << colour;
            EXPECT_NEAR(sprite->color.g, tint.g, 0.01f) << colour;
            EXPECT_NEAR(sprite->color.b, tint.b, 0.01f) << colour;
            burst->SetActive(false);  // back to its pool
        }
    }
}
