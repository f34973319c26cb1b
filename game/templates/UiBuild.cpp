/*
 * Creates canvases, texts and images as new objects with their component filled in, and places
 * rectangles in their parents. The popup kit and the layouts are built from these calls.
 */
#include "game/templates/UiBuild.h"

#include "core/widgets/SmallComponents.h"
#include "engine/scene/Context.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/economy/PuzzleMatchManager.h"

namespace Quillfen::Game::Templates::Ui {

using namespace Engine;

Canvas* MakeCanvas(const std::string& name, float match, int sortingOrder) {
    GameObject* g = CreateGameObject(name);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    g->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
    return canvas;
}

void UseConfiguredScaling(Canvas* canvas) {
    const auto* manager = Common::PuzzleMatchManager::instance();
    // Without a canvas or a manager nothing is added.
    if (!canvas || !manager) return;
    auto* adjust = canvas->gameObject()->AddComponent<Core::AdjustCanvasToResolution>();
    adjust->defaultCanvasScalingMatch = manager->gameConfig.defaultCanvasScalingMatch;
    for (const auto& o : manager->gameConfig.resolutionOverrides)
        adjust->resolutionOverrides.push_back({o.width, o.height, o.canvasScalingMatch});
    adjust->Awake();  // its fields were set after AddComponent woke it
}

// The pivot follows the anchor, so the offset joins matching points: {0.5, 1} with {0, -300} puts
// the top edge 300 below the parent's top. Callers that want the offset to mean the centre reset
// the pivot and position afterwards. Both anchors are equal, so sizeDelta is the full size.
RectTransform* Place(RectTransform* rt, Vec2 anchor, Vec2 offset, Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(offset);
    return rt;
}

Text* MakeText(Transform* parent, const std::string& name, const std::string& value, float fontSize, Color color,
               TextAlign align) {
    RectTransform* rt = CreateUiObject(name, parent);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = value;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = align;
    text->outlineColor = Color::Hex(0x2a1f3d);
    // The outline grows with the text: size 50 gets 3. Callers may replace it on the returned
    // text.
    text->outlineWidth = fontSize * 0.06f;
    return text;
}

Image* MakeImage(Transform* parent, const std::string& name, const std::string& sprite, Color color) {
    RectTransform* rt = CreateUiObject(name, parent);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

}  // namespace Quillfen::Game::Templates::Ui
