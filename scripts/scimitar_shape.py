"""The one picture of the scimitar, shared by every drawing of it.

The scimitar tool on the board (assets/sprites/scimitar.svg) draws it on its badge: a curved
blade, a gold guard across the hilt and a red pommel, in a box of 112 units. The help screen,
the booster buttons and the tutorials draw the same shape through scimitar(), scaled and turned,
so the player meets one scimitar everywhere.

nanosvg reads gradients only from <defs>, defined before their first use: a picture that draws
the scimitar puts BLADE_GRADIENT among its definitions.
"""

BOX = 112
BLADE_ID = "scimitarBlade"
# Across the blade, from its back at the top left to its edge at the bottom right, in the
# shape's own units (the gradient takes the coordinates of the group that draws the shape).
BLADE_GRADIENT = (f'<linearGradient id="{BLADE_ID}" gradientUnits="userSpaceOnUse" '
                  'x1="24" y1="18" x2="92" y2="84"><stop offset="0" stop-color="#ffffff"/>'
                  '<stop offset="0.5" stop-color="#d7e3f4"/><stop offset="1" stop-color="#8fa3c4"/>'
                  '</linearGradient>')


def scimitar(x, y, size=BOX, angle=0):
    """The scimitar in a size x size box with its top-left corner at (x, y), turned by `angle`
    degrees about the box's centre."""
    s = size / BOX
    turn = f" rotate({angle:g} 56 56)" if angle else ""
    return (f'<g transform="translate({x:g} {y:g}) scale({s:.4f}){turn}" stroke-linejoin="round">'
            f'<path d="m24 78c16-38 42-56 68-60-16 12-34 32-50 66z" fill="url(#{BLADE_ID})" '
            'stroke="#3a3f5c" stroke-width="2.5"/>'
            # The guard: the board's 30 x 9 bar turned by -30 degrees about (31, 80), drawn as
            # two strokes so that no transform nests inside the shape's own.
            '<path d="m18 88 26-15" stroke="#6b4a12" stroke-width="11" stroke-linecap="round"/>'
            '<path d="m18 88 26-15" stroke="#d9b25c" stroke-width="7" stroke-linecap="round"/>'
            '<circle cx="22" cy="90" r="6" fill="#e05a5a" stroke="#6b1a1a" stroke-width="2"/></g>')
