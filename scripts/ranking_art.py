#!/usr/bin/python3
"""Writes the pictures of the ranking screen (assets/sprites, manifest ranking.txt): the strip of
rank insignia, the leaderboards button and the screen's background in Spanish and English.
Words on pictures are drawn as paths from the game's own fonts (scripts/svgtext.py).

Run from the repository root after a build (the fonts are taken from build/assets/fonts):
    /usr/bin/python3 scripts/ranking_art.py
"""
import math
import random

from svgtext import SPRITES as OUT, fit, outline, paint

# Kept in step with the scene definition in src/menus/ranking.cpp.
PANEL_X, PANEL_W, PANEL_H = 72, 496, 96
PANEL_YS = (230, 338, 446)
WELL_X, WELL_W = 178, 372  # the value well of each panel; values are centred on it
BUTTON_CENTRE = (320, 624)
INSIGNIA = 144  # frame size of the insignia strip
RANKS = 28

GOLD = [(0, "#ffe7a3"), (0.5, "#f6c454"), (1, "#a8741c")]
INDIGO = [(0, "#3b2a7a"), (0.55, "#271a5a"), (1, "#1a1142")]
DARK = "#2a1450"
WELL = "#1a1038"
GOLD_TEXT = "#f6c454"
CREAM = "#fff4de"


def words(name, text, size, x, y, fill, anchor="middle", stroke=None, sw=0):
    o = outline(name, text, size, x, y, anchor)
    return paint(o, fill, shadow=(0.35, size * 0.05), rim=(stroke, sw) if stroke else None)


_ids = [0]


def grad(stops, x1, y1, x2, y2):
    _ids[0] += 1
    i = f"k{_ids[0]}"
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f"url(#{i})", (f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" x1="{x1:g}" '
                          f'y1="{y1:g}" x2="{x2:g}" y2="{y2:g}">{s}</linearGradient>')


def rgrad(stops, cx, cy, r):
    _ids[0] += 1
    i = f"k{_ids[0]}"
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f"url(#{i})", (f'<radialGradient id="{i}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
                          f'r="{r}">{s}</radialGradient>')


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def star_points(cx, cy, r, inner=0.45):
    return [(cx + (r if i % 2 == 0 else r * inner) * math.cos(-math.pi / 2 + i * math.pi / 5),
             cy + (r if i % 2 == 0 else r * inner) * math.sin(-math.pi / 2 + i * math.pi / 5))
            for i in range(10)]


def sparkle(x, y, r, opacity):
    q = r * 0.28
    return (f'<path d="M{x} {y - r} L{x + q} {y - q} L{x + r} {y} L{x + q} {y + q} L{x} {y + r} '
            f'L{x - q} {y + q} L{x - r} {y} L{x - q} {y - q} Z" fill="#ffffff" opacity="{opacity}"/>')


def panel(x, y, w, h, rx=18):
    rim, rd = grad(GOLD, 0, y, 0, y + h)
    fill, fd = grad(INDIGO, 0, y, 0, y + h)
    return (f'{rd}{fd}<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{rim}"/>'
            f'<rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - 6}" rx="{rx - 3}" fill="{fill}"/>'
            f'<rect x="{x + 14}" y="{y + 6}" width="{w - 28}" height="6" rx="3" fill="#ffffff" opacity="0.10"/>')


def svg(w, h, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} Written by scripts/ranking_art.py. -->\n{body}\n</svg>\n')


def write(name, w, h, body, comment):
    (OUT / name).write_text(svg(w, h, body, comment))


# Rank insignia -----------------------------------------------------------------------------------
# Four tiers of seven ranks: bronze discs, silver shields, winged gold shields, winged cut gems.
# Within a tier the chevrons grow from one to three, then stars join them, one a rank; the last
# rank adds a laurel and a crown.

TIERS = [("#f3c08a", "#c07a3a", "#6e3b14"),   # bronze
         ("#ffffff", "#c9d1e0", "#6d7690"),   # silver
         ("#fff2b0", "#f6c454", "#a8741c"),   # gold
         ("#ffd0ff", "#d45cf0", "#5a1690")]   # gem


def chevron(cx, y, w, h, t):
    return [(cx - w, y + h), (cx, y), (cx + w, y + h), (cx + w, y + h + t), (cx, y + t), (cx - w, y + h + t)]


def wings(cx, fill, edge):
    out = []
    for side in (-1, 1):
        for i, (dy, length, lift) in enumerate([(-20, 46, 16), (-6, 42, 8), (8, 34, 0)]):
            x0, y0 = cx + side * 30, 70 + dy
            feather = [(x0, y0), (x0 + side * length, y0 - lift), (x0 + side * (length - 8), y0 + 8),
                       (x0, y0 + 13)]
            out.append(f'<polygon points="{pts(feather)}" fill="{fill}" stroke="{edge}" stroke-width="1.5" '
                       'stroke-linejoin="round"/>')
    return "".join(out)


def laurel(cx):
    out = []
    for side in (-1, 1):
        for i in range(6):
            a = math.radians(96 + i * 20)
            lx, ly = cx + side * 64 * math.sin(a), 72 - 60 * math.cos(a)
            rot = side * (i * 20 + 6)
            out.append(f'<ellipse cx="{lx:.2f}" cy="{ly:.2f}" rx="6.5" ry="14" fill="#6fd27d" '
                       f'stroke="#1f5a2c" stroke-width="1.2" transform="rotate({rot:.1f} {lx:.2f} {ly:.2f})"/>')
    return "".join(out)


def insignia(level, ox):
    f = level - 1
    tier, step = min(f // 7, 3), f % 7
    light, mid, dark = TIERS[tier]
    cx = ox + INSIGNIA / 2
    defs, body = [], []
    metal, d = grad([(0, light), (0.5, mid), (1, dark)], cx - 30, 10, cx + 10, 134)
    defs.append(d)
    rim, d = grad(GOLD, cx - 30, 10, cx + 10, 134)
    defs.append(d)
    field, d = grad(INDIGO, cx, 20, cx, 130)
    defs.append(d)

    if level == RANKS:
        body.append(laurel(cx))
    if tier >= 2:
        body.append(wings(cx, metal if tier == 3 else rim, dark))
    shadow = ' fill="#0d0824" opacity="0.55"'
    if tier == 0:
        body.append(f'<circle cx="{cx}" cy="73" r="55"{shadow}/>')
        body.append(f'<circle cx="{cx}" cy="70" r="54" fill="{metal}" stroke="{dark}" stroke-width="2"/>')
        body.append(f'<circle cx="{cx}" cy="70" r="44" fill="{field}"/>')
        centre = 70
    elif tier in (1, 2):
        outer = [(cx - 46, 18), (cx + 46, 18), (cx + 46, 70), (cx, 132), (cx - 46, 70)]
        inner = [(cx - 37, 27), (cx + 37, 27), (cx + 37, 67), (cx, 119), (cx - 37, 67)]
        body.append(f'<polygon points="{pts([(x, y + 3) for x, y in outer])}"{shadow}/>')
        body.append(f'<polygon points="{pts(outer)}" fill="{metal if tier == 1 else rim}" stroke="{dark}" '
                    'stroke-width="2" stroke-linejoin="round"/>')
        body.append(f'<polygon points="{pts(inner)}" fill="{field}"/>')
        centre = 64
    else:
        outer = [(cx, 8), (cx + 52, 38), (cx + 52, 100), (cx, 132), (cx - 52, 100), (cx - 52, 38)]
        inner = [(cx, 20), (cx + 42, 44), (cx + 42, 94), (cx, 120), (cx - 42, 94), (cx - 42, 44)]
        core = [(cx, 40), (cx + 28, 56), (cx + 28, 88), (cx, 104), (cx - 28, 88), (cx - 28, 56)]
        body.append(f'<polygon points="{pts([(x, y + 3) for x, y in outer])}"{shadow}/>')
        body.append(f'<polygon points="{pts(outer)}" fill="{rim}" stroke="#a8741c" stroke-width="2" '
                    'stroke-linejoin="round"/>')
        body.append(f'<polygon points="{pts(inner)}" fill="{metal}"/>')
        body.append(f'<polygon points="{pts([(cx, 20), (cx - 42, 44), (cx, 72)])}" fill="#ffffff" opacity="0.35"/>')
        body.append(f'<polygon points="{pts([(cx, 120), (cx + 42, 94), (cx, 72)])}" fill="#000000" opacity="0.22"/>')
        body.append(f'<polygon points="{pts(core)}" fill="{field}"/>')
        centre = 72

    chevrons, stars = min(step + 1, 3), max(0, step - 2)
    if tier == 2:
        chevron_fill, d = grad([(0, "#ffffff"), (1, "#c9d1e0")], cx, 40, cx, 110)
        defs.append(d)
    else:
        chevron_fill = rim
    width = 23 if tier == 3 else 27
    block = chevrons * 12 + 12 + (16 if stars else 0)
    top = centre - block / 2 + (16 if stars else 0)
    for i in range(chevrons):
        body.append(f'<polygon points="{pts(chevron(cx, top + i * 12, width, 13, 7))}" fill="{chevron_fill}" '
                    'stroke="#0d0824" stroke-width="1" stroke-linejoin="round"/>')
    if stars:
        spread = {1: [0], 2: [-10, 10], 3: [-19, 0, 19], 4: [-27, -9, 9, 27]}[stars]
        r = 8 if stars == 4 else 9
        star_fill = "#ffffff" if tier == 2 else rim
        for dx in spread:
            body.append(f'<polygon points="{pts(star_points(cx + dx, top - 10, r))}" fill="{star_fill}" '
                        'stroke="#0d0824" stroke-width="1" stroke-linejoin="round"/>')
    if level == RANKS:
        crown = [(cx - 22, 4), (cx - 11, 14), (cx, 0), (cx + 11, 14), (cx + 22, 4), (cx + 18, 22), (cx - 18, 22)]
        body.append(f'<polygon points="{pts(crown)}" fill="{rim}" stroke="#a8741c" stroke-width="1.5" '
                    'stroke-linejoin="round"/>')
        for dx in (-11, 0, 11):
            body.append(f'<circle cx="{cx + dx}" cy="18" r="2.5" fill="#ff5ca8"/>')
    body.append(f'<ellipse cx="{cx - 18}" cy="36" rx="20" ry="7" fill="#ffffff" opacity="0.16" '
                f'transform="rotate(-24 {cx - 18} 36)"/>')
    return "".join(defs), "".join(body)


def rangos():
    defs, body = [], []
    for level in range(1, RANKS + 1):
        d, b = insignia(level, (level - 1) * INSIGNIA)
        defs.append(d)
        body.append(b)
    write("rangos.svg", INSIGNIA * RANKS, INSIGNIA, f"<defs>{''.join(defs)}</defs>{''.join(body)}",
          "The rank insignia, one frame a level, level 1 first.")


# Leaderboards button ---------------------------------------------------------------------------

def ranking_button():
    s, c = 150, 75
    rim, d1 = grad(GOLD, 0, 0, 0, s)
    field, d2 = grad(INDIGO, 0, 10, 0, s - 10)
    glow, d3 = rgrad([(0, "#8a6cff", 0.55), (1, "#8a6cff", 0)], c, 70, 60)
    block, d4 = grad([(0, "#fff4b8"), (0.45, "#ffcf4a"), (1, "#e0901c")], 0, 60, 0, 118)
    body = [d1, d2, d3, d4,
            f'<circle cx="{c}" cy="{c + 3}" r="72" fill="#0d0824" opacity="0.5"/>',
            f'<circle cx="{c}" cy="{c}" r="72" fill="{rim}"/>',
            f'<circle cx="{c}" cy="{c}" r="64" fill="{field}"/>',
            f'<circle cx="{c}" cy="{c}" r="60" fill="{glow}"/>']
    # the podium: second, first and third place
    for x, w, top, label in ((30, 28, 86, "2"), (58, 34, 72, "1"), (92, 28, 96, "3")):
        body.append(f'<rect x="{x}" y="{top}" width="{w}" height="{118 - top}" rx="3" fill="{block}" '
                    f'stroke="{DARK}" stroke-width="2.5"/>')
        body.append(words("spartan", label, 20, x + w / 2, top + 21, DARK))
    body.append(f'<rect x="26" y="116" width="98" height="6" rx="3" fill="{DARK}"/>')
    # a star over the winner and sparkles round it
    body.append(f'<polygon points="{pts(star_points(c, 46, 20))}" fill="#ffe45c" stroke="{DARK}" '
                'stroke-width="2.5" stroke-linejoin="round"/>')
    body.append(sparkle(40, 50, 7, 0.8))
    body.append(sparkle(112, 44, 6, 0.7))
    body.append(sparkle(118, 72, 4, 0.6))
    body.append(f'<ellipse cx="50" cy="28" rx="26" ry="9" fill="#ffffff" opacity="0.14" transform="rotate(-28 50 28)"/>')
    write("boton_ranking.svg", s, s, "".join(body), "The button that opens the platform's leaderboards.")


# Background ------------------------------------------------------------------------------------

def icon(kind, cx, cy):
    """The icon of a score panel: flag for the campaign, trophy for the competitions, bolt for
    the challenges, drawn about (cx, cy) in a 48-pixel box."""
    t = f'transform="translate({cx - 24} {cy - 24})"'
    g = f'<g {t} fill="{GOLD_TEXT}" stroke="{DARK}" stroke-width="2.5" stroke-linejoin="round">'
    if kind == "flag":
        return (g + '<rect x="10" y="4" width="5" height="42" rx="2"/>'
                '<path d="M15,6 C24,2 30,12 42,7 V27 C30,32 24,22 15,26 Z" fill="#ff6b8a"/></g>')
    if kind == "trophy":
        return (g + '<path d="M12,6 H36 V18 C36,28 30,33 24,33 C18,33 12,28 12,18 Z"/>'
                '<path d="M12,10 H4 C4,20 8,24 13,24" fill="none" stroke-width="4"/>'
                '<path d="M36,10 H44 C44,20 40,24 35,24" fill="none" stroke-width="4"/>'
                '<rect x="20" y="32" width="8" height="7"/><rect x="13" y="38" width="22" height="7" rx="2"/></g>')
    return g + '<path d="M28,2 L10,28 H22 L18,46 L38,18 H26 Z"/></g>'


def fondo(lang):
    es = lang == "es"
    rnd = random.Random(29)
    sky, d1 = grad([(0, "#231a56"), (0.55, "#332b7a"), (1, "#4a4aa8")], 0, 0, 0, 960)
    glow, d2 = rgrad([(0, "#ffffff", 0.16), (1, "#ffffff", 0)], 320, 420, 440)
    body = [d1, d2, f'<rect width="640" height="960" fill="{sky}"/>', f'<rect width="640" height="960" fill="{glow}"/>']
    for _ in range(16):
        body.append(f'<circle cx="{rnd.uniform(0, 640):.0f}" cy="{rnd.uniform(160, 960):.0f}" '
                    f'r="{rnd.uniform(18, 60):.0f}" fill="#ffffff" opacity="{rnd.choice([0.04, 0.06, 0.08])}"/>')
    for _ in range(12):
        body.append(sparkle(round(rnd.uniform(10, 630)), round(rnd.uniform(170, 950)), rnd.uniform(3, 8),
                            rnd.choice([0.35, 0.5, 0.7])))
    body.append('<path d="M0,900 C120,870 220,890 330,880 C450,868 540,890 640,874 V960 H0 Z" '
                'fill="#1a1142" opacity="0.55"/>')

    # The rank banner: the insignia stands at its left, the rank name and level beside it.
    band, d3 = grad([(0, "#2a1c66"), (1, "#160e3a")], 0, 0, 0, 152)
    rim, d4 = grad(GOLD, 0, 146, 0, 158)
    well, d5 = rgrad([(0, "#8a6cff", 0.35), (1, "#8a6cff", 0)], 84, 78, 80)
    body += [d3, d4, d5, '<rect x="0" y="0" width="640" height="158" fill="#0d0824" opacity="0.35"/>',
             f'<rect x="0" y="0" width="640" height="150" fill="{band}"/>',
             f'<rect x="0" y="148" width="640" height="7" fill="{rim}"/>',
             '<rect x="0" y="149" width="640" height="2" fill="#ffffff" opacity="0.45"/>',
             f'<circle cx="84" cy="78" r="80" fill="{well}"/>']
    for x in (600, 560, 618):
        body.append(sparkle(x, 26 + (x % 7) * 14, 5, 0.5))

    title = "Clasificación" if es else "Ranking"
    body.append(words("lobster", title, fit("lobster", title, 60, 520), 320, 216, "#ffd65c", stroke=DARK, sw=8))

    labels = (("CAMPAÑA", "CAMPAIGN", "flag", "#6dff6d"), ("COMPETICIÓN", "COMPETITION", "trophy", "#ffff5c"),
              ("DESAFÍO", "CHALLENGE", "bolt", "#ff5cff"))
    for y, (spanish, english, kind, tint) in zip(PANEL_YS, labels):
        body.append(panel(PANEL_X, y, PANEL_W, PANEL_H))
        # the medallion of the panel's icon, ringed in the colour its score is drawn in
        mx, my = PANEL_X + 54, y + PANEL_H / 2
        body.append(f'<circle cx="{mx}" cy="{my}" r="36" fill="{WELL}" stroke="{tint}" stroke-width="3" '
                    'stroke-opacity="0.8"/>')
        body.append(icon(kind, mx, my))
        label = spanish if es else english
        centre = WELL_X + WELL_W / 2
        body.append(words("spartan", label, fit("spartan", label, 26, WELL_W), centre, y + 36, GOLD_TEXT))
        body.append(f'<rect x="{WELL_X}" y="{y + 44}" width="{WELL_W}" height="40" rx="12" fill="{WELL}" '
                    'opacity="0.9"/>')
        body.append(f'<rect x="{WELL_X}" y="{y + 81}" width="{WELL_W}" height="3" rx="1.5" fill="#6a55c8" '
                    'opacity="0.45"/>')

    caption = "Ver las clasificaciones" if es else "See the leaderboards"
    bx, by = BUTTON_CENTRE
    body.append(words("comfortaa", caption, 22, bx, by + 104, CREAM, stroke=DARK, sw=5))
    write("fondo_ranking.svg" if es else "fondo_ranking_en.svg", 640, 960, "".join(body),
          "Background of the ranking screen, " + ("Spanish." if es else "English."))


if __name__ == "__main__":
    rangos()
    ranking_button()
    fondo("es")
    fondo("en")
