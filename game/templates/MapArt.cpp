/*
 * Draws the level map's land as SVG text and makes turned copies of existing sprites. Both Episode
 * and Turned store their pictures in the context's assets under generated names and hand back
 * those names, so a repeated call finds the pictures and skips the drawing. Episode paints from
 * back to front: hills, then ponds, trees and flowers, and the road last. One random sequence,
 * seeded from the episode, feeds the whole landscape, so an added or removed draw changes
 * everything placed after it.
 */
#include "game/templates/MapArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/SpriteInfo.h"
#include "engine/scene/Context.h"
#include "engine/services/TextFile.h"

namespace Quillfen::Game::Templates::MapArt {

using Engine::Vec2;

namespace {

// The ground is a number because it becomes an engine colour; the others are strings because they
// are pasted into the SVG as fill values.
struct Theme {
    uint32_t ground;
    const char* hill;
    const char* treeDark;
    const char* treeLight;
    const char* dot;
    const char* water;
};

// Meadow, autumn wood, frosty hills; further episodes go round again.
constexpr Theme kThemes[] = {
    {0x76c95a, "#3f9a3c", "#2e7d32", "#66bb4a", "#fff07a", "#5ec8f2"},
    {0xf0b060, "#d07a38", "#b0502a", "#f2a640", "#ff6f61", "#6cc4e8"},
    {0xc4e4f8, "#8fc0e6", "#4f86b8", "#b6dcf5", "#ffffff", "#7ab8f0"},
};

// A small deterministic generator: the same map every time.
struct Lcg {
    uint32_t s;
    // Advances the state, with 32-bit overflow as the modulus, and returns a value from 0 up to
    // but not including 1. The top 24 bits are used, which a float holds exactly, so the result
    // never rounds up to 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// Takes the nearest of the straight pieces between neighbouring points. The drawn road curves
// between them, so this is an approximation. With fewer than two points it returns 1e9, and
// nothing counts as near the road.
float DistanceToRoad(Vec2 p, const std::vector<Vec2>& road) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const Vec2 a = road[i], b = road[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = dx * dx + dy * dy;
        // len is the squared length. It is 0 when two points coincide, and t then stays 0, which
        // avoids a division by zero and measures to that point.
        float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
        // Clamping keeps the nearest spot on the piece. From (0, 0) to (10, 0), the point (15, 0)
        // gives t = 1.5, which becomes 1, and so a distance of 5.
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    return best;
}

// A smooth curve through the points (Catmull-Rom as cubic Béziers).
std::string RoadPath(const std::vector<Vec2>& p) {
    if (p.empty()) return {};
    std::string d = fmt::format("M{:.0f} {:.0f}", p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // The first and last pieces lack an outer neighbour, so the end point stands in for it.
        const Vec2 p0 = i > 0 ? p[i - 1] : p[i], p1 = p[i], p2 = p[i + 1], p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        // The control points lie a sixth of the neighbours' distance away. With p0 (0, 0), p1 (60,
        // 0) and p2 (120, 60), c1 is (80, 10). Neighbouring pieces share this direction at their
        // common point, so the road has no kink.
        const Vec2 c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
        const Vec2 c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
        d += fmt::format(" C{:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f}", c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    return d;
}

}  // namespace

std::vector<std::string> Turned(Engine::Context& ctx, const std::string& name, int count, float step) {
    std::vector<std::string> names;
    // The angle is part of the name with two decimals: a step of 22.5 gives "67.50" for k = 3.
    // Steps must differ by enough to survive that rounding. The pictures are added in this order,
    // so finding the last one means that all are there.
    for (int k = 0; k < count; ++k)
        names.push_back(fmt::format("gen/{}_turned_{:.2f}", name, step * static_cast<float>(k)));
    // Never drawn: the names are enough; made before: nothing more to do.
    if (ctx.neverDrawn || names.empty() || ctx.assets.GeneratedSprite(names.back())) return names;
    std::string svg;
    {
        const auto path = ctx.assets.SpritePath(name);
        const Engine::TextFileRead read = path ? Engine::ReadTextFile(*path) : Engine::TextFileRead{};
        if (!read.text) return {};
        svg = *read.text;
    }
    // The picture's own size gives the centre it turns about.
    const Engine::Vec2 size = Engine::SpriteInfo::ParseSvgSize(svg);
    // The search starts at "<svg", so the end of an XML declaration before it is not mistaken for
    // the end of the opening tag.
    const size_t open = svg.find('>', svg.find("<svg"));
    const size_t close = svg.rfind("</svg>");
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    for (int k = 0; k < count; ++k) {
        // This must stay the same formula as in the names above, or a name would promise another
        // angle than its picture shows.
        const float degrees = step * static_cast<float>(k);
        // SVG turns clockwise on the screen; the decoration turns the other way.
        ctx.assets.AddGeneratedSprite(
            names[static_cast<size_t>(k)],
            svg.substr(0, open + 1) +
                fmt::format(R"svg(<g transform="rotate({:.3f} {:.3f} {:.3f})">)svg", -degrees, size.x / 2, size.y / 2) +
                svg.substr(open + 1, close - open - 1) + "</g>" + svg.substr(close));
    }
    return names;
}

// The 3 is the number of rows in kThemes and must change with it. Episode 4 uses row 1; the
// episode must not be negative.
Engine::Color Ground(int episode) { return Engine::Color::Hex(kThemes[episode % 3].ground); }

std::string Episode(Engine::Context& ctx, int episode, float w, float h, const std::vector<Vec2>& roadUp) {
    std::string name = fmt::format("gen/map_{}_{:.0f}x{:.0f}_{}", episode, w, h, roadUp.size());
    if (ctx.assets.GeneratedSprite(name)) return name;
    const Theme& t = kThemes[episode % 3];
    std::vector<Vec2> road;
    road.reserve(roadUp.size());
    // SVG counts y downwards, so the points are flipped: at a height of 2000, y = 300 becomes
    // 1700.
    for (Vec2 p : roadUp) road.push_back({p.x, h - p.y});

    // No ground of its own: the map lays the episode's flat ground colour under it, as wide as any window.
    std::string svg = fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.0f} {h:.0f}">)svg",
        fmt::arg("w", w), fmt::arg("h", h));

    Lcg rng{static_cast<uint32_t>(episode * 7919 + 17)};
    // Rolling hills along both sides.
    for (float y = 0; y < h + 400; y += 520) {
        for (int side = 0; side < 2; ++side) {
            // Kept inside the picture, so its edge never cuts a hill.
            const float rx = 200 + rng.Next() * 80;
            const float cx = side == 0 ? w * 0.5f - 300 - rng.Next() * 120 : w * 0.5f + 300 + rng.Next() * 120;
            // The width is cut to what fits beside the hill's centre, less a margin of 12. With w
            // = 1080 and cx = 940 that is 540 - 400 - 12 = 128.
            svg += fmt::format(
                R"svg(<ellipse cx="{:.0f}" cy="{:.0f}" rx="{:.0f}" ry="{:.0f}" fill="{}" fill-opacity="0.55"/>)svg", cx,
                y + rng.Next() * 200, std::min(rx, w * 0.5f - std::abs(cx - w * 0.5f) - 12), 200 + rng.Next() * 80,
                t.hill);
        }
    }
    // Ponds, trees and flowers, kept off the road.
    const int things = static_cast<int>(h / 55);
    // Each round is one try: a thing too close to the road is dropped and not placed again, so
    // fewer than h / 55 may appear.
    for (int i = 0; i < things; ++i) {
        const Vec2 p{w * 0.5f - 620 + rng.Next() * 1240, rng.Next() * h};
        const float kind = rng.Next();
        const float clearance = DistanceToRoad(p, road);
        if (kind < 0.06f) {
            // Half a pond, 130, plus half the road's dark edge, 52, makes 182, so 260 leaves a
            // clear bank.
            if (clearance < 260) continue;
            svg += fmt::format(
                R"svg(<ellipse cx="{0:.0f}" cy="{1:.0f}" rx="130" ry="70" fill="{2}" stroke="#2a1f3d" stroke-width="6" stroke-opacity="0.5"/>)svg"
                R"svg(<ellipse cx="{3:.0f}" cy="{4:.0f}" rx="60" ry="18" fill="#ffffff" fill-opacity="0.45"/>)svg",
                p.x, p.y, t.water, p.x - 30, p.y - 20);
        } else if (kind < 0.55f) {
            // The largest crown, just under 78, plus the road's 52 stays below 130.
            if (clearance < 150) continue;
            const float r = 48 + rng.Next() * 30;
            svg += fmt::format(
                R"svg(<rect x="{0:.0f}" y="{1:.0f}" width="22" height="{2:.0f}" rx="8" fill="#7a4a2a" stroke="#3b2418" stroke-width="5"/>)svg"
                R"svg(<circle cx="{3:.0f}" cy="{4:.0f}" r="{5:.0f}" fill="{6}" stroke="#1f3a1a" stroke-width="6" stroke-opacity="0.6"/>)svg"
                R"svg(<circle cx="{7:.0f}" cy="{8:.0f}" r="{9:.0f}" fill="{10}" fill-opacity="0.8"/>)svg",
                p.x - 11, p.y, r * 0.9f, p.x, p.y, r, t.treeDark, p.x - r * 0.28f, p.y - r * 0.3f, r * 0.5f,
                t.treeLight);
        } else {
            if (clearance < 90) continue;
            svg += fmt::format(
                R"svg(<circle cx="{:.0f}" cy="{:.0f}" r="{:.0f}" fill="{}" stroke="#2a1f3d" stroke-width="3" stroke-opacity="0.4"/>)svg",
                p.x, p.y, 9 + rng.Next() * 7, t.dot);
        }
    }
    // The road: a dark edge, the sandy way and a dashed middle line.
    const std::string d = RoadPath(road);
    // The same path is drawn three times, widest first. The 104 wide edge shows 10 on each side of
    // the 84 wide sand.
    if (!d.empty()) {
        svg += fmt::format(
            R"svg(<path d="{0}" fill="none" stroke="#5a3b1c" stroke-opacity="0.6" stroke-width="104" stroke-linecap="round" stroke-linejoin="round"/>)svg"
            R"svg(<path d="{0}" fill="none" stroke="#f6dfa4" stroke-width="84" stroke-linecap="round" stroke-linejoin="round"/>)svg"
            R"svg(<path d="{0}" fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="12" stroke-dasharray="26 34" stroke-linecap="round"/>)svg",
            d);
    }
    svg += "</svg>";
    ctx.assets.AddGeneratedSprite(name, svg);
    return name;
}

}  // namespace Quillfen::Game::Templates::MapArt
