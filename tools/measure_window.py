#!/usr/bin/env python3
"""Start-up, memory and CPU of the game in a real window, side by side with peers.

Starts its own Xvfb, then runs each program in turn (interleaved, --runs rounds)
and reports medians with ranges:

  map      exec -> the last top-level window mapped (and how many were mapped)
  frame    exec -> the first frame: the first damage after which the window
           shows a picture (many colours) rather than a blank background
  rss      resident memory 5 s after exec (and the peak), threads
  idle     CPU share over --idle seconds with nobody touching it (of all the
           processes the program started), and the redraws a second it shows
           (the window's damage events)
  scroll   CPU share and frames a second over --scroll seconds of mouse-wheel
           turns, a few seconds one way and then the other (0: not measured)
  play     CPU share over --play seconds with a tap a second on the window
           (random points of its middle part)

Programs are given as LABEL=COMMAND (split as the shell would, leading
NAME=value words set the environment; run in the current folder):

  tools/measure_window.py --runs 3 \\
      --prog 'peer=HOME=build/peer-home gweled' \\
      --prog 'home=build/release/quillfen --data-dir build/measure' \\
      --prog 'level3=build/release/quillfen --data-dir build/measure --level 3'

A program's very first start is measured by a command run (by the shell, untimed)
before each of its runs, e.g. one that empties its data folder:

      --prog 'first=build/release/quillfen --data-dir build/measure-first' \\
      --before 'first=rm -rf build/measure-first'

To measure a screen further in (the level map behind the home screen's button),
taps go to the program's window once it shows its first frame, each followed by
--tap-wait seconds, before anything is measured; a tap is a point in fractions of
the window, several are separated by ";":

      --prog 'map=build/release/quillfen --data-dir build/measure' --tap 'map=0.5,0.73'

A peer that insists on a sound card may be given a null one through its own
HOME holding an .asoundrc with `pcm.!default { type null }`.

Needs xvfb and the X libraries (libx11, libxdamage, libxtst); nothing else.
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import select
import shlex
import signal
import statistics
import subprocess
import sys
import time

# ----------------------------------------------------------------- Xlib by ctypes

X = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
XD = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
XT = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

c_ulong, c_int, c_void_p = ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p
X.XOpenDisplay.restype = c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = c_ulong
X.XDefaultRootWindow.argtypes = [c_void_p]
X.XSelectInput.argtypes = [c_void_p, c_ulong, ctypes.c_long]
X.XConnectionNumber.argtypes = [c_void_p]
X.XPending.argtypes = [c_void_p]
X.XNextEvent.argtypes = [c_void_p, c_void_p]
X.XFlush.argtypes = [c_void_p]
X.XSync.argtypes = [c_void_p, c_int]
X.XGetImage.restype = c_void_p
X.XGetImage.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint, c_ulong, c_int]
X.XFree.argtypes = [c_void_p]
X.XGetWindowAttributes.argtypes = [c_void_p, c_ulong, c_void_p]
X.XSetErrorHandler.restype = c_void_p
XD.XDamageQueryExtension.argtypes = [c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
XD.XDamageCreate.restype = c_ulong
XD.XDamageCreate.argtypes = [c_void_p, c_ulong, c_int]
XD.XDamageSubtract.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong]
XD.XDamageDestroy.argtypes = [c_void_p, c_ulong]
XT.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
XT.XTestFakeButtonEvent.argtypes = [c_void_p, ctypes.c_uint, c_int, c_ulong]

MAP_NOTIFY, UNMAP_NOTIFY = 19, 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
DAMAGE_REPORT_NON_EMPTY = 3

ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda d, e: 0)  # windows may vanish


class XEvent(ctypes.Union):
    _fields_ = [("type", c_int), ("pad", ctypes.c_long * 24)]


def ev_window(ev):
    # XMapEvent / XUnmapEvent: type, serial, send_event, display, event, window, override_redirect
    longs = ctypes.cast(ctypes.byref(ev), ctypes.POINTER(ctypes.c_ulong))
    return longs[5], ctypes.cast(ctypes.byref(ev), ctypes.POINTER(c_int))[12]


def window_geometry(dpy, win):
    attrs = (c_int * 64)()
    if not X.XGetWindowAttributes(dpy, win, attrs):
        return None
    return attrs[0], attrs[1], attrs[2], attrs[3]


def shows_picture(dpy, win):
    """True when the window holds a drawn frame: many colours on a coarse grid."""
    geo = window_geometry(dpy, win)
    if not geo or geo[2] < 8 or geo[3] < 8:
        return False
    w, h = geo[2], geo[3]
    img = X.XGetImage(dpy, win, 0, 0, w, h, ALL_PLANES, Z_PIXMAP)
    if not img:
        return False
    ints = ctypes.cast(img, ctypes.POINTER(c_int))
    data = ctypes.cast(img + 16, ctypes.POINTER(c_void_p))[0]
    bpl, bpp = ints[11], ints[12]
    colours = set()
    if bpp == 32 and data:
        raw = ctypes.cast(data, ctypes.POINTER(ctypes.c_uint32))
        for gy in range(1, 40):
            y = h * gy // 40
            for gx in range(1, 24):
                x = w * gx // 24
                colours.add(raw[(y * bpl) // 4 + x] & 0xFFFFFF)
    X.XFree(data)
    X.XFree(img)
    return len(colours) >= 12


# ----------------------------------------------------------------- /proc

def cpu_seconds(session):
    """CPU seconds of every process of a session (a program and any it forked)."""
    tick = os.sysconf("SC_CLK_TCK")
    total = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # fields[3] is the session id; utime, stime, and those of children waited for
        if int(fields[3]) == session:
            total += int(fields[11]) + int(fields[12]) + int(fields[13]) + int(fields[14])
    return total / tick


def status(pid):
    out = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                out[key] = value.strip()
    except OSError:
        pass
    return out


def kib(value):
    return int(value.split()[0]) if value else 0


# ----------------------------------------------------------------- one run

def pump(dpy, damage, damage_base, ev, seconds):
    """Handles X events for `seconds`; returns the damage events seen (frames shown)."""
    fd = X.XConnectionNumber(dpy)
    end = time.monotonic() + seconds
    frames = 0
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return frames
        select.select([fd], [], [], min(left, 0.01))
        while X.XPending(dpy):
            X.XNextEvent(dpy, ctypes.byref(ev))
            if ev.type == damage_base:
                frames += 1
                XD.XDamageSubtract(dpy, damage, 0, 0)


def tap(dpy, geo, fx, fy):
    XT.XTestFakeMotionEvent(dpy, -1, geo[0] + int(geo[2] * fx), geo[1] + int(geo[3] * fy), 0)
    XT.XTestFakeButtonEvent(dpy, 1, 1, 0)
    XT.XTestFakeButtonEvent(dpy, 1, 0, 0)
    X.XFlush(dpy)


def run_once(dpy, root, damage_base, command, args, rng, before=None, taps=()):
    result = {"maps": 0, "unmaps": 0}
    windows = []
    if before:
        subprocess.run(before, shell=True, check=True)
    X.XSync(dpy, 1)  # drop whatever the last program left behind
    env = dict(os.environ)
    argv = shlex.split(command)
    while argv and "=" in argv[0] and not argv[0].startswith("="):  # leading NAME=value settings
        name, _, value = argv.pop(0).partition("=")
        env[name] = value
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    damage = XD.XDamageCreate(dpy, root, DAMAGE_REPORT_NON_EMPTY)
    fd = X.XConnectionNumber(dpy)
    ev = XEvent()
    watch_until = start + 5.0
    first_frame = None
    while time.monotonic() < watch_until and proc.poll() is None:
        select.select([fd], [], [], 0.01)
        while X.XPending(dpy):
            X.XNextEvent(dpy, ctypes.byref(ev))
            now = time.monotonic()
            if ev.type == MAP_NOTIFY:
                win, override = ev_window(ev)
                if not override:
                    result["maps"] += 1
                    result["map"] = (now - start) * 1000
                    windows.append(win)
            elif ev.type == UNMAP_NOTIFY:
                win, override = ev_window(ev)
                if not override:
                    result["unmaps"] += 1
                    if win in windows:
                        windows.remove(win)
            elif ev.type == damage_base and first_frame is None:
                XD.XDamageSubtract(dpy, damage, 0, 0)
                if windows and shows_picture(dpy, windows[-1]):
                    first_frame = (now - start) * 1000
                    result["frame"] = first_frame
    pid = proc.pid
    st = status(pid)
    result["rss"] = kib(st.get("VmRSS")) / 1024
    result["threads"] = int(st.get("Threads", "0") or 0)

    # Further in: taps on the window, each given time to settle.
    geo = window_geometry(dpy, windows[-1]) if windows else None
    for fx, fy in taps:
        if geo:
            tap(dpy, geo, fx, fy)
        pump(dpy, damage, damage_base, ev, args.tap_wait)
    if taps:
        result["rss_in"] = kib(status(pid).get("VmRSS")) / 1024

    # Idle: nobody touches the window.
    XD.XDamageSubtract(dpy, damage, 0, 0)
    c0, t0 = cpu_seconds(pid), time.monotonic()
    frames = pump(dpy, damage, damage_base, ev, args.idle)
    elapsed = time.monotonic() - t0
    result["idle"] = 100 * (cpu_seconds(pid) - c0) / elapsed
    result["idle_fps"] = frames / elapsed

    # Scroll: the wheel turned ten times a second, two seconds each way.
    if args.scroll > 0 and geo:
        XT.XTestFakeMotionEvent(dpy, -1, geo[0] + geo[2] // 2, geo[1] + geo[3] // 2, 0)
        c0, t0 = cpu_seconds(pid), time.monotonic()
        frames = turns = 0
        while time.monotonic() - t0 < args.scroll:
            button = 4 if int((time.monotonic() - t0) / 2) % 2 == 0 else 5
            XT.XTestFakeButtonEvent(dpy, button, 1, 0)
            XT.XTestFakeButtonEvent(dpy, button, 0, 0)
            X.XFlush(dpy)
            turns += 1
            frames += pump(dpy, damage, damage_base, ev, max(0.0, t0 + turns * 0.1 - time.monotonic()))
        elapsed = time.monotonic() - t0
        result["scroll"] = 100 * (cpu_seconds(pid) - c0) / elapsed
        result["scroll_fps"] = frames / elapsed

    # Play: a tap a second in the middle part of the window.
    if args.play > 0 and windows:
        geo = window_geometry(dpy, windows[-1])
        c0, t0 = cpu_seconds(pid), time.monotonic()
        tapped = 0
        while time.monotonic() - t0 < args.play:
            if geo:
                x = geo[0] + int(geo[2] * rng.uniform(0.1, 0.9))
                y = geo[1] + int(geo[3] * rng.uniform(0.35, 0.85))
                XT.XTestFakeMotionEvent(dpy, -1, x, y, 0)
                XT.XTestFakeButtonEvent(dpy, 1, 1, 0)
                XT.XTestFakeButtonEvent(dpy, 1, 0, 0)
                X.XFlush(dpy)
                tapped += 1
            time.sleep(max(0.0, t0 + tapped - time.monotonic()))
        result["play"] = 100 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)
    XD.XDamageDestroy(dpy, damage)
    result["peak"] = kib(status(pid).get("VmHWM")) / 1024

    if proc.poll() is not None:
        sys.exit(f"{command!r} exited early with status {proc.returncode}")
    os.killpg(pid, signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(pid, signal.SIGKILL)
        proc.wait()
    # Drain what the exit left (unmaps, damage) before the next program.
    time.sleep(0.3)
    while X.XPending(dpy):
        X.XNextEvent(dpy, ctypes.byref(ev))
    return result


# ----------------------------------------------------------------- report

FIELDS = [("map", "exec -> last window mapped, ms"), ("maps", "windows mapped"),
          ("frame", "exec -> first frame, ms"), ("rss", "RSS at 5 s, MiB"), ("peak", "peak RSS, MiB"),
          ("threads", "threads at 5 s"), ("rss_in", "RSS after the taps, MiB"), ("idle", "idle CPU, %"),
          ("idle_fps", "redraws/s idle"), ("scroll", "CPU while scrolling, %"), ("scroll_fps", "frames/s scrolling"),
          ("play", "CPU at 1 tap/s, %")]


def summary(values):
    values = [v for v in values if v is not None and v == v]
    if not values:
        return "-"
    med = statistics.median(values)
    fmt = (lambda v: f"{v:.0f}") if med >= 100 else (lambda v: f"{v:.1f}") if med >= 1 else (lambda v: f"{v:.2f}")
    return f"{fmt(med)} ({fmt(min(values))}-{fmt(max(values))})" if len(values) > 1 else fmt(med)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--prog", action="append", required=True, help="LABEL=COMMAND")
    parser.add_argument("--before", action="append", default=[],
                        help="LABEL=COMMAND run by the shell before each run of that program")
    parser.add_argument("--tap", action="append", default=[],
                        help="LABEL=FX,FY[;FX,FY...] taps (fractions of the window) before measuring")
    parser.add_argument("--tap-wait", type=float, default=2.0, help="seconds after each tap")
    parser.add_argument("--scroll", type=float, default=0.0, help="seconds of wheel scrolling (0: none)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=20.0, help="seconds of idle CPU")
    parser.add_argument("--play", type=float, default=20.0, help="seconds of tapping (0: none)")
    parser.add_argument("--display", default=":97")
    parser.add_argument("--screen", default="1080x1920x24")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    progs = []
    for p in args.prog:
        label, _, cmd = p.partition("=")
        if not cmd:
            parser.error(f"--prog {p!r}: expected LABEL=COMMAND")
        progs.append((label, cmd))
    before = {}
    for b in args.before:
        label, _, cmd = b.partition("=")
        if not cmd or label not in dict(progs):
            parser.error(f"--before {b!r}: expected LABEL=COMMAND for a --prog label")
        before[label] = cmd
    taps = {}
    for t in args.tap:
        label, _, points = t.partition("=")
        if label not in dict(progs):
            parser.error(f"--tap {t!r}: expected LABEL=FX,FY for a --prog label")
        try:
            taps[label] = [tuple(float(v) for v in p.split(",")) for p in points.split(";") if p.strip()]
        except ValueError:
            parser.error(f"--tap {t!r}: points are FX,FY fractions")
        if any(len(p) != 2 for p in taps[label]):
            parser.error(f"--tap {t!r}: points are FX,FY fractions")

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", args.screen, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        os.environ["DISPLAY"] = args.display
        dpy = None
        for _ in range(100):
            time.sleep(0.05)
            dpy = X.XOpenDisplay(args.display.encode())
            if dpy:
                break
        if not dpy:
            sys.exit("Xvfb did not start")
        X.XSetErrorHandler(ERROR_HANDLER)
        root = X.XDefaultRootWindow(dpy)
        X.XSelectInput(dpy, root, SUBSTRUCTURE_NOTIFY_MASK)
        eb, errb = c_int(), c_int()
        if not XD.XDamageQueryExtension(dpy, ctypes.byref(eb), ctypes.byref(errb)):
            sys.exit("no DAMAGE extension")
        rng = random.Random(args.seed)
        results = {label: [] for label, _ in progs}
        for r in range(args.runs):
            for label, cmd in progs:
                res = run_once(dpy, root, eb.value, cmd, args, rng, before.get(label), taps.get(label, ()))
                results[label].append(res)
                print(f"run {r + 1} {label}: " + ", ".join(f"{k}={v:.1f}" if isinstance(v, float) else f"{k}={v}"
                                                          for k, v in sorted(res.items())), file=sys.stderr, flush=True)
        width = max(len(label) for label, _ in progs)
        print(f"medians (ranges) of {args.runs} interleaved runs; idle {args.idle:g} s, scroll {args.scroll:g} s, "
              f"play {args.play:g} s")
        print(f"| measure | " + " | ".join(label.ljust(width) for label, _ in progs) + " |")
        print("|---|" + "---|" * len(progs))
        for key, title in FIELDS:
            print(f"| {title} | " + " | ".join(summary([res.get(key) for res in results[label]]) for label, _ in progs) + " |")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
