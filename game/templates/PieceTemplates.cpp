/*
 * Holds the recipes from which the board's pieces, layers and effects are made, and builds the
 * pools that draw on them. RegisterPieceTemplates stores one factory function under each
 * "Game/..." name; a piece or effect is built only when its factory is run with a parent.
 * BuildBoardPools then makes one pool per name and files each in a field of TilePool or FxPool.
 * The two halves meet only through those name strings, so a name changed in one must be changed in
 * the other. The colour table kColours ties them further: its row order decides the colour value,
 * the names and the pool field.
 */
#include "game/templates/PieceTemplates.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/pools/ObjectPool.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/pieces/Candy.h"
#include "game/common/pieces/SpecialBlock.h"
#include "game/common/pieces/StripedCandy.h"
#include "game/common/pieces/TilePool.h"

namespace Quillfen::Game::Templates {

using namespace Engine;
using namespace Common;

namespace {

constexpr float kCell = 1.28f;  // a 128 px cell at 100 px per unit

// One row per link colour. The name is a building block for template and picture names, so "Blue"
// leads to "Game/BlueCandy" and to "Link_Blue".
struct ColourInfo {
    const char* name;
    Color tint;  // the link's main hue, for particles
};
// The row order matters: RegisterLink casts the row index to CandyColor, and the pool arrays in
// BuildBoardPools are filled by the same index. Swapping two rows here alone would give pieces a
// colour value that disagrees with their picture.
constexpr std::array<ColourInfo, 6> kColours{{{"Blue", Color::Hex(0x3d8bff)},
                                              {"Green", Color::Hex(0x3fc25a)},
                                              {"Orange", Color::Hex(0xff8a2a)},
                                              {"Purple", Color::Hex(0xa65ce8)},
                                              {"Red", Color::Hex(0xf0424e)},
                                              {"Yellow", Color::Hex(0xffcf33)}}};

// The pictures of the pieces, one name each; PiecePictures() lists them all.
std::string LinkPicture(const std::string& colour) { return "Link_" + colour; }
std::string DoubleLinkPicture(const std::string& colour) { return "Link_" + colour + "_Double"; }
// Each colour has two connector pictures. The down one joins a link to the piece below it, the
// right one to the piece at its right.
std::string ConnectorPicture(const std::string& colour, bool down) {
    return "Connector_" + colour + (down ? "_Down" : "_Right");
}
std::string StripedPicture(const std::string& colour, StripeDirection direction) {
    return "Striped_" + colour + (direction == StripeDirection::Horizontal ? "_H" : "_V");
}
std::string WrappedPicture(const std::string& colour) { return "Wrapped_" + colour; }
// Pieces and layers with one picture, by template name.
constexpr std::array<std::pair<const char*, const char*>, 13> kSinglePictures{{{"ColorBomb", "ColorBomb"},
                                                                               {"Marshmallow", "Marshmallow"},
                                                                               {"Chocolate", "Padlock"},
                                                                               {"Unbreakable", "Unbreakable"},
                                                                               {"Cherry", "Cherry"},
                                                                               {"Watermelon", "Watermelon"},
                                                                               {"Honey", "Honey"},
                                                                               {"Ice", "Ice"},
                                                                               {"Syrup1", "Syrup1"},
                                                                               {"Syrup2", "Syrup2"},
                                                                               {"LightBgTile", "Cell_Light"},
                                                                               {"DarkBgTile", "Cell_Dark"},
                                                                               {"ArrowDown", "Arrow_Down"}}};
// Searches the table from the top and returns the first match. The template name and the picture
// name can differ: "Chocolate" gives "Padlock" and "LightBgTile" gives "Cell_Light".
std::string Picture(std::string_view templateName) {
    for (const auto& [name, picture] : kSinglePictures)
        if (templateName == name) return picture;
    // An unlisted name gives an empty string and no error, so a new single-picture template needs
    // its row in kSinglePictures first.
    return {};
}

// A piece object: sprite, collider and animator.
GameObject* PieceObject(const std::string& name, const std::string& sprite, Transform* parent, int order = 0) {
    GameObject* g = CreateGameObject(name, parent);
    g->tag = "Tile";
    auto* renderer = g->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    // The collider is one full cell, 1.28 by 1.28, whatever the size of the picture.
    g->AddComponent<BoxCollider2D>()->size = {kCell, kCell};
    g->AddComponent<Animator>();
    return g;
}

// The plain counterpart of PieceObject: a sprite with no "Tile" tag, collider or animator. Layers,
// background cells and connectors are made this way.
GameObject* SpriteObject(const std::string& name, const std::string& sprite, Transform* parent, int order) {
    GameObject* g = CreateGameObject(name, parent);
    auto* renderer = g->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return g;
}

// Makes a connector as a child of its link, so it moves with the link. Its sorting order is 1,
// against 0 for the link's own sprite, and it starts switched off until something turns it on.
GameObject* Connector(const std::string& name, const std::string& sprite, Transform* parent, Vec2 at) {
    GameObject* g = SpriteObject(name, sprite, parent, 1);
    g->transform()->localPosition = at;
    g->SetActive(false);
    return g;
}

// Plays a one-shot clip and a particle burst every time an effect is switched on. As the
// burst fades its picture turns from its own light colours to `tint`, the colour of what
// exploded: faint light colours over the dark board would read as grey.
class EffectStarter : public Component {
public:
    std::string clip;
    Color tint = Color::White();
    // Must be above zero for the colour to turn, since Update divides by it; the check at the top
    // of Update keeps a zero from getting that far.
    float duration = 0.0f;  // of the colour's turn; none when 0
    // Effects come from pools and are switched on again and again, so each start resets the age
    // and the colour. Without that, a reused burst would begin in the tint its last run ended
    // with.
    void OnEnable() override {
        age_ = 0.0f;
        if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = Color::White();
        if (auto* animator = GetComponent<Animator>(); animator && !clip.empty()) animator->Play(clip);
    }
    void Update() override {
        // Once the age has reached the duration the turn is over, and the sprite keeps the tint
        // until the next OnEnable.
        if (duration <= 0.0f || age_ >= duration) return;
        // Clamped so that the last step lands exactly on the tint: with a duration of 0.42, an age
        // of 0.40 and a frame of 0.05, the age becomes 0.42 and not 0.45, and the ratio below is
        // 1.
        age_ = std::min(duration, age_ + context().time.deltaTime);
        if (auto* sprite = GetComponent<SpriteRenderer>()) {
            // Most of the turn early, while the burst is still bright.
            const float t = ApplyEase(Ease::OutQuad, age_ / duration);
            // Alpha is held at 1 here because the fade belongs to the alpha keys of the burst
            // clip. With OutQuad the colour is three quarters of the way to the tint at half the
            // duration.
            sprite->color = Color::Lerp(Color::White(), tint, t).WithAlpha(1.0f);
        }
    }

private:
    float age_ = 0.0f;
};

// Builds the scale and alpha tracks of a burst over the same duration. For a duration of 0.42 s
// the alpha stays at 1 until 0.063 s, then falls to 0 at 0.42 s while the scale runs from
// fromScale to toScale.
AnimationClip BurstClip(const char* name, float duration, float fromScale, float toScale) {
    AnimationClip c;
    c.name = name;
    c.duration = duration;
    // Keeps the end state, alpha 0, after the clip has run out. The object outlives its clip, and
    // the picture must not come back in that time.
    c.holdLastFrame = true;
    c.scale.keys = {{0.0f, fromScale, Ease::Linear}, {duration, toScale, Ease::OutQuad}};
    // A short flash, then most of the fade at once: the burst is gone before the
    // links that fall into its cell get there, and clear all the way to the end.
    c.alpha.keys = {
        {0.0f, 1.0f, Ease::Linear}, {duration * 0.15f, 1.0f, Ease::Linear}, {duration, 0.0f, Ease::OutQuad}};
    return c;
}

// An effect: a sprite that grows and fades, and a burst of particles.
GameObject* Effect(Transform* parent, const std::string& name, const std::string& sprite, Color particleTint,
                   const std::string& particleSprite, int particles, float lifetime, float fromScale = 0.5f,
                   float toScale = 1.4f) {
    GameObject* g = CreateGameObject(name, parent);
    // Switched off before the components are added, because EffectStarter reads its clip in
    // OnEnable: the fields set below have to be in place before the effect is first switched on.
    g->SetActive(false);
    if (!sprite.empty()) {
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = 5;
        auto* animator = g->AddComponent<Animator>();
        // The picture takes 60 percent of the lifetime and the colour turn below takes the same,
        // so both end together. With a lifetime of 0.7 s that is 0.42 s.
        animator->AddClip(BurstClip("Burst", lifetime * 0.6f, fromScale, toScale));
        auto* starter = g->AddComponent<EffectStarter>();
        starter->clip = "Burst";
        starter->tint = particleTint;
        starter->duration = lifetime * 0.6f;
    }
    // With a count of zero no ParticleSystem is added, so code that fetches one from an effect
    // must have asked for at least one particle.
    if (particles > 0) {
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->sprite = particleSprite;
        ps->sortingOrder = 6;
        ps->burstCount = particles;
        ps->playOnEnable = true;
        // A range for the particles' lives, 0.35 to 0.63 s for a lifetime of 0.7 s. Even the
        // longest is shorter than the time given to AutoKillPooled below, so particles of the
        // opening burst are not cut off.
        ps->lifetime = {lifetime * 0.5f, lifetime * 0.9f};
        ps->speed = {1.2f, 3.2f};
        ps->gravity = 4.0f;
        ps->drag = 1.5f;
        ps->startSize = {0.16f, 0.32f};
        ps->endSize = {0.02f, 0.06f};
        ps->startColor = particleTint;
        // Same hue with alpha 0, so particles fade out without changing colour.
        ps->endColor = particleTint.WithAlpha(0.0f);
    }
    g->AddComponent<Core::AutoKillPooled>()->time = lifetime;
    return g;
}

// Registers the five templates of one colour: the plain link, the two striped ones, the wrapped
// one and the explosion. The index must be a valid row of kColours, 0 to 5; it is not checked.
void RegisterLink(Context& ctx, int colour) {
    const ColourInfo& info = kColours[static_cast<size_t>(colour)];
    const std::string c = info.name;
    const auto colorValue = static_cast<CandyColor>(colour);
    // The factory is kept and run after this function has returned, so it captures copies of the
    // name and the colour value, never references to the locals.
    ctx.templates.Register("Game/" + c + "Candy", [c, colorValue](Transform* parent) {
        GameObject* g = PieceObject(c + "Candy", LinkPicture(c), parent);
        auto* candy = g->AddComponent<Candy>();
        candy->color = colorValue;
        candy->chain = LinkPicture(c);
        candy->doubleChain = DoubleLinkPicture(c);
        // A link carries connectors only for its lower and right borders, each 0.64 from its
        // centre. The border between two neighbours thus belongs to one piece, the upper or the
        // left one, and is not drawn twice.
        candy->link = Connector("link", ConnectorPicture(c, true), g->transform(), {0, -kCell / 2});
        candy->secondLink = Connector("secondLink", ConnectorPicture(c, false), g->transform(), {kCell / 2, 0});
        return g;
    });
    for (const auto& [suffix, direction] :
         {std::pair{"Horizontal", StripeDirection::Horizontal}, std::pair{"Vertical", StripeDirection::Vertical}}) {
        const std::string sprite = StripedPicture(c, direction);
        const std::string name = c + suffix + "StripedCandy";
        // The loop variables are structured bindings, which a lambda can capture by name only from
        // C++20 on; dir = direction makes a plain copy that works before that too.
        ctx.templates.Register("Game/" + name, [name, sprite, colorValue, dir = direction](Transform* parent) {
            GameObject* g = PieceObject(name, sprite, parent);
            auto* striped = g->AddComponent<StripedCandy>();
            striped->color = colorValue;
            striped->direction = dir;
            striped->currentOrientation = Candy::Orientation::Both;  // joins every run
            return g;
        });
    }
    ctx.templates.Register("Game/" + c + "WrappedCandy", [c, colorValue](Transform* parent) {
        GameObject* g = PieceObject(c + "WrappedCandy", WrappedPicture(c), parent);
        auto* wrapped = g->AddComponent<WrappedCandy>();
        wrapped->color = colorValue;
        // As with the striped pieces, the wrapped one counts for runs in both directions.
        wrapped->currentOrientation = Candy::Orientation::Both;
        return g;
    });
    const Color tint = info.tint;
    ctx.templates.Register("Game/" + c + "CandyExplosion", [c, tint](Transform* parent) {
        return Effect(parent, c + "CandyExplosion", "Burst_" + c, tint, "Particle_Shard", 10, 0.7f);
    });
}

// Block picks the component class and type is the value stored in it. Nothing checks that the two
// agree, so they must be passed as a matching pair. Block needs the fields type and destructable,
// which is why a class is given as a template argument and not built through a common function.
template <class Block>
void RegisterBlock(Context& ctx, const std::string& name, const std::string& sprite, SpecialBlockType type,
                   bool destructable) {
    // Capturing with [=] copies the strings behind the reference parameters too, so the factory
    // stays valid after the caller's strings are gone.
    ctx.templates.Register("Game/" + name, [=](Transform* parent) {
        GameObject* g = PieceObject(name, sprite, parent);
        auto* block = g->AddComponent<Block>();
        block->type = type;
        block->destructable = destructable;
        return g;
    });
}

// The order places the layer around the pieces, which are at 0: background cells and arrows use
// -3, honey and syrup -1, ice 1. Burst pictures at 5 and particles at 6 come above these numbers.
void RegisterLayer(Context& ctx, const std::string& name, const std::string& sprite, int order) {
    ctx.templates.Register("Game/" + name,
                           [=](Transform* parent) { return SpriteObject(name, sprite, parent, order); });
}

Core::ObjectPool* Pool(Transform* parent, const std::string& templatePath, int size) {
    // Names the object after the part behind the slash: "Game/BlueCandy" gives "BlueCandyPool". A
    // path with no slash keeps its full text, because npos + 1 wraps round to 0.
    GameObject* g = CreateGameObject(templatePath.substr(templatePath.find('/') + 1) + "Pool", parent);
    auto* pool = g->AddComponent<Core::ObjectPool>();
    // Only the path and the size are recorded here, and the path must equal a registered template
    // name exactly.
    pool->templatePath = templatePath;
    pool->initialSize = size;
    return pool;
}

}  // namespace

// Registers 54 templates, 30 of them from the six colours, and BuildBoardPools has a pool for
// each. A new template that the board should draw from a pool needs a line in both functions.
void RegisterPieceTemplates(Context& ctx) {
    for (int colour = 0; colour < 6; ++colour) RegisterLink(ctx, colour);
    ctx.templates.Register("Game/ColorBomb", [](Transform* parent) {
        GameObject* g = PieceObject("ColorBomb", Picture("ColorBomb"), parent);
        g->AddComponent<ColorBomb>();
        return g;
    });
    RegisterBlock<Marshmallow>(ctx, "Marshmallow", Picture("Marshmallow"), SpecialBlockType::Marshmallow, true);
    RegisterBlock<Chocolate>(ctx, "Chocolate", Picture("Chocolate"), SpecialBlockType::Chocolate, true);
    RegisterBlock<Unbreakable>(ctx, "Unbreakable", Picture("Unbreakable"), SpecialBlockType::Unbreakable, false);
    for (const auto& [name, type] :
         {std::pair{"Cherry", CollectableType::Cherry}, std::pair{"Watermelon", CollectableType::Watermelon}}) {
        // The name is copied into a std::string because the factory uses it both as the object's
        // name and as the key for Picture.
        ctx.templates.Register(std::string("Game/") + name, [n = std::string(name), t = type](Transform* parent) {
            GameObject* g = PieceObject(n, Picture(n), parent);
            auto* c = g->AddComponent<Collectable>();
            c->type = t;
            c->destructable = false;  // collectables leave at the bottom, never in explosions
            return g;
        });
    }
    for (const auto& [name, order] :
         {std::pair{"Honey", -1}, std::pair{"Ice", 1}, std::pair{"Syrup1", -1}, std::pair{"Syrup2", -1},
          std::pair{"LightBgTile", -3}, std::pair{"DarkBgTile", -3}, std::pair{"ArrowDown", -3}})
        RegisterLayer(ctx, name, Picture(name), order);

    // A white tint makes the colour turn in EffectStarter go from white to white, so these
    // pictures keep their own colours throughout.
    const Color white = Color::White();
    ctx.templates.Register("Game/SpawnParticles", [white](Transform* p) {
        GameObject* g = Effect(p, "SpawnParticles", "Sparkle", white, "Particle_Star", 4, 0.5f, 0.3f, 0.9f);
        g->GetComponent<ParticleSystem>()->playOnEnable = false;  // the board starts it
        return g;
    });
    ctx.templates.Register("Game/HorizontalStripedCandyExplosion", [white](Transform* p) {
        return Effect(p, "HorizontalStripedCandyExplosion", "StripeLine", white, "Particle_Dot", 6, 0.5f, 0.2f, 0.45f);
    });
    // Uses the same line picture as the horizontal effect, with the whole object turned by 90. The
    // scale stays small, 0.2 to 0.45, unlike the default of 0.5 to 1.4.
    ctx.templates.Register("Game/VerticalStripedCandyExplosion", [white](Transform* p) {
        GameObject* g =
            Effect(p, "VerticalStripedCandyExplosion", "StripeLine", white, "Particle_Dot", 6, 0.5f, 0.2f, 0.45f);
        g->transform()->localRotation = 90.0f;
        return g;
    });
    ctx.templates.Register("Game/WrappedCandyExplosion", [](Transform* p) {
        return Effect(p, "WrappedCandyExplosion", "WrapBlast", Color::Hex(0xfff2a8), "Particle_Star", 14, 0.8f, 0.6f,
                      3.2f);
    });
    // The largest and longest effect: the picture grows to 4 times its size within 0.6 s, and the
    // object is given a full second.
    ctx.templates.Register("Game/ColorBombExplosion", [](Transform* p) {
        return Effect(p, "ColorBombExplosion", "ColorBombBurst", Color::Hex(0xffffff), "Particle_Star", 24, 1.0f, 0.5f,
                      4.0f);
    });
    ctx.templates.Register("Game/HoneyExplosion", [](Transform* p) {
        return Effect(p, "HoneyExplosion", "Burst_Honey", Color::Hex(0xffb52e), "Particle_Dot", 8, 0.6f);
    });
    ctx.templates.Register("Game/IceExplosion", [](Transform* p) {
        return Effect(p, "IceExplosion", "Burst_Ice", Color::Hex(0xbfeaff), "Particle_Shard", 12, 0.7f);
    });
    ctx.templates.Register("Game/SyrupExplosion", [](Transform* p) {
        return Effect(p, "SyrupExplosion", "Burst_Syrup", Color::Hex(0xf06aa8), "Particle_Dot", 8, 0.6f);
    });
    ctx.templates.Register("Game/MarshmallowExplosion", [](Transform* p) {
        return Effect(p, "MarshmallowExplosion", "Burst_Marshmallow", Color::Hex(0xffe3ef), "Particle_Dot", 10, 0.6f);
    });
    ctx.templates.Register("Game/ChocolateExplosion", [](Transform* p) {
        return Effect(p, "ChocolateExplosion", "Burst_Padlock", Color::Hex(0xf5c542), "Particle_Shard", 12, 0.7f);
    });
    ctx.templates.Register("Game/CollectableExplosion", [](Transform* p) {
        return Effect(p, "CollectableExplosion", "Pop_Collectable", Color::Hex(0xfff6c9), "Particle_Star", 12, 0.8f);
    });
}

// Built from the same naming functions and table as the templates, so the two cannot drift apart.
// Seven pictures for each of six colours and 13 single ones make 55; effect and particle pictures
// are not included.
std::vector<std::string> PiecePictures() {
    std::vector<std::string> pictures;
    for (const ColourInfo& info : kColours) {
        const std::string c = info.name;
        for (std::string picture : {LinkPicture(c), DoubleLinkPicture(c), ConnectorPicture(c, true),
                                    ConnectorPicture(c, false), StripedPicture(c, StripeDirection::Horizontal),
                                    StripedPicture(c, StripeDirection::Vertical), WrappedPicture(c)})
            pictures.push_back(std::move(picture));
    }
    for (const auto& [name, picture] : kSinglePictures) pictures.emplace_back(picture);
    return pictures;
}

// Fills the fields of each pool holder while its object is off, then switches it on. Each pool is
// a child of its holder.
BoardPools BuildBoardPools(Context& ctx, Transform* parent) {
    BoardPools out;
    GameObject* tiles = ctx.CreateObject("TilePool", parent);
    tiles->SetActive(false);  // the lookups are built when it wakes, after the fields are set
    auto* tp = tiles->AddComponent<TilePool>();
    Transform* t = tiles->transform();
    // Pointers to the fields, so that one loop can fill them by colour index. Each array must
    // follow the order of kColours: index 3 is "Purple" there and purpleCandyPool here. A wrong
    // order would compile and hand out pieces of the wrong colour.
    Core::ObjectPool** candyPools[6] = {&tp->blueCandyPool,   &tp->greenCandyPool, &tp->orangeCandyPool,
                                        &tp->purpleCandyPool, &tp->redCandyPool,   &tp->yellowCandyPool};
    Core::ObjectPool** hPools[6] = {&tp->blueHorizontalStripedCandyPool,   &tp->greenHorizontalStripedCandyPool,
                                    &tp->orangeHorizontalStripedCandyPool, &tp->purpleHorizontalStripedCandyPool,
                                    &tp->redHorizontalStripedCandyPool,    &tp->yellowHorizontalStripedCandyPool};
    Core::ObjectPool** vPools[6] = {&tp->blueVerticalStripedCandyPool,   &tp->greenVerticalStripedCandyPool,
                                    &tp->orangeVerticalStripedCandyPool, &tp->purpleVerticalStripedCandyPool,
                                    &tp->redVerticalStripedCandyPool,    &tp->yellowVerticalStripedCandyPool};
    Core::ObjectPool** wPools[6] = {&tp->blueWrappedCandyPool,   &tp->greenWrappedCandyPool,
                                    &tp->orangeWrappedCandyPool, &tp->purpleWrappedCandyPool,
                                    &tp->redWrappedCandyPool,    &tp->yellowWrappedCandyPool};
    for (int i = 0; i < 6; ++i) {
        const std::string c = kColours[static_cast<size_t>(i)].name;
        *candyPools[i] = Pool(t, "Game/" + c + "Candy", 24);
        *hPools[i] = Pool(t, "Game/" + c + "HorizontalStripedCandy", 1);
        *vPools[i] = Pool(t, "Game/" + c + "VerticalStripedCandy", 1);
        *wPools[i] = Pool(t, "Game/" + c + "WrappedCandy", 1);
    }
    tp->colorBombCandyPool = Pool(t, "Game/ColorBomb", 1);
    tp->honeyPool = Pool(t, "Game/Honey", 4);
    tp->icePool = Pool(t, "Game/Ice", 4);
    tp->syrup1Pool = Pool(t, "Game/Syrup1", 4);
    tp->syrup2Pool = Pool(t, "Game/Syrup2", 4);
    tp->marshmallowPool = Pool(t, "Game/Marshmallow", 2);
    tp->chocolatePool = Pool(t, "Game/Chocolate", 2);
    tp->unbreakablePool = Pool(t, "Game/Unbreakable", 2);
    tp->cherryPool = Pool(t, "Game/Cherry", 1);
    tp->watermelonPool = Pool(t, "Game/Watermelon", 1);
    tp->lightBgTilePool = Pool(t, "Game/LightBgTile", 41);
    tp->darkBgTilePool = Pool(t, "Game/DarkBgTile", 41);
    tp->arrowDownPool = Pool(t, "Game/ArrowDown", 9);
    // Has to come after the last pool field is set: a pool assigned below this line would be
    // missed by the lookups.
    tiles->SetActive(true);
    out.tilePool = tp;
    // A game nobody sees (the bot's) has no effects: they change nothing on the board.
    if (ctx.neverDrawn) return out;

    // Reached only when the game is drawn. Otherwise fxPool is still null in the result, so users
    // of BoardPools must allow for that.
    GameObject* effects = ctx.CreateObject("FxPool", parent);
    effects->SetActive(false);
    auto* fp = effects->AddComponent<FxPool>();
    Transform* f = effects->transform();
    fp->spawnParticles = Pool(f, "Game/SpawnParticles", 4);
    Core::ObjectPool** colourFx[6] = {&fp->blueCandyExplosion,   &fp->greenCandyExplosion, &fp->orangeCandyExplosion,
                                      &fp->purpleCandyExplosion, &fp->redCandyExplosion,   &fp->yellowCandyExplosion};
    for (int i = 0; i < 6; ++i)
        *colourFx[i] = Pool(f, std::string("Game/") + kColours[static_cast<size_t>(i)].name + "CandyExplosion", 6);
    fp->horizontalStripedCandyExplosion = Pool(f, "Game/HorizontalStripedCandyExplosion", 2);
    fp->verticalStripedCandyExplosion = Pool(f, "Game/VerticalStripedCandyExplosion", 2);
    fp->wrappedCandyExplosion = Pool(f, "Game/WrappedCandyExplosion", 1);
    fp->colorBombExplosion = Pool(f, "Game/ColorBombExplosion", 1);
    fp->honeyExplosion = Pool(f, "Game/HoneyExplosion", 2);
    fp->iceExplosion = Pool(f, "Game/IceExplosion", 2);
    fp->syrupExplosion = Pool(f, "Game/SyrupExplosion", 2);
    fp->marshmallowExplosion = Pool(f, "Game/MarshmallowExplosion", 2);
    fp->chocolateExplosion = Pool(f, "Game/ChocolateExplosion", 2);
    fp->collectableExplosion = Pool(f, "Game/CollectableExplosion", 1);
    // The same order as for the tiles: every effect field is set before FxPool is switched on.
    effects->SetActive(true);
    out.fxPool = fp;
    return out;
}

}  // namespace Quillfen::Game::Templates
