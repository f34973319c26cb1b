#!/usr/bin/env python3
"""Makes the high-contrast sprites in assets/sprites/hc/ from the normal ones.

The game draws these instead of the normal sprites of the same name while the
"high contrast" setting is on:
  - links, striped and wrapped links and connectors: the dark outlines a quarter
    thicker and near black; on the links the symbol half again as large (scaled
    about the cell's centre, where every symbol sits);
  - the six link colours keep their hues but spread out in lightness (yellow the
    lightest, purple the darkest), so that they differ in greyscale and for
    players who do not tell red from green;
  - board cells: much darker, so the links stand out.
Run from the repository: python3 tools/make_high_contrast.py
"""
import pathlib
import re

SPRITES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sprites"
OUT = SPRITES / "hc"
OUTLINE = "#07060d"
SYMBOL_SCALE = 1.5
OUTLINE_SCALE = 1.25
CELL_DARKEN = {"Cell_Light": 0.42, "Cell_Dark": 0.30}

# Light, mid and dark tone of each link colour (assets/sprites/README.md), and the
# CIE L* its mid tone takes in high contrast; the other two move by as much.
PALETTE = {
    "Blue": (("#a6d8ff", "#3f8ef2", "#1c52bd"), 52),
    "Green": (("#bdf383", "#45be48", "#1b8038"), 75),
    "Orange": (("#ffd08a", "#ff8a26", "#cf4f0c"), 64),
    "Purple": (("#e0b8ff", "#9f5cf0", "#6129bb"), 27),
    "Red": (("#ffa3a3", "#ef3a4a", "#ab1538"), 38),
    "Yellow": (("#fff6ad", "#ffd43c", "#e0940e"), 88),
}


def to_lab(hex_colour):
    rgb = [int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    r, g, b = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = [t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116 for t in (x, y, z)]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def from_lab(L, a, b):
    fy = (L + 16) / 116
    fx, fz = fy + a / 500, fy - b / 200
    x, y, z = [t ** 3 if t ** 3 > 216 / 24389 else (116 * t - 16) / (24389 / 27) for t in (fx, fy, fz)]
    x, z = x * 0.95047, z * 1.08883
    r = 3.2406 * x - 1.5372 * y - 0.4986 * z
    g = -0.9689 * x + 1.8758 * y + 0.0415 * z
    bb = 0.0557 * x - 0.2040 * y + 1.0570 * z
    out = []
    for c in (r, g, bb):
        c = min(max(c, 0.0), 1.0)
        c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
        out.append(round(c * 255))
    return "#%02x%02x%02x" % tuple(out)


def relight(text, colour):
    tones, target = PALETTE[colour]
    shift = target - to_lab(tones[1])[0]
    for tone in tones:
        L, a, b = to_lab(tone)
        text = re.sub(re.escape(tone), from_lab(min(max(L + shift, 8), 97), a, b), text, flags=re.I)
    return text

ELEMENT = re.compile(r"^(\s*)<(path|circle|rect|polygon|ellipse|line)\b([^>]*)/>\s*$")


def attr(attrs, name):
    m = re.search(r'\b%s="([^"]*)"' % name, attrs)
    return m.group(1) if m else None


def outline_colour(text):
    # The ring's outline: the stroke drawn widest under the body (a connector's: 5 px).
    m = re.search(r'stroke="(#[0-9a-fA-F]{6})" stroke-width="(2[02]|5)"', text)
    return m.group(1).lower() if m else None


def is_symbol_part(attrs):
    # The symbol's shapes come last; the ring's body (a gradient) and its soft white
    # highlights come before them.
    if "url(" in attrs:
        return False
    for colour, opacity in (("fill", "fill-opacity"), ("stroke", "stroke-opacity")):
        if (attr(attrs, colour) or "").lower() == "#ffffff" and attr(attrs, opacity) is not None:
            return False
    return True


def thicken(line, dark):
    def widen(m):
        return 'stroke="%s" stroke-width="%g"' % (OUTLINE, round(float(m.group(2)) * OUTLINE_SCALE, 2))
    return re.sub(r'stroke="(%s)" stroke-width="([0-9.]+)"' % re.escape(dark), widen, line, flags=re.I)


def piece(text, symbol=True):
    dark = outline_colour(text)
    if not dark:
        raise SystemExit("no outline found")
    lines = text.splitlines()
    # The symbol: the trailing shapes before </svg>.
    end = max(i for i, l in enumerate(lines) if l.strip() == "</svg>")
    first = end
    while symbol and first > 0:
        m = ELEMENT.match(lines[first - 1])
        if not m or not is_symbol_part(m.group(3)):
            break
        first -= 1
    out = [thicken(l, dark) for l in lines[:first]]
    if first < end:
        s = SYMBOL_SCALE
        out.append('  <g transform="translate(%g %g) scale(%g)">' % (64 - 64 * s, 64 - 64 * s, s))
        out += ["  " + thicken(l, dark) for l in lines[first:end]]
        out.append("  </g>")
    out += lines[end:]
    return "\n".join(out) + "\n"


def darker(text, factor):
    def scale(m):
        v = int(m.group(1), 16)
        rgb = [int(((v >> sh) & 0xFF) * factor) for sh in (16, 8, 0)]
        return 'stop-color="#%02x%02x%02x"' % tuple(rgb)
    return re.sub(r'stop-color="#([0-9a-fA-F]{6})"', scale, text)


def main():
    OUT.mkdir(exist_ok=True)
    made = 0
    for svg in sorted(SPRITES.glob("*.svg")):
        name, text = svg.stem, svg.read_text()
        if name in CELL_DARKEN:
            result = darker(text, CELL_DARKEN[name])
        elif re.match(r"(Link|Striped|Wrapped|Connector)_", name):
            result = piece(text, symbol=not name.startswith("Connector_"))
            result = relight(result, name.split("_")[1])
        else:
            continue
        result = result.replace("<!--", "<!-- High contrast (made by tools/make_high_contrast.py).", 1)
        (OUT / svg.name).write_text(result)
        made += 1
    print("made %d high-contrast sprites in %s" % (made, OUT.relative_to(SPRITES.parent.parent)))


if __name__ == "__main__":
    main()
