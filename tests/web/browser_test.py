#!/usr/bin/env python3
"""The web build played in Debian's Chromium, headless, as a person and as the tests play it.

    browser_test.py SITE_DIR DESKTOP_BUILD_DIR [--figures FILE] [--phone-shot PNG]

SITE_DIR is the folder scripts/web builds (index.html and the game's .js, .wasm and .data);
DESKTOP_BUILD_DIR holds the desktop's `vorlen` and `vorlen-sim`, whose pictures and dumps the
browser's must match. Checks, failing with a message naming what went wrong:

- the title screen is drawn as the desktop draws it, in a desktop window, a phone held upright
  and a tablet on its side, the canvas letterboxed at 2:3 in each;
- touches walk from the title to the campaign map, a board's pop-up, the board, and make one
  move there (a group tapped twice);
- the save is in the browser's storage and is still there after a reload;
- recorded games with scimitar slashes and with rays give, through the page's headless runner,
  the final dump and save files vorlen-sim gives, byte for byte;
- nothing is written to the console as an error and no exception is thrown, all along.

It also measures, and prints as a table (and writes to FILE with --figures): frames a second and
milliseconds of the page's work a frame on a busy board, the time from navigation to the first
frame, and the download, compressed.
"""

import os
import sys

try:
    from PIL import Image, ImageStat
    import websocket  # noqa: F401  (cdp needs it)
except ImportError:
    # Debian's packages (python3-pil, python3-websocket) live with Debian's python3; another
    # python3 (a pyenv one) may come first on the PATH.
    if os.path.exists("/usr/bin/python3") and not os.environ.get("VORLEN_REEXEC"):
        os.environ["VORLEN_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise SystemExit("browser_test.py needs python3-pil and python3-websocket (scripts/packages.sh)")

import argparse
import gzip
import io
import json
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "replays"))

from cdp import Browser, DriverError, Site  # noqa: E402
import replays  # noqa: E402

# The game's logical screen.
SCREEN_W, SCREEN_H = 640, 960
SEED, LANG = 1, "es"

# Where things are on the game's screens, in logical pixels, as the recorded walk through the
# menus (tests/replays/menus_walk.input) and the first board's tutorial
# (tests/replays/nivel1_tutorial.input) tap them.
CAMPAIGN_BUTTON = (320, 306)   # the title's Campaign button
FIRST_BOARD_NODE = (320, 741)  # board 1 on the campaign map, once the map has scrolled to it
POPUP_PLAY = (210, 698)        # the pop-up's Play button
TUTORIAL_NEXT = (320, 480)     # a tap anywhere turns the tutorial's page
BOOST_PASS = (170, 645)        # "no boosters" on the boosters panel
# The first board's opening on a new save, frame by frame from the board's first frame: a tap
# too early for the tutorial, its four pages, then the boosters panel (which waits for a tutorial
# not yet read) passed.
BOARD_OPENING = [(6, TUTORIAL_NEXT), (26, TUTORIAL_NEXT), (46, TUTORIAL_NEXT), (66, TUTORIAL_NEXT),
                 (86, TUTORIAL_NEXT), (126, BOOST_PASS)]
MOVE_AT = 166  # the board's frame of the move's first tap; the second comes 10 frames later

# The title's picture is compared with the desktop's in a grid of 8 x 12 cells (80 x 80 logical
# pixels each), both pictures first brought down to a quarter of the logical size with a box
# filter, so that a canvas drawn at another size and sampled back compares as the desktop's: per
# cell and colour channel, the mean and the standard deviation must be within these of the
# desktop's. Measured on the desktop's own pictures: six frames of the title's drift cost 1.5 and
# 2.8, the title drawn at the phone's and the tablet's size and read back 1.6 and 3.6; the other
# language costs 9.1 and 8.8, the title moved 4 pixels across 7.0 and 11.3, thirty frames late
# 6.0 and 11.8, ten levels brighter 10.0 in mean, a blank canvas 199 and 97: each fails.
CELL = 80
COMPARE_SCALE = 4
MEAN_TOLERANCE, DEVIATION_TOLERANCE = 8.0, 8.0

VIEWPORTS = [
    # name, CSS width, height, device pixels per CSS pixel, mobile and touch
    ("desktop", 640, 960, 1, False),
    ("phone", 390, 844, 3, True),
    ("tablet", 1180, 820, 2, True),
]

# Recorded games played through the page's headless runner: one with scimitar slashes, one
# with the rays of a ray launcher.
SAME_PLAY = [os.path.join(ROOT, "tests", "replays", "nivel4_timed.input"),
             os.path.join(ROOT, "tests", "replays", "nivel38_rays.input")]
# A busy board for the frame rate: timed, falling pieces, scimitar slashes.
BUSY_GAME = os.path.join(ROOT, "tests", "replays", "nivel4_timed.input")
BUSY_FRAMES = 300

# Kept by the page from its first script on: the time of its first game frame.
FIRST_FRAME_PROBE = """
(function watch() {
  if (window.vorlenFrame >= 1) window.__vorlenFirstFrameMs = performance.now();
  else requestAnimationFrame(watch);
})();
"""

# Every file of the browser's IndexedDB-backed file systems whose path ends in NAME, as text.
READ_STORED_FILE = """
(async (name) => {
  const found = {};
  for (const info of await indexedDB.databases()) {
    const db = await new Promise((ok, no) => {
      const r = indexedDB.open(info.name); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error);
    });
    for (const store of db.objectStoreNames) {
      const entries = await new Promise((ok, no) => {
        const out = [];
        const r = db.transaction(store).objectStore(store).openCursor();
        r.onsuccess = () => { const c = r.result; if (!c) return ok(out); out.push([c.key, c.value]); c.continue(); };
        r.onerror = () => no(r.error);
      });
      for (const [key, value] of entries)
        if (String(key).endsWith('/' + name) && value && value.contents)
          found[info.name + ':' + key] = new TextDecoder().decode(value.contents);
    }
    db.close();
  }
  return found;
})(%s)
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# -- the desktop's side ----------------------------------------------------------------------

class Desktop:
    def __init__(self, build_dir, work):
        self.vorlen = os.path.join(build_dir, "vorlen")
        self.sim = os.path.join(build_dir, "vorlen-sim")
        for b in (self.vorlen, self.sim):
            check(os.access(b, os.X_OK), f"{b}: no desktop binary (build the desktop game first)")
        self.work = work
        self.runs = 0

    def run(self, binary, args, input_text=None):
        """Runs headless in a fresh save folder; returns (the folder, the run's files)."""
        self.runs += 1
        folder = os.path.join(self.work, f"run{self.runs}")
        os.makedirs(os.path.join(folder, "data"))
        cmd = [binary, "--headless", "--data-dir", os.path.join(folder, "data")]
        if input_text is not None:
            with open(os.path.join(folder, "game.input"), "w") as f:
                f.write(input_text)
            cmd += ["--input", os.path.join(folder, "game.input")]
        cmd += [a.replace("OUT/", folder + "/") for a in args]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        done = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120)
        check(done.returncode == 0, f"{' '.join(cmd)} exited {done.returncode}: {done.stderr}")
        return folder

    def screenshot(self, args, frame):
        folder = self.run(self.vorlen, [*args, "--frames", str(frame),
                                        "--screenshot", f"{frame}:OUT/shot.png"])
        return Image.open(os.path.join(folder, "shot.png")).convert("RGB")

    def dump(self, args, frame, input_text=None):
        folder = self.run(self.sim, [*args, "--dump", f"{frame}:OUT/dump.json"], input_text)
        with open(os.path.join(folder, "dump.json")) as f:
            return json.loads(f.read())


def walk_input(board_frame):
    """The menu walk as an input script, the board starting at BOARD_FRAME."""
    lines = [f"40 tap {CAMPAIGN_BUTTON[0]} {CAMPAIGN_BUTTON[1]}",
             f"130 tap {FIRST_BOARD_NODE[0]} {FIRST_BOARD_NODE[1]}",
             f"{board_frame} tap {POPUP_PLAY[0]} {POPUP_PLAY[1]}"]
    lines += [f"{board_frame + f} tap {x} {y}" for f, (x, y) in BOARD_OPENING]
    return "\n".join(lines) + "\n"


def planned_move(desktop):
    """The group to tap on the first board, found in the desktop's dump of the same walk: two
    cells of the biggest group, in logical screen pixels."""
    board_frame = 210
    dump = desktop.dump(["--scene", "Inicio", "--seed", str(SEED), "--lang", LANG,
                         "--frames", str(board_frame + MOVE_AT)], board_frame + MOVE_AT,
                        walk_input(board_frame))
    check(dump["scene"] == "Nivel1", f"the desktop's walk ends in {dump['scene']}, not on board 1")
    group = sorted(replays.biggest_group(dump["objects"]))
    check(len(group) >= 2, "board 1 has no group to tap in the desktop's walk")
    vx, vy = dump["view"][:2]
    cells = [(x + 32 - vx, y + 32 - vy) for x, y in group]
    return cells[0], cells[-1], cells


# -- pictures --------------------------------------------------------------------------------

def cell_stats(image):
    size, cell = (SCREEN_W // COMPARE_SCALE, SCREEN_H // COMPARE_SCALE), CELL // COMPARE_SCALE
    image = image.convert("RGB").resize(size, Image.BOX)
    out = []
    for top in range(0, size[1], cell):
        for left in range(0, size[0], cell):
            s = ImageStat.Stat(image.crop((left, top, left + cell, top + cell)))
            out.append(((left * COMPARE_SCALE, top * COMPARE_SCALE), s.mean, s.stddev))
    return out


def compare_pictures(got, want, what):
    """Fails naming the worst cell when the pictures' cell statistics are further apart than
    the tolerances; returns the worst differences."""
    worst_mean = worst_dev = 0.0
    bad = []
    for (where, gm, gs), (_, wm, ws) in zip(cell_stats(got), cell_stats(want)):
        dm = max(abs(a - b) for a, b in zip(gm, wm))
        ds = max(abs(a - b) for a, b in zip(gs, ws))
        worst_mean, worst_dev = max(worst_mean, dm), max(worst_dev, ds)
        if dm > MEAN_TOLERANCE or ds > DEVIATION_TOLERANCE:
            bad.append((max(dm / MEAN_TOLERANCE, ds / DEVIATION_TOLERANCE), where, dm, ds))
    if bad:
        _, where, dm, ds = max(bad)
        raise Failure(f"{what}: {len(bad)} of {len(cell_stats(want))} cells differ from the "
                      f"desktop's picture; the worst, at {where}, by {dm:.1f} in mean and {ds:.1f} "
                      f"in deviation (tolerances {MEAN_TOLERANCE}, {DEVIATION_TOLERANCE})")
    return worst_mean, worst_dev


def changed_cells(before, after, cells):
    """How many of the logical CELLS (centres of 64-pixel cells) look different between two
    pictures."""
    before = before.resize((SCREEN_W, SCREEN_H), Image.BILINEAR)
    after = after.resize((SCREEN_W, SCREEN_H), Image.BILINEAR)
    n = 0
    for x, y in cells:
        box = (int(x) - 24, int(y) - 24, int(x) + 24, int(y) + 24)
        a, b = ImageStat.Stat(before.crop(box)).mean, ImageStat.Stat(after.crop(box)).mean
        if max(abs(p - q) for p, q in zip(a, b)) > 12:
            n += 1
    return n


# -- the page --------------------------------------------------------------------------------

class Page:
    """The game's page in one browser, with the canvas's place on the screen."""

    def __init__(self, browser, site):
        self.b = browser
        self.site = site

    def open(self, query, timeout=60):
        self.b.navigate(self.site.url("index.html" + query), timeout=timeout)

    def frame(self):
        return self.b.evaluate("window.vorlenFrame || 0")

    def scene(self):
        return self.b.evaluate("window.vorlenScene || ''")

    def wait_frame(self, frame, timeout=30):
        self.b.wait_for(f"(window.vorlenFrame || 0) >= {frame}", timeout, poll=0.01)

    def wait_scene(self, scene, timeout=30):
        try:
            self.b.wait_for(f"window.vorlenScene === {json.dumps(scene)}", timeout)
        except DriverError:
            raise Failure(f"waited {timeout} s for the scene {scene}; the page shows "
                          f"{self.scene()!r} at frame {self.frame()}") from None
        return self.frame()

    def canvas_rect(self):
        r = self.b.evaluate("(() => { const c = document.querySelector('canvas');"
                            " if (!c) return null; const r = c.getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")
        check(r is not None, "the page has no canvas")
        return r

    def to_page(self, x, y):
        left, top, w, h = self.canvas_rect()
        return left + x * w / SCREEN_W, top + y * h / SCREEN_H

    def tap(self, point):
        self.b.tap(*self.to_page(*point))

    def canvas_picture(self):
        left, top, w, h = self.canvas_rect()
        png = self.b.screenshot((left, top, w, h), scale=1)
        return Image.open(io.BytesIO(png)).convert("RGB")


def game_query(args):
    """The page's address for a game started with the desktop's ARGS."""
    return "?" + "&".join(f"{k.lstrip('-')}={v}" for k, v in zip(args[::2], args[1::2]))


def check_console(browser, phase):
    errors = [text for level, text in browser.console if level in ("error", "assert")]
    # The page warns of a missing asset and of saves it could not store or read.
    errors += [text for level, text in browser.console
               if level in ("warning", "warn") and ("missing asset" in text or "could not" in text)]
    if browser.exceptions:
        raise Failure(f"{phase}: the page threw: {browser.exceptions[0]}")
    if errors:
        raise Failure(f"{phase}: the console shows an error: {errors[0]}")


def check_letterbox(page, viewport):
    name, vw, vh = viewport[:3]
    left, top, w, h = page.canvas_rect()
    check(abs(w * 3 - h * 2) <= 3, f"{name}: the canvas is {w:.0f} x {h:.0f} CSS pixels, not 2:3")
    check(left >= -0.5 and top >= -0.5 and left + w <= vw + 0.5 and top + h <= vh + 0.5,
          f"{name}: the canvas ({left:.0f}, {top:.0f}, {w:.0f} x {h:.0f}) leaves the "
          f"{vw} x {vh} viewport")
    check(abs(w - vw) <= 1 or abs(h - vh) <= 1,
          f"{name}: the canvas ({w:.0f} x {h:.0f}) fills neither the width nor the height of "
          f"the {vw} x {vh} viewport")


def title_check(page, desktop, viewport, title_frame=60):
    """The title, drawn in this viewport, against the desktop's picture of the same frame."""
    name = viewport[0]
    page.wait_scene("Inicio")
    page.wait_frame(title_frame)
    check_letterbox(page, viewport)
    frame = page.frame()
    got = page.canvas_picture()
    want = desktop.screenshot(["--scene", "Inicio", "--seed", str(SEED), "--lang", LANG], frame)
    return compare_pictures(got, want, f"{name}: the title at frame {frame}")


def walk_to_a_move(page, move, shot_path):
    """Title, map, pop-up, board, one move, all by touch; returns the board's first frame."""
    first, second, group = move
    page.wait_scene("Inicio")
    page.wait_frame(40)
    page.tap(CAMPAIGN_BUTTON)
    start = page.wait_scene("mapaMundi1")
    page.wait_frame(start + 90)  # the map scrolls to the first board
    page.tap(FIRST_BOARD_NODE)
    page.wait_frame(page.frame() + 60)
    check(page.scene() == "mapaMundi1", f"tapping board 1's node left the map for {page.scene()}")
    page.tap(POPUP_PLAY)
    board = page.wait_scene("Nivel1")
    for f, point in BOARD_OPENING:
        page.wait_frame(board + f)
        page.tap(point)
    page.wait_frame(board + MOVE_AT - 6)
    before = page.canvas_picture()
    page.tap(first)
    page.wait_frame(board + MOVE_AT + 4)
    lit = page.canvas_picture()
    check(changed_cells(before, lit, group) >= len(group) // 2,
          f"the first tap at {first} lit no group on board 1")
    if shot_path:
        # Three quarters of the logical size: sharp enough to read, small enough to keep.
        small = lit.resize((SCREEN_W * 3 // 4, SCREEN_H * 3 // 4), Image.LANCZOS)
        small.save(shot_path, optimize=True)
    page.wait_frame(board + MOVE_AT + 10)
    page.tap(second)
    page.wait_frame(board + MOVE_AT + 50)
    after = page.canvas_picture()
    check(page.scene() == "Nivel1", f"the move left board 1 for {page.scene()}")
    # Against the lit picture: a group still lit after the second tap made no move.
    check(changed_cells(lit, after, group) >= len(group) // 2,
          f"the second tap at {second} did not clear the group of {len(group)} on board 1")
    return board


def stored_save(page):
    return page.b.evaluate(READ_STORED_FILE % json.dumps("vorlen.tyl"), timeout=20) or {}


def same_play(page, desktop, path):
    """A recorded game through the page's headless runner against vorlen-sim's: the dumps of
    every tenth frame (the first that differs tells where the two part) and the save files,
    byte for byte. Returns (frames, seconds in the page)."""
    with open(path) as f:
        text = f.read()
    args = replays.read_args(path)
    frames = replays.frames_of(args)
    dumps = [a for f in range(0, frames + 1, replays.DUMP_EVERY) for a in ("--dump", f"{f}:OUT/dumps.jsonl")]
    run_args = [*args, "--data-dir", "/out/data", "--input", "/in/game.input",
                *[a.replace("OUT/", "/out/") for a in dumps]]
    started = time.monotonic()
    web = page.b.evaluate(f"vorlenHeadless({json.dumps(run_args)}, "
                          f"{{'/in/game.input': {json.dumps(text)}}})", timeout=120)
    seconds = time.monotonic() - started
    check(web and web.get("code") == 0, f"the page's headless runner gave "
          f"{web and web.get('code')}: {web and web.get('stderr')}")
    folder = desktop.run(desktop.sim, [*args, *dumps], text)
    got = {k[len("/out/"):]: v for k, v in web.get("files", {}).items()}
    want = {"dumps.jsonl": open(os.path.join(folder, "dumps.jsonl")).read()}
    for save in replays.SAVE_FILES:
        p = os.path.join(folder, "data", save)
        if os.path.exists(p):
            want[f"data/{save}"] = open(p).read()
    check("dumps.jsonl" in got, "the page's run wrote no dumps")
    for g, w in zip(got["dumps.jsonl"].split("\n"), want["dumps.jsonl"].split("\n")):
        if g != w:
            at = next((i for i, (a, b) in enumerate(zip(g, w)) if a != b), min(len(g), len(w)))
            raise Failure(f"the page's dump of frame {json.loads(w)['frame']} differs from "
                          f"vorlen-sim's at character {at}: ...{g[max(0, at - 50):at + 30]!r} "
                          f"against ...{w[max(0, at - 50):at + 30]!r}")
    for key, text_want in want.items():
        check(key in got, f"the page's run wrote no {key}")
        check(got[key] == text_want, f"the page's {key} differs from vorlen-sim's")
    return frames, seconds


def busy_board(page):
    """A recorded busy board replayed by touch in the windowed page: game frames a second and
    milliseconds of the page's work (Performance.getMetrics' TaskDuration) per frame."""
    args = replays.read_args(BUSY_GAME)
    args = args[:args.index("--frames")] + args[args.index("--frames") + 2:]
    page.open(game_query(args))
    page.wait_frame(1, timeout=60)
    start = page.frame()
    events = []
    with open(BUSY_GAME) as f:
        for line in f:
            parts = line.split("#")[0].split()
            if parts and int(parts[0]) <= BUSY_FRAMES:
                events.append(parts)
    m0, t0 = page.b.metrics(), time.monotonic()
    raf0 = page.b.evaluate("window.__vorlenRaf || 0")
    down = {}
    for parts in events:
        page.wait_frame(start + int(parts[0]))
        kind = parts[1]
        if kind == "tap":
            page.tap((float(parts[2]), float(parts[3])))
        elif kind in ("down", "move"):
            down[int(parts[4]) if len(parts) > 4 else 0] = page.to_page(float(parts[2]), float(parts[3]))
            page.b.touch("start" if kind == "down" else "move",
                         [(*p, i) for i, p in sorted(down.items())])
        elif kind == "up":
            down.pop(int(parts[2]) if len(parts) > 2 else 0, None)
            page.b.touch("end", [(*p, i) for i, p in sorted(down.items())])
    page.wait_frame(start + BUSY_FRAMES)
    m1, t1 = page.b.metrics(), time.monotonic()
    raf1 = page.b.evaluate("window.__vorlenRaf || 0")
    frames = page.frame() - start
    fps = frames / (t1 - t0)
    ms = (m1["TaskDuration"] - m0["TaskDuration"]) * 1000 / max(frames, 1)
    paints = (raf1 - raf0) / (t1 - t0)
    return fps, ms, paints


def download_size(site):
    """What a player's browser fetches, each file compressed with gzip -9, by kind."""
    sizes = {}
    for folder, _, names in os.walk(site):
        for name in names:
            # A music track's WAV is fetched only by a browser that cannot decode its Ogg Opus.
            if name.endswith(".wav") and name[:-4] + ".ogg" in names:
                continue
            ext = name.rsplit(".", 1)[-1].lower() if "." in name else "other"
            kind = ext if ext in ("wasm", "js", "data", "html", "ogg", "wav") else "other"
            with open(os.path.join(folder, name), "rb") as f:
                sizes[kind] = sizes.get(kind, 0) + len(gzip.compress(f.read(), 9))
    check("wasm" in sizes and "html" in sizes, f"{site}: no index.html and .wasm to serve")
    # A phone on a slow line must not wait for more.
    check(sum(sizes.values()) < 10e6, f"{site}: {sum(sizes.values()) / 1e6:.2f} MB to download, "
          "over 10 MB")
    return sizes


RAF_COUNTER = """
(function count() { window.__vorlenRaf = (window.__vorlenRaf || 0) + 1; requestAnimationFrame(count); })();
"""


class Report:
    """Runs the checks one after the other, each to its end or first failure, and keeps
    every failure, so that one run names them all."""

    def __init__(self):
        self.failures = []
        self.figures = []

    def run(self, label, check_fn):
        try:
            return check_fn()
        except (Failure, DriverError) as e:
            self.failures.append(f"{label}: {e}")
            print(f"FAIL {label}: {e}", flush=True)
            return None


def phone_walk(page, move, shot):
    walk_to_a_move(page, move, shot)
    print("ok   phone: title, map, pop-up, board 1 and a move, by touch", flush=True)
    saved = stored_save(page)
    check(any("[PARTIDA]" in t for t in saved.values()),
          "after starting board 1 the browser's storage holds no save with the board's match "
          f"({list(saved) or 'no vorlen.tyl at all'})")
    page.b.reload(timeout=60)
    page.wait_frame(1, timeout=60)
    again = stored_save(page)
    check(any("[PARTIDA]" in t for t in again.values()),
          "the save is gone from the browser's storage after a reload")
    print(f"ok   phone: the save is kept across a reload ({', '.join(saved)})", flush=True)


def phone_busy_board(page, report):
    fps, ms, paints = busy_board(page)
    report.figures += [("game frames a second, busy board (Nivel4 by touch, phone)", f"{fps:.1f}"),
                       ("page's work a game frame, same (TaskDuration)", f"{ms:.1f} ms"),
                       ("animation frames a second of the page, same", f"{paints:.1f}")]
    # Sanity bounds only, far from what a headless Chromium drawing in software gives here
    # (30 frames a second, under 10 ms a frame): the figures themselves are for reading.
    check(fps > 10, f"the busy board ran at {fps:.1f} frames a second")
    check(ms < 100, f"a frame of the busy board took the page {ms:.0f} ms of work")
    print("ok   phone: a busy board played by touch", flush=True)


def turned(page, viewport):
    """The device turned a quarter: the canvas fits the new shape at 2:3."""
    name, w, h, scale, touch = viewport
    page.b.emulate(h, w, scale, mobile=touch, touch=touch)
    page.wait_frame(page.frame() + 5)
    check_letterbox(page, (f"{name} turned", h, w))
    print(f"ok   {name} turned to {h}x{w}: the canvas letterboxed at 2:3", flush=True)


def comparison_discerns(desktop):
    """The picture comparison must tell the title in one language from the other: were the
    game's drawing to change so that they compare the same, the tolerances would need a look."""
    args = ["--scene", "Inicio", "--seed", str(SEED)]
    other = "en" if LANG == "es" else "es"
    ours, theirs = (desktop.screenshot([*args, "--lang", lang], 60) for lang in (LANG, other))
    try:
        compare_pictures(theirs, ours, "the title in the other language")
    except Failure:
        print(f"ok   the picture comparison tells the title in {other} from the title in {LANG}",
              flush=True)
        return
    raise Failure(f"the title in {other} compares as the title in {LANG}: the picture "
                  "comparison would pass a wrong picture")


def desktop_mouse(page):
    """The mouse is a finger: a click opens the map, and the wheel zooms the map by the
    desktop's made-up pinch, tapping nothing beside it."""
    page.open(game_query(["--scene", "Inicio", "--seed", str(SEED), "--lang", LANG]))
    page.wait_scene("Inicio")
    page.wait_frame(40)
    page.b.click(*page.to_page(*CAMPAIGN_BUTTON))
    start = page.wait_scene("mapaMundi1")
    page.wait_frame(start + 90)  # the map scrolls to the first board
    before = page.canvas_picture()
    x, y = page.to_page(SCREEN_W / 2, SCREEN_H / 2)
    page.b.mouse("moved", x, y)
    page.b.send("Input.dispatchMouseEvent",
                {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": -300})
    page.wait_frame(page.frame() + 40)
    after = page.canvas_picture()
    grid = [(cx, cy) for cx in range(64, SCREEN_W, 128) for cy in range(96, SCREEN_H, 128)]
    check(changed_cells(before, after, grid) >= len(grid) // 2,
          "three wheel notches on the map did not zoom it")
    check(page.scene() == "mapaMundi1", f"the wheel's pinch left the map for {page.scene()}")
    print("ok   desktop: a click opens the map and the wheel zooms it", flush=True)


def link_options(page):
    """A page's address may set the language, the scene, a board and the seed, but no option that
    names a file or ends the game: a link handed to a player must not write over their save."""
    page.open(game_query(["--lang", LANG, "--record", "/vorlen/vorlen.tyl", "--frames", "2"]))
    page.wait_frame(10, timeout=60)
    said = [text for _, text in page.b.console]
    for option in ("record", "frames"):
        check(any(f"takes no option {option} from its address" in t for t in said),
              f"the page took --{option} from its address")
    print("ok   a link sets no option that names a file or ends the game", flush=True)


def one_viewport(viewport, site, desktop, move, opts, report):
    name, w, h, scale, touch = viewport
    with Browser() as browser:
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_PROBE})
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": RAF_COUNTER})
        browser.emulate(w, h, scale, mobile=touch, touch=touch)
        page = Page(browser, site)
        page.open(game_query(["--scene", "Inicio", "--seed", str(SEED), "--lang", LANG]))
        page.wait_frame(1, timeout=60)
        first_ms = browser.wait_for("window.__vorlenFirstFrameMs", 10)
        report.figures.append((f"start-up to the first frame, {name}", f"{first_ms:.0f} ms"))
        report.run(f"{name} start-up", lambda: check(
            first_ms < 30000, f"the first frame came {first_ms / 1000:.0f} s after navigation"))
        worst = report.run(f"{name} title", lambda: title_check(page, desktop, viewport))
        if worst:
            print(f"ok   {name} {w}x{h}: the title as the desktop draws it (worst cell "
                  f"{worst[0]:.1f} / {worst[1]:.1f}), the canvas letterboxed at 2:3", flush=True)
        if name == "tablet":
            report.run("tablet turned upright", lambda: turned(page, viewport))
        if name == "phone":
            report.run("phone walk", lambda: phone_walk(page, move, opts.phone_shot))
            report.run("phone busy board", lambda: phone_busy_board(page, report))
        if name == "desktop":
            report.run("desktop mouse", lambda: desktop_mouse(page))
            report.run("options from a link", lambda: link_options(page))
            page.open("?headless")
            page.b.wait_for("window.vorlenReady === true", 60)
            for path in SAME_PLAY:
                game = os.path.basename(path)[:-len(".input")]
                done = report.run(f"same play {game}", lambda: same_play(page, desktop, path))
                if done:
                    print(f"ok   {game}: {done[0]} frames in the page's headless runner give "
                          f"vorlen-sim's dump and saves ({done[1]:.1f} s)", flush=True)
        report.run(f"{name} console", lambda: check_console(browser, name))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("site")
    ap.add_argument("build")
    ap.add_argument("--figures", help="write the measured figures to this file (markdown)")
    ap.add_argument("--phone-shot", help="save the phone's picture of a lit group here (PNG)")
    opts = ap.parse_args()
    check(os.path.exists(os.path.join(opts.site, "index.html")), f"{opts.site}: no index.html")
    began = time.monotonic()
    report = Report()
    with tempfile.TemporaryDirectory(prefix="vorlen-web-") as work, Site(opts.site) as site:
        desktop = Desktop(opts.build, work)
        move = planned_move(desktop)
        report.run("picture comparison", lambda: comparison_discerns(desktop))
        for viewport in VIEWPORTS:
            report.run(viewport[0], lambda: one_viewport(viewport, site, desktop, move, opts, report))
    sizes = download_size(opts.site)
    report.figures.append(("download, gzip -9: " + ", ".join(
        f"{k} {v / 1e6:.2f} MB" for k, v in sorted(sizes.items())), f"{sum(sizes.values()) / 1e6:.2f} MB"))
    table = "| Figure | Value |\n|---|---|\n" + "".join(f"| {k} | {v} |\n" for k, v in report.figures)
    print("\n" + table)
    if opts.figures:
        with open(opts.figures, "w") as f:
            f.write(table)
    seconds = time.monotonic() - began
    if report.failures:
        print(f"browser test FAILED in {seconds:.0f} s:\n  " + "\n  ".join(report.failures),
              file=sys.stderr)
        return 1
    print(f"browser test passed in {seconds:.0f} s")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, DriverError) as e:
        print(f"FAIL {e}", file=sys.stderr)
        sys.exit(1)
