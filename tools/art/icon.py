"""The game's icon: three heroes' cards fanned out on a rounded tile, the
front one turned face up with a golden star. One drawing gives the scalable
icon and every size of the desktop's icon theme; the 64-pixel one is also
the icon the program carries inside itself (resource id 999)."""

from art import linear, radial, rasterize, star, svg

SIZES = (16, 32, 48, 64, 128, 256)
# The drawing's own units; the theme's sizes are renderings of it.
UNITS = 64


def card(x, angle, fill, border, inner):
    """A card of 22 by 32 units standing on (x, 48), turned about a point
    below its foot so that the fan keeps within the tile."""
    return (
        f'<g transform="rotate({angle} {x + 11} 56)">'
        f'<rect x="{x}" y="16" width="22" height="32" rx="3" fill="{fill}" stroke="{border}" stroke-width="1.6"/>'
        f"{inner(x)}"
        "</g>"
    )


def back_pattern(x):
    return f'<rect x="{x + 3}" y="19" width="16" height="26" rx="1.8" fill="none" stroke="#f6c95a" stroke-width="1.2"/>'


def face(x):
    return (
        f'<path d="{star(x + 11, 31.5, 9, 4)}" fill="url(#gem)" stroke="#7a3a06" stroke-width="1.3" stroke-linejoin="round"/>'
        f'<circle cx="{x + 8.8}" cy="28.8" r="1.5" fill="#fff6cc"/>'
    )


def drawing():
    defs = (
        radial("tile", [(0, "#4a5fc4"), (1, "#161c52")], cy=0.35, r=0.75)
        + linear("rim", [(0, "#ffe58a"), (0.5, "#d9a21e"), (1, "#8a5a0c")])
        + linear("red", [(0, "#d8405a"), (1, "#7a1634")])
        + linear("green", [(0, "#3fae6a"), (1, "#145a34")])
        + linear("face", [(0, "#fff8e6"), (1, "#f0dcb0")])
        + linear("gem", [(0, "#ffd34a"), (1, "#f07a12")])
    )
    body = (
        '<rect x="2" y="2" width="60" height="60" rx="12" fill="url(#tile)" stroke="url(#rim)" stroke-width="3"/>'
        + card(21, -24, "url(#red)", "#2a0a18", back_pattern)
        + card(21, 24, "url(#green)", "#0a2a18", back_pattern)
        + card(21, 0, "url(#face)", "#3a2410", face)
    )
    return svg(UNITS, UNITS, body, defs)


def pictures():
    document = drawing()
    yield "icon/tovra_game.svg", document
    for size in SIZES:
        yield f"icon/tovra_game_{size}.png", rasterize(document, size, size)
