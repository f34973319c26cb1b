/*
 * Builds a scene of six clickable links, a particle burst, two lines of text and a button. Each
 * link carries its own TurnOnClick, which polls the pointer every frame and reacts when the
 * collider under it belongs to its own object, so there is no central click handler. The button's
 * listener ties the UI to the world objects: one press recolours all the links, starts the
 * particles and plays a sound.
 */
#include "app/DemoScene.h"

#include "core/sound/SoundManager.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "game/templates/UiBuild.h"

namespace Quillfen::App {

using namespace Engine;
namespace Ui = Game::Templates::Ui;

namespace {

const char* const kColours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

// Turns its link a quarter turn when the pointer goes down on it.
class TurnOnClick : public Component {
public:
    int colour = 0;
    void Update() override {
        Context& ctx = context();
        if (!ctx.input.GetMouseButtonDown(0) || !ctx.mainCamera) return;
        // A press on the UI stops here, so pushing the button cannot also turn a link lying behind
        // it.
        if (EventSystem::Get(ctx).IsPointerOverUI()) return;
        const Vec2 world = ctx.mainCamera->ScreenToWorldPoint(ctx.input.mousePosition());
        Collider2D* hit = Physics2D::OverlapPoint(ctx, world);
        // All six links run this test for the same press, and only the one that was hit goes on.
        // While a tween runs on it, more presses are ignored, so one quarter turn ends before the
        // next begins.
        if (!hit || hit->gameObject() != gameObject() || Tween::IsTweening(gameObject())) return;
        Tween::RotateZBy(gameObject(), 90.0f, 0.2f).SetEase(Ease::OutQuad);
        if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Pressed");
        if (auto* sounds = Core::SoundManager::instance()) sounds->PlayClip("CandyMatch", false);
    }
    void Recolour(int c) {
        // The remainder wraps the colours: from Yellow, 5 + 1 = 6 gives 0, which is Blue. c must
        // not be negative, as the result indexes kColours.
        colour = c % 6;
        GetComponent<SpriteRenderer>()->sprite = std::string("Link_") + kColours[colour];
        if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Pop");
    }
};

}  // namespace

void BuildDemoScene(Context& ctx) {
    GameObject* cam = ctx.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = Color::Hex(0x33264f);

    std::vector<TurnOnClick*> links;
    for (int i = 0; i < 6; ++i) {
        GameObject* g = ctx.CreateObject(std::string("Link") + kColours[i]);
        // Three columns by two rows: i = 4 gives column 1 and row 1, placed at x = -1.6 + 1.6 = 0
        // and y = 1.2 - 1.8 = -0.6.
        const int column = i % 3, row = i / 3;
        g->transform()->localPosition = {-1.6f + 1.6f * static_cast<float>(column),
                                         1.2f - 1.8f * static_cast<float>(row)};
        g->transform()->localScale = {1.1f, 1.1f};
        if (i % 2) g->transform()->localRotation = 90.0f;
        auto* sprite = g->AddComponent<SpriteRenderer>();
        sprite->sprite = std::string("Link_") + kColours[i];
        // OverlapPoint finds a link by this box. Even at the 1.1 scale it is about 1.41 wide, less
        // than the 1.6 between columns, so neighbours do not overlap.
        g->AddComponent<BoxCollider2D>()->size = {1.28f, 1.28f};
        g->AddComponent<Animator>();
        auto* turn = g->AddComponent<TurnOnClick>();
        turn->colour = i;
        links.push_back(turn);
    }
    GameObject* sparkle = ctx.CreateObject("Sparkles");
    sparkle->transform()->localPosition = {0, -3.2f};
    auto* particles = sparkle->AddComponent<ParticleSystem>();
    particles->sprite = "Particle_Star";
    particles->startColor = Color::Hex(0xffe38a);
    particles->endColor = Color::Hex(0xff9fd2, 0.0f);
    particles->burstCount = 24;

    Canvas* canvas = Ui::MakeCanvas("DemoCanvas", 0.5f);
    Text* title = Ui::MakeText(canvas->transform(), "Title", "Quillfen Links", 120, Color::Hex(0xfff4d6));
    Ui::Place(title->GetComponent<RectTransform>(), {0.5f, 1}, {0, -140}, {1000, 180});
    Text* hint = Ui::MakeText(canvas->transform(), "Hint", "Tap a link to turn it", 52, Color::Hex(0xffc94a));
    Ui::Place(hint->GetComponent<RectTransform>(), {0.5f, 1}, {0, -320}, {1000, 90});

    Image* buttonImage = Ui::MakeImage(canvas->transform(), "ShuffleButton", "Button_Orange");
    RectTransform* buttonRect = buttonImage->GetComponent<RectTransform>();
    Ui::Place(buttonRect, {0.5f, 0}, {0, 180}, {560, 160});
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    Text* label = Ui::MakeText(buttonRect->transform(), "Label", "Shuffle colours", 60, Color::White());
    label->GetComponent<RectTransform>()->Stretch();
    // The list is captured by copy because the local one ends with this function; the pointers in
    // it hold only while the scene's objects live. Each link steps on by one, so six different
    // colours stay different.
    button->onClick.AddListener([links, particles] {
        for (TurnOnClick* link : links) link->Recolour(link->colour + 1);
        particles->Play();
        if (auto* sounds = Core::SoundManager::instance()) sounds->PlayClip("Button", false);
    });
}

}  // namespace Quillfen::App
