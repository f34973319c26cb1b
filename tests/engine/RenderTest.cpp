#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/motion/Animator.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Context.h"
#include "engine/services/FontLocator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Quillfen::Engine;

namespace {

std::filesystem::path FixtureRoot() { return QUILLFEN_TEST_FIXTURES; }

// Interface items from outside the world, as the UI adds them.
struct ItemsSystem : EngineSystem {
    // The items stay until a test changes them, so they are added again for each draw list that is
    // built.
    DrawList items;
    void CollectDraw(DrawList& out) override { out.insert(out.end(), items.begin(), items.end()); }
};

struct Pixel {
    int r, g, b;
};

Pixel At(SDL_Surface* s, int x, int y) {
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
    if (argb != s) SDL_FreeSurface(argb);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Compares channel by channel, which leaves room for the small differences that filtering and
// blending make.
bool Near(Pixel p, Pixel q, int tolerance = 8) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

// A 540 x 960 headless scene: orthographic size 4.8, so one world unit is 100 pixels.
struct Scene {
    Context ctx;
    // Declared after the context, so it is destroyed before the context it was built on.
    std::unique_ptr<HeadlessPlatform> platform;
    // A plain pointer, as is the one below: the context owns both the camera's object and the
    // system.
    Camera* camera = nullptr;
    ItemsSystem* ui = nullptr;

    Scene() {
        ctx.assets.SetRoot(FixtureRoot());
        platform = std::make_unique<HeadlessPlatform>(ctx);
        GameObject* cam = ctx.CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 4.8f;
        camera->backgroundColor = Color::Hex(0x0000FF);
        auto owned = std::make_unique<ItemsSystem>();
        // The pointer is taken before the move, because afterwards the unique_ptr is empty.
        ui = owned.get();
        ctx.AddSystem(std::move(owned));
    }
    // The name serves both as the object's name and as the sprite to draw. Positions are in world
    // units with y upwards, so {0, 2} lands 200 px above the centre of the screen.
    SpriteRenderer* Sprite(const std::string& name, Vec2 at, int order = 0) {
        GameObject* g = ctx.CreateObject(name);
        g->transform()->localPosition = at;
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = name;
        sr->sortingOrder = order;
        return sr;
    }
    Renderer& renderer() { return platform->renderer(); }
    // Builds the draw list itself and hands it to Draw, so a test gets a picture without stepping
    // the context or going through Render's check for changes. The surface belongs to the
    // platform: callers must not free it, and the next frame overwrites it.
    SDL_Surface* Frame() {
        DrawList list;
        DrawListBuilder().Build(ctx, list);
        renderer().Draw(list, ctx.assets, true);
        return platform->surface();
    }
};

}  // namespace

TEST(Render, ScreenshotOfARedSpriteOnBlue) {
    Scene scene;
    scene.Sprite("Red", {0, 0});
    const std::string path = testing::TempDir() + "quillfen_render_red.png";
    ASSERT_TRUE(scene.platform->SaveScreenshot(scene.ctx, path));

    // The file is loaded again through SDL_image, so the check covers the written PNG and not just
    // the surface in memory.
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    EXPECT_TRUE(Near(At(png, 270, 480), {255, 0, 0}));
    EXPECT_TRUE(Near(At(png, 270 + 45, 480 - 45), {255, 0, 0})) << "the 100 px square reaches 50 px out";
    // The samples stay a few pixels away from the edge at 50 px, 45 inside and 56 outside, so
    // smoothing along the edge cannot upset them.
    EXPECT_TRUE(Near(At(png, 270 + 56, 480), {0, 0, 255})) << "and no further";
    EXPECT_TRUE(Near(At(png, 2, 2), {0, 0, 255}));
    EXPECT_TRUE(Near(At(png, 537, 957), {0, 0, 255}));
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
}

TEST(Render, SpritesFollowTransformAndFlipAndDrawInSortingThenCreationOrder) {
    Scene scene;
    scene.Sprite("Wide", {0, 2}, 5)->flipX = true;  // green | blue, mirrored
    scene.Sprite("Red", {-1.5f, 0}, 1);
    scene.Sprite("White", {-1.5f, 0}, 1);  // same order, created later: on top
    scene.Sprite("White", {1.5f, 0}, 3);
    scene.Sprite("Red", {1.5f, 0}, 2);  // lower order: below, though created later
    SpriteRenderer* turned = scene.Sprite("Wide", {0, -2}, 0);
    turned->transform()->localRotation = 90.0f;  // green half now at the bottom

    SDL_Surface* s = scene.Frame();
    EXPECT_TRUE(Near(At(s, 270 - 50, 480 - 200), {0, 0, 255})) << "flipped: blue on the left";
    EXPECT_TRUE(Near(At(s, 270 + 50, 480 - 200), {0, 255, 0}));
    EXPECT_TRUE(Near(At(s, 270 - 150, 480), {255, 255, 255}));
    EXPECT_TRUE(Near(At(s, 270 + 150, 480), {255, 255, 255}));
    EXPECT_TRUE(Near(At(s, 270, 480 + 200 + 50), {0, 255, 0})) << "turned a quarter counter-clockwise";
    EXPECT_TRUE(Near(At(s, 270, 480 + 200 - 50), {0, 0, 255}));
}

TEST(Render, StillScreenSkipsDrawingAndAnyChangeDrawsAgain) {
    Scene scene;
    SpriteRenderer* sprite = scene.Sprite("Red", {0, 0});
    scene.Sprite("White", {1, 1}, 2);
    Renderer& r = scene.renderer();
    scene.ctx.Step(1 / 60.0f);
    EXPECT_TRUE(r.Render(scene.ctx));
    scene.ctx.Step(1 / 60.0f);
    EXPECT_FALSE(r.Render(scene.ctx)) << "nothing changed";
    EXPECT_EQ(r.stats().framesSkipped, 1u);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             sprite->transform()->localPosition = {0.5f, 0};
         }},
        {"tinted", [&] { sprite->color = Color::White().WithAlpha(0.5f); }},
        {"reordered", [&] { sprite->sortingOrder = 4; }},
        {"flipped", [&] { sprite->flipY = true; }},
        {"hidden", [&] { sprite->gameObject()->SetActive(false); }},
        {"interface text",
         [&] {
             DrawItem t;
             t.kind = DrawItem::Kind::Text;
             t.text = "Hi";
             t.dst = {0, 0, 200, 50};
             scene.ui->items.push_back(t);
         }},
        {"camera", [&] { scene.camera->backgroundColor = Color::Black(); }},
        {"screen size", [&] { scene.ctx.screenWidth = 400; }},
    };
    for (const Case& c : cases) {
        c.change();
        scene.ctx.Step(1 / 60.0f);
        const uint64_t partial = r.stats().framesPartial;
        EXPECT_TRUE(r.Render(scene.ctx)) << c.what;
        scene.ctx.Step(1 / 60.0f);
        if (r.stats().framesPartial > partial) {
            // Only the changed rectangle was drawn: the first still frame is drawn whole, once.
            EXPECT_TRUE(r.Render(scene.ctx)) << c.what << ", settled";
            scene.ctx.Step(1 / 60.0f);
        }
        EXPECT_FALSE(r.Render(scene.ctx)) << c.what << ", then still";
    }
    r.Invalidate();
    EXPECT_TRUE(r.Render(scene.ctx)) << "an exposed window draws again";
}

TEST(Render, TextDrawsGlyphsWithAnOutlineUnderTheFill) {
    Scene scene;
    ASSERT_TRUE(scene.renderer().text().hasFont()) << "no font found through fontconfig";
    DrawItem t;
    t.kind = DrawItem::Kind::Text;
    t.text = "Level 12";
    t.fontPx = 64;
    t.dst = {20, 100, 500, 120};
    t.color = Color::Hex(0xFFFF00);
    t.outlinePx = 4;
    t.outlineColor = Color::Black();
    scene.ui->items.push_back(t);
    SDL_Surface* s = scene.Frame();

    int fill = 0, outline = 0, outside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const Pixel p = At(s, x, y);
            const bool inBox = x >= 20 && x < 520 && y >= 100 && y < 220;
            if (Near(p, {255, 255, 0}, 30)) (inBox ? fill : outside)++;
            if (Near(p, {0, 0, 0}, 30)) (inBox ? outline : outside)++;
            if (x % 7 == 0) x += 6;  // sample every seventh column
        }
    EXPECT_GT(fill, 60) << "yellow glyph pixels";
    EXPECT_GT(outline, 30) << "black outline pixels";
    EXPECT_EQ(outside, 0) << "nothing outside the box";

    // Wrapping: a narrow box takes more lines.
    TextRenderer& text = scene.renderer().text();
    const auto one = text.Measure("Tap to turn a link", 32, true, 0);
    const auto wrapped = text.Measure("Tap to turn a link", 32, true, 120);
    EXPECT_GT(one.first, 120);
    EXPECT_LE(wrapped.first, 120);
    EXPECT_GT(wrapped.second, 2 * one.second) << "three lines or more";
    // A glyph the game font lacks still has a width (the fallback font draws it).
    EXPECT_GT(text.Measure("\xE2\x86\x92", 32, true, 0).first, 0);

    // Best fit: the largest size down to the least at which the text fits its box.
    struct Case {
        const char* text;
        int w, h;
        float least;
        const char* expect;  // "full", "smaller" or "least"
    };
    const Case cases[] = {
        {"Play", 400, 80, 16, "full"},
        {"Fortschritt zuruecksetzen", 240, 50, 12, "smaller"},
        {"Fortschritt zuruecksetzen", 240, 50, 0, "full"},   // no best fit: the size stays
        {"Fortschritt zuruecksetzen", 40, 20, 24, "least"},  // cannot fit: the least size
    };
    for (const Case& c : cases) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.text = c.text;
        item.fontPx = 40;
        item.minFontPx = c.least;
        item.dst = {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
        const int px = text.FittedPx(item);
        const std::string expect = c.expect;
        if (expect == "full") {
            EXPECT_EQ(px, 40) << c.text;
        } else if (expect == "least") {
            EXPECT_EQ(px, static_cast<int>(c.least)) << c.text;
        } else {
            EXPECT_LT(px, 40) << c.text;
            const auto [w, h] = text.Measure(c.text, static_cast<float>(px), true, static_cast<float>(c.w));
            EXPECT_LE(w, c.w);
            EXPECT_LE(h, c.h);
            const auto [w1, h1] = text.Measure(c.text, static_cast<float>(px + 1), true, static_cast<float>(c.w));
            EXPECT_TRUE(w1 > c.w || h1 > c.h) << "one pixel larger no longer fits";
        }
    }
}

// The font files found last time are used while they are all still there;
// a remembered file that has gone sends the lookup back to the packaged files
// or fontconfig. The font packages' own paths are the files fontconfig picks.
TEST(Render, RememberedFontFilesAreUsedWhileTheyExist) {
    const std::filesystem::path file = testing::TempDir() + "quillfen_fonts/fonts.txt";
    std::filesystem::remove_all(file.parent_path());
    const FontLocator::GameFaces found = FontLocator().FindGameFaces();
    ASSERT_FALSE(found.regular.empty()) << "no font found through fontconfig";
    if (!found.mainFamilyFound) GTEST_SKIP() << "the game's own font is not installed";
    const FontLocator::GameFaces packaged = FontLocator::PackagedGameFaces();
    if (packaged.mainFamilyFound) {
        EXPECT_EQ(packaged.regular, found.regular);
        EXPECT_EQ(packaged.bold, found.bold);
        EXPECT_EQ(packaged.fallbackRegular, found.fallbackRegular);
        EXPECT_EQ(packaged.fallbackBold, found.fallbackBold);
    }
    EXPECT_FALSE(FontLocator::PackagedGameFaces(testing::TempDir() + "quillfen-no-fonts").mainFamilyFound);

    EXPECT_EQ(FontLocator::RememberedGameFaces(file.string()).bold, found.bold);
    // Only what fontconfig had to find is worth a file.
    EXPECT_EQ(std::filesystem::exists(file), !packaged.mainFamilyFound);
    std::filesystem::create_directories(file.parent_path());

    auto remember = [&](const std::string& regular) {
        std::ofstream out(file, std::ios::trunc);
        out << regular << "\n" << found.bold << "\n" << found.fallbackRegular << "\n" << found.fallbackBold << "\n";
    };
    remember(found.fallbackRegular);  // another file that exists: taken as it stands
    EXPECT_EQ(FontLocator::RememberedGameFaces(file.string()).regular, found.fallbackRegular);
    remember(testing::TempDir() + "quillfen-no-such-font.ttf");
    EXPECT_EQ(FontLocator::RememberedGameFaces(file.string()).regular, found.regular);
    // A file that is there but is no font (a picture) would blank every text.
    const std::string notAFont = (FixtureRoot() / "sprites" / "Red.svg").string();
    remember(notAFont);
    EXPECT_EQ(FontLocator::RememberedGameFaces(file.string()).regular, found.regular);
    EXPECT_FALSE(FontLocator::IsFont(notAFont));
    EXPECT_TRUE(FontLocator::IsFont(found.regular));

    // Faces handed to the text renderer are the ones it draws with.
    Scene scene;
    TextRenderer text(scene.renderer().sdl());
    FontLocator::GameFaces given = found;
    given.regular = found.fallbackRegular;
    text.SetFaces(given);
    EXPECT_EQ(text.fontPath(0), found.fallbackRegular);
    // Faces that will not open give way to the spare ones: the text still shows.
    TextRenderer spare(scene.renderer().sdl());
    given.regular = given.bold = notAFont;
    spare.SetFaces(given);
    EXPECT_GT(spare.Measure("Level 1", 40.0f, false, 0.0f).first, 0);
    EXPECT_GT(spare.Measure("Level 1", 40.0f, true, 0.0f).first, 0);
    EXPECT_EQ(spare.fontPath(0), found.fallbackRegular);
    std::filesystem::remove_all(file.parent_path());
}

TEST(Render, FilledImagesCoverTheirShare) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 white, black;  // sample points relative to the 200 px box (0..1)
    };
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.4f}},
        {"radial quarter clockwise from top", FillMethod::Radial360, 0, true, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {"radial quarter anticlockwise", FillMethod::Radial360, 0, false, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {"radial three quarters", FillMethod::Radial360, 0, true, 0.75f, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {"radial from the right", FillMethod::Radial360, 1, true, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
    };
    Scene scene;
    scene.camera->backgroundColor = Color::Black();
    for (const Case& c : cases) {
        DrawItem item;
        item.sprite = "White";
        item.dst = {170, 380, 200, 200};
        item.fill = c.method;
        item.fillOrigin = c.origin;
        item.fillClockwise = c.clockwise;
        item.fillAmount = c.amount;
        scene.ui->items = {item};
        SDL_Surface* s = scene.Frame();
        auto sample = [&](Vec2 at) {
            return At(s, 170 + static_cast<int>(at.x * 200), 380 + static_cast<int>(at.y * 200));
        };
        EXPECT_TRUE(Near(sample(c.white), {255, 255, 255}, 12)) << c.what;
        EXPECT_TRUE(Near(sample(c.black), {0, 0, 0}, 12)) << c.what;
    }
}

TEST(Render, ClipRectanglesAndSolidRects) {
    Scene scene;
    DrawItem panel;
    panel.kind = DrawItem::Kind::Rect;
    panel.dst = {0, 0, 540, 960};
    panel.color = Color::Black().WithAlpha(0.5f);
    DrawItem clipped;
    clipped.sprite = "White";
    clipped.dst = {100, 100, 200, 200};
    clipped.hasClip = true;
    clipped.clip = {100, 100, 100, 200};
    // The panel comes first and so lies under the sprite, which is why the sprite's visible part
    // is pure white and not darkened.
    scene.ui->items = {panel, clipped};
    SDL_Surface* s = scene.Frame();
    // Black at half strength over blue leaves half of 255, about 128.
    EXPECT_TRUE(Near(At(s, 10, 10), {0, 0, 128}, 3)) << "half-dark panel over blue";
    EXPECT_TRUE(Near(At(s, 150, 200), {255, 255, 255}));
    // The sprite spans columns 100 to 300, but the clip ends at 200. Column 250 therefore shows
    // the panel, while column 150 above shows the sprite.
    EXPECT_TRUE(Near(At(s, 250, 200), {0, 0, 128}, 3)) << "clipped away";
}

TEST(Render, SpriteSizesComeFromTheAssetAndBoundsFollowTheTransform) {
    Context ctx;
    ctx.assets.SetRoot(FixtureRoot());
    struct Case {
        const char* sprite;
        Vec2 native;
    };
    for (const Case& c : {Case{"Red", {100, 100}}, Case{"Wide", {200, 100}}, Case{"ViewBoxOnly", {64, 32}},
                          Case{"Tiny", {3, 2}}, Case{"Missing", {0, 0}}}) {
        // A sprite that does not exist reports a size of zero instead of failing.
        EXPECT_EQ(SpriteNativeSize(ctx.assets, c.sprite), c.native) << c.sprite;
    }
    // The width must not be taken from stroke-width, either kind of quote is accepted, and the
    // attributes may come in any order. Points are converted at 96 / 72, so 12.5pt is about 16.67
    // px, while 10px stays 10.
    EXPECT_EQ(SpriteInfo::ParseSvgSize(R"(<svg stroke-width="3" height='12.5pt' width="10px">)"),
              (Vec2{10, 12.5f * 96 / 72}));

    GameObject* parent = ctx.CreateObject("board");
    parent->transform()->localPosition = {1, 1};
    parent->transform()->localScale = {2, 2};
    GameObject* g = ctx.CreateObject("piece", parent->transform());
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = "Wide";
    // 200 x 100 px at 100 px per unit is 2 x 1 units. The parent's scale is not part of this size.
    EXPECT_EQ(sr->DrawSize(), (Vec2{2.0f, 1.0f}));
    // The bounds do include the parent: 2 x 1 doubled is 4 x 2, centred on (1, 1), so the lower
    // corner is at (1 - 2, 1 - 1) = (-1, 0).
    Rect b = sr->bounds();
    EXPECT_NEAR(b.x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.w, 4.0f, 1e-4f);
    EXPECT_NEAR(b.h, 2.0f, 1e-4f);
    g->transform()->localRotation = 90.0f;
    b = sr->bounds();
    EXPECT_NEAR(b.w, 2.0f, 1e-4f);
    EXPECT_NEAR(b.h, 4.0f, 1e-4f);
    g->transform()->localRotation = 45.0f;
    // Turned by 45 degrees, a 4 x 2 box spans (4 + 2) / sqrt(2), about 4.24 units.
    EXPECT_NEAR(sr->bounds().w, 6.0f / std::sqrt(2.0f), 1e-3f);
    sr->size = {1, 1};
    g->transform()->localRotation = 0;
    // One unit of explicit size times the parent's scale of 2.
    EXPECT_NEAR(sr->bounds().w, 2.0f, 1e-4f) << "an explicit size wins over the native one";
}

TEST(Render, SpriteTexturesAreSizedToTheDrawAndBounded) {
    Scene scene;
    SpriteTextures& cache = scene.renderer().sprites();
    cache.BeginFrame(-1);
    struct Case {
        const char* sprite;
        float w, h;
        int texW, texH;
    };
    auto expectSizes = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SDL_Texture* t = cache.Get(scene.ctx.assets, c.sprite, c.w, c.h).texture;
            ASSERT_NE(t, nullptr) << c.sprite;
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            EXPECT_EQ(w, c.texW) << c.sprite << " " << c.w;
            EXPECT_EQ(h, c.texH) << c.sprite << " " << c.h;
        }
    };
    expectSizes({Case{"Badge", 60, 60, 60, 60}, Case{"Badge", 59.6f, 59.6f, 60, 60}, Case{"Badge", 37, 37, 37, 37},
                 Case{"Wide", 90, 45, 90, 45}, Case{"Wide", 100, 100, 200, 100} /* squashed: the larger scale */,
                 Case{"Tiny", 50, 50, 3, 2} /* a PNG keeps its size */});

    SpriteTextures small(scene.renderer().sdl(), 4);
    for (float px = 10; px < 100; px += 10) ASSERT_NE(small.Get(scene.ctx.assets, "Badge", px, px).texture, nullptr);
    EXPECT_EQ(small.textureCount(), 4u) << "least recently used sizes go";
    EXPECT_EQ(small.Get(scene.ctx.assets, "Missing", 10, 10).texture, nullptr);

    // Out of time for the frame, a cached size stands in; a sprite never seen still rasterises.
    cache.BeginFrame(0);
    EXPECT_TRUE(cache.Get(scene.ctx.assets, "Red", 50, 50).exact);
    const auto stand = cache.Get(scene.ctx.assets, "Badge", 90, 90);
    EXPECT_FALSE(stand.exact);
    EXPECT_NE(stand.texture, nullptr);

    // Drawn far beyond the screen: the texture stops at twice the screen's longer side and the copy stretches.
    cache.BeginFrame(-1, 540, 960);
    expectSizes({Case{"Badge", 3000, 2000, 1920, 1920}, Case{"Wide", 2904, 1936, 1920, 960},
                 Case{"Wide", 1200, 600, 1200, 600} /* a background wider than the screen stays exact */});
}

namespace {

// The pixels of a texture copied 1:1 to the top left of the renderer's target.
std::vector<uint32_t> TexturePixels(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Clearing to transparent first keeps what was drawn before from showing through the texture's
    // transparent parts. The target's old picture is lost, and the texture must fit inside the
    // target for its pixels to be read back.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer, &dst, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

std::string ReadBytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t FilesIn(const std::filesystem::path& dir) {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

}  // namespace

// A big picture rasterised once is copied back from its file on the next
// start with the same pixels; small ones, later sizes and broken files are
// rasterised as before.
TEST(Render, BigRasterisationsAreKeptOnDiskAndComeBackExactly) {
    Scene scene;
    SDL_Renderer* sdl = scene.renderer().sdl();
    const std::filesystem::path dir = testing::TempDir() + "quillfen_sprite_cache";
    std::filesystem::remove_all(dir);
    std::vector<uint32_t> fresh;
    {
        SpriteTextures first(sdl);
        first.SetDiskCache(dir.string());
        first.BeginFrame(-1, 540, 960);
        SDL_Texture* t = first.Get(scene.ctx.assets, "Badge", 300, 300).texture;
        ASSERT_NE(t, nullptr);
        fresh = TexturePixels(sdl, t);
        EXPECT_EQ(FilesIn(dir), 0u) << "written once the frame is up, not while it is drawn";
        first.WritePendingCache();
        EXPECT_EQ(FilesIn(dir), 1u);
        ASSERT_NE(first.Get(scene.ctx.assets, "Badge", 100, 100).texture, nullptr);
        ASSERT_NE(first.Get(scene.ctx.assets, "Badge", 400, 400).texture, nullptr);
        first.WritePendingCache();
        EXPECT_EQ(FilesIn(dir), 1u) << "neither a small picture nor a later size is written";
    }
    // The same file shipped in a read-only folder: copied, and nothing written in the player's.
    const std::filesystem::path shipped = testing::TempDir() + "quillfen_sprite_cache_shipped";
    const std::filesystem::path mine = testing::TempDir() + "quillfen_sprite_cache_mine";
    std::filesystem::remove_all(shipped);
    std::filesystem::remove_all(mine);
    std::filesystem::copy(dir, shipped);
    for (const auto& [size, copied] : {std::pair{300, true}, std::pair{320, false}}) {
        SCOPED_TRACE(size);
        SpriteTextures start(sdl);
        start.SetDiskCache(mine.string());
        start.SetShippedCaches({(testing::TempDir() + "quillfen-no-such-folder").c_str(), shipped.string()});
        start.BeginFrame(-1, 540, 960);
        SDL_Texture* t =
            start.Get(scene.ctx.assets, "Badge", static_cast<float>(size), static_cast<float>(size)).texture;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(start.rasterisations(), copied ? 0 : 1) << "another size is rasterised";
        if (copied) {
            EXPECT_EQ(TexturePixels(sdl, t), fresh);
        }
        start.WritePendingCache();
        EXPECT_EQ(FilesIn(mine), copied ? 0u : 1u);
        EXPECT_EQ(FilesIn(shipped), 1u);
    }
    std::filesystem::remove_all(shipped);
    std::filesystem::remove_all(mine);
    {
        SpriteTextures again(sdl);
        again.SetDiskCache(dir.string());
        again.BeginFrame(-1, 540, 960);
        SDL_Texture* t = again.Get(scene.ctx.assets, "Badge", 300, 300).texture;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(again.rasterisations(), 0);
        EXPECT_EQ(TexturePixels(sdl, t), fresh);
    }
    // A file cut short (a start stopped while writing it, a full disk) is rasterised again.
    const auto file = std::filesystem::directory_iterator(dir)->path();
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    {
        SpriteTextures broken(sdl);
        broken.SetDiskCache(dir.string());
        broken.BeginFrame(-1, 540, 960);
        SDL_Texture* t = broken.Get(scene.ctx.assets, "Badge", 300, 300).texture;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(broken.rasterisations(), 1);
        EXPECT_EQ(TexturePixels(sdl, t), fresh);
    }
    std::filesystem::remove_all(dir);

    // At rest, the sizes the last frame did not use go.
    SpriteTextures settle(sdl);
    settle.BeginFrame(-1, 540, 960);
    for (float px : {10.0f, 20.0f, 30.0f}) ASSERT_NE(settle.Get(scene.ctx.assets, "Badge", px, px).texture, nullptr);
    settle.BeginFrame(-1, 540, 960);
    ASSERT_NE(settle.Get(scene.ctx.assets, "Badge", 30, 30).texture, nullptr);
    ASSERT_NE(settle.Get(scene.ctx.assets, "Wide", 40, 20).texture, nullptr);
    settle.DropUnusedThisFrame();
    EXPECT_EQ(settle.textureCount(), 2u);
    EXPECT_TRUE(settle.Get(scene.ctx.assets, "Badge", 30, 30).exact);
}

// Links planted in the cache folder under a picture's name and its temporary's, pointing out
// of the folder: neither is followed, the picture is rasterised and its file written in place.
TEST(Render, TheDiskCacheNeverWritesThroughALink) {
    Scene scene;
    SDL_Renderer* sdl = scene.renderer().sdl();
    const std::filesystem::path dir = testing::TempDir() + "quillfen_sprite_cache_links";
    const std::filesystem::path outside = testing::TempDir() + "quillfen_sprite_cache_outside";
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    auto rasterise = [&] {
        SpriteTextures cache(sdl);
        cache.SetDiskCache(dir.string());
        cache.BeginFrame(-1, 540, 960);
        EXPECT_NE(cache.Get(scene.ctx.assets, "Badge", 300, 300).texture, nullptr);
        cache.WritePendingCache();
        return cache.rasterisations();
    };
    ASSERT_EQ(rasterise(), 1);
    ASSERT_EQ(FilesIn(dir), 1u);
    const std::string name = std::filesystem::directory_iterator(dir)->path().filename().string();
    const std::string picture = ReadBytesOf(dir / name);
    std::filesystem::copy_file(dir / name, outside / name);  // a valid picture is not read through a link either
    std::filesystem::remove(dir / name);
    std::ofstream(outside / (name + ".part")) << "not the game's";
    for (const std::string& planted : {name, name + ".part"})
        std::filesystem::create_symlink(outside / planted, dir / planted);

    EXPECT_EQ(rasterise(), 1);
    EXPECT_EQ(ReadBytesOf(outside / (name + ".part")), "not the game's");
    EXPECT_EQ(ReadBytesOf(outside / name), picture);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / name));
    EXPECT_EQ(ReadBytesOf(dir / name), picture);
    EXPECT_EQ(FilesIn(dir), 2u) << "the picture and the planted link, no temporary";
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(outside);
}

// Only the rectangle around what changed is drawn again, and the picture is
// the one a whole redraw gives: moving, turning, scaling and fading sprites
// over turned and stretched neighbours.
TEST(Render, ChangedRectanglesGiveTheSamePixelsAsAWholeFrame) {
    Scene scene;
    SpriteRenderer* mover = scene.Sprite("Red", {-1, 0}, 3);
    SpriteRenderer* turned = scene.Sprite("White", {0, 0}, 1);
    turned->transform()->localRotation = 30.0f;
    SpriteRenderer* stretched = scene.Sprite("Red", {0.4f, 0.3f}, 2);
    stretched->size = {1.7f, 0.9f};
    SpriteRenderer* far = scene.Sprite("White", {1.5f, -3}, 0);
    std::vector<SpriteRenderer*> crowd;  // more than a few changes at once
    for (int i = 0; i < 90; ++i) {
        crowd.push_back(scene.Sprite(
            "Badge", {-2.4f + 0.5f * static_cast<float>(i % 10), 1.2f + 0.3f * static_cast<float>(i / 10)}, 4));
        crowd.back()->size = {0.3f, 0.3f};
    }
    DrawItem label;  // a text over the sprites, with an outline
    label.kind = DrawItem::Kind::Text;
    label.text = "Score 120";
    label.dst = {150, 420, 240, 60};
    label.fontPx = 40;
    label.outlinePx = 3;
    label.outlineColor = Color::Hex(0x402060);
    scene.ui->items.push_back(label);
    Renderer& r = scene.renderer();
    // Every picture at its exact size, however loaded the machine: a stand-in size would
    // make the next frame a whole one.
    r.rasterBudgetMs = -1.0;
    scene.ctx.Step(1 / 60.0f);
    ASSERT_TRUE(r.Render(scene.ctx));
    SDL_Surface* s = scene.platform->surface();
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    std::vector<uint8_t> partial(bytes);
    const std::function<void()> steps[] = {
        [&] {
            mover->transform()->localPosition = {-0.6f, 0.1f};
        },
        [&] { mover->transform()->localRotation = 90.0f; },
        [&] {
            mover->transform()->localScale = {1.1f, 1.1f};
        },
        [&] { mover->color = Color::White().WithAlpha(0.4f); },
        [&] { turned->transform()->localRotation = 47.0f; },
        [&] { stretched->gameObject()->SetActive(false); },
        [&] {  // two places at once, far apart
            mover->transform()->localPosition = {-1.2f, 0.3f};
            far->transform()->localPosition = {1.6f, -2.8f};
        },
        [&] { scene.ui->items[0].text = "Score 1440"; },  // a text changes: its old glyphs go too
        [&] { scene.ui->items[0].color.a = 0.5f; },
        [&] {
            scene.ui->items[0].dst.y += 7;
            scene.ui->items[0].rotation = 12;
        },
        [&] {  // a crowd moves at once
            for (SpriteRenderer* c : crowd) c->transform()->localPosition += Vec2{0.05f, 0.07f};
        },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        scene.ctx.Step(1 / 60.0f);
        const uint64_t before = r.stats().framesPartial;
        ASSERT_TRUE(r.Render(scene.ctx));
        EXPECT_EQ(r.stats().framesPartial, before + 1) << "step " << i << " drew a rectangle";
        std::memcpy(partial.data(), s->pixels, bytes);
        r.Invalidate();
        ASSERT_TRUE(r.Render(scene.ctx));
        EXPECT_EQ(std::memcmp(partial.data(), s->pixels, bytes), 0) << "step " << i;
    }
}

// A picture taller than two tiles is drawn by rows of tiles, made only where it shows,
// and meets itself without a seam: the pixels are those of the picture rasterised whole.
TEST(Render, ATallPictureIsDrawnInTilesThatMeetWithoutASeam) {
    Scene scene;
    // Opaque, with a gradient and slanted edges running across every tile boundary.
    scene.ctx.assets.AddGeneratedSprite(
        "Tall",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="1000" viewBox="0 0 100 1000">)svg"
        R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
        R"svg(<stop offset="0%" stop-color="#ff2000"/><stop offset="100%" stop-color="#00a0ff"/></linearGradient></defs>)svg"
        R"svg(<rect width="100" height="1000" fill="url(#g)"/>)svg"
        R"svg(<path d="M0 0 L100 330 L0 660 L100 1000" fill="none" stroke="#ffffff" stroke-width="7"/></svg>)svg");
    DrawItem tall;
    tall.sprite = "Tall";
    tall.dst = {20, -100, 200, 2000};  // tiles of 512 rows from y = -100: three of four show
    scene.ui->items.push_back(tall);
    Renderer& r = scene.renderer();
    const long before = r.sprites().rasterisations();
    SDL_Surface* s = scene.Frame();
    EXPECT_EQ(r.sprites().rasterisations() - before, 3) << "the fourth tile lies below the screen";

    const std::string* svg = scene.ctx.assets.GeneratedSprite("Tall");
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, 200, 2000);
    SDL_RWclose(rw);
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(whole, nullptr);
    // The rows of a tile are the picture's own: a gap, an overlap or a band of the wrong
    // place would differ along whole rows; the rasteriser's smoothing of an edge may
    // differ a little where a tile begins.
    int worst = 0, off = 0, count = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 200; ++x, ++count) {
            const Pixel a = At(s, 20 + x, y), b = At(whole, x, y + 100);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > 4) ++off;
        }
    SDL_FreeSurface(whole);
    EXPECT_LE(worst, 48);
    EXPECT_LE(off, count / 100) << "only a few pixels of the edges";
    EXPECT_TRUE(Near(At(s, 10, 480), {0, 0, 255})) << "and nothing beside it";
}

// Items wholly off the screen are neither drawn nor rasterised.
TEST(Render, WhatLiesOffScreenIsNeverRasterised) {
    Scene scene;
    DrawItem above, beside;
    above.sprite = "Red";
    above.dst = {100, -400, 100, 100};
    beside.sprite = "White";
    beside.dst = {700, 100, 100, 100};
    scene.ui->items = {above, beside};
    Renderer& r = scene.renderer();
    const long before = r.sprites().rasterisations();
    scene.Frame();
    EXPECT_EQ(r.sprites().rasterisations(), before);
    EXPECT_EQ(r.sprites().textureCount(), 0u);
    scene.ui->items[0].dst.y = -60;  // one pixel row of it shows: it is drawn
    scene.Frame();
    EXPECT_EQ(r.sprites().rasterisations(), before + 1);
}

// A frame that changed only idle items (a decoration that turns or bobs) says so, and
// the still frames after it draw nothing; any other change is activity, and its still
// frame afterwards is drawn whole once.
TEST(Render, FramesThatMoveOnlyIdleItemsAreIdleMotion) {
    Scene scene;
    SpriteRenderer* piece = scene.Sprite("Red", {-1, 0});
    DrawItem glow;
    glow.sprite = "White";
    glow.dst = {300, 300, 80, 80};
    glow.idle = true;
    scene.ui->items.push_back(glow);
    Renderer& r = scene.renderer();
    r.rasterBudgetMs = -1.0;
    scene.ctx.Step(1 / 60.0f);
    ASSERT_TRUE(r.Render(scene.ctx));

    scene.ui->items[0].dst.y = 304;  // the decoration moves
    scene.ctx.Step(1 / 60.0f);
    const uint64_t partial = r.stats().framesPartial;
    ASSERT_TRUE(r.Render(scene.ctx));
    EXPECT_TRUE(r.lastFrameIdleOnly());
    EXPECT_EQ(r.stats().framesPartial, partial + 1) << "its rectangle only";
    scene.ctx.Step(1 / 60.0f);
    EXPECT_FALSE(r.Render(scene.ctx)) << "no whole frame after a decoration's rectangle";

    piece->transform()->localPosition = {-0.5f, 0};  // a piece moves
    scene.ctx.Step(1 / 60.0f);
    ASSERT_TRUE(r.Render(scene.ctx));
    EXPECT_FALSE(r.lastFrameIdleOnly());
    scene.ctx.Step(1 / 60.0f);
    EXPECT_TRUE(r.Render(scene.ctx)) << "at rest after a change: one whole frame";
    scene.ctx.Step(1 / 60.0f);
    EXPECT_FALSE(r.Render(scene.ctx));

    scene.ui->items[0].dst.y = 308;  // both at once: not idle
    piece->transform()->localPosition = {-0.4f, 0};
    scene.ctx.Step(1 / 60.0f);
    ASSERT_TRUE(r.Render(scene.ctx));
    EXPECT_FALSE(r.lastFrameIdleOnly());
}

// A window rasterises a large picture off the frame's path: the nearest size at hand (a file
// of another size, else a quick small rasterisation) stands in, not exact, until the worker's
// picture is taken in; that one is the picture rasterised in the frame, and goes to its file.
// A frame at full quality (a screenshot) still waits for nothing.
TEST(Render, ALargePictureComesFromTheWorkerWhileAnotherSizeStandsIn) {
    Scene scene;
    SDL_Renderer* sdl = scene.renderer().sdl();
    const Assets& assets = scene.ctx.assets;
    std::vector<uint32_t> exact;
    {
        SpriteTextures now(sdl);
        now.BeginFrame(4.0, 540, 960);
        exact = TexturePixels(sdl, now.Get(assets, "Badge", 300, 300).texture);
    }
    const std::filesystem::path shipped = testing::TempDir() + "quillfen_sprite_cache_other_size";
    const std::filesystem::path mine = testing::TempDir() + "quillfen_sprite_cache_later";
    std::filesystem::remove_all(shipped);
    {
        SpriteTextures writer(sdl);
        writer.SetDiskCache(shipped.string());
        writer.BeginFrame(-1, 540, 960);
        ASSERT_NE(writer.Get(assets, "Badge", 320, 320).texture, nullptr);
        writer.WritePendingCache();
    }
    struct Case {
        const char* what;
        bool file;
        int standInWidth;
    };
    for (const Case& c : {Case{"the nearest size in a file", true, 320}, Case{"a quick small one", false, 75}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mine);
        SpriteTextures later(sdl);
        later.SetDiskCache(mine.string());
        if (c.file) later.SetShippedCaches({shipped.string()});
        later.SetBackgroundRasterising(true);
        later.BeginFrame(4.0, 540, 960);
        const SpriteTextures::Lookup first = later.Get(assets, "Badge", 300, 300);
        ASSERT_NE(first.texture, nullptr);
        EXPECT_FALSE(first.exact);
        int w = 0;
        SDL_QueryTexture(first.texture, nullptr, nullptr, &w, nullptr);
        EXPECT_EQ(w, c.standInWidth);
        EXPECT_EQ(later.rasterisations(), c.file ? 0 : 1);
        EXPECT_TRUE(later.rasterisingInBackground());
        later.FinishBackground();
        EXPECT_FALSE(later.rasterisingInBackground());
        later.BeginFrame(4.0, 540, 960);
        const SpriteTextures::Lookup done = later.Get(assets, "Badge", 300, 300);
        ASSERT_TRUE(done.exact);
        EXPECT_EQ(TexturePixels(sdl, done.texture), exact);
        later.WritePendingCache();
        EXPECT_EQ(FilesIn(mine), 1u) << "the worker's picture is kept for the next start";
    }
    SpriteTextures screenshot(sdl);
    screenshot.SetBackgroundRasterising(true);
    screenshot.BeginFrame(-1, 540, 960);
    EXPECT_TRUE(screenshot.Get(assets, "Badge", 300, 300).exact);
    EXPECT_FALSE(screenshot.rasterisingInBackground());
    std::filesystem::remove_all(shipped);
    std::filesystem::remove_all(mine);
}

// A picture drawn as tiles whose whole has another size at hand is drawn from that size
// while the worker makes the tiles (none is rasterised in the frame), then exactly as a
// window that rasterises in the frame draws it. With no other size, the tiles are made at once.
TEST(Render, ATiledPictureIsDrawnFromAnotherSizeWhileItsTilesAreMade) {
    DrawItem big;
    big.sprite = "Badge";
    big.dst = {-330, -120, 1200, 1200};  // tiled: taller than two rows of tiles
    std::vector<uint32_t> exact;
    {
        Scene now;
        now.ui->items = {big};
        SDL_Surface* s = now.Frame();
        exact.assign(static_cast<uint32_t*>(s->pixels), static_cast<uint32_t*>(s->pixels) + s->pitch / 4 * s->h);
    }
    for (const bool standIn : {true, false}) {
        SCOPED_TRACE(standIn ? "another size at hand" : "none");
        Scene scene;
        Renderer& r = scene.renderer();
        SpriteTextures& sprites = r.sprites();
        sprites.SetBackgroundRasterising(true);
        if (standIn) {
            sprites.BeginFrame(4.0, 540, 960);
            (void)sprites.Get(scene.ctx.assets, "Badge", 600, 600);
            sprites.FinishBackground();
        }
        const long before = sprites.rasterisations();
        scene.ui->items = {big};
        ASSERT_TRUE(r.Render(scene.ctx));
        EXPECT_EQ(sprites.rasterisations(), before + (standIn ? 0 : 3)) << "the three rows on screen";
        EXPECT_EQ(sprites.rasterisingInBackground(), standIn);
        SDL_Surface* s = scene.platform->surface();
        const uint32_t middle = exact[static_cast<size_t>(480 * s->pitch / 4 + 270)];
        const Pixel want{static_cast<int>((middle >> 16) & 0xFF), static_cast<int>((middle >> 8) & 0xFF),
                         static_cast<int>(middle & 0xFF)};
        EXPECT_TRUE(Near(At(s, 270, 480), want, 24)) << "the middle looks the same";
        sprites.FinishBackground();
        EXPECT_EQ(r.Render(scene.ctx), standIn) << "drawn again once the tiles are in";
        EXPECT_FALSE(r.Render(scene.ctx)) << "then still";
        const auto* px = static_cast<uint32_t*>(s->pixels);
        EXPECT_TRUE(std::equal(exact.begin(), exact.end(), px));
    }
}

// A popup growing in (its "Open" clip scales it from 0.8 past 1) is rasterised once, at the
// size it ends at, and its draw items say how much the clip scales them; at rest the picture
// is the one a popup that never moved shows.
TEST(Render, APopupGrowingInIsRasterisedOnceAtItsSizeAtRest) {
    auto build = [](Scene& scene) {
        scene.ctx.screenWidth = 540;
        scene.ctx.screenHeight = 960;
        GameObject* canvas = scene.ctx.CreateObject("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        RectTransform* popup = CreateUiObject("Popup", canvas->transform());
        popup->sizeDelta = {700, 700};
        RectTransform* panel = CreateUiObject("Panel", popup->transform());
        panel->sizeDelta = {600, 600};
        panel->gameObject()->AddComponent<Image>()->sprite = "Badge";
        return popup->gameObject()->AddComponent<Animator>();
    };
    std::vector<uint32_t> still;
    {
        Scene scene;
        build(scene);
        scene.ctx.Step(1 / 60.0f);
        SDL_Surface* s = scene.Frame();
        still.assign(static_cast<uint32_t*>(s->pixels), static_cast<uint32_t*>(s->pixels) + s->pitch / 4 * s->h);
    }
    Scene scene;
    Animator* animator = build(scene);
    scene.ctx.Step(1 / 60.0f);
    ASSERT_TRUE(animator->Play("Open"));
    Renderer& r = scene.renderer();
    bool grew = false;
    for (int frame = 0; frame < 30; ++frame) {
        scene.ctx.Step(1 / 60.0f);
        r.Render(scene.ctx);
        const float scale = animator->AnimatedScale().x;
        grew = grew || scale > 1.0f;
        for (const DrawItem& item : r.lastDrawList()) {
            if (item.sprite == "Badge") {
                EXPECT_FLOAT_EQ(item.restScale.x, scale) << "frame " << frame;
            }
        }
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(animator->AnimatedScale().x, 1.0f);
    EXPECT_EQ(r.sprites().rasterisations(), 1) << "one size, however many the clip passed through";
    SDL_Surface* s = scene.Frame();
    const auto* px = static_cast<uint32_t*>(s->pixels);
    EXPECT_TRUE(std::equal(still.begin(), still.end(), px)) << "as sharp at rest as a popup that never moved";
}

// A text growing in is laid out as at rest and scaled about its pivot: its glyphs land
// where the text at rest would have them, scaled.
TEST(Render, AGrowingTextIsTheTextAtRestScaledAboutItsPivot) {
    struct Box {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    auto ink = [](DrawItem t) {
        Scene scene;
        scene.ui->items.push_back(t);
        SDL_Surface* s = scene.Frame();
        Box b;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (Near(At(s, x, y), {255, 255, 0}, 40)) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    };
    DrawItem rest;
    rest.kind = DrawItem::Kind::Text;
    rest.text = "Day 7";
    rest.fontPx = 64;
    rest.dst = {40, 300, 400, 120};
    rest.pivot = {0.25f, 0.5f};
    rest.align = TextAlign::MiddleLeft;
    rest.color = Color::Hex(0xFFFF00);
    const float s = 0.75f;
    const float px = rest.dst.x + rest.pivot.x * rest.dst.w, py = rest.dst.y + rest.pivot.y * rest.dst.h;
    DrawItem grown = rest;
    grown.fontPx *= s;
    grown.dst = {px - rest.pivot.x * rest.dst.w * s, py - rest.pivot.y * rest.dst.h * s, rest.dst.w * s,
                 rest.dst.h * s};
    grown.restScale = {s, s};
    const Box a = ink(rest), b = ink(grown);
    auto scaled = [s](int v, float pivot) { return pivot + (static_cast<float>(v) - pivot) * s; };
    ASSERT_GE(a.x1, 0);
    ASSERT_GE(b.x1, 0);
    EXPECT_NEAR(b.x0, scaled(a.x0, px), 2.0);
    EXPECT_NEAR(b.x1, scaled(a.x1, px), 2.0);
    EXPECT_NEAR(b.y0, scaled(a.y0, py), 2.0);
    EXPECT_NEAR(b.y1, scaled(a.y1, py), 2.0);
    // Its texture is the one at rest: nothing is laid out again for the scale.
    Scene one;
    one.ui->items = {rest};
    (void)one.Frame();
    one.ui->items = {grown};
    (void)one.Frame();
    EXPECT_EQ(one.renderer().text().textureCount(), 1u);
}

// A sprite turned by whole quarter turns, mirrored or not, is copied from a picture turned
// once: the pixels are those SDL's own turn of the upright picture gives, on a square and on
// a picture wider than high, about its centre and about a corner.
TEST(Render, QuarterTurnsGiveTheSamePixelsAsTurningOnTheWay) {
    struct Case {
        const char* sprite;
        float w, h, rotation;
        bool flipX, flipY;
        Vec2 pivot;
    };
    const Case cases[] = {
        {"Badge", 61, 61, 90, false, false, {0.5f, 0.5f}},  {"Badge", 61, 61, 180, false, false, {0.5f, 0.5f}},
        {"Badge", 61, 61, -90, false, false, {0.5f, 0.5f}}, {"Badge", 61, 61, 0, true, false, {0.5f, 0.5f}},
        {"Badge", 61, 61, 0, false, true, {0.5f, 0.5f}},    {"Badge", 61, 61, 90, true, false, {0.5f, 0.5f}},
        {"Badge", 61, 61, 270, false, true, {0.5f, 0.5f}},  {"Badge", 61, 61, 0, true, true, {0.5f, 0.5f}},
        {"Wide", 120, 60, 90, false, false, {0.5f, 0.5f}},  {"Wide", 120, 60, 90, true, false, {0.0f, 0.0f}},
        {"Wide", 120, 60, 180, false, false, {0.0f, 1.0f}}, {"Wide", 120, 60, 270, false, false, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Scene scene;
        DrawItem item;
        item.sprite = c.sprite;
        item.dst = {200, 300, c.w, c.h};
        item.rotation = c.rotation;
        item.flipX = c.flipX;
        item.flipY = c.flipY;
        item.pivot = c.pivot;
        Renderer& r = scene.renderer();
        SDL_Renderer* sdl = r.sdl();
        SDL_Surface* s = scene.platform->surface();
        const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
        r.Draw({item}, scene.ctx.assets, true);
        const std::vector<uint8_t> ours(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + bytes);
        EXPECT_EQ(r.stats().scaledPixels, 0.0) << c.sprite << " " << c.rotation << ": copied 1:1";

        // The same upright picture turned by SDL on the way.
        SDL_Texture* upright = r.sprites().Get(scene.ctx.assets, c.sprite, c.w, c.h).texture;
        ASSERT_NE(upright, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_SetTextureBlendMode(upright, SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
        const SDL_FPoint centre{c.pivot.x * c.w, c.pivot.y * c.h};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(sdl, upright, nullptr, &dst, -c.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
        size_t differ = 0;
        for (size_t i = 0; i < bytes; ++i) differ += ours[i] != static_cast<uint8_t*>(s->pixels)[i];
        EXPECT_EQ(differ, 0u) << c.sprite << " turned " << c.rotation << (c.flipX ? " mirrored" : "")
                              << (c.flipY ? " upside down" : "") << " about " << c.pivot.x << "," << c.pivot.y;
    }
}

// While a sprite's size changes from frame to frame (a pop, a burst growing), a near size
// already made stands in; the size it comes to rest at is rasterised the frame after, and
// a size far from any made is rasterised at once.
TEST(Render, ChangingSizesDrawFromANearOneUntilTheyHold) {
    Scene scene;
    SpriteTextures sprites(scene.renderer().sdl());
    const Assets& assets = scene.ctx.assets;
    auto frame = [&](float px) {
        sprites.BeginFrame(4.0, 540, 960);
        return sprites.Get(assets, "Badge", px, px);
    };
    const SpriteTextures::Lookup first = frame(60);
    EXPECT_TRUE(first.exact) << "the first size is made";
    const SpriteTextures::Lookup growing = frame(64);
    EXPECT_FALSE(growing.exact);
    EXPECT_EQ(growing.texture, first.texture) << "the near size stands in";
    EXPECT_EQ(sprites.rasterisations(), 1);
    EXPECT_TRUE(frame(64).exact) << "the size held: made";
    EXPECT_EQ(sprites.rasterisations(), 2);
    EXPECT_TRUE(frame(120).exact) << "twice the size: made at once, not stretched";
    EXPECT_EQ(sprites.rasterisations(), 3);
}

// At rest with room to spare, the latest sizes an animation passed through stay (the next
// one passes through them again); the oldest go first once the room is used up.
TEST(Render, AtRestTheLatestUnusedSizesStayWithinTheirRoom) {
    Scene scene;
    SpriteTextures sprites(scene.renderer().sdl());
    sprites.BeginFrame(-1, 540, 960);
    for (float px : {10.0f, 20.0f, 30.0f}) ASSERT_NE(sprites.Get(scene.ctx.assets, "Badge", px, px).texture, nullptr);
    sprites.BeginFrame(-1, 540, 960);
    ASSERT_NE(sprites.Get(scene.ctx.assets, "Wide", 40, 20).texture, nullptr);
    const size_t all = sprites.bytes();
    sprites.DropUnusedThisFrameBeyond(all);
    EXPECT_EQ(sprites.textureCount(), 4u) << "room for all";
    sprites.DropUnusedThisFrameBeyond(all - 10 * 10 * 4);
    EXPECT_EQ(sprites.textureCount(), 3u) << "the oldest, 10 px, went";
    EXPECT_TRUE(sprites.Get(scene.ctx.assets, "Badge", 30, 30).exact);
    sprites.DropUnusedThisFrameBeyond(0);
    EXPECT_EQ(sprites.textureCount(), 2u) << "only what this frame used";
}
