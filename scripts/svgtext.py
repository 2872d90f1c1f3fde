"""Words for the art scripts, drawn as outlines of the game's own fonts so that the SVGs need no
fonts to render: loading the fonts, measuring and laying out text, turning it into compact path
data, and the elements that paint an outline (a thick rim under it, a drop shadow, the fill).

The game loads its SVGs with SDL2_image, whose nanosvg draws nothing for <use> and skips all
but gradients inside <defs>, so an outline painted in several layers is written once per layer.
To keep that cheap the path data is compact: integer steps of a grid (0.1 px for what shows,
0.5 px for drop shadows) under a scale transform, relative commands, no repeated command
letters, no separators the numbers do not need, and TrueType curves written with the smooth
quadratic command wherever their control point mirrors the previous one.

Needs fontTools (Debian's python3-fonttools) and the fonts a build copies into
build/assets/fonts.
"""
import re
from pathlib import Path

from fontTools.pens.basePen import BasePen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parent.parent
FONTS = ROOT / "build" / "assets" / "fonts"
SPRITES = ROOT / "assets" / "sprites"

# The fonts the art draws with, by the short names the scripts use.
FILES = {"spartan": "LeagueSpartan-Bold.otf", "comfortaa": "Comfortaa-Bold.ttf",
         "lobster": "lobster.otf", "dejavu": "DejaVuSans-Bold.ttf"}

# Outlines are written in steps of 1 / GRID px; their drop shadows, black and half transparent
# and mostly under the fill, in coarser steps of 1 / SHADOW_GRID px, which moves their visible
# edges about as little as the finer grid moves the fill's.
GRID = 10
SHADOW_GRID = 2
COMMANDS = set("mlhvqtcz")


class Font:
    def __init__(self, name):
        path = FONTS / FILES[name]
        if not path.exists():
            raise SystemExit(f"{path} is missing: build the game first")
        self.name = name
        self.tt = TTFont(str(path))
        self.glyphs = self.tt.getGlyphSet()
        self.cmap = self.tt.getBestCmap()
        self.hmtx = self.tt["hmtx"]
        self.upm = self.tt["head"].unitsPerEm

    def glyph(self, char):
        if ord(char) not in self.cmap:
            raise ValueError(f"{self.name} has no glyph for {char!r}")
        return self.cmap[ord(char)]

    def width(self, text, size):
        return sum(self.hmtx[self.glyph(c)][0] for c in text) * size / self.upm

    def start(self, text, size, x, anchor):
        """The left end of `text` anchored at x by "start", "middle" or "end"."""
        w = self.width(text, size)
        return x - (w / 2 if anchor == "middle" else w if anchor == "end" else 0)


_fonts = {}


def font(name):
    """The font of that short name (a key of FILES), loaded once."""
    if name not in _fonts:
        _fonts[name] = Font(name)
    return _fonts[name]


# The helpers below take fonts by their short names.

def width(name, text, size):
    return font(name).width(text, size)


def fit(name, text, size, measure):
    """The largest size up to `size` at which the text fits in `measure`."""
    w = width(name, text, size)
    return size if w <= measure else size * measure / w


def wrap(name, items, size, measure, word=lambda item: item):
    """Greedy lines of at most `measure`: lists of the items, whose words (word(item)) are
    joined by single spaces; a word wider than the measure gets a line of its own."""
    lines, line = [], []
    for item in items:
        trial = line + [item]
        if line and width(name, " ".join(word(i) for i in trial), size) > measure:
            lines.append(line)
            line = [item]
        else:
            line = trial
    if line:
        lines.append(line)
    return lines


def wrap_text(name, text, size, measure):
    """The lines of `text`, wrapped as wrap() does, as strings."""
    return [" ".join(line) for line in wrap(name, text.split(), size, measure)]


# ---------------------------------------------------------------------------------------------
# Outlines.

class _Recorder(BasePen):
    """Collects the segments of glyph outlines in picture coordinates."""

    def __init__(self, glyphs, segments):
        super().__init__(glyphs)
        self.segments = segments

    def _moveTo(self, p):
        self.segments.append(("M", p))

    def _lineTo(self, p):
        self.segments.append(("L", p))

    def _qCurveToOne(self, c, p):
        self.segments.append(("Q", c, p))

    def _curveToOne(self, c1, c2, p):
        self.segments.append(("C", c1, c2, p))

    def _closePath(self):
        self.segments.append(("Z",))

    _endPath = _closePath


class Outline:
    """The outline of one or more runs of text, gathered into one path."""

    def __init__(self):
        self.segments = []

    def text(self, name, text, size, x, y, anchor="start"):
        """Adds `text` with its baseline at y, anchored at x; returns its left and right ends."""
        f = font(name)
        s = size / f.upm
        x0 = x = f.start(text, size, x, anchor)
        pen = _Recorder(f.glyphs, self.segments)
        for c in text:
            g = f.glyph(c)
            f.glyphs[g].draw(TransformPen(pen, (s, 0, 0, -s, x, y)))
            x += f.hmtx[g][0] * s
        return x0, x

    def d(self, grid=GRID):
        return compact(self.segments, grid)


def outline(name, text, size, x, y, anchor="start"):
    """The Outline of `text` with its baseline at y, anchored at x."""
    o = Outline()
    o.text(name, text, size, x, y, anchor)
    return o


_ARGS = {"m": 2, "l": 2, "h": 1, "v": 1, "c": 6, "s": 4, "q": 4, "t": 2, "z": 0}
_TOKEN = re.compile(r"[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def parse(d):
    """The segments compact() takes, read from SVG path data; None if the data has commands
    it does not cover (arcs)."""
    segments, cmd = [], None
    cur = start = (0.0, 0.0)
    ctrl = None  # (kind, point): the last control point of a cubic ("C") or quadratic ("Q")
    tokens = _TOKEN.findall(d)
    i = 0
    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd.lower() not in _ARGS:
                return None
            if cmd in "zZ":
                segments.append(("Z",))
                cur, ctrl = start, None
                continue
        if cmd is None or cmd in "zZ":
            return None
        c, rel = cmd.lower(), cmd.islower()
        v = [float(t) for t in tokens[i:i + _ARGS[c]]]
        if len(v) < _ARGS[c]:
            return None
        i += _ARGS[c]

        def at(k):
            return (cur[0] + v[k], cur[1] + v[k + 1]) if rel else (v[k], v[k + 1])

        def mirrored(kind):
            if ctrl and ctrl[0] == kind:
                return 2 * cur[0] - ctrl[1][0], 2 * cur[1] - ctrl[1][1]
            return cur
        if c == "m":
            cur = start = at(0)
            segments.append(("M", cur))
            cmd, ctrl = ("l" if rel else "L"), None
            continue
        if c == "l":
            p = at(0)
        elif c == "h":
            p = (cur[0] + v[0] if rel else v[0], cur[1])
        elif c == "v":
            p = (cur[0], cur[1] + v[0] if rel else v[0])
        if c in "lhv":
            segments.append(("L", p))
            ctrl = None
        elif c in "cs":
            c1, c2, p = (at(0), at(2), at(4)) if c == "c" else (mirrored("C"), at(0), at(2))
            segments.append(("C", c1, c2, p))
            ctrl = ("C", c2)
        else:
            q, p = (at(0), at(2)) if c == "q" else (mirrored("Q"), at(0))
            segments.append(("Q", q, p))
            ctrl = ("Q", q)
        cur = p
    return segments


def _mirrors(c, about, prev):
    """Whether control point c is prev mirrored about `about` (the smooth quadratic case)."""
    return abs(2 * about[0] - prev[0] - c[0]) < 1e-6 and abs(2 * about[1] - prev[1] - c[1]) < 1e-6


def _decimal(n, grid):
    """A count of grid steps (a power of ten a px) as the shortest decimal number of px."""
    assert str(grid).rstrip("0") == "1", "decimal path data needs a grid of a power of ten"
    whole, part = divmod(abs(n), grid)
    s = str(whole)
    if part:
        digits = len(str(grid)) - 1
        s = ("" if whole == 0 else s) + "." + str(part).rjust(digits, "0").rstrip("0")
    return ("-" if n < 0 else "") + s


def compact(segments, grid=GRID, decimal=False):
    """Path data for segments of ("M", p), ("L", p), ("Q", c, p), ("C", c1, c2, p), ("Z",),
    in steps of 1 / grid px (to be drawn scaled by 1 / grid, as paint() does), or with
    `decimal` in px.

    Points are rounded to the grid and written relative to the rounded current point, so the
    rounding never adds up along a path. A quadratic whose control point mirrors the previous
    one becomes "t"; the point between two such curves is rounded where it keeps the mirrored
    control point nearest its true place, so every point, drawn or implied, stays within one
    grid step of where it belongs."""
    def snap(p):
        return round(p[0] * grid), round(p[1] * grid)

    # Which quadratics can be written smooth: their control point mirrors the one before.
    smooth = [False] * len(segments)
    for i in range(1, len(segments)):
        a, b = segments[i - 1], segments[i]
        smooth[i] = a[0] == "Q" and b[0] == "Q" and _mirrors(b[1], a[2], a[1])

    out, last = [], None
    cur = start = (0, 0)
    ctrl = None  # the grid control point of the previous quadratic

    def emit(cmd, *nums):
        nonlocal last
        if not (cmd == last or (cmd == "l" and last == "m")):
            out.append(cmd)
        for n in nums:
            s = _decimal(n, grid) if decimal else str(n)
            prev = out[-1]
            if prev not in COMMANDS and not (s[0] == "-" or (s[0] == "." and "." in prev)):
                out.append(" ")
            out.append(s)
        # Pairs after a move are lines.
        last = "l" if cmd == "m" else cmd

    for i, seg in enumerate(segments):
        kind = seg[0]
        if kind == "M":
            p = snap(seg[1])
            emit("m", p[0] - cur[0], p[1] - cur[1])
            cur = start = p
        elif kind == "L":
            p = snap(seg[1])
            # A line back to the start is drawn by the close; a line going nowhere is dropped,
            # unless it is all there is of its subpath (a dot, where a round cap shows it).
            closing = i + 1 < len(segments) and segments[i + 1][0] == "Z" and p == start
            if closing or (p == cur and i > 0 and segments[i - 1][0] != "M"):
                continue
            dx, dy = p[0] - cur[0], p[1] - cur[1]
            if dy == 0:
                emit("h", dx)
            elif dx == 0:
                emit("v", dy)
            else:
                emit("l", dx, dy)
            cur = p
        elif kind == "Q":
            if smooth[i]:
                c = (2 * cur[0] - ctrl[0], 2 * cur[1] - ctrl[1])
            else:
                c = snap(seg[1])
            if i + 1 < len(segments) and smooth[i + 1]:
                # The end point doubles as the mirror of the next control point.
                nx, ny = segments[i + 1][1]
                p = (round((c[0] + nx * grid) / 2), round((c[1] + ny * grid) / 2))
            else:
                p = snap(seg[2])
            if smooth[i]:
                emit("t", p[0] - cur[0], p[1] - cur[1])
            else:
                emit("q", c[0] - cur[0], c[1] - cur[1], p[0] - cur[0], p[1] - cur[1])
            ctrl, cur = c, p
        elif kind == "C":
            c1, c2, p = snap(seg[1]), snap(seg[2]), snap(seg[3])
            emit("c", c1[0] - cur[0], c1[1] - cur[1], c2[0] - cur[0], c2[1] - cur[1],
                 p[0] - cur[0], p[1] - cur[1])
            cur = p
        else:
            if last is not None and last != "z":
                emit("z")
            cur = start
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Painting.

def num(v):
    """A length for an attribute, to 0.1 px."""
    return f"{v:.1f}".rstrip("0").rstrip(".")


def _scale(grid):
    return f"scale({1 / grid:g})"


def paint(o, fill, shadow=None, rim=None):
    """The elements that paint Outline o: under everything an optional rim (colour, width), a
    stroke of that width round the outline; then an optional drop shadow (opacity, drop),
    black and moved `drop` px down; then the fill, unless it is None. The elements are scaled
    from grid steps to px, so a gradient fill in userSpaceOnUse units gives its coordinates in
    steps of 1 / GRID px."""
    out, d = [], o.d()
    if rim:
        colour, width = rim
        out.append(f'<path d="{d}" fill="{colour}" stroke="{colour}" '
                   f'stroke-width="{num(width * GRID)}" stroke-linejoin="round" '
                   f'transform="{_scale(GRID)}"/>')
    if shadow:
        opacity, drop = shadow
        out.append(f'<path d="{o.d(SHADOW_GRID)}" fill="#000000" opacity="{opacity}" '
                   f'transform="translate(0 {num(drop)}) {_scale(SHADOW_GRID)}"/>')
    if fill is not None:
        out.append(f'<path d="{d}" fill="{fill}" transform="{_scale(GRID)}"/>')
    return "".join(out)
