#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Context.h"
#include "engine/scene/Math.h"

namespace Quillfen::Engine {

class Assets;

// Native pixel sizes of sprite assets: an SVG's width/height attributes (its
// viewBox when they are missing or relative), a PNG's header. Zero when the
// sprite is missing or unreadable.
//
// One cache per context; it joins the context's systems the first time a
// size is asked for.
class SpriteInfo : public EngineSystem {
public:
    Vec2 NativeSize(const Assets& assets, const std::string& name);
    void Clear() { sizes_.clear(); }

    // Size parsers over the file's bytes (zero when not recognised).
    static Vec2 ParseSvgSize(std::string_view svg);
    static Vec2 ParsePngSize(std::string_view png);
    static Vec2 ReadSize(const Assets& assets, const std::string& name);

    static SpriteInfo& Of(Context& ctx);

private:
    std::unordered_map<std::string, Vec2> sizes_;  // by root + '\n' + name
};

// Native size in pixels, cached in the current context when `assets` is its own.
Vec2 SpriteNativeSize(const Assets& assets, const std::string& name);
Vec2 SpriteNativeSize(Context& ctx, const std::string& name);

}  // namespace Quillfen::Engine
