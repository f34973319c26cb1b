#pragma once
#include "engine/scene/Context.h"

namespace Quillfen::App {

// A small scene made only of engine parts: links that turn when clicked, a
// title and a button. It shows that the window, input, rendering and sound work.
void BuildDemoScene(Engine::Context& ctx);

}  // namespace Quillfen::App
