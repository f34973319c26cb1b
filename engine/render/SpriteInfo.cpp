/*
 * Finds a sprite's native pixel size from its SVG tag or PNG header, without decoding the picture.
 * NativeSize looks in the cache first and on a miss calls ReadSize, which prefers a generated SVG
 * to a file and hands the bytes to one of the two parsers. A zero size stands for failure and is
 * cached like any other, so it stays under its key until Clear. The free functions at the end
 * choose between the current context's cache and an uncached read.
 */
#include "engine/render/SpriteInfo.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/services/Assets.h"

namespace Quillfen::Engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Value of attribute `name` inside one tag's text, or nothing.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // A match counts only after a blank, so the "width" inside "stroke-width" is passed over.
        const bool startsWord = pos > 0 && IsSpace(tag[pos - 1]);
        size_t p = pos + name.size();
        pos = p;
        if (!startsWord) continue;
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p++];
        const size_t end = tag.find(quote, p);
        if (end == std::string_view::npos) return {};
        return tag.substr(p, end - p);
    }
    return {};
}

// A length in pixels ("128", "128px", "12.5"); negative when relative or unknown.
float Length(std::string_view v) {
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    if (v.empty()) return -1.0f;
    const std::string s(v);
    char* end = nullptr;
    const float value = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return -1.0f;
    // What strtof left unread is the unit: "12.5px" leaves "px" and gives 12.5, while "50%" leaves
    // "%" and ends as -1, which sends ParseSvgSize to the viewBox.
    const std::string_view unit(end);
    if (unit.empty() || unit == "px") return value;
    // 96 pixels and 72 points to the inch: "12pt" gives 16.
    if (unit == "pt") return value * 96.0f / 72.0f;
    return -1.0f;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

Vec2 SpriteInfo::ParseSvgSize(std::string_view svg) {
    size_t start = svg.find("<svg");
    // Passes over elements whose name merely begins with "svg"; the name must end in a blank or
    // '>'.
    while (start != std::string_view::npos && start + 4 < svg.size() && !IsSpace(svg[start + 4]) &&
           svg[start + 4] != '>')
        start = svg.find("<svg", start + 4);
    if (start == std::string_view::npos) return {};
    const size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return {};
    const std::string_view tag = svg.substr(start, end - start);
    float w = Length(Attribute(tag, "width"));
    float h = Length(Attribute(tag, "height"));
    if (w > 0 && h > 0) return {w, h};
    // Fall back on the viewBox: "minx miny width height".
    const std::string box(Attribute(tag, "viewBox"));
    float v[4] = {0, 0, 0, 0};
    const char* p = box.c_str();
    for (float& f : v) {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
        char* next = nullptr;
        f = std::strtof(p, &next);
        if (next == p) return {};
        p = next;
    }
    if (v[2] <= 0 || v[3] <= 0) return {};
    // One usable length fixes the other through the viewBox's aspect: width 200 with "0 0 50 25"
    // gives a height of 200 * 25 / 50 = 100.
    if (w > 0) return {w, w * v[3] / v[2]};
    if (h > 0) return {h * v[2] / v[3], h};
    return {v[2], v[3]};
}

Vec2 SpriteInfo::ParsePngSize(std::string_view png) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The width sits at byte 16 and the height at byte 20, so 24 bytes cover all the reads below.
    if (png.size() < 24) return {};
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(png[static_cast<size_t>(i)]) != kSignature[i]) return {};
    if (png.substr(12, 4) != "IHDR") return {};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Most significant byte first: 00 00 01 80 gives 384. Without the unsigned cast, a byte
        // from 0x80 up could sign-extend and overwrite the higher bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

Vec2 SpriteInfo::ReadSize(const Assets& assets, const std::string& name) {
    if (const std::string* svg = assets.GeneratedSprite(name)) return ParseSvgSize(*svg);
    const auto path = assets.SpritePath(name);
    if (!path) return {};
    const std::string bytes = ReadFile(*path);
    // Anything not ending in exactly ".png" is read as SVG. A file that won't open yields empty
    // bytes, for which both parsers return zero.
    return path->extension() == ".png" ? ParsePngSize(bytes) : ParseSvgSize(bytes);
}

Vec2 SpriteInfo::NativeSize(const Assets& assets, const std::string& name) {
    std::string key = assets.Root().string();
    key += '\n';
    key += name;
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    const Vec2 size = ReadSize(assets, name);
    sizes_.emplace(std::move(key), size);
    return size;
}

SpriteInfo& SpriteInfo::Of(Context& ctx) {
    if (auto* info = ctx.GetSystem<SpriteInfo>()) return *info;
    auto owned = std::make_unique<SpriteInfo>();
    // Taken before the move, which leaves `owned` null.
    SpriteInfo* raw = owned.get();
    ctx.AddSystem(std::move(owned));
    return *raw;
}

Vec2 SpriteNativeSize(Context& ctx, const std::string& name) {
    return SpriteInfo::Of(ctx).NativeSize(ctx.assets, name);
}

Vec2 SpriteNativeSize(const Assets& assets, const std::string& name) {
    // Compared by address: for any other Assets object the size is read afresh on each call.
    if (Context* ctx = Context::CurrentOrNull(); ctx && &ctx->assets == &assets) return SpriteNativeSize(*ctx, name);
    return SpriteInfo::ReadSize(assets, name);
}

}  // namespace Quillfen::Engine
