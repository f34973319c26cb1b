#!/usr/bin/env python3
"""Rewrites the tables of assets/Levels/README.md from the simulator's figures.

Runs `quillfen simulate` on every shipped level (1000 seeded games a level from seed 1;
on a level of time the bot thinks a second before each tap, as a person would) and
fills one row a level into the table under each episode's heading, keeping the prose
around them as it stands:

  tools/levels_readme.py [--quillfen build/release/quillfen] [--games 1000] [--check]

--check changes nothing and exits 1 when the README's tables differ from the figures.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "Levels")
README = os.path.join(LEVELS, "README.md")
HEADER = ("| level | feature | board | limit | goals | hard | bot wins | 3 stars of wins "
          "| 3 stars, faster / slower half | reshuffles a move |")
RULE = "|---|---|---|---|---|---|---|---|---|---|"


def board_of(level):
    holes = sum(1 for t in level.get("tiles", []) if t and t.get("$type", "").endswith(".HoleTile"))
    placed = sum(1 for t in level.get("tiles", [])
                 if t and (t.get("$type", "").endswith(("SpecialCandyTile", "SpecialBlockTile", "CollectableTile"))
                           or (t.get("$type", "").endswith(".CandyTile") and t.get("type", "RandomCandy") != "RandomCandy")))
    text = f"{level['width']}×{level['height']}"
    if holes:
        text += f", {holes} hole{'s' if holes != 1 else ''}"
    if placed:
        text += f", {placed} placed"
    return text


def feature_of(level):
    note = level.get("note", "")
    note = note.replace(" A hard level.", "").strip()
    return note[:-1] if note.endswith(".") else note


def pct(v):
    return f"{100 * v:.1f} %"


def rows(figures):
    out = {}
    for d in figures:
        n = int(d["level"])
        level = json.load(open(os.path.join(LEVELS, f"{n}.json"), encoding="utf-8-sig"))
        limit = f"{d['limit']} s" if d["limitType"] == "Time" else f"{d['limit']} moves"
        hard = "hard" if n % 5 == 0 else ""
        out[n] = (f"| {n} | {feature_of(level)} | {board_of(level)} | {limit} | {'; '.join(d['goals'])} | {hard} "
                  f"| {pct(d['winRate'])} | {pct(d['threeStarsOfWins'])} "
                  f"| {pct(d['threeStarsFastHalf'])} / {pct(d['threeStarsSlowHalf'])} | {d['reshufflesPerMove']:.4f} |")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quillfen", default=os.path.join(ROOT, "build", "release", "quillfen"))
    ap.add_argument("--games", type=int, default=1000)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    count = len([f for f in os.listdir(LEVELS) if re.fullmatch(r"[1-9][0-9]*\.json", f)])
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([args.quillfen, "--assets", os.path.join(ROOT, "assets"), "simulate", f"1-{count}",
                          "--games", str(args.games), "--seed", "1", "--think", "1", "--json"],
                         capture_output=True, text=True, env=env)
    if run.returncode != 0:
        sys.exit(run.stderr.strip() or "simulate failed")
    table = rows(json.loads(line) for line in run.stdout.splitlines() if line.startswith("{"))

    text = open(README, encoding="utf-8").read().split("\n")
    out, i = [], 0
    while i < len(text):
        line = text[i]
        out.append(line)
        m = re.match(r"## .*\(levels (\d+)–(\d+)\)", line)
        i += 1
        if not m:
            continue
        while i < len(text) and not text[i].startswith("|"):
            out.append(text[i])
            i += 1
        while i < len(text) and text[i].startswith("|"):
            i += 1
        out += [HEADER, RULE] + [table[n] for n in range(int(m.group(1)), int(m.group(2)) + 1) if n in table]
    new = "\n".join(out)
    if args.check:
        sys.exit(0 if new == "\n".join(text) else "the README's tables differ from the simulator's figures")
    open(README, "w", encoding="utf-8").write(new)


if __name__ == "__main__":
    main()
