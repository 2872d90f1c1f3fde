#!/usr/bin/python3
"""Redraws the road of the world map's zone pictures (assets/sprites/mapa_zonaN.svg) along the
trail the game lays its level nodes on, so that the nodes and footprints stand on the road.
The trail's numbers are read from src/menus/world_map.cpp and world_map.hpp, where the game
keeps them; run this after changing them.

    /usr/bin/python3 scripts/map_roads.py          every zone
    /usr/bin/python3 scripts/map_roads.py 0 9      the named zones

The road of a zone is every path of the picture that draws the same road data (the road's
edge, bed and top are one line drawn in several widths); it runs over the band and the fringes
of the bands beside it, from the camp's gate at the bottom of the map to the castle's at the top.
"""
import collections
import math
import re
import sys

from svgtext import ROOT, SPRITES, compact

SOURCE = (ROOT / "src" / "menus" / "world_map.cpp").read_text()
HEADER = (ROOT / "src" / "menus" / "world_map.hpp").read_text()


def number(name, text):
    return float(re.search(rf"\b{name}\s*=\s*([0-9.]+)", text).group(1))


MAP_WIDTH = number("kMapWidth", HEADER)
ZONE_HEIGHT = number("kZoneHeight", HEADER)
ZONES = int(number("kZoneCount", HEADER))
MAP_HEIGHT = ZONE_HEIGHT * ZONES
END_INSET = number("kTrailEndInset", SOURCE)
PAST_ENDS = number("kFootprintsPastEnds", SOURCE)
AMPLITUDE = [float(v) for v in re.search(r"kTrailAmplitude\[kZoneCount\]\s*=\s*\{([^}]*)\}",
                                        SOURCE).group(1).split(",")]
SAMPLES = 80  # points of the road per zone
# The part of a picture the road is drawn over: the band, its fringe over the band below and a
# little above its top edge.
LOCAL_TOP, LOCAL_BOTTOM = -28, 708


def zone_point(z, u):
    yb = MAP_HEIGHT - END_INSET if z == 0 else MAP_HEIGHT - ZONE_HEIGHT * z
    yt = END_INSET if z == ZONES - 1 else MAP_HEIGHT - ZONE_HEIGHT * (z + 1)
    return MAP_WIDTH / 2 + AMPLITUDE[z] * math.sin(2 * math.pi * u), yb - u * (yb - yt)


def trail():
    """The whole road in scene coordinates, bottom to top."""
    start, end = zone_point(0, 0), zone_point(ZONES - 1, 1)
    points = [(start[0], start[1] + PAST_ENDS)]
    for z in range(ZONES):
        points += [zone_point(z, i / SAMPLES) for i in range(0 if z == 0 else 1, SAMPLES + 1)]
    return points + [(end[0], end[1] - PAST_ENDS)]


def clipped(points, top, bottom):
    """The stretch of the polyline between two heights, cut where it crosses them."""
    out = []
    for a, b in zip(points, points[1:]):
        if top <= a[1] <= bottom and not out:
            out.append(a)
        for edge in (bottom, top):
            if (a[1] - edge) * (b[1] - edge) < 0:
                t = (edge - a[1]) / (b[1] - a[1])
                out.append((a[0] + t * (b[0] - a[0]), edge))
        if top <= b[1] <= bottom:
            out.append(b)
        elif out:
            break
    return out


def road_data(z):
    top = MAP_HEIGHT - ZONE_HEIGHT * (z + 1)
    local = [(x, y - top) for x, y in trail()]
    stretch = clipped(local, LOCAL_TOP, LOCAL_BOTTOM)
    segments = [("M", stretch[0])] + [("L", p) for p in stretch[1:]]
    return compact(segments, decimal=True)


def redraw(z):
    path = SPRITES / f"mapa_zona{z}.svg"
    svg = path.read_text()
    data = re.findall(r'<path d="([^"]*)" fill="none"[^>]*stroke-linecap="round"', svg)
    repeated = [d for d, n in collections.Counter(data).items() if n > 1]
    if len(repeated) != 1:
        raise SystemExit(f"{path}: expected one road drawn in several widths, found {len(repeated)}")
    new = road_data(z)
    path.write_text(svg.replace(f'd="{repeated[0]}"', f'd="{new}"'))
    print(f"{path.name}: road {'unchanged' if new == repeated[0] else 'redrawn'}")


if __name__ == "__main__":
    for z in [int(a) for a in sys.argv[1:]] or range(ZONES):
        redraw(z)
