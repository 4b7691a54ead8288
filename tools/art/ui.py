"""The interface pictures: card frame, panel frames and bars, battle
plates, attribute icons and the title's press-Enter plate."""

from art import BLACK, WHITE, keyed, linear, radial, rasterize, star, svg

GOLD = linear("gold", [(0, "#fff0a8"), (0.45, "#e0a830"), (1, "#8c5a10")])
INK = "#24160a"
SERIF = "font-family=\"DejaVu Serif\" font-weight=\"bold\""


def diamond(cx, cy, size, fill, stroke=INK):
    return (
        f'<path d="M{cx},{cy - size} L{cx + size},{cy} L{cx},{cy + size} L{cx - size},{cy} Z" '
        f'fill="{fill}" stroke="{stroke}" stroke-width="1"/>'
    )


def card_frame():
    """320x240: a golden border, the name plate at the top and the AP and HP
    plates at the bottom; the inside is the white key."""
    defs = (
        GOLD
        + linear("plate", [(0, "#33407a"), (1, "#10163a")])
        + linear("ap", [(0, "#7a2a20"), (1, "#36100c")])
        + linear("hp", [(0, "#246a3a"), (1, "#0c3018")])
        + radial("jewel", [(0, "#ff9ab0"), (0.6, "#c01840"), (1, "#5a0418")], cx=0.4, cy=0.35)
    )

    def stat_plate(left, fill, label):
        return (
            f'<rect x="{left}" y="209" width="92" height="28" rx="6" fill="url(#{fill})" stroke="url(#gold)" stroke-width="2.5"/>'
            f'<rect x="{left + 3}" y="212" width="86" height="22" rx="4" fill="none" stroke="{INK}" stroke-width="1" opacity="0.7"/>'
            f'<text x="{left + 7}" y="228" font-size="12" {SERIF} fill="#ffd870">{label}</text>'
        )

    body = (
        # The border: a golden band between two dark lines, a hole in the middle.
        '<path fill-rule="evenodd" fill="url(#gold)" stroke="none" '
        'd="M0,0 H320 V240 H0 Z M9,9 H311 V231 H9 Z"/>'
        f'<rect x="0.75" y="0.75" width="318.5" height="238.5" fill="none" stroke="{INK}" stroke-width="1.5"/>'
        f'<rect x="8.5" y="8.5" width="303" height="223" fill="none" stroke="{INK}" stroke-width="1.5"/>'
        '<rect x="3.5" y="3.5" width="313" height="233" fill="none" stroke="#fff4c0" stroke-width="0.8" opacity="0.8"/>'
        # Name plate.
        '<rect x="22" y="2" width="280" height="28" rx="7" fill="url(#plate)" stroke="url(#gold)" stroke-width="2.5"/>'
        f'<rect x="25.5" y="5.5" width="273" height="21" rx="4.5" fill="none" stroke="#8fa4e8" stroke-width="1" opacity="0.6"/>'
        + diamond(13, 16, 6, "#c01840")
        + diamond(309, 16, 6, "#c01840")
        # Statistics plates: labels at the left, the numbers end at x 140 and 244.
        + stat_plate(58, "ap", "AP")
        + stat_plate(162, "hp", "HP")
        # Jewels in the lower corners.
        + '<circle cx="30" cy="222" r="9" fill="url(#jewel)" stroke="url(#gold)" stroke-width="2.5"/>'
        '<circle cx="290" cy="222" r="9" fill="url(#jewel)" stroke="url(#gold)" stroke-width="2.5"/>'
        '<circle cx="27" cy="219" r="2" fill="#ffe0ea"/><circle cx="287" cy="219" r="2" fill="#ffe0ea"/>'
    )
    return keyed(rasterize(svg(320, 240, body, defs), 320, 240), WHITE, (40, 28, 16))


def panel(left, fill_top, fill, rim, inner):
    """One 48x48 panel frame: 3x3 cells of 16 pixels whose edges are uniform
    along their length and whose centre is flat."""
    return (
        f'<rect x="{left + 1.5}" y="1.5" width="45" height="45" rx="9" fill="{fill}" stroke="{rim}" stroke-width="3"/>'
        f'<rect x="{left + 4}" y="4" width="40" height="5" rx="2" fill="{fill_top}"/>'
        f'<rect x="{left + 5.5}" y="5.5" width="37" height="37" rx="5" fill="none" stroke="{inner}" stroke-width="1"/>'
    )


def system_frame():
    """160x48: normal panel (0,0), highlighted panel (48,0), edit bar (96,0)
    and cursor bar (128,0); everything else is the white key."""
    defs = (
        linear("edit", [(0, "#ffd27a"), (0.15, "#ffb040"), (0.85, "#d86a14"), (1, "#8a3a08")])
        + linear("cursor", [(0, "#c8f4ff"), (0.15, "#7ad4ff"), (0.85, "#2a7ad0"), (1, "#184a90")])
    )
    body = (
        panel(0, "#1c2a60", "#121a44", "#a8b8e8", "#3a4c96")
        + panel(48, "#3a3c8a", "#26287a", "#f4c85a", "#b08a30")
        + '<rect x="96" y="0" width="32" height="32" fill="url(#edit)"/>'
        '<rect x="128" y="0" width="32" height="32" fill="url(#cursor)"/>'
    )
    return keyed(rasterize(svg(160, 48, body, defs), 160, 48), WHITE, (20, 24, 56))


def system_battle():
    """320x128, black key: overlay, the player's and the opponent's upper
    strip, and the lower strip with the socket of the attribute icon at
    x 56..80, y 4..28."""
    upper = "M4,32 V10 Q4,3 11,3 H309 Q316,3 316,10 V32 Z"
    lower = "M4,0 V22 Q4,29 11,29 H309 Q316,29 316,22 V0 Z"
    defs = (
        GOLD
        + linear("blue", [(0, "#5a8cf0"), (0.5, "#2a52c0"), (1, "#142a70")])
        + linear("red", [(0, "#f06a50"), (0.5, "#c02a2a"), (1, "#681018")])
        + linear("slate", [(0, "#30364c"), (1, "#15171f")])
    )

    def strip(y, fill, label):
        return (
            f'<g transform="translate(0 {y})"><path d="{upper}" fill="url(#{fill})"/>'
            f'<text x="18" y="24" font-size="17" {SERIF} font-style="italic" fill="#14102a" opacity="0.55">{label}</text>'
            f'<text x="16" y="22" font-size="17" {SERIF} font-style="italic" fill="#f4f0ff">{label}</text>'
            + "".join(
                f'<path d="M{x},10 L{x + 8},17 L{x},24" fill="none" stroke="#f4f0ff" stroke-width="2.5" opacity="0.45"/>'
                for x in (262, 274, 286)
            )
            + "</g>"
        )

    body = (
        # Overlay: the golden rim and a thin gloss line; black (key) elsewhere.
        f'<path d="{upper}" fill="none" stroke="url(#gold)" stroke-width="3"/>'
        '<rect x="12" y="6" width="296" height="2" rx="1" fill="#dfe4f0"/>'
        + diamond(160, 3, 3.5, "#f4c85a")
        + strip(32, "blue", "PLAYER")
        + strip(64, "red", "COM")
        # Lower strip, shared by both sides.
        + '<g transform="translate(0 96)">'
        f'<path d="{lower}" fill="url(#slate)" stroke="url(#gold)" stroke-width="3"/>'
        '<text x="17" y="21" font-size="13" font-family="IPAPGothic" fill="#ffd870">属性</text>'
        '<circle cx="68" cy="16" r="14" fill="#0c0e16" stroke="url(#gold)" stroke-width="2"/>'
        '<path d="M96,16 H300" stroke="#5a6078" stroke-width="2"/>'
        + "".join(diamond(x, 16, 4, "#8a90a8", "#1a1c28") for x in (120, 170, 220, 270))
        + "</g>"
    )
    return keyed(rasterize(svg(320, 128, body, defs), 320, 128), BLACK, (18, 18, 36))


def attr():
    """72x24: the icons of types A (sun), B (water) and C (leaf) on round
    badges; white key around them."""
    defs = (
        radial("sun", [(0, "#fff08a"), (0.6, "#ffa020"), (1, "#d04010")], cy=0.4)
        + radial("sea", [(0, "#bfe8ff"), (0.6, "#3a8ae0"), (1, "#1a3a9a")], cy=0.4)
        + radial("wood", [(0, "#d8f8a0"), (0.6, "#4ab040"), (1, "#1a6a24")], cy=0.4)
    )
    rays = "".join(
        f'<path d="M12,12 m0,-10.5 l2,4 h-4 z" transform="rotate({angle} 12 12)" fill="#fff2b0"/>'
        for angle in range(0, 360, 45)
    )
    body = (
        # A: sun.
        '<circle cx="12" cy="12" r="11.2" fill="url(#sun)" stroke="#6a1a06" stroke-width="1.3"/>'
        + rays
        + '<circle cx="12" cy="12" r="5" fill="#ffe060" stroke="#c05010" stroke-width="1"/>'
        # B: water drop.
        '<g transform="translate(24 0)"><circle cx="12" cy="12" r="11.2" fill="url(#sea)" stroke="#0a1a5a" stroke-width="1.3"/>'
        '<path d="M12,4 C15,9 17,11.5 17,14.5 A5,5 0 0 1 7,14.5 C7,11.5 9,9 12,4 Z" fill="#e4f6ff" stroke="#1a4aa0" stroke-width="1"/>'
        '<path d="M9.6,13.5 A2.6,2.6 0 0 0 11,17" fill="none" stroke="#5aa8ff" stroke-width="1.2"/></g>'
        # C: leaf.
        '<g transform="translate(48 0)"><circle cx="12" cy="12" r="11.2" fill="url(#wood)" stroke="#0a3a10" stroke-width="1.3"/>'
        '<path d="M5.5,18 C5,10 10,5 18.5,5 C18.5,13 14,18.5 5.5,18 Z" fill="#eafcc8" stroke="#1a6a20" stroke-width="1"/>'
        '<path d="M6.5,17 L15,8.5 M10,13.5 L10,10 M12.5,11 L15.5,11.5" stroke="#3a9a30" stroke-width="1.1" fill="none"/></g>'
    )
    return keyed(rasterize(svg(72, 24, body, defs), 72, 24), WHITE, (12, 14, 22))


def title_button():
    """320x32: the press-Enter plate of the title screen; white key."""
    defs = GOLD + linear("pill", [(0, "#4a2a7a"), (0.5, "#2a1250"), (1, "#14082a")])
    body = (
        '<rect x="2" y="2" width="316" height="28" rx="14" fill="url(#pill)" stroke="url(#gold)" stroke-width="2.5"/>'
        '<rect x="6" y="5.5" width="308" height="21" rx="10.5" fill="none" stroke="#b08ae0" stroke-width="0.8" opacity="0.6"/>'
        f'<text x="160" y="22" text-anchor="middle" font-size="16" letter-spacing="3" {SERIF} fill="#ffe9a8">PRESS ENTER</text>'
        f'<path d="{star(40, 16, 7, 2.8, 4)}" fill="#ffd86a"/>'
        f'<path d="{star(280, 16, 7, 2.8, 4)}" fill="#ffd86a"/>'
        + diamond(58, 16, 2.5, "#c8a0ff", "#c8a0ff")
        + diamond(262, 16, 2.5, "#c8a0ff", "#c8a0ff")
    )
    return keyed(rasterize(svg(320, 32, body, defs), 320, 32), WHITE, (40, 24, 64))


def pictures():
    yield "image/card_frame.png", card_frame()
    yield "image/system_frame.png", system_frame()
    yield "image/system_battle.png", system_battle()
    yield "image/attr.png", attr()
    yield "image/title_button.png", title_button()
