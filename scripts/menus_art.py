#!/usr/bin/python3
"""Writes the pictures of the menus (assets/sprites, manifest menus.txt): buttons, selectors,
wipes, decorations and the backgrounds of the menu scenes. Words on pictures are drawn as
paths from the game's own fonts (scripts/svgtext.py), so the SVGs need no fonts to render.

Run from the repository root after a build (the fonts are taken from build/assets/fonts):
    /usr/bin/python3 scripts/menus_art.py
"""
import math
import random
import re

import scimitar_shape
from svgtext import ROOT, SPRITES as OUT, fit, outline, paint, wrap_text


# Gradients are written once per picture, in its <defs> (nanosvg needs a gradient defined
# before its first use): grad() and rgrad() give the id of a gradient, the same id for the same
# gradient, and write() puts the definitions of the ids a picture uses at its top.
_gradients = {}  # (kind, attributes, stops) -> id
_definitions = {}  # id -> element


def _gradient(kind, attributes, stops):
    key = (kind, attributes, stops)
    if key not in _gradients:
        i = f"{kind[0]}{len(_gradients) + 1}"
        _gradients[key] = i
        _definitions[i] = (f'<{kind}Gradient id="{i}" gradientUnits="userSpaceOnUse" {attributes}>'
                           f'{stops}</{kind}Gradient>')
    return _gradients[key]


def grad(stops, x1=0, y1=0, x2=0, y2=100):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return _gradient("linear", f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"', s)


def rgrad(stops, cx, cy, r):
    """Stops are (offset, colour) or (offset, colour, opacity)."""
    s = "".join(f'<stop offset="{st[0]}" stop-color="{st[1]}"'
                + (f' stop-opacity="{st[2]}"' if len(st) > 2 else "") + "/>" for st in stops)
    return _gradient("radial", f'cx="{cx}" cy="{cy}" r="{r}"', s)


GOLD = [(0, "#ffe7a3"), (0.5, "#f6c454"), (1, "#a8741c")]
INDIGO = [(0, "#3b2a7a"), (0.55, "#271a5a"), (1, "#1a1142")]
GOLD_FILL = [(0, "#fff4b8"), (0.45, "#ffcf4a"), (1, "#e0901c")]
DARK = "#2a1450"
CREAM = "#fff4de"
GOLD_TEXT = "#f6c454"


def panel(x, y, w, h, rx=18, fill=INDIGO, rim=GOLD, shine=True):
    gi = grad(rim, 0, y, 0, y + h)
    fi = grad(fill, 0, y, 0, y + h)
    out = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="url(#{gi})"/>',
           f'<rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - 6}" rx="{max(rx - 3, 2)}" '
           f'fill="url(#{fi})"/>']
    if shine:
        out.append(f'<rect x="{x + 12}" y="{y + 6}" width="{w - 24}" height="{min(8, max(4, h * 0.08)):.1f}" '
                   f'rx="3" fill="#ffffff" opacity="0.12"/>')
    return "".join(out)


def words(name, text, size, x, y, fill, anchor="middle", shadow=True, stroke=None, sw=0):
    o = outline(name, text, size, x, y, anchor)
    return paint(o, fill, shadow=(0.35, size * 0.05) if shadow else None,
                 rim=(stroke, sw) if stroke else None)


def sparkle(x, y, r, fill="#ffffff", opacity=1.0):
    q = r * 0.28
    return (f'<path d="M{x} {y - r} L{x + q} {y - q} L{x + r} {y} L{x + q} {y + q} L{x} {y + r} '
            f'L{x - q} {y + q} L{x - r} {y} L{x - q} {y - q} Z" fill="{fill}" opacity="{opacity}"/>')


def star(cx, cy, r, fill, stroke=None, sw=0):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"{s}/>'


GEM = [("#b4ffb9", "#2cbf3b", "#0e6219", "#0b4a13"), ("#c2fbff", "#25cfe0", "#0a6f80", "#07525e"),
       ("#fff8c0", "#ffd929", "#c4920a", "#7d5a00"), ("#ffb9b0", "#ec3434", "#7f0d12", "#5e080c"),
       ("#ffc4ff", "#d83cd8", "#6e0f78", "#520a5a"), ("#ffffff", "#eef1f7", "#a9b2c6", "#5c647a")]


def gem(x, y, colour, size=64, opacity=1.0, glow=False):
    """A board gem of colour index 0-5 with its cell's top-left corner at (x, y)."""
    a, b, c, edge = GEM[colour]
    gi = grad([(0, a), (0.45, b), (1, c)], 0, 4, 0, 60)
    shapes = ['<circle cx="32" cy="32" r="26"/>', '<rect x="5" y="5" width="54" height="54" rx="5"/>',
              '<polygon points="32,6 59,56 5,56"/>', '<polygon points="32,3 61,32 32,61 3,32"/>',
              '<polygon points="32,2 52,15 52,49 32,62 12,49 12,15"/><polygon points="32,16 41,22 41,42 32,48 23,42 23,22" fill="#ffffff" opacity="0.28" stroke="none"/>',
              '<polygon points="32,5 39.6,23.5 59.6,25 44.4,38 49,57.5 32,47 15,57.5 19.6,38 4.4,25 24.4,23.5"/>']
    hl = ['<ellipse cx="23" cy="20" rx="10" ry="6"/>', '<ellipse cx="22" cy="18" rx="11" ry="5"/>',
          '<ellipse cx="27" cy="30" rx="5" ry="8"/>', '<ellipse cx="24" cy="20" rx="7" ry="4"/>',
          '<ellipse cx="23" cy="19" rx="9" ry="5"/>', '<ellipse cx="28" cy="24" rx="5" ry="4"/>']
    s = size / 64
    g = ""
    if glow:
        ri = rgrad([(0, "#ffffff", 0.8), (1, "#ffffff", 0)], 32, 32, 40)
        g = f'<circle cx="32" cy="32" r="40" fill="url(#{ri})"/>'
    return (f'<g transform="translate({x} {y}) scale({s:.4f})" opacity="{opacity}">{g}'
            f'<g fill="url(#{gi})" stroke="{edge}" stroke-width="2.5" stroke-linejoin="round">'
            f'{shapes[colour]}</g><g fill="#ffffff" opacity="0.55">{hl[colour]}</g></g>')


def grenade(x, y, size=64):
    s = size / 64
    bi = rgrad([(0, "#aaa3ec"), (0.5, "#554ca6"), (1, "#1d1842")], 24, 32, 26)
    gi = grad(GOLD, 0, 0, 0, 64)
    si = rgrad([(0, "#ffffff"), (0.35, "#ffe45c"), (0.7, "#ff8a1c", 0.6), (1, "#ff5a00", 0)], 52, 10, 11)
    return (f'<g transform="translate({x} {y}) scale({s:.4f})">'
            '<path d="M42,15 C46,8 50,12 52,9" fill="none" stroke="#2a1a0a" stroke-width="4.5" stroke-linecap="round"/>'
            '<path d="M42,15 C46,8 50,12 52,9" fill="none" stroke="#d9a460" stroke-width="2.2" stroke-linecap="round"/>'
            f'<circle cx="30" cy="38" r="23" fill="url(#{bi})" stroke="#0b0a1c" stroke-width="2.5"/>'
            f'<rect x="8" y="34" width="44" height="8" rx="2" fill="url(#{gi})" opacity="0.95"/>'
            '<rect x="36" y="12" width="12" height="9" rx="2" fill="#c9ccd8" stroke="#0b0a1c" stroke-width="2" transform="rotate(35 42 16)"/>'
            f'<circle cx="52" cy="10" r="11" fill="url(#{si})"/>'
            '<ellipse cx="22" cy="28" rx="7" ry="4" fill="#ffffff" opacity="0.45"/></g>')


def scimitar(x, y, size=64, angle=0):
    # The board's scimitar, the one the player plays with.
    _definitions[scimitar_shape.BLADE_ID] = scimitar_shape.BLADE_GRADIENT
    return scimitar_shape.scimitar(x, y, size, angle)


def svg(w, h, body, comment):
    used = dict.fromkeys(re.findall(r"url\(#([^)]+)\)", body))
    defs = "".join(_definitions[i] for i in used if i in _definitions)
    defs = f"<defs>{defs}</defs>\n  " if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} -->\n  {defs}{body}\n</svg>\n')


def write(name, w, h, body, comment):
    (OUT / name).write_text(svg(w, h, body, comment))


# Icons for the buttons, drawn in a 48 x 48 box at (x, y).
def icon(kind, x, y, colour=GOLD_TEXT, dark=DARK):
    t = f'transform="translate({x} {y})"'
    if kind == "trophy":
        return (f'<g {t} fill="{colour}" stroke="{dark}" stroke-width="2.5" stroke-linejoin="round">'
                '<path d="M12,6 H36 V18 C36,28 30,33 24,33 C18,33 12,28 12,18 Z"/>'
                '<path d="M12,10 H4 C4,20 8,24 13,24" fill="none" stroke-width="4"/>'
                '<path d="M36,10 H44 C44,20 40,24 35,24" fill="none" stroke-width="4"/>'
                '<rect x="20" y="32" width="8" height="7"/><rect x="13" y="38" width="22" height="7" rx="2"/></g>')
    if kind == "bolt":
        return (f'<g {t}><path d="M28,2 L10,27 H22 L17,46 L38,18 H26 Z" fill="{colour}" stroke="{dark}" '
                'stroke-width="2.5" stroke-linejoin="round"/></g>')
    if kind == "podium":
        return (f'<g {t} fill="{colour}" stroke="{dark}" stroke-width="2.5" stroke-linejoin="round">'
                '<rect x="17" y="14" width="14" height="30"/><rect x="3" y="24" width="14" height="20"/>'
                '<rect x="31" y="30" width="14" height="14"/></g>' + star(x + 24, y + 7, 7, colour, dark, 2))
    if kind == "help":
        return (f'<g {t}><circle cx="24" cy="24" r="20" fill="{colour}" stroke="{dark}" stroke-width="2.5"/>'
                + words("spartan", "?", 32, 24, 36, dark, shadow=False) + '</g>')
    if kind == "info":
        return f'<g {t}>' + star(24, 24, 21, colour, dark, 2.5) + '</g>'
    if kind == "back":
        return (f'<g {t}><circle cx="24" cy="24" r="20" fill="{colour}" stroke="{dark}" stroke-width="2.5"/>'
                f'<path d="M30,12 L16,24 L30,36" fill="none" stroke="{dark}" stroke-width="6" '
                'stroke-linecap="round" stroke-linejoin="round"/></g>')
    if kind == "pad":
        return (f'<g {t}><rect x="2" y="12" width="44" height="26" rx="13" fill="{colour}" stroke="{dark}" '
                f'stroke-width="2.5"/><path d="M14,19 V31 M8,25 H20" stroke="{dark}" stroke-width="4"/>'
                f'<circle cx="32" cy="22" r="3.2" fill="{dark}"/><circle cx="38" cy="28" r="3.2" fill="{dark}"/></g>')
    if kind == "play":
        return (f'<g {t}><circle cx="24" cy="24" r="22" fill="{dark}"/>'
                f'<path d="M18,12 L36,24 L18,36 Z" fill="{colour}" stroke="{colour}" stroke-width="3" '
                'stroke-linejoin="round"/></g>')
    if kind == "flag":
        return (f'<g {t}><path d="M10,4 V46" stroke="{dark}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M12,6 C22,2 28,12 42,6 V26 C28,32 22,22 12,26 Z" fill="#ff5a7a" stroke="{dark}" '
                'stroke-width="2.5" stroke-linejoin="round"/></g>')
    raise ValueError(kind)


def two_frames(name, w, h, draw, comment):
    body = "".join(f'<g transform="translate({w * k} 0)">{draw(k)}</g>' for k in range(2))
    write(name, w * 2, h, body, comment)


# Buttons -----------------------------------------------------------------------------------

def label_room(w, h, compact=False, with_icon=True):
    """Where a menu button's label goes: (icon size, icon x, label's left, width for it)."""
    if not with_icon:
        return 0, 0, 10, w - 20
    isz = min(28 if compact else 48, h - 24)
    ix = 10 if compact else 18
    left = ix + isz + (6 if compact else 8)
    return isz, ix, left, w - left - (8 if compact else 18)


def shared_size(buttons, font_name="spartan", size=30, compact=False):
    """The one size at which every label of a row of sibling buttons (w, h, labels, kind), in
    either language, fits its button: siblings show their words at one size."""
    return min(fit(font_name, label, size, label_room(w, h, compact, kind is not None)[3])
               for w, h, labels, kind in buttons for label in labels)


def menu_button(name, w, h, labels, kind, primary=False, font_name="spartan", size=30,
                compact=False):
    def draw(k):
        label = labels[k]
        if primary:
            body = panel(2, 2, w - 4, h - 4, rx=h * 0.3, fill=GOLD_FILL, rim=[(0, "#5a2a8a"), (1, "#2a1450")])
            ink = DARK
        else:
            body = panel(2, 2, w - 4, h - 4, rx=h * 0.28)
            ink = GOLD_TEXT
        isz, ix, left, avail = label_room(w, h, compact, kind is not None)
        if kind is not None:
            body += f'<g transform="translate({ix} {(h - isz) / 2:.1f}) scale({isz / 48:.3f})">' + \
                icon(kind, 0, 0, "#f6c454" if not primary else "#fff4de", DARK) + '</g>'
        s = fit(font_name, label, size, avail)
        cx = left + avail / 2
        base = h / 2 + s * 0.36
        body += words(font_name, label, s, cx, base, ink if not primary else DARK, shadow=not primary)
        return body
    two_frames(name, w, h, draw, "Menu button, frame 0 Spanish, frame 1 English.")


def buttons():
    menu_button("boton_campa.svg", 380, 100, ["Campaña", "Campaign"], "flag", primary=True,
                font_name="lobster", size=54)
    # The title's rows: the three wide buttons, and the small ones (help, credits, and the
    # sign-in pill, which gives its icon's room to its words so that they match the others').
    wide = [(340, 76, ["COMPETICIONES", "COMPETITIONS"], "trophy"),
            (340, 76, ["DESAFÍOS", "CHALLENGES"], "bolt"),
            (340, 76, ["CLASIFICACIÓN", "RANKING"], "podium")]
    small = [(166, 66, ["AYUDA", "HELP"], "help"), (166, 66, ["CRÉDITOS", "CREDITS"], "info"),
             (148, 60, ["CONECTAR", "SIGN IN"], None)]
    wide_size = shared_size(wide)
    small_size = shared_size(small, size=26, compact=True)
    for (w, h, labels, kind), name in zip(wide, ["boton_competicion.svg", "boton_desafio.svg",
                                                 "boton_clasificacion.svg"]):
        menu_button(name, w, h, labels, kind, size=wide_size)
    for (w, h, labels, kind), name in zip(small, ["boton_ayuda.svg", "boton_creditos.svg",
                                                  "boton_play_services.svg"]):
        menu_button(name, w, h, labels, kind, size=small_size, compact=True)
    menu_button("boton_volver.svg", 220, 72, ["MENÚ", "MENU"], "back", size=30)
    menu_button("boton_jugar.svg", 260, 90, ["¡Jugar!", "Play!"], "play", primary=True, font_name="lobster",
                size=52)

    # The rate button: five stars over the words.
    def votanos(k):
        w, h = 200, 60
        body = panel(2, 2, w - 4, h - 4, rx=16, fill=[(0, "#5a2a8a"), (1, "#2a1450")])
        for i in range(5):
            body += star(38 + i * 31, 19, 10, "#ffd65c", "#6a3a10", 1.5)
        label = ["¡Puntúanos!", "Rate us!"][k]
        body += words("comfortaa", label, fit("comfortaa", label, 19, 170), 100, 50, CREAM)
        return body
    two_frames("boton_votanos.svg", 200, 60, votanos, "Rate button, frame 0 Spanish, frame 1 English.")

    # Help-piece buttons: frame 0 the grenade, frame 1 the scimitar.
    def piezas(k):
        body = panel(2, 2, 116, 116, rx=26)
        ri = rgrad([(0, "#8a7cff", 0.55), (1, "#8a7cff", 0)], 60, 60, 52)
        body += f'<circle cx="60" cy="60" r="50" fill="url(#{ri})"/>'
        body += grenade(18, 20, 84) if k == 0 else scimitar(18, 18, 84)
        body += sparkle(98, 24, 8, "#fff4b8")
        return body
    two_frames("boton_piezas.svg", 120, 120, piezas, "Help pages: frame 0 the grenade, frame 1 the scimitar.")

    # The test scene's badge: a small gem in a ring.
    body = panel(2, 2, 52, 52, rx=26, shine=False) + gem(12, 12, 4, 32)
    write("boton_prueba.svg", 56, 56, body, "Badge of the test scene.")


# Wipes: 64 px wide, stretched ten times across the screen; rims on both edges. -----------

def wipes():
    looks = [("#2b1f66", "#1a1142", "#f6c454"), ("#4a2c8a", "#241658", "#ffd65c"),
             ("#1f6a66", "#10363f", "#f6c454")]
    body = ""
    for k, (top, bottom, rim) in enumerate(looks):
        gi = grad([(0, top), (1, bottom)], 0, 0, 0, 960)
        x = 64 * k
        body += (f'<rect x="{x}" y="0" width="64" height="960" fill="url(#{gi})"/>'
                 f'<rect x="{x}" y="0" width="1.2" height="960" fill="{rim}"/>'
                 f'<rect x="{x + 62.8}" y="0" width="1.2" height="960" fill="{rim}"/>'
                 f'<rect x="{x + 1.2}" y="0" width="0.6" height="960" fill="#000000" opacity="0.3"/>'
                 f'<rect x="{x + 62.2}" y="0" width="0.6" height="960" fill="#000000" opacity="0.3"/>')
    write("transicion.svg", 192, 960, body,
          "Wipes: frame 0 the menus, 1 the title and credits, 2 the world map.")


# The character: a round gem creature in four looks. -----------------------------------------

def personaje():
    looks = [(0, "happy"), (1, "wink"), (4, "surprised"), (2, "happy")]
    body = ""
    for k, (colour, face) in enumerate(looks):
        a, b, c, edge = GEM[colour]
        x = 120 * k
        bi = rgrad([(0, a), (0.55, b), (1, c)], x + 48, 52, 60)
        feet = (f'<ellipse cx="{x + 40}" cy="132" rx="16" ry="8" fill="{edge}"/>'
                f'<ellipse cx="{x + 80}" cy="132" rx="16" ry="8" fill="{edge}"/>')
        arms = (f'<path d="M{x + 16},82 C{x + 2},76 {x + 2},62 {x + 8},54" fill="none" stroke="{edge}" '
                'stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M{x + 104},82 C{x + 118},76 {x + 118},62 {x + 112},54" fill="none" '
                f'stroke="{edge}" stroke-width="8" stroke-linecap="round"/>')
        shadow = f'<ellipse cx="{x + 60}" cy="136" rx="44" ry="5" fill="#000000" opacity="0.25"/>'
        bodyshape = (f'<path d="M{x + 60},16 C{x + 96},16 {x + 110},48 {x + 108},82 '
                     f'C{x + 106},114 {x + 86},128 {x + 60},128 C{x + 34},128 {x + 14},114 {x + 12},82 '
                     f'C{x + 10},48 {x + 24},16 {x + 60},16 Z" fill="url(#{bi})" stroke="{edge}" '
                     'stroke-width="3.5"/>'
                     f'<ellipse cx="{x + 42}" cy="40" rx="14" ry="8" fill="#ffffff" opacity="0.5"/>')
        # A little gold crown.
        crown = (f'<path d="M{x + 44},20 L{x + 46},4 L{x + 54},12 L{x + 60},0 L{x + 66},12 L{x + 74},4 '
                 f'L{x + 76},20 Z" fill="#f6c454" stroke="#6a3a10" stroke-width="2" stroke-linejoin="round"/>')
        eyes = ""
        for ex in (x + 45, x + 75):
            if face == "wink" and ex > x + 60:
                eyes += f'<path d="M{ex - 8},66 Q{ex},60 {ex + 8},66" fill="none" stroke="#1a1142" stroke-width="4" stroke-linecap="round"/>'
            else:
                r = 10 if face == "surprised" else 9
                eyes += (f'<ellipse cx="{ex}" cy="64" rx="{r - 1}" ry="{r + 1}" fill="#ffffff" stroke="#1a1142" stroke-width="2"/>'
                         f'<circle cx="{ex + 1}" cy="66" r="{r * 0.55:.1f}" fill="#1a1142"/>'
                         f'<circle cx="{ex + 3}" cy="62" r="2" fill="#ffffff"/>')
        if face == "surprised":
            mouth = f'<ellipse cx="{x + 60}" cy="94" rx="7" ry="9" fill="#5a0f2a"/>'
        else:
            mouth = (f'<path d="M{x + 46},88 Q{x + 60},104 {x + 74},88 Z" fill="#5a0f2a" stroke="#1a1142" '
                     'stroke-width="2" stroke-linejoin="round"/>')
        cheeks = (f'<ellipse cx="{x + 32}" cy="84" rx="7" ry="4" fill="#ff6a9a" opacity="0.45"/>'
                  f'<ellipse cx="{x + 88}" cy="84" rx="7" ry="4" fill="#ff6a9a" opacity="0.45"/>')
        body += shadow + arms + feet + bodyshape + crown + eyes + mouth + cheeks
    write("personaje.svg", 480, 140, body, "The title's character, one look a frame.")


# Selectors ----------------------------------------------------------------------------------

def select_competicion():
    body = ""
    for k in range(2):
        x = 140 * k
        locked = k == 0
        rim = [(0, "#c8c4d8"), (1, "#5a5670")] if locked else GOLD
        fill = [(0, "#3a3650"), (1, "#1c1a2c")] if locked else INDIGO
        body += f'<g transform="translate({x} 0)">' + panel(2, 2, 136, 136, rx=22, fill=fill, rim=rim)
        ri = rgrad([(0, "#ffe7a3" if not locked else "#9a96b0", 0.5), (1, "#ffe7a3", 0)], 70, 44, 40)
        body += f'<circle cx="70" cy="44" r="40" fill="url(#{ri})"/>'
        body += f'<g transform="translate(42 14) scale(1.15)">' + icon(
            "trophy", 0, 0, "#8e8aa4" if locked else "#f6c454", "#1a1142") + '</g>'
        body += f'<rect x="12" y="82" width="116" height="48" rx="12" fill="#120b30" opacity="0.85"/>'
        if locked:
            body += ('<g transform="translate(96 40)"><rect x="0" y="12" width="30" height="24" rx="4" '
                     'fill="#c8c4d8" stroke="#1a1142" stroke-width="2.5"/>'
                     '<path d="M6,13 V7 C6,-2 24,-2 24,7 V13" fill="none" stroke="#c8c4d8" stroke-width="5"/>'
                     '<circle cx="15" cy="23" r="3.5" fill="#1a1142"/></g>')
        else:
            body += sparkle(22, 20, 8, "#fff4b8") + sparkle(118, 64, 6, "#fff4b8", 0.8)
        body += '</g>'
    write("select_competicion.svg", 280, 140, body,
          "Competition selector: frame 0 locked, frame 1 open; the score is drawn on the plate.")


BOARDS = ROOT / "src" / "content" / "boards"
GEM_NAMES = ["green", "cyan", "yellow", "red", "magenta", "white"]


def challenge_board(n):
    """The look and the grid of challenge board n, as its board file gives them: the gem
    picture of each gem colour, the background tint and the rows of cells, top row first."""
    pictures, tint, rows, in_grid = [0, 1, 2], (255, 255, 255), [], False
    for line in (BOARDS / f"Desafio{n}.board").read_text().splitlines():
        w = line.split()
        if not w or (w[0].startswith("#") and not in_grid):
            continue
        if w[0] == "gems":
            pictures = [GEM_NAMES.index(name) for name in w[1:]]
        elif w[0] == "tint":
            tint = tuple(int(v) for v in w[1:4])
        elif w[0] in ("objects", "cells"):
            in_grid = w[0] == "cells"
        elif in_grid and w[0] != "key" and not (w[0] == "#" and len(w) > 1):
            rows.append(w[0])  # a '#' standing alone before other words starts a comment
    return pictures, tint, rows


def tinted(colour, tint):
    """A colour under the board's tint, as the game multiplies the background by it."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{v * t // 255:02x}" for v, t in zip(rgb, tint))


def select_desafio():
    body = ""
    for k in range(9):
        x = 150 * k
        body += f'<g transform="translate({x} 0)">'
        if k < 8:
            pictures, tint, rows = challenge_board(k + 1)
            body += panel(4, 4, 142, 142, rx=24, fill=[(o, tinted(c, tint)) for o, c in INDIGO])
            # The board in small on its tray's tinted colour: its floor dark, its gems in the board's own pictures, drawn
            # as often as the colour choice draws them (the middle colour half the time).
            cell = min(112 / 10, 80 / max(1, len(rows)))
            left = 75 - 5 * cell
            body += (f'<rect x="{left - 3:.1f}" y="11" width="{10 * cell + 6:.1f}" '
                     f'height="{len(rows) * cell + 6:.1f}" rx="6" fill="{tinted("#40378f", tint)}"/>')
            rnd = random.Random(k)
            for r, row in enumerate(rows):
                for c, ch in enumerate(row):
                    cx, cy = left + c * cell, 14 + r * cell
                    if ch == "#":
                        body += (f'<rect x="{cx + 0.5:.1f}" y="{cy + 0.5:.1f}" width="{cell - 1:.1f}" '
                                 f'height="{cell - 1:.1f}" rx="1.5" fill="#0a0620" opacity="0.9"/>')
                    elif ch == "o":
                        u = rnd.random()
                        colour = pictures[0 if u < 0.25 else 1 if u < 0.75 else 2]
                        body += gem(cx, cy, colour, cell)
                    elif ch != ".":
                        body += (f'<circle cx="{cx + cell / 2:.1f}" cy="{cy + cell / 2:.1f}" '
                                 f'r="{cell * 0.38:.1f}" fill="#f6c454" stroke="{DARK}" stroke-width="1"/>')
            # The board's three pictures, large enough for their shapes to read.
            for i, colour in enumerate(pictures):
                body += gem(12 + i * 25, 106, colour, 26)
            body += words("lobster", str(k + 1), 40, 118, 140, "#ffd65c", stroke=DARK, sw=5)
        else:
            body += panel(4, 4, 142, 142, rx=24, fill=[(0, "#7a2a8a"), (1, "#2a1450")])
            for i, colour in enumerate([3, 2, 0, 1, 4]):
                ang = -math.pi / 2 + i * 2 * math.pi / 5
                body += gem(75 + 40 * math.cos(ang) - 12, 68 + 40 * math.sin(ang) - 12, colour, 24)
            body += words("lobster", "?", 70, 75, 96, "#ffd65c", stroke=DARK, sw=6)
            body += sparkle(28, 124, 7, "#fff4b8") + sparkle(124, 30, 6, "#fff4b8")
        body += '</g>'
    write("select_desafio.svg", 1350, 150, body,
          "Challenge selectors: frames 0-7 boards 1-8, each its board in small with the board's "
          "gem pictures and tint; frame 8 the surprise.")


# Backgrounds --------------------------------------------------------------------------------

def sky(top="#231a56", mid="#332b7a", bottom="#4a4aa8", seed=3, hills=True):
    gi = grad([(0, top), (0.55, mid), (1, bottom)], 0, 0, 0, 960)
    ri = rgrad([(0, "#ffffff", 0.16), (1, "#ffffff", 0)], 320, 300, 420)
    out = [f'<rect width="640" height="960" fill="url(#{gi})"/>',
           f'<rect width="640" height="960" fill="url(#{ri})"/>']
    rnd = random.Random(seed)
    for _ in range(16):
        out.append(f'<circle cx="{rnd.uniform(0, 640):.0f}" cy="{rnd.uniform(0, 960):.0f}" '
                   f'r="{rnd.uniform(18, 60):.0f}" fill="#ffffff" opacity="{rnd.choice([0.04, 0.06, 0.08])}"/>')
    for _ in range(14):
        out.append(sparkle(round(rnd.uniform(10, 630)), round(rnd.uniform(10, 950)), rnd.uniform(3, 8),
                           "#ffffff", rnd.choice([0.35, 0.5, 0.7])))
    if hills:
        out.append('<path d="M0,900 C120,870 220,890 330,880 C450,868 540,890 640,874 V960 H0 Z" '
                   'fill="#1a1142" opacity="0.55"/>')
        out.append('<path d="M0,930 C140,910 260,936 380,922 C500,910 580,930 640,920 V960 H0 Z" '
                   'fill="#120b30" opacity="0.7"/>')
    return "".join(out)


def logo(x, y, scale):
    src = (OUT / "titulo.svg").read_text()
    inner = src[src.index("<defs>"):src.rindex("</svg>")]
    inner = re.sub(r'<!--.*?-->', "", inner, flags=re.S)
    inner = inner.replace('id="gold"', 'id="logoGold"').replace("url(#gold)", "url(#logoGold)")
    inner = inner.replace('id="ruby"', 'id="logoRuby"').replace("url(#ruby)", "url(#logoRuby)")
    return f'<g transform="translate({x} {y}) scale({scale})">{inner}</g>'


def title_band(y, text, size=58):
    return words("lobster", text, fit("lobster", text, size, 560), 320, y, "#ffd65c", stroke=DARK, sw=8)


def fondo_inicio():
    body = sky("#2a1f5e", "#3f5aa8", "#5fb8cf", seed=11, hills=False)
    # The hills at the foot of the title.
    body += ('<path d="M0,860 C120,830 240,850 350,838 C470,826 560,846 640,834 V960 H0 Z" fill="#3a6fa8" opacity="0.7"/>'
             '<path d="M0,905 C150,886 270,910 400,896 C520,884 590,900 640,894 V960 H0 Z" fill="#2c5a8c" opacity="0.85"/>')
    body += logo(40, 18, 1.0)
    # The shelf the character stands on and the gem rolls along.
    gi = grad(GOLD, 0, 606, 0, 620)
    body += (f'<rect x="0" y="608" width="640" height="12" fill="url(#{gi})"/>'
             '<rect x="0" y="620" width="640" height="10" fill="#1a1142" opacity="0.35"/>'
             '<rect x="0" y="609" width="640" height="2" fill="#ffffff" opacity="0.5"/>')
    write("fondo_inicio.svg", 640, 960, body, "Background of the title: dusk sky, logo, the shelf at y 608.")


def fondo_creditos():
    body = sky(seed=5) + logo(180, 8, 0.5)
    body += panel(30, 196, 580, 612, rx=26)
    body += '<rect x="60" y="280" width="520" height="2" fill="#f6c454" opacity="0.25"/>'
    body += '<rect x="60" y="354" width="520" height="2" fill="#f6c454" opacity="0.25"/>'
    body += '<rect x="60" y="584" width="520" height="2" fill="#f6c454" opacity="0.25"/>'
    body += '<rect x="60" y="718" width="520" height="2" fill="#f6c454" opacity="0.25"/>'
    write("fondo_creditos.svg", 640, 960, body, "Background of the credits; the game draws the words.")


def help_row(y, picture):
    return panel(20, y, 600, 156, rx=22) + f'<rect x="34" y="{y + 10}" width="140" height="136" rx="16" ' \
        'fill="#120b30" opacity="0.8"/>' + picture


def fondo_ayuda():
    body = sky(seed=7)
    # 1: a group lit by a tap.
    p1 = ""
    grid = [[0, 0, 3], [1, 0, 0], [2, 1, 0]]
    for r in range(3):
        for c in range(3):
            lit = grid[r][c] == 0
            p1 += gem(44 + c * 40, 116 + r * 40, grid[r][c], 38, 1 if lit else 0.45, glow=lit)
    p1 += ('<g transform="translate(110 160)"><path d="M10,0 C14,0 16,3 16,7 V22 L26,24 C30,25 32,28 31,32 '
           'L28,46 H8 L0,30 C-1,26 3,24 6,27 L6,7 C6,3 7,0 10,0 Z" fill="#ffe0c8" stroke="#5a2e12" '
           'stroke-width="2.5" stroke-linejoin="round"/></g>')
    # 2: the burst.
    p2 = ""
    for i in range(8):
        a = i * math.pi / 4
        p2 += (f'<path d="M{104 + 22 * math.cos(a):.1f},{326 + 22 * math.sin(a):.1f} '
               f'L{104 + 56 * math.cos(a):.1f},{326 + 56 * math.sin(a):.1f}" stroke="#ffd65c" '
               'stroke-width="6" stroke-linecap="round"/>')
    ri = rgrad([(0, "#ffffff"), (0.4, "#ffe45c"), (1, "#ff8a1c", 0)], 104, 326, 40)
    p2 += f'<circle cx="104" cy="326" r="40" fill="url(#{ri})"/>'
    p2 += gem(52, 276, 0, 28, 0.8) + gem(134, 350, 0, 24, 0.7) + gem(60, 350, 0, 22, 0.6)
    p2 += words("spartan", "+80", 26, 104, 398, "#ffd65c", stroke=DARK, sw=5)
    # 3: the target bar and two stars.
    p3 = ('<rect x="46" y="506" width="116" height="22" rx="11" fill="#1a1142" stroke="#f6c454" stroke-width="2.5"/>'
          '<rect x="50" y="510" width="80" height="14" rx="7" fill="#ffd21f"/>')
    p3 += star(72, 480, 20, "#ffd65c", "#6a3a10", 2) + star(136, 480, 20, "#ffd65c", "#6a3a10", 2)
    p3 += star(104, 560, 16, "#8e8aa4", "#1a1142", 2)
    body += help_row(106, p1) + help_row(270, p2) + help_row(434, p3)
    body += panel(20, 598, 600, 240, rx=22)
    write("fondo_ayuda.svg", 640, 960, body, "Background of the help screen with its pictures.")


def page(title, paragraphs, picture, lang_comment, name):
    body = sky(seed=9)
    body += title_band(84, title, 64)
    body += panel(24, 112, 592, 252, rx=24)
    body += picture
    body += panel(24, 380, 592, 464, rx=24)
    y = 426
    for p in paragraphs:
        for line in wrap_text("comfortaa", p, 23, 548):
            body += words("comfortaa", line, 23, 46, y, CREAM, anchor="start")
            y += 32
        y += 16
    assert y < 860, f"{name}: the text runs to y {y}"
    write(name, 640, 960, body, lang_comment)


def mini_board(x, y, cols, rows, seed, lit_row=None, special=None, fade=None):
    out = f'<rect x="{x - 8}" y="{y - 8}" width="{cols * 44 + 16}" height="{rows * 44 + 16}" rx="14" fill="#120b30" opacity="0.85"/>'
    rnd = random.Random(seed)
    for r in range(rows):
        for c in range(cols):
            if special and (c, r) in special:
                kind = special[(c, r)]
                out += grenade(x + c * 44, y + r * 44, 44) if kind == "G" else ""
                continue
            lit = lit_row is not None and r == lit_row
            faded = fade is not None and fade(c, r)
            out += gem(x + c * 44, y + r * 44, rnd.randrange(4), 42,
                       1 if lit else (0.25 if faded else 0.6), glow=lit)
    return out


def fondos_piezas():
    # The grenade page: a board whose grenade row is lit, and the blast beside it.
    pic = mini_board(56, 150, 7, 4, 21, lit_row=2, special={(3, 2): "G"})
    pic += '<rect x="48" y="230" width="324" height="56" rx="12" fill="none" stroke="#ffd65c" stroke-width="3"/>'
    ri = rgrad([(0, "#ffffff"), (0.35, "#ffe45c"), (0.75, "#ff8a1c", 0.6), (1, "#ff5a00", 0)], 492, 238, 96)
    pic += f'<circle cx="492" cy="238" r="96" fill="url(#{ri})"/>' + grenade(448, 194, 88)
    pic += ('<path d="M384,258 L420,258" stroke="#ffd65c" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M410,244 L426,258 L410,272" fill="none" stroke="#ffd65c" stroke-width="8" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    es = ["Una granada aparece cuando una sola jugada retira 10 gemas. No es de ningún color: "
          "nunca forma grupo.",
          "Tócala una vez y se ilumina su fila entera, y también las columnas de las otras granadas "
          "de esa fila.",
          "Tócala otra vez: gastas un movimiento y todo lo iluminado explota a la vez, con sus puntos.",
          "Las granadas alcanzadas por la explosión estallan a su vez."]
    en = ["A grenade appears when a single move removes 10 gems. It has no colour, so it never forms "
          "a group.",
          "Tap it once and its whole row lights up, along with the columns of the other grenades on "
          "that row.",
          "Tap it again: it costs one move, and everything lit blows up at once, with its points.",
          "Grenades caught in the blast go off in turn."]
    page("La granada", es, pic, "Grenade page, Spanish.", "fondo_granadas.svg")
    page("The grenade", en, pic, "Grenade page, English.", "fondo_granadas_en.svg")

    # The scimitar page: a slash across a board.
    (ax, ay), (bx, by) = (44, 330), (396, 150)

    def cut(c, r):
        px, py = 56 + c * 44 + 22, 150 + r * 44 + 22
        return abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / math.hypot(bx - ax, by - ay) < 28
    pic = mini_board(56, 150, 7, 4, 33, fade=cut)
    pic += (f'<path d="M{ax},{ay} L{bx},{by}" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.9"/>'
            f'<path d="M{ax},{ay} L{bx},{by}" stroke="#bfe8ff" stroke-width="4" stroke-linecap="round"/>')
    pic += scimitar(432, 150, 150)
    es = ["Ganas una cimitarra cada vez que una jugada retira 20 gemas; también se compran antes de "
          "empezar un tablero.",
          "Desliza el dedo por la pantalla: el corte sale de donde empiezas, en la dirección del gesto.",
          "Retira todo lo que toca, con sus puntos, salvo suministros y contrabombas; a los bloques "
          "estrella les quita una vida.",
          "Cada corte gasta una cimitarra y un movimiento."]
    en = ["You earn a scimitar whenever a move removes 20 gems; you can also buy them before a board "
          "starts.",
          "Swipe across the screen: the slash starts where your finger starts, in the swipe's direction.",
          "It removes everything it touches, with its points, except supplies and counter-bombs, and "
          "takes one life from star blocks.",
          "Every slash spends one scimitar and one move."]
    page("La cimitarra", es, pic, "Scimitar page, Spanish.", "fondo_scimitar.svg")
    page("The scimitar", en, pic, "Scimitar page, English.", "fondo_scimitar_en.svg")


def mode_icon(kind, x, y):
    """Icons of the competition modes, 64 x 64 at (x, y)."""
    if kind in ("clock", "clock+"):
        gi = grad(GOLD, 0, y, 0, y + 64)
        out = (f'<circle cx="{x + 32}" cy="{y + 36}" r="26" fill="url(#{gi})" stroke="{DARK}" stroke-width="3"/>'
               f'<circle cx="{x + 32}" cy="{y + 36}" r="19" fill="#fff8e0"/>'
               f'<rect x="{x + 27}" y="{y + 2}" width="10" height="8" rx="2" fill="#f6c454" stroke="{DARK}" stroke-width="2"/>'
               f'<path d="M{x + 32},{y + 36} V{y + 22} M{x + 32},{y + 36} L{x + 42},{y + 40}" stroke="{DARK}" '
               'stroke-width="3.5" stroke-linecap="round"/>')
    elif kind in ("moves", "moves+"):
        out = gem(x + 4, y + 8, 3, 48, glow=True)
        for i in range(6):
            a = i * math.pi / 3
            out += (f'<path d="M{x + 28 + 26 * math.cos(a):.1f},{y + 32 + 26 * math.sin(a):.1f} '
                    f'L{x + 28 + 34 * math.cos(a):.1f},{y + 32 + 34 * math.sin(a):.1f}" stroke="#ffd65c" '
                    'stroke-width="4" stroke-linecap="round"/>')
    else:
        out = (f'<g transform="translate({x + 6} {y + 10})"><rect x="0" y="10" width="52" height="38" rx="6" '
               f'fill="#c47a3a" stroke="{DARK}" stroke-width="3"/><path d="M0,22 H52 M26,10 V48" stroke="{DARK}" '
               'stroke-width="3"/><path d="M8,10 L18,0 H34 L44,10" fill="#e0a060" stroke="#2a1450" '
               'stroke-width="3" stroke-linejoin="round"/></g>')
    if kind.endswith("+"):
        out += (f'<circle cx="{x + 56}" cy="{y + 12}" r="12" fill="#38d447" stroke="{DARK}" stroke-width="2.5"/>'
                f'<path d="M{x + 56},{y + 5} V{y + 19} M{x + 49},{y + 12} H{x + 63}" stroke="#ffffff" '
                'stroke-width="4" stroke-linecap="round"/>')
    return out


def fondo_competicion():
    body = sky(seed=13)
    cells = [(30, 160), (330, 160), (30, 380), (330, 380), (180, 600)]
    modes = [("clock", "60"), ("moves", "30"), ("moves+", "3"), ("crate", "20"), ("clock+", "3")]
    for n, ((x, y), (kind, amount)) in enumerate(zip(cells, modes), start=1):
        body += panel(x, y, 280, 200, rx=24)
        body += f'<circle cx="{x + 30}" cy="{y + 26}" r="20" fill="#f6c454" stroke="{DARK}" stroke-width="3"/>'
        body += words("lobster", str(n), 30, x + 30, y + 37, DARK, shadow=False)
        body += mode_icon(kind, x + 176, y + 54)
        body += words("spartan", amount, 40, x + 208, y + 166, CREAM, stroke=DARK, sw=5)
        if n == 5:
            body += ('<g transform="translate(%d %d)"><circle cx="14" cy="16" r="12" fill="#2a2450" '
                     'stroke="#0b0a1c" stroke-width="2"/><path d="M20,6 L26,0" stroke="#d9a460" stroke-width="3"/>'
                     '<circle cx="27" cy="0" r="4" fill="#ffe45c"/></g>') % (x + 232, y + 22)
    write("fondo_competicion.svg", 640, 960, body,
          "Background of the competition selection: one frame per competition with its mode and amount.")


def fondo_desafio(title, subtitle, name, comment):
    body = sky(seed=17)
    body += title_band(92, title, 66)
    body += words("comfortaa", subtitle, fit("comfortaa", subtitle, 24, 580), 320, 150, CREAM)
    body += panel(24, 200, 592, 508, rx=28)
    write(name, 640, 960, body, comment)


def fondo_prueba():
    body = sky(seed=23, hills=False)
    body += panel(10, 136, 620, 692, rx=24)
    write("fondo_prueba.svg", 640, 960, body, "Background of the test scene.")


MANIFEST = """# The menus' pictures: buttons, selectors, wipes, decorations and the menu backgrounds.
# Same format as sprites.txt:
#   name file frames width height originX originY [boxLeft boxTop boxRight boxBottom]
# Two-language pictures hold the Spanish picture in frame 0 and the English one in frame 1.
# Written by scripts/menus_art.py.

# Wipes: 64 px wide, stretched ten times; frame 0 the menus, 1 the title and credits, 2 the map.
Qspr_transicion          transicion.svg          3 64 960 0 0

# Menu buttons (two languages). A finger needs a touch box of 72 x 72 pixels (44 CSS px on a
# 390-px phone): the smaller buttons reach that past their pictures.
Qspr_botonCampa          boton_campa.svg         2 380 100 0 0
Qspr_botonCompeticion    boton_competicion.svg   2 340 76 0 0
Qspr_botonDesafio        boton_desafio.svg       2 340 76 0 0
Qspr_botonClasificacion  boton_clasificacion.svg 2 340 76 0 0
Qspr_botonAyuda          boton_ayuda.svg         2 166 66 0 0 0 -3 166 69
Qspr_botonCreditos       boton_creditos.svg      2 166 66 0 0 0 -3 166 69
Qspr_botonVolver         boton_volver.svg        2 220 72 0 0
Qspr_votanos             boton_votanos.svg       2 200 60 0 0 0 -6 200 66
Qspr_playServices        boton_play_services.svg 2 148 60 0 0 0 -6 148 66
Qspr_botonJugar          boton_jugar.svg         2 260 90 0 0
# Help pages: frame 0 the grenade, frame 1 the scimitar.
Qspr_botonPiezas         boton_piezas.svg        2 120 120 0 0
Qspr_botonPrueba         boton_prueba.svg        1 56 56 0 0 -8 -8 64 64

# Decorations: the board gems turning about their centre, and the character in four looks.
Qspr_gemaMenu            gema.svg                6 64 64 32 32
Qspr_personaje           personaje.svg           4 120 140 0 0

# Competition selector: frame 0 locked, 1 open; the score is drawn 70 px right, 85 px down.
Qspr_selectCompeticion   select_competicion.svg  2 140 140 0 0
# Challenge selectors: frames 0-7 boards 1-8, frame 8 the surprise; they turn about the centre.
Qspr_selectDesafio       select_desafio.svg      9 150 150 75 75

# Backgrounds of the menu scenes; "En" the English one where the picture carries words.
Qspr_fondoCreditos       fondo_creditos.svg      1 640 960 0 0
Qspr_fondoAyuda          fondo_ayuda.svg         1 640 960 0 0
Qspr_fondoGranadas       fondo_granadas.svg      1 640 960 0 0
Qspr_fondoGranadasEn     fondo_granadas_en.svg   1 640 960 0 0
Qspr_fondoScimitar       fondo_scimitar.svg      1 640 960 0 0
Qspr_fondoScimitarEn     fondo_scimitar_en.svg   1 640 960 0 0
Qspr_fondoCompeticion    fondo_competicion.svg   1 640 960 0 0
Qspr_fondoDesafio        fondo_desafio.svg       1 640 960 0 0
Qspr_fondoDesafioEn      fondo_desafio_en.svg    1 640 960 0 0
Qspr_fondoPrueba         fondo_prueba.svg        1 640 960 0 0
"""


def main():
    buttons()
    wipes()
    personaje()
    select_competicion()
    select_desafio()
    fondo_inicio()
    fondo_creditos()
    fondo_ayuda()
    fondos_piezas()
    fondo_competicion()
    fondo_desafio("Desafíos", "Elige un tablero: cuanto más puntúas, más se complica", "fondo_desafio.svg",
                  "Background of the challenge selection, Spanish.")
    fondo_desafio("Challenges", "Pick a board: the more you score, the harder it gets",
                  "fondo_desafio_en.svg", "Background of the challenge selection, English.")
    fondo_prueba()
    (OUT / "menus.txt").write_text(MANIFEST)


if __name__ == "__main__":
    main()
