#!/usr/bin/env python3
"""Makes the high-contrast sprites in assets/sprites/hc/ from the normal ones.

The game draws these instead of the normal sprites of the same name while the
"high contrast" setting is on:
  - links, striped and wrapped links and connectors: the dark outlines a quarter
    thicker and near black; on the links the symbol half again as large (scaled
    about the cell's centre, where every symbol sits);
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
        else:
            continue
        result = result.replace("<!--", "<!-- High contrast (made by tools/make_high_contrast.py).", 1)
        (OUT / svg.name).write_text(result)
        made += 1
    print("made %d high-contrast sprites in %s" % (made, OUT.relative_to(SPRITES.parent.parent)))


if __name__ == "__main__":
    main()
