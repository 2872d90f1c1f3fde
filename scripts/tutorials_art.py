#!/usr/bin/python3
"""Writes the tutorial pages (assets/sprites/tutorial*.svg, manifest tutorials.txt): one 600x620
panel a frame, the words drawn as paths from the game's own fonts and the pictures built from
the game's piece art, so the SVGs need no fonts to render. Each frame also carries its title and
body as plain text (<title>, <desc>), which nothing draws: tests/board_content_test.cpp reads
them to check what a page says. Prints any text that would not fit its page.

Run from the repository root after a build (the fonts are taken from build/assets/fonts):
    /usr/bin/python3 scripts/tutorials_art.py
"""
import re
from xml.sax.saxutils import escape

import scimitar_shape
from svgtext import GRID, SPRITES, Outline, outline, paint, width, wrap

SPR = str(SPRITES) + '/'
W, H = 600, 620

LOBSTER, SPARTAN, COMFORTAA = 'lobster', 'spartan', 'comfortaa'

OVERFLOW = []

def text(t, font, size, x, y, fill, align='middle', shadow=True, maxw=None, where=''):
    w = width(font, t, size)
    if maxw is not None and w > maxw + 0.5:
        OVERFLOW.append('%s: "%s" %.0f > %.0f' % (where, t, w, maxw))
    x0 = x - w / 2 if align == 'middle' else (x - w if align == 'end' else x)
    o = outline(font, t, size, x0, y)
    return paint(o, fill, shadow=(0.45, size * 0.06 + 1) if shadow else None), (x0, x0 + w)

# ---------------------------------------------------------------------------------------------
# Body text: '*word*' is drawn gold. Wrapped to `maxw`, centred, shrunk until it fits.

def body(par, top, bottom, where, maxw=520, size=26):
    words = []
    for wd in par.split():
        gold = wd.startswith('*') or wd.endswith('*') or ('*' in wd)
        words.append((wd.replace('*', ''), gold))
    def lines_at(size, measure):
        return wrap(COMFORTAA, words, size, measure, word=lambda w: w[0])
    while True:
        lh = size * 1.36
        lines = lines_at(size, maxw)
        if len(lines) * lh <= bottom - top or size < 18:
            break
        size -= 1
    # Balance the lines: the narrowest measure that keeps the same number of lines.
    lo, hi = maxw * 0.5, maxw
    for _ in range(20):
        mid = (lo + hi) / 2
        if len(lines_at(size, mid)) == len(lines):
            hi = mid
        else:
            lo = mid
    lines = lines_at(size, hi)
    if size < 21:
        OVERFLOW.append('%s: body shrank to %d' % (where, size))
    out = ''
    total = len(lines) * lh
    y = top + (bottom - top - total) / 2 + size * 0.95
    for ln in lines:
        lw = width(COMFORTAA, ' '.join(w for w, _ in ln), size)
        if lw > maxw + 0.5:
            OVERFLOW.append('%s: line too wide' % where)
        x = W / 2 - lw / 2
        sp = width(COMFORTAA, ' ', size)
        # A line's words share one shadow path, and one path a colour.
        every, plain, gold = Outline(), Outline(), Outline()
        for w, is_gold in ln:
            every.text(COMFORTAA, w, size, x, y)
            (gold if is_gold else plain).text(COMFORTAA, w, size, x, y)
            x += width(COMFORTAA, w, size) + sp
        out += paint(every, None, shadow=(0.4, 1.6))
        for o, colour in ((plain, '#f3eeff'), (gold, '#ffd45a')):
            if o.segments:
                out += paint(o, colour)
        y += lh
    return out

# ---------------------------------------------------------------------------------------------
# Pieces.

GEM_DEFS = '''
<linearGradient id="g0" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#b4ffb9"/><stop offset="0.45" stop-color="#2cbf3b"/><stop offset="1" stop-color="#0e6219"/></linearGradient>
<linearGradient id="g1" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#c2fbff"/><stop offset="0.45" stop-color="#25cfe0"/><stop offset="1" stop-color="#0a6f80"/></linearGradient>
<linearGradient id="g2" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#fff8c0"/><stop offset="0.45" stop-color="#ffd929"/><stop offset="1" stop-color="#c4920a"/></linearGradient>
<linearGradient id="g3" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#ffb9b0"/><stop offset="0.45" stop-color="#ec3434"/><stop offset="1" stop-color="#7f0d12"/></linearGradient>
<linearGradient id="g4" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#ffc4ff"/><stop offset="0.45" stop-color="#d83cd8"/><stop offset="1" stop-color="#6e0f78"/></linearGradient>
<linearGradient id="g5" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="60"><stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#eef1f7"/><stop offset="1" stop-color="#a9b2c6"/></linearGradient>
<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="32" cy="32" r="40"><stop offset="0" stop-color="#fff6c0" stop-opacity="0.9"/><stop offset="0.55" stop-color="#ffd45a" stop-opacity="0.45"/><stop offset="1" stop-color="#ffd45a" stop-opacity="0"/></radialGradient>
<radialGradient id="burst" gradientUnits="userSpaceOnUse" cx="32" cy="32" r="34"><stop offset="0" stop-color="#ffffff"/><stop offset="0.4" stop-color="#fff1a0"/><stop offset="0.75" stop-color="#ffb13a" stop-opacity="0.7"/><stop offset="1" stop-color="#ff7a1a" stop-opacity="0"/></radialGradient>
<linearGradient id="rim" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="620"><stop offset="0" stop-color="#ffe7a3"/><stop offset="0.5" stop-color="#f6c454"/><stop offset="1" stop-color="#a8741c"/></linearGradient>
<linearGradient id="bg" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="620"><stop offset="0" stop-color="#3b2a7a"/><stop offset="0.55" stop-color="#271a5a"/><stop offset="1" stop-color="#1a1142"/></linearGradient>
<linearGradient id="plate" gradientUnits="userSpaceOnUse" x1="0" y1="108" x2="0" y2="330"><stop offset="0" stop-color="#1c1248"/><stop offset="1" stop-color="#2a1d66"/></linearGradient>
<linearGradient id="mrim" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="96"><stop offset="0" stop-color="#ffe7a3"/><stop offset="0.5" stop-color="#f6c454"/><stop offset="1" stop-color="#a8741c"/></linearGradient>
<linearGradient id="mbg" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="96"><stop offset="0" stop-color="#4a3592"/><stop offset="1" stop-color="#22175a"/></linearGradient>
<linearGradient id="mpl" gradientUnits="userSpaceOnUse" x1="0" y1="50" x2="0" y2="92"><stop offset="0" stop-color="#2a1c5e"/><stop offset="1" stop-color="#1a1038"/></linearGradient>
''' + scimitar_shape.BLADE_GRADIENT + '\n' + (
    # The titles' gold, from y 30 to 82; it fills outlines, whose user space is in grid steps.
    '<linearGradient id="title" gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d"><stop offset="0" stop-color="#fff6c8"/><stop offset="0.5" stop-color="#f6c454"/><stop offset="1" stop-color="#e0901c"/></linearGradient>\n'
    % (30 * GRID, 82 * GRID))

GEM_SHAPES = [
    '<circle cx="32" cy="32" r="26" fill="url(#g0)" stroke="#0b4a13"/><ellipse cx="23" cy="20" rx="10" ry="6" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
    '<rect x="5" y="5" width="54" height="54" rx="5" fill="url(#g1)" stroke="#07525e"/><ellipse cx="22" cy="18" rx="11" ry="5" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
    '<polygon points="32,6 59,56 5,56" fill="url(#g2)" stroke="#7d5a00"/><ellipse cx="27" cy="30" rx="5" ry="8" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
    '<polygon points="32,3 61,32 32,61 3,32" fill="url(#g3)" stroke="#5e080c"/><ellipse cx="24" cy="20" rx="7" ry="4" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
    '<polygon points="32,2 52,15 52,49 32,62 12,49 12,15" fill="url(#g4)" stroke="#520a5a"/><polygon points="32,16 41,22 41,42 32,48 23,42 23,22" fill="#ffffff" opacity="0.28" stroke="none"/><ellipse cx="23" cy="19" rx="9" ry="5" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
    '<polygon points="32,5 39.6,23.5 59.6,25 44.4,38 49,57.5 32,47 15,57.5 19.6,38 4.4,25 24.4,23.5" fill="url(#g5)" stroke="#5c647a"/><ellipse cx="28" cy="24" rx="5" ry="4" fill="#ffffff" fill-opacity="0.55" stroke="none"/>',
]

def gem(c, x, y, size=56, opacity=1.0, lit=False):
    s = size / 64
    out = '<g transform="translate(%.1f %.1f) scale(%.4f)">' % (x, y, s)
    if lit:
        out += '<circle cx="32" cy="32" r="40" fill="url(#glow)"/>'
    out += '<g opacity="%.2f" stroke-width="2.5" stroke-linejoin="round">%s</g>' % (opacity, GEM_SHAPES[c])
    if lit:
        out += '<circle cx="32" cy="32" r="30" fill="none" stroke="#fff3b0" stroke-width="3" stroke-opacity="0.9"/>'
    return out + '</g>'

_embedded = {}
EMBED_DEFS = []

def piece(name, x, y, size=56):
    if name not in _embedded:
        src = open(SPR + name + '.svg').read()
        src = re.sub(r'<!--.*?-->', '', src, flags=re.S)
        inner = re.search(r'<svg[^>]*>(.*)</svg>', src, re.S).group(1)
        pfx = 'e_' + name + '_'
        inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (pfx, m.group(1)), inner)
        inner = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (pfx, m.group(1)), inner)
        d = re.search(r'<defs>(.*?)</defs>', inner, re.S)
        if d:
            EMBED_DEFS.append(d.group(1))
            inner = inner.replace(d.group(0), '')
        _embedded[name] = inner
    return '<g transform="translate(%.1f %.1f) scale(%.4f)">%s</g>' % (x, y, size / 64, _embedded[name])

def _frame_groups(name):
    """The top-level groups of a sprite sheet whose frames are drawn one group each."""
    piece(name, 0, 0)  # registers the sheet's gradients and prefixes its ids
    return re.findall(r'<g\b[^>]*>.*?</g>', _embedded[name], re.S)

def piece_frame(name, index, frame_w, x, y, size):
    """Frame `index` of a sheet `frame_w` px a frame wide, drawn `size` px wide at (x, y)."""
    g = _frame_groups(name)[index]
    return '<g transform="translate(%.1f %.1f) scale(%.4f) translate(%d 0)">%s</g>' % (
        x, y, size / frame_w, -index * frame_w, g)

def count(n, x, y, size, fill, rim):
    """A number drawn over a piece as the game draws its counters: filled, with a thin rim."""
    o = outline(SPARTAN, str(n), size, x - width(SPARTAN, str(n), size) / 2, y)
    return paint(o, fill, rim=(rim, 1.5))

def launcher(timed, x, y, size, shown):
    out = piece_frame('lanza_rayos' if timed else 'lanza_rayos_explo', 0, 128, x, y, size)
    s = size / 128
    return out + count(shown, x + 64 * s, y + 62 * s + size * 0.13, size * 0.36, '#ff2020', '#7a0a10')

def ray(x1, y1, x2, y2, w=16):
    import math
    a = math.degrees(math.atan2(y2 - y1, x2 - x1))
    l = math.hypot(x2 - x1, y2 - y1)
    return ('<g transform="translate(%.1f %.1f) rotate(%.2f)">'
            '<rect x="0" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#ff3030" fill-opacity="0.45"/>'
            '<rect x="0" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#fff0f0"/></g>') % (
        x1, y1, a, -w, l, 2 * w, w, -w * 0.28, l, w * 0.56, w * 0.28)

def counter_bomb(n, x, y, size=56):
    # The number stands on the dial, where the game draws it.
    s = size / 64
    o = outline(COMFORTAA, str(n), 22 * s, x + 32 * s - width(COMFORTAA, str(n), 22 * s) / 2, y + 35 * s)
    return piece('explota_contador', x, y, size) + paint(o, '#ffff00', rim=('#000000', 3))

def ripple(x, y):
    return ('<circle cx="%.1f" cy="%.1f" r="22" fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.5"/>'
            '<circle cx="%.1f" cy="%.1f" r="13" fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.8"/>'
            '<circle cx="%.1f" cy="%.1f" r="6" fill="#ffffff"/>') % (x, y, x, y, x, y)

def hand(x, y):
    # A pointing finger whose tip is at (x, y).
    return ('<g transform="translate(%.1f %.1f)" stroke-linejoin="round">'
            '<path d="M-7,2 C-7,-4 7,-4 7,2 L7,30 C12,26 20,28 20,34 C26,31 33,34 33,40 C39,38 45,42 45,48 L45,66 '
            'C45,80 36,90 22,90 L8,90 C-2,90 -8,84 -12,76 L-26,50 C-29,44 -22,38 -16,43 L-7,52 Z" '
            'fill="#fbe3cf" stroke="#4a2e1a" stroke-width="3"/>'
            '<path d="M7,30 L7,46 M20,34 L20,48 M33,40 L33,50" fill="none" stroke="#c79a7e" stroke-width="2.5" stroke-linecap="round"/>'
            '<ellipse cx="0" cy="6" rx="4" ry="2.5" fill="#ffffff" fill-opacity="0.6"/></g>') % (x, y)

def star(cx, cy, r, fill='#ffd45a', stroke='#8a5a10', sw=2.5):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append('%.1f,%.1f' % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>' % (' '.join(pts), fill, stroke, sw)

def burst(x, y, size=64):
    s = size / 64
    import math
    rays = ''
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        rays += 'M%.1f,%.1f L%.1f,%.1f ' % (32 + 14 * math.cos(a), 32 + 14 * math.sin(a), 32 + 30 * math.cos(a), 32 + 30 * math.sin(a))
    return ('<g transform="translate(%.1f %.1f) scale(%.4f)"><circle cx="32" cy="32" r="34" fill="url(#burst)"/>'
            '<path d="%s" stroke="#fff6c8" stroke-width="3" stroke-linecap="round"/></g>') % (x, y, s, rays)

def arrow(x1, y1, x2, y2, colour='#ffd45a', width=6, dash=False):
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx, hy = x2 - 16 * math.cos(a), y2 - 16 * math.sin(a)
    l = (hx + 11 * math.cos(a + math.pi / 2), hy + 11 * math.sin(a + math.pi / 2))
    r = (hx + 11 * math.cos(a - math.pi / 2), hy + 11 * math.sin(a - math.pi / 2))
    da = ' stroke-dasharray="10 8"' if dash else ''
    return ('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%d" stroke-linecap="round"%s/>'
            '<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>') % (
        x1, y1, hx, hy, colour, width, da, x2, y2, l[0], l[1], r[0], r[1], colour, colour)

def minipanel(x, y, w=170, h=84):
    return ('<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="16" fill="url(#mrim)"/>'
            '<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="13" fill="url(#mbg)"/>') % (
        x, y, w, h, x + 3, y + 3, w - 6, h - 6)

def clock(cx, cy, r=24):
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fffaf0" stroke="#a8741c" stroke-width="4"/>'
            '<path d="M%.1f,%.1f V%.1f L%.1f,%.1f" fill="none" stroke="#2a1d66" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
            '<rect x="%.1f" y="%.1f" width="12" height="7" rx="2" fill="#f6c454" stroke="#a8741c" stroke-width="1.5"/>') % (
        cx, cy, r, cx, cy - r * 0.62, cy, cx + r * 0.45, cy + r * 0.3, cx - 6, cy - r - 8)

def padlock(x, y):
    return ('<g transform="translate(%.1f %.1f)" stroke-linejoin="round" stroke-linecap="round">'
            '<path d="M5,8 V0 A7,7 0 0 1 19,0 V8" fill="none" stroke="#1a1142" stroke-width="6"/>'
            '<path d="M5,8 V0 A7,7 0 0 1 19,0 V8" fill="none" stroke="#d6dbe8" stroke-width="3"/>'
            '<rect x="0" y="7" width="24" height="19" rx="4" fill="url(#mrim)" stroke="#4a2e08" stroke-width="2"/>'
            '<circle cx="12" cy="14.5" r="2.6" fill="#4a2e08"/><path d="M12,15 V21" stroke="#4a2e08" stroke-width="2.2"/></g>') % (x, y)

def scimitar(x, y, size):
    # The board's scimitar, the one the player plays with.
    return scimitar_shape.scimitar(x, y, size)

# ---------------------------------------------------------------------------------------------

def frame(fx, title, art, par, hint, where, dots=None, body_bottom=None):
    out = '<g transform="translate(%d 0)">' % (fx * W)
    # The page's words as plain text too, for whoever cannot see the outlines: a screen
    # reader, and the tests that read what a page says. Renderers draw neither element.
    out += '<title>%s</title><desc>%s</desc>' % (escape(title), escape(par.replace('*', '')))
    out += '<rect x="3" y="3" width="594" height="614" rx="30" fill="url(#rim)"/>'
    out += '<rect x="9" y="9" width="582" height="602" rx="25" fill="url(#bg)"/>'
    out += '<rect x="40" y="14" width="520" height="8" rx="4" fill="#ffffff" fill-opacity="0.10"/>'
    size = 50
    while width(LOBSTER, title, size) > 520 and size > 30:
        size -= 1
    t, (l, r) = text(title, LOBSTER, size, W / 2, 78, 'url(#title)', maxw=520, where=where)
    out += t
    # Ornaments either side of the title.
    out += star(l - 22, 62, 9, '#f6c454', '#a8741c', 1.5) + star(r + 22, 62, 9, '#f6c454', '#a8741c', 1.5)
    out += '<rect x="30" y="104" width="540" height="226" rx="20" fill="url(#plate)" stroke="#f6c454" stroke-opacity="0.55" stroke-width="2"/>'
    out += art
    out += body(par, 344, body_bottom or (540 if dots else 556), where)
    if dots:
        n, cur = dots
        for i in range(n):
            cx = W / 2 + (i - (n - 1) / 2) * 26
            if i == cur:
                out += '<circle cx="%.1f" cy="552" r="8" fill="#ffd45a" stroke="#a8741c" stroke-width="2"/>' % cx
            else:
                out += '<circle cx="%.1f" cy="552" r="6" fill="#6a5aa8" stroke="#2a1d66" stroke-width="2"/>' % cx
    h, _ = text(hint, SPARTAN, 22, W / 2, 592, '#ffd45a', maxw=520, where=where)
    out += '<rect x="150" y="568" width="300" height="34" rx="17" fill="#000000" fill-opacity="0.25"/>'
    out += h
    return out + '</g>'

GRADIENT = re.compile(r'<(linearGradient|radialGradient)\b[^>]*\bid="([^"]+)".*?</\1>', re.S)

def used_defs(defs, body):
    """The gradients of `defs` that `body` paints with, in their order."""
    return ''.join(m.group(0) for m in GRADIENT.finditer(defs) if 'url(#%s)' % m.group(2) in body)

def write(fname, frames):
    body_ = ''.join(frames)
    defs = used_defs(GEM_DEFS + ''.join(EMBED_DEFS), body_)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '  <!-- Tutorial pages, one 600x620 panel a frame; words drawn from font outlines. -->\n'
           '  <defs>%s</defs>\n  %s\n</svg>\n') % (W * len(frames), H, W * len(frames), H, defs, body_)
    open(SPR + fname, 'w').write(svg)

# ---------------------------------------------------------------------------------------------
# The pictures.

GRID = ['10021', '00211', '21122']  # a 5 x 3 patch of gems; the 0s at the left form one group

def grid_art(mode):
    out = ''
    cx0, cy0, cs = 300 - 2.5 * 62, 124, 62
    group = set()
    for r, row in enumerate(GRID):
        for c, ch in enumerate(row):
            if ch == '0':
                group.add((c, r))
    for r, row in enumerate(GRID):
        for c, ch in enumerate(row):
            x, y = cx0 + c * cs + 3, cy0 + r * cs + 3
            ing = (c, r) in group
            if mode == 'blast' and ing:
                out += burst(x - 4, y - 4, 64)
            else:
                out += gem(int(ch), x, y, 56, 1.0 if (ing and mode == 'lit') else (0.65 if mode != 'plain' else 0.65), lit=(ing and mode == 'lit'))
    if mode == 'blast':
        for (c, r), pts in zip(sorted(group), ['+10', '+10', '+10', '+20', '+20']):
            x, y = cx0 + c * cs + 31, cy0 + r * cs + 24
            t, _ = text(pts, SPARTAN, 22, x, y + 14, '#4a1a00', shadow=False)
            out += t
    tx, ty = cx0 + 1 * cs + 31, cy0 + 1 * cs + 31
    out += ripple(tx, ty) + hand(tx, ty)
    if mode == 'lit':
        t, _ = text(str(len(group)), SPARTAN, 30, tx + 34, ty - 14, '#ffff00')
        out += t
    return out

def ladder_art(lang):
    out = ''
    vals = [(10, '1-3'), (20, '4-5'), (40, '6-8'), (60, '9'), (80, '10+')]
    base = 262
    for i, (v, lab) in enumerate(vals):
        x = 76 + i * 94
        h = 20 + v * 1.2
        out += '<rect x="%.1f" y="%.1f" width="60" height="%.1f" rx="10" fill="#6a3fc2" stroke="#f6c454" stroke-width="2.5"/>' % (x, base - h, h)
        out += '<rect x="%.1f" y="%.1f" width="48" height="6" rx="3" fill="#ffffff" fill-opacity="0.25"/>' % (x + 6, base - h + 6)
        t, _ = text(str(v), SPARTAN, 28, x + 30, base - h - 10, '#ffd45a')
        out += t
        t, _ = text(lab, SPARTAN, 22, x + 30, base + 30, '#f3eeff')
        out += t
    t, _ = text('puesto de la gema en la jugada' if lang == 'es' else "the gem's place in the move", COMFORTAA, 18, 300, 318, '#b9a8ff', shadow=False)
    return out + t

def target_art(lang):
    out = ''
    # The target bar: track, fill to 62 %, the medal and the two star marks.
    out += '<rect x="70" y="168" width="470" height="46" rx="23" fill="#120a34" stroke="#f6c454" stroke-width="3"/>'
    out += '<rect x="76" y="174" width="%.1f" height="34" rx="17" fill="#38d447"/>' % (458 * 0.62)
    out += '<rect x="84" y="178" width="%.1f" height="8" rx="4" fill="#ffffff" fill-opacity="0.35"/>' % (458 * 0.62 - 16)
    out += '<circle cx="70" cy="191" r="34" fill="url(#mrim)" stroke="#4a2e08" stroke-width="2.5"/>' + star(70, 192, 20, '#fff6c8', '#a8741c', 2)
    out += star(305, 142, 16) + star(520, 142, 16) + star(548, 142, 16)
    out += '<path d="M305,160 V214 M534,160 V214" stroke="#f6c454" stroke-width="2" stroke-dasharray="5 5"/>'
    t, _ = text('50 %', SPARTAN, 22, 305, 250, '#f3eeff'); out += t
    t, _ = text('100 %', SPARTAN, 22, 520, 250, '#f3eeff'); out += t
    t, _ = text('500', SPARTAN, 34, 180, 204, '#ffffff'); out += t
    t, _ = text('objetivo' if lang == 'es' else 'target', COMFORTAA, 20, 180, 300, '#b9a8ff', shadow=False)
    out += t + arrow(180, 280, 180, 226, '#b9a8ff', 3)
    return out

def timer_art(lang):
    out = minipanel(60, 150, 180, 90) + clock(106, 195, 24)
    t, _ = text('45', SPARTAN, 42, 186, 211, '#ffff00'); out += t
    out += arrow(262, 195, 338, 195, '#ffd45a', 6)
    out += minipanel(360, 150, 180, 90) + clock(406, 195, 24)
    t, _ = text('0', SPARTAN, 42, 486, 211, '#ff5a4a'); out += t
    for k, c in enumerate([0, 1, 2, 1, 0, 2, 1]):
        out += gem(c, 128 + k * 50, 262, 44, 0.65)
    return out

def percent_art(lang):
    out = ''
    for i, (p, x) in enumerate([(100, 130), (40, 300), (5, 470)]):
        out += minipanel(x - 75, 140, 150, 110)
        import math
        cx, cy, r = x, 182, 28
        out += '<circle cx="%d" cy="%d" r="%d" fill="#2a3aa0" stroke="#10082a" stroke-width="2"/>' % (cx, cy, r)
        if p >= 100:
            out += '<circle cx="%d" cy="%d" r="%d" fill="#38d447" stroke="#10082a" stroke-width="2"/>' % (cx, cy, r)
        else:
            a = 2 * math.pi * p / 100
            ex, ey = cx + r * math.sin(a), cy - r * math.cos(a)
            large = 1 if p > 50 else 0
            out += '<path d="M%d,%d L%d,%d A%d,%d 0 %d 1 %.1f,%.1f Z" fill="#38d447" stroke="#10082a" stroke-width="2"/>' % (cx, cy, cx, cy - r, r, r, large, ex, ey)
        t, _ = text('%d%%' % p, SPARTAN, 28, x, 240, '#ffff00'); out += t
        if i < 2:
            out += arrow(x + 82, 195, x + 88 + 0 + 0, 195, '#ffd45a', 4)
    t, _ = text('+5000', SPARTAN, 34, 470, 300, '#ffd45a'); out += t
    return out

def mission_panel(x, y, c, count, lock=False):
    out = minipanel(x, y, 140, 96)
    out += '<rect x="%.1f" y="%.1f" width="84" height="40" rx="12" fill="url(#mpl)" stroke="#a8741c" stroke-width="1.5"/>' % (x + 28, y + 50)
    out += gem(c, x + 46, y + 6, 44)
    if lock:
        out += padlock(x + 92, y + 22)
    # As the board's panel shows it: yellow on the dark slip.
    t, _ = text(str(count), COMFORTAA, 28, x + 70, y + 81, '#ffff00')
    return out + t

def collect_art(lang):
    out = mission_panel(360, 150, 0, 23)
    for i, (x, y) in enumerate([(70, 130), (130, 130), (70, 190), (130, 190), (190, 190)]):
        out += gem(0, x, y, 56, 1.0, lit=True)
    out += gem(1, 190, 130, 56, 0.65) + gem(2, 70, 250, 56, 0.65) + gem(1, 130, 250, 56, 0.65) + gem(2, 190, 250, 56, 0.65)
    out += arrow(262, 214, 346, 204, '#ffd45a', 6)
    t, _ = text('+5000', SPARTAN, 30, 430, 292, '#ffd45a'); out += t
    return out

def supplies_art(lang):
    out = ''
    x0 = 208
    cs = 60
    # A column: the crate on top of gems, a floor cell, and the exit below.
    colours = ['1.01', '2110', '0212']
    for r, row in enumerate(colours):
        for c, ch in enumerate(row):
            if ch != '.':
                out += gem(int(ch), x0 + c * cs, 114 + r * 50 + 0, 48, 0.65)
    out += piece('suministro', x0 + 1 * cs - 4, 108, 56)
    out += arrow(x0 + 1 * cs + 24, 170, x0 + 1 * cs + 24, 272, '#ffd45a', 5, dash=True)
    for c in range(4):
        out += '<g opacity="0.55">' + piece('suelo', x0 + c * cs, 262, 48) + '</g>'
    # The exit: a glowing hatch under the floor.
    ex = x0 + 1 * cs + 24
    out += '<ellipse cx="%d" cy="318" rx="40" ry="9" fill="#38d447" fill-opacity="0.6" stroke="#b4ffb9" stroke-width="3"/>' % ex
    t, _ = text('+1000', SPARTAN, 30, 110, 210, '#ffd45a'); out += t
    out += '<rect x="400" y="150" width="150" height="84" rx="0" fill="none"/>'
    t, _ = text('4+', SPARTAN, 40, 480, 190, '#ffff00'); out += t
    t, _ = text('gemas' if lang == 'es' else 'gems', COMFORTAA, 20, 480, 218, '#f3eeff', shadow=False)
    out += t
    return out

def survivor_art(lang, time):
    out = ''
    rows = [('4-5', '+1'), ('6-7', '+3' if time else '+2'), ('8+', '+5' if time else '+4')]
    word = ('gemas' if lang == 'es' else 'gems')
    for i, (n, plus) in enumerate(rows):
        y = 120 + i * 68
        out += '<rect x="60" y="%d" width="480" height="58" rx="16" fill="#ffffff" fill-opacity="0.06" stroke="#f6c454" stroke-opacity="0.4" stroke-width="1.5"/>' % y
        for k in range(3 + i):
            out += gem(2 if time else 1, 74 + k * 27, y + 14, 30)
        t, _ = text('%s %s' % (n.replace('-', '–'), word), COMFORTAA, 24, 290, y + 38, '#f3eeff'); out += t
        out += arrow(372, y + 29, 410, y + 29, '#ffd45a', 4)
        t, _ = text(plus, SPARTAN, 34, 448, y + 43, '#ffd45a'); out += t
        if time:
            out += clock(510, y + 29, 14)
        else:
            out += burst(490, y + 7, 44)
    return out

def rays_art(lang):
    import math
    out = ''
    # Each launcher fires across a row: the gems the ray touches are gone, and worth nothing.
    rows = [(False, 20, 112, [0, 2, 1, 2], 3, 'movimientos' if lang == 'es' else 'moves'),
            (True, 30, 218, [1, 0, 2, 1], -3, 'tiempo' if lang == 'es' else 'time')]
    for timed, shown, y, colours, angle, word in rows:
        cy = y + 46
        slope = math.tan(math.radians(angle))
        for k, c in enumerate(colours):
            gx = 300 + k * 66
            gy = cy + (gx + 26 - 84) * slope - 26
            out += burst(gx - 6, gy - 6, 64) if k != 3 else gem(c, gx, gy - (40 if angle > 0 else -40), 44, 0.65)
        out += ray(84, cy, 566, cy + (566 - 84) * slope, 12)
        out += launcher(timed, 38, y, 92, shown)
        t, _ = text(word, COMFORTAA, 20, 212, cy - 18, '#ffd45a')
        out += t
    out += '<path d="M140,214 H556" stroke="#f6c454" stroke-opacity="0.35" stroke-width="2"/>'
    return out

def stones_art(lang):
    out = ''
    x0, cs = 150, 60
    # The gems under a stone blast, and the stone sinks through the floor and off the board.
    colours = ['2.11', '0.12', '1.20']
    for r, row in enumerate(colours):
        for c, ch in enumerate(row):
            if ch == '.':
                out += burst(x0 + c * cs - 6, 158 + r * 44 - 8, 60)
            else:
                out += gem(int(ch), x0 + c * cs, 150 + r * 44, 44, 0.65)
    out += piece('piedra', x0 + cs - 4, 106, 52)
    for c in range(4):
        out += '<g opacity="0.55">' + piece('suelo', x0 + c * cs, 284, 44) + '</g>'
    out += arrow(x0 + cs + 22, 162, x0 + cs + 22, 324, '#ffd45a', 5, dash=True)
    t, _ = text('+150', SPARTAN, 44, 460, 230, '#ffffff')
    return out + t

def no_entry(x, y):
    # A red cross in a ring: this does not work on it.
    return ('<circle cx="%.1f" cy="%.1f" r="13" fill="#b0141a" stroke="#ffffff" stroke-width="2.5"/>'
            '<path d="M%.1f,%.1f l12,12 m0,-12 l-12,12" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round"/>') % (
        x, y, x - 6, y - 6)

def counter_bombs_art(lang):
    out = ''
    # The number drops by one with each move; at zero the bomb leaves a gem.
    for k, n in enumerate([3, 2, 1]):
        out += counter_bomb(n, 52 + k * 124, 124, 76)
        out += arrow(134 + k * 124, 162, 170 + k * 124, 162, '#ffd45a', 5)
    out += burst(414, 120, 84) + gem(3, 426, 132, 60)
    t, _ = text('−1 con cada movimiento' if lang == 'es' else '−1 with every move', COMFORTAA, 20,
                276, 228, '#b9a8ff', shadow=False)
    out += t
    # Nothing else clears it: grenade, scimitar and ray.
    out += '<path d="M60,244 H540" stroke="#f6c454" stroke-opacity="0.35" stroke-width="2"/>'
    out += piece('granada', 150, 254, 60) + no_entry(206, 304)
    out += scimitar(276, 262, 64) + no_entry(344, 304)
    out += ray(398, 286, 488, 280, 9) + no_entry(486, 304)
    return out

def star_blocks_art(lang):
    out = ''
    # A gem blasted beside the block breaks it.
    out += gem(1, 40, 150, 62, 1.0, lit=True) + arrow(106, 181, 128, 181, '#ffd45a', 4)
    out += piece_frame('estrella_bloque', 0, 64, 130, 150, 62)
    out += arrow(196, 181, 218, 181, '#ffd45a', 4) + burst(218, 146, 70)
    t, _ = text('+200', SPARTAN, 30, 253, 254, '#ffff00'); out += t
    out += '<path d="M316,124 V310" stroke="#f6c454" stroke-opacity="0.4" stroke-width="2"/>'
    out += mission_panel(372, 140, 0, 3, lock=True)
    t, _ = text('+5000', SPARTAN, 30, 442, 290, '#ffd45a'); out += t
    return out

def two_lives_art(lang):
    out = ''
    # Two stars, two lives: a move beside the block takes one, 200 points each.
    out += piece_frame('estrella_bloque', 1, 64, 56, 150, 80)
    out += piece_frame('estrella_bloque', 0, 64, 232, 150, 80)
    out += burst(404, 146, 88)
    moves = ['1.ª jugada', '2.ª jugada'] if lang == 'es' else ['1st move', '2nd move']
    for x, word in zip((188, 364), moves):
        out += arrow(x - 38, 190, x + 38, 190, '#ffd45a', 5) + gem(0, x - 20, 130, 40, 1.0, lit=True)
        t, _ = text(word, COMFORTAA, 18, x, 236, '#b9a8ff', shadow=False); out += t
    for x in (272, 448):
        t, _ = text('+200', SPARTAN, 30, x, 292, '#ffff00'); out += t
    return out

PAGES1 = {
    'es': [
        ('Forma un grupo', grid_art('lit'),
         'Toca una gema que tenga al lado otra de *su* *mismo* *color*: todo el grupo se ilumina.',
         'Toca para continuar'),
        ('¡Hazlo estallar!', grid_art('blast'),
         'Vuelve a tocar el grupo iluminado para *hacerlo* *estallar*. Cada explosión gasta *un* *movimiento*.',
         'Toca para continuar'),
        ('Jugadas grandes', ladder_art('es'),
         'Cuantas más gemas estallen a la vez, *más* *vale* *cada* *una*: las tres primeras dan 10 puntos y, desde la décima, 80.',
         'Toca para continuar'),
        ('Gana estrellas', target_art('es'),
         'Llega al *objetivo* antes de quedarte sin movimientos. Con la mitad ganas *una* *estrella*; con el objetivo entero, *dos*.',
         'Toca para jugar'),
    ],
    'en': [
        ('Find a group', grid_art('lit'),
         'Tap a gem that touches another gem of *its* *own* *colour*: the whole group lights up.',
         'Tap to continue'),
        ('Blast it!', grid_art('blast'),
         'Tap the lit group again to *blast* *it*. Every blast uses up *one* *move*.',
         'Tap to continue'),
        ('Big moves', ladder_art('en'),
         'The more gems you blast at once, the *more* *each* *one* *is* *worth*: the first three give 10 points, and from the tenth on, 80.',
         'Tap to continue'),
        ('Earn stars', target_art('en'),
         'Reach the *target* before you run out of moves. Half the target earns *one* *star*; the full target earns *two*.',
         'Tap to play'),
    ],
}

SINGLE = [
    ('tutorial2.svg', timer_art,
     ('¡Contra reloj!', 'Aquí no cuentas movimientos, sino *segundos*: el panel de arriba muestra el tiempo que queda. Llega al objetivo antes de que llegue a *cero*.'),
     ('Beat the clock!', 'Here you count *seconds*, not moves: the panel at the top shows the time left. Reach the target before it hits *zero*.')),
    ('tutorial3.svg', percent_art,
     ('Piezas contadas', 'Este tablero tiene *piezas* *limitadas*: el porcentaje muestra las que quedan y, cuando se acaban, no caen más. Llega al *objetivo* antes de quedarte *sin* *grupos*. ¡Al *5%* ganas *5000* puntos extra!'),
     ('Limited pieces', 'This board has a *limited* *stock* of pieces: the percentage shows what is left, and once it runs out no new ones fall. Reach the *target* before the board runs *out* *of* *groups*. At *5%* you win *5000* bonus points!')),
    ('tutorial5.svg', collect_art,
     ('Misión: recoger', 'Tienes una misión: haz estallar gemas *del* *color* que muestra su panel. El número baja con cada una; al llegar a *cero*, ganas *5000* puntos.'),
     ('Mission: collect', 'You have a mission: blast gems of *the* *colour* its panel shows. The count drops with each one; bring it to *zero* to win *5000* points.')),
    ('tutorial6.svg', supplies_art,
     ('Suministros', 'Cada jugada de *4* *gemas* *o* *más* suelta una caja. Hazla bajar hasta la *salida* del fondo: cada caja entregada vale *1000* puntos. La *última* *caja* termina la partida: ¡llega antes al *objetivo*!'),
     ('Supplies', 'Every move of *4* *gems* *or* *more* drops a crate. Bring it down to the *exit* at the bottom: each crate delivered is worth *1000* points. The *last* *crate* ends the match, so reach the *target* first!')),
    ('tutorial7.svg', lambda lang: survivor_art(lang, False),
     ('Superviviente', 'Empiezas con *pocos* *movimientos*, pero las jugadas grandes te dan más. ¡Aguanta hasta llegar al *objetivo*!'),
     ('Survivor', 'You start with *few* *moves*, but big moves earn you more. Hold out until you reach the *target*!')),
    ('tutorial8.svg', lambda lang: survivor_art(lang, True),
     ('Sobrevive al reloj', 'El reloj no para, pero cada jugada grande le *suma* *segundos*. ¡Llega al *objetivo* antes de que se acabe el tiempo!'),
     ('Survive the clock', 'The clock keeps running, but every big move *adds* *seconds* to it. Reach the *target* before time runs out!')),
    ('tutorial31.svg', stones_art,
     ('Piedras', 'Las *piedras* no forman grupos: bajan cuando haces estallar las gemas de debajo y atraviesan el suelo. Cada piedra que sale del tablero vale *150* puntos.'),
     ('Stones', '*Stones* never form groups: they sink as you blast the gems below them, right through the floor. Each stone that leaves the board is worth *150* points.')),
    ('tutorial9.svg', rays_art,
     ('Rayos mortales', 'Cuando la cuenta de un lanzador se agota, dispara un *rayo* *mortal*. El de luz naranja cuenta *movimientos*; el de luz roja, *tiempo*. El rayo se lleva lo que toca, pero *no* *da* *puntos*.'),
     ('Death rays', 'When a launcher\'s count runs out, it fires a *death* *ray*. The orange one counts *moves*; the red one counts *time*. The ray wipes out whatever it hits, but *scores* *nothing*.')),
    ('tutorial41.svg', counter_bombs_art,
     ('Bombas de contador', 'Una *bomba* *de* *contador* ocupa su casilla y nada la rompe: ni granadas, ni cimitarras, ni rayos. Su número baja *uno* *por* *movimiento*; al llegar a *cero*, desaparece y deja una gema.'),
     ('Counter-bombs', 'A *counter-bomb* holds its cell and nothing breaks it: not grenades, scimitars or rays. Its number drops by *one* *each* *move*; at *zero* it vanishes and leaves a gem.')),
    ('tutorial50.svg', star_blocks_art,
     ('Bloques de estrella', 'Haz estallar una gema junto a un *bloque* para romperlo: vale *200* puntos. Y la misión: *reserva* el color de su panel; si su número sigue *por* *encima* *de* *cero* al final, ganas *5000*.'),
     ('Star blocks', 'Blast a gem beside a *block* to break it for *200* points. And the mission: *spare* the colour on its panel; finish with its count *above* *zero* to win *5000*.')),
    ('tutorial61.svg', two_lives_art,
     ('Dos vidas', 'Estos bloques tienen *dos* *estrellas*, una por vida. Cada jugada junto a ellos les quita *una* *sola* *vida*, y cada vida vale *200* puntos.'),
     ('Two lives', 'These blocks carry *two* *stars*, one for each life. Each move beside them takes *just* *one* *life*, and every life is worth *200* points.')),
]

def main():
    for lang, fname in (('es', 'tutorial1.svg'), ('en', 'tutorial1_en.svg')):
        frames = [frame(i, t, a, p, h, '%s p%d' % (fname, i + 1), dots=(4, i)) for i, (t, a, p, h) in enumerate(PAGES1[lang])]
        write(fname, frames)
    for fname, art, es, en in SINGLE:
        frames = [frame(0, es[0], art('es'), es[1], 'Toca para jugar', fname + ' es'),
                  frame(1, en[0], art('en'), en[1], 'Tap to play', fname + ' en')]
        write(fname, frames)
    for o in OVERFLOW:
        print('OVERFLOW', o)

main()
