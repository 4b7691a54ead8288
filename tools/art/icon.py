"""The program icon: two fanned cards with a star inside a golden ring."""

from art import linear, radial, rasterize, star, svg


def pictures():
    defs = (
        radial("disc", [(0, "#3b4fa8"), (1, "#141a4a")], cy=0.4)
        + linear("ring", [(0, "#ffe58a"), (0.5, "#d9a21e"), (1, "#8a5a0c")])
        + linear("back", [(0, "#c0324a"), (1, "#6e1430")])
        + linear("face", [(0, "#fff8e6"), (1, "#f0dcb0")])
        + linear("gem", [(0, "#ffd34a"), (1, "#f07a12")])
    )
    body = (
        '<circle cx="32" cy="32" r="30" fill="url(#disc)" stroke="url(#ring)" stroke-width="4"/>'
        '<circle cx="32" cy="32" r="26.5" fill="none" stroke="#1a1030" stroke-width="1" opacity="0.6"/>'
        '<g transform="rotate(-16 32 36)">'
        '<rect x="15" y="15" width="24" height="34" rx="3.5" fill="url(#back)" stroke="#2a0a18" stroke-width="1.5"/>'
        '<rect x="18.5" y="18.5" width="17" height="27" rx="2" fill="none" stroke="#f6c95a" stroke-width="1"/>'
        "</g>"
        '<g transform="rotate(12 32 36)">'
        '<rect x="25" y="16" width="24" height="34" rx="3.5" fill="url(#face)" stroke="#3a2410" stroke-width="1.5"/>'
        f'<path d="{star(37, 33, 10, 4.3)}" fill="url(#gem)" stroke="#7a3a06" stroke-width="1.2" stroke-linejoin="round"/>'
        '<circle cx="35" cy="30" r="1.6" fill="#fff6cc"/>'
        "</g>"
    )
    yield "icon/icon999.png", rasterize(svg(64, 64, body, defs), 64, 64)
