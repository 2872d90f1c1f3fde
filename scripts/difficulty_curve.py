#!/usr/bin/env python3
"""Draws the campaign's difficulty curve from a board lab report.

  vorlen-lab --player better --seeds 1,...,20 --markdown long.md
  scripts/difficulty_curve.py long.md docs/difficulty_curve.svg

Two panels over the 89 campaign boards, the world map's zones shaded behind them: above, the
share of seeds on which the board gave a star (its win rate); below, the median score as a
share of the target, on a scale that stops at 3 (a higher value is drawn at the top with a
mark). The picture is plain SVG, written by hand, so it needs nothing but Python.
"""

import sys

# The first board of each zone of the world map (the level catalogue's zone column).
ZONE_STARTS = [1, 9, 19, 26, 33, 41, 51, 61, 71, 81]
BOARDS = 89
WIDTH, HEIGHT = 960, 540
LEFT, RIGHT = 70, 20
PANEL_TOP, PANEL_H, GAP = 50, 190, 60
RATIO_CAP = 3.0


def read_report(path):
    rows = {}
    for line in open(path):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 4 or not cells[0].startswith("Nivel"):
            continue
        n = int(cells[0][len("Nivel"):])
        stars = [int(s) for s in cells[2].split()]
        ratio = float(cells[3])
        rows[n] = (sum(1 for s in stars if s >= 1) / len(stars), ratio)
    return rows


def x_of(board):
    span = WIDTH - LEFT - RIGHT
    return LEFT + (board - 0.5) * span / BOARDS


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    rows = read_report(argv[1])
    if len(rows) != BOARDS:
        print(f"difficulty_curve: {argv[1]} holds {len(rows)} campaign boards, not {BOARDS}")
        return 1
    out = []
    add = out.append
    add(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="DejaVu Sans, sans-serif" font-size="12">')
    add(f'<rect width="{WIDTH}" height="{HEIGHT}" fill="#120c28"/>')
    add(f'<text stroke="none" x="{WIDTH / 2}" y="28" fill="#f0e6c8" font-size="17" text-anchor="middle">'
        'The campaign as the lab\'s better player meets it</text>')
    tops = [PANEL_TOP, PANEL_TOP + PANEL_H + GAP]
    # The zones, shaded in turn behind both panels, numbered under the lower one.
    for z, start in enumerate(ZONE_STARTS):
        end = ZONE_STARTS[z + 1] - 1 if z + 1 < len(ZONE_STARTS) else BOARDS
        x0, x1 = x_of(start) - (x_of(2) - x_of(1)) / 2, x_of(end) + (x_of(2) - x_of(1)) / 2
        shade = "#2a2050" if z % 2 == 0 else "#1c1540"
        for top in tops:
            add(f'<rect x="{x0:.1f}" y="{top}" width="{x1 - x0:.1f}" height="{PANEL_H}" fill="{shade}"/>')
        add(f'<text stroke="none" x="{(x0 + x1) / 2:.1f}" y="{tops[1] + PANEL_H + 18}" fill="#b8a8e0" '
            f'text-anchor="middle">zone {z}</text>')
        add(f'<text stroke="none" x="{(x0 + x1) / 2:.1f}" y="{tops[1] + PANEL_H + 32}" fill="#7a6ca8" '
            f'text-anchor="middle" font-size="10">{start}–{end}</text>')

    def panel(top, title, ticks, value_of, colour, cap=None):
        for t, label in ticks:
            y = top + PANEL_H - t * PANEL_H
            add(f'<line x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{y:.1f}" y2="{y:.1f}" '
                'stroke="#ffffff" stroke-opacity="0.12"/>')
            add(f'<text stroke="none" x="{LEFT - 8}" y="{y + 4:.1f}" fill="#d0c4f0" text-anchor="end">{label}</text>')
        add(f'<text stroke="none" x="{LEFT}" y="{top - 8}" fill="#f0e6c8" font-size="13">{title}</text>')
        points = []
        for b in range(1, BOARDS + 1):
            v = value_of(rows[b])
            clipped = cap is not None and v > cap
            f = min(v, cap) / cap if cap else v
            x, y = x_of(b), top + PANEL_H - f * PANEL_H
            points.append(f"{x:.1f},{y:.1f}")
            if clipped:
                add(f'<path d="M{x - 4:.1f},{y + 6:.1f} L{x:.1f},{y:.1f} L{x + 4:.1f},{y + 6:.1f}" '
                    f'stroke="{colour}" fill="none" stroke-width="1.5"/>')
            else:
                add(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="2.6" fill="{colour}"/>')
        add(f'<polyline points="{" ".join(points)}" fill="none" stroke="{colour}" '
            'stroke-opacity="0.55" stroke-width="1.5"/>')

    panel(tops[0], "Win rate: seeds that gave a star",
          [(0, "0"), (0.5, "50 %"), (1, "100 %")], lambda r: r[0], "#ffd34d")
    panel(tops[1], f"Median score / target (marks above {RATIO_CAP:g} are higher)",
          [(0, "0"), (1 / 6, "0.5"), (1 / 3, "1"), (2 / 3, "2"), (1, f"{RATIO_CAP:g}")],
          lambda r: r[1], "#5fd0ff", cap=RATIO_CAP)
    one = tops[1] + PANEL_H - PANEL_H / 3
    add(f'<line x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{one:.1f}" y2="{one:.1f}" stroke="#5fd0ff" '
        'stroke-opacity="0.45" stroke-dasharray="4 4"/>')
    add('</svg>')
    with open(argv[2], "w") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
