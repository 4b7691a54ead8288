"""The card pictures: one 320x240 scene per hero, each a character of its
own in front of its own background. The visible part lies inside the card
frame, about x 10..310 and y 30..208."""

import random

from art import linear, opaque, radial, rasterize, star, svg

EYE_WHITE = "#fbfaf4"
SHINE = "#fdfdfb"


# Shared features -----------------------------------------------------------

def eye(x, y, rx, ry, iris, outline, pupil="#1a1024"):
    """A big cartoon eye with iris, pupil and two shines."""
    return (
        f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{EYE_WHITE}" stroke="{outline}" stroke-width="2"/>'
        f'<ellipse cx="{x}" cy="{y + ry * 0.12}" rx="{rx * 0.72}" ry="{ry * 0.74}" fill="{iris}"/>'
        f'<ellipse cx="{x}" cy="{y + ry * 0.18}" rx="{rx * 0.38}" ry="{ry * 0.42}" fill="{pupil}"/>'
        f'<circle cx="{x - rx * 0.3}" cy="{y - ry * 0.28}" r="{rx * 0.28}" fill="{SHINE}"/>'
        f'<circle cx="{x + rx * 0.3}" cy="{y + ry * 0.4}" r="{rx * 0.13}" fill="{SHINE}"/>'
    )


def eyes(cx, y, gap, rx, ry, iris, outline):
    return eye(cx - gap, y, rx, ry, iris, outline) + eye(cx + gap, y, rx, ry, iris, outline)


def blush(cx, y, gap, rx=7, colour="#ff7a9a", opacity=0.55):
    return "".join(
        f'<ellipse cx="{cx + side * gap}" cy="{y}" rx="{rx}" ry="{rx * 0.55}" fill="{colour}" opacity="{opacity}"/>'
        for side in (-1, 1)
    )


def smile(cx, y, width, outline, open_mouth=False, tongue="#ff6a80"):
    if open_mouth:
        return (
            f'<path d="M{cx - width},{y} Q{cx},{y + width * 1.3} {cx + width},{y} Z" fill="#7a1a2a" stroke="{outline}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M{cx - width * 0.5},{y + width * 0.55} Q{cx},{y + width * 0.3} {cx + width * 0.5},{y + width * 0.55} Q{cx},{y + width * 0.75} {cx - width * 0.5},{y + width * 0.55} Z" fill="{tongue}"/>'
        )
    return f'<path d="M{cx - width},{y} Q{cx},{y + width * 0.9} {cx + width},{y}" fill="none" stroke="{outline}" stroke-width="2.5" stroke-linecap="round"/>'


def scatter(seed, count, area, shape):
    """`count` copies of shape(x, y, size, rng) spread over area (x0, y0, x1, y1)."""
    rng = random.Random(seed)
    x0, y0, x1, y1 = area
    return "".join(shape(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(0.6, 1.2), rng) for _ in range(count))


def shadow(cx, y, rx, colour="#000000", opacity=0.25):
    return f'<ellipse cx="{cx}" cy="{y}" rx="{rx}" ry="{rx * 0.18}" fill="{colour}" opacity="{opacity}"/>'


def glow(ident, colour):
    return radial(ident, [(0, colour, 0.85), (0.4, colour, 0.35), (1, colour, 0)])


def sky(ident, top, bottom, middle=None):
    stops = [(0, top)] + ([(0.55, middle)] if middle else []) + [(1, bottom)]
    return linear(ident, stops)


# The heroes ----------------------------------------------------------------

def knight():
    """A young knight with a plumed helmet, sword raised, before a castle."""
    ink = "#1c2240"
    defs = (
        sky("sky", "#4a9ae8", "#d4eeff")
        + linear("steel", [(0, "#f0f4fc"), (0.5, "#b4c0d8"), (1, "#6a7898")], 0, 0, 1, 1)
        + linear("hill", [(0, "#7ad068"), (1, "#3a8a3a")])
        + linear("cape", [(0, "#3a5ad0"), (1, "#1a2a80")])
        + linear("blade", [(0, "#f4f8ff"), (1, "#9aaac8")], 0, 0, 1, 0)
        + radial("skin", [(0, "#ffe6cc"), (1, "#f4c09a")], cy=0.4)
    )
    cloud = lambda x, y, s, rng: (
        f'<g fill="#f4faff" opacity="0.9" transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
        '<ellipse cx="0" cy="0" rx="26" ry="10"/><ellipse cx="-12" cy="-6" rx="12" ry="10"/><ellipse cx="10" cy="-9" rx="14" ry="12"/></g>'
    )
    castle = (
        '<g fill="#9aaed0" stroke="#6a7ea8" stroke-width="1.5">'
        '<rect x="228" y="92" width="60" height="70"/><rect x="218" y="72" width="20" height="90"/><rect x="278" y="72" width="20" height="90"/>'
        '<rect x="246" y="58" width="24" height="50"/></g>'
        '<g fill="#d04a4a" stroke="#8a2a2a" stroke-width="1.5"><path d="M216,74 L228,48 L240,74 Z"/><path d="M276,74 L288,48 L300,74 Z"/><path d="M244,60 L258,30 L272,60 Z"/></g>'
        '<path d="M258,30 V18 L272,23 L258,27" fill="#f0c040" stroke="#8a6a10" stroke-width="1"/>'
        '<g fill="#4a5a80"><rect x="252" y="76" width="8" height="12" rx="4"/><rect x="224" y="96" width="6" height="10" rx="3"/><rect x="284" y="96" width="6" height="10" rx="3"/>'
        '<path d="M248,162 V140 Q258,128 268,140 V162 Z"/></g>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sky)"/>'
        + scatter(1, 5, (20, 40, 300, 90), cloud)
        + castle
        + '<path d="M0,170 Q80,140 170,158 T320,150 V240 H0 Z" fill="url(#hill)"/>'
        '<path d="M0,196 Q100,178 200,196 T320,190 V240 H0 Z" fill="#4a9a44"/>'
        + scatter(2, 14, (10, 180, 310, 225), lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{2.2 * s:.1f}" fill="{rng.choice(("#ffe060", "#ff9ac0", "#f4f0ff"))}"/>')
        + shadow(160, 206, 52)
        # Cape behind.
        + f'<path d="M134,122 C118,150 110,180 104,206 Q160,196 216,206 C210,180 202,150 186,122 Z" fill="url(#cape)" stroke="{ink}" stroke-width="2.5"/>'
        # Legs and boots.
        f'<rect x="140" y="186" width="16" height="18" rx="4" fill="#8a96b0" stroke="{ink}" stroke-width="2"/>'
        f'<rect x="164" y="186" width="16" height="18" rx="4" fill="#8a96b0" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M136,200 h22 v6 h-24 Z M162,200 h22 v6 h-24 Z" fill="#5a3a24" stroke="{ink}" stroke-width="2"/>'
        # Armour.
        f'<path d="M132,130 Q160,118 188,130 L192,180 Q160,194 128,180 Z" fill="url(#steel)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M130,170 Q160,182 190,170 L191,178 Q160,190 129,178 Z" fill="#e0b040" stroke="{ink}" stroke-width="1.5"/>'
        f'<path d="M160,136 L165,148 L160,160 L155,148 Z" fill="#3a6ae0" stroke="{ink}" stroke-width="1.5"/>'
        # Shield at the right.
        f'<path d="M194,132 H236 V156 Q236,182 215,194 Q194,182 194,156 Z" fill="#2a4ab8" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M198,136 H232 V156 Q232,178 215,189 Q198,178 198,156 Z" fill="none" stroke="#f0c040" stroke-width="2"/>'
        f'<path d="{star(215, 158, 13, 5.5)}" fill="#f0c040" stroke="#8a6a10" stroke-width="1.2"/>'
        # Sword raised in the left hand.
        f'<path d="M104,152 L86,58 L94,50 L98,62 L114,150 Z" fill="url(#blade)" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M94,148 L124,142" stroke="#e0b040" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M94,148 L124,142" stroke="{ink}" stroke-width="1" fill="none"/>'
        f'<path d="M110,150 L114,168" stroke="#6a3a1a" stroke-width="6" stroke-linecap="round"/>'
        f'<circle cx="112" cy="158" r="8" fill="#b4c0d8" stroke="{ink}" stroke-width="2"/>'
        # Plume, head, helmet.
        f'<path d="M162,56 C180,40 214,44 222,70 C206,60 190,62 178,68 Z" fill="#3a6ae0" stroke="{ink}" stroke-width="2"/>'
        f'<circle cx="160" cy="98" r="34" fill="url(#skin)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M124,100 C122,60 198,60 196,100 L188,100 C186,86 134,86 132,100 Z" fill="url(#steel)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M134,90 C140,80 180,80 186,90" fill="none" stroke="{ink}" stroke-width="1.5"/>'
        '<path d="M134,96 Q142,88 150,96 Q156,89 162,95 Q170,88 178,96 Q183,91 188,97 L188,90 L134,90 Z" fill="#f0c040"/>'
        f'<path d="M160,64 V84" stroke="#e0b040" stroke-width="3"/>'
        + eyes(160, 106, 13, 7, 9, "#2a6ae0", ink)
        + f'<path d="M140,92 L153,95 M180,92 L167,95" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>'
        + blush(160, 118, 20)
        + smile(160, 120, 7, ink)
    )
    return defs, body


def foxmage():
    """A fox sorcerer with a starry hat, a leaf staff and three tails."""
    ink = "#2a1a2a"
    defs = (
        sky("sky", "#3a2a70", "#f09a5a", "#b0508a")
        + linear("fur", [(0, "#ffaa4a"), (1, "#e0701a")])
        + linear("robe", [(0, "#3ab08a"), (1, "#1a6a5a")])
        + linear("hat", [(0, "#7a5ad0"), (1, "#3a2a80")])
        + glow("wisp", "#8affd8")
        + radial("orb", [(0, "#eaffd0"), (0.5, "#6ae06a"), (1, "#1a8a3a")], cx=0.4, cy=0.35)
    )
    leaf = lambda x, y, s, rng: (
        f'<path d="M0,-6 C5,-4 6,3 0,7 C-6,3 -5,-4 0,-6 Z" fill="{rng.choice(("#ff7a3a", "#f0c040", "#e04a3a"))}" '
        f'transform="translate({x:.0f} {y:.0f}) rotate({rng.uniform(0, 360):.0f}) scale({s:.2f})" opacity="0.9"/>'
    )
    wisp = lambda x, y, s, rng: (
        f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{12 * s:.1f}" fill="url(#wisp)"/>'
        f'<path d="M{x:.0f},{y - 7 * s:.1f} C{x + 4 * s:.1f},{y - 1:.1f} {x + 3 * s:.1f},{y + 4 * s:.1f} {x:.0f},{y + 4 * s:.1f} C{x - 3 * s:.1f},{y + 4 * s:.1f} {x - 4 * s:.1f},{y - 1:.1f} {x:.0f},{y - 7 * s:.1f} Z" fill="#d8fff0"/>'
    )
    tail = lambda angle, mirror: (
        f'<g transform="rotate({angle} 160 180) translate({320 if mirror else 0} 0) scale({-1 if mirror else 1} 1)"><path d="M160,180 C120,170 96,130 106,96 C120,110 134,104 150,112 C150,140 160,160 172,176 Z" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M106,96 C112,104 118,106 126,106 C118,96 114,92 106,96 Z" fill="#fff1dc" stroke="{ink}" stroke-width="1.5"/></g>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sky)"/>'
        '<circle cx="262" cy="64" r="20" fill="#ffe8b0" opacity="0.9"/>'
        '<g fill="#2a1838"><path d="M0,240 V60 Q20,40 34,70 Q46,40 58,80 L64,240 Z"/>'
        '<path d="M320,240 V80 Q300,50 286,90 Q276,60 262,100 L256,240 Z"/></g>'
        '<path d="M0,200 Q160,170 320,200 V240 H0 Z" fill="#3a2040"/>'
        + scatter(3, 18, (10, 30, 310, 220), leaf)
        + scatter(4, 4, (30, 50, 290, 160), wisp)
        + shadow(160, 208, 56)
        + tail(-40, False) + tail(-8, False) + tail(14, True)
        # Robe.
        + f'<path d="M126,206 C128,170 136,140 160,136 C184,140 192,170 194,206 Z" fill="url(#robe)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M160,138 V206" stroke="#f0c040" stroke-width="3"/>'
        f'<path d="M128,198 Q160,208 192,198" fill="none" stroke="#f0c040" stroke-width="3"/>'
        # Staff with its orb, held at the right.
        f'<path d="M212,206 L224,80" stroke="#7a4a24" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M224,84 C210,74 214,60 226,58 C238,60 240,74 224,84 Z" fill="#4ab04a" stroke="{ink}" stroke-width="1.5" transform="rotate(-30 224 70)"/>'
        f'<circle cx="224" cy="70" r="26" fill="url(#wisp)"/>'
        f'<circle cx="224" cy="70" r="11" fill="url(#orb)" stroke="{ink}" stroke-width="2"/>'
        f'<ellipse cx="210" cy="150" rx="12" ry="9" fill="url(#robe)" stroke="{ink}" stroke-width="2"/>'
        f'<circle cx="216" cy="150" r="6" fill="#ffe6c8" stroke="{ink}" stroke-width="1.5"/>'
        # Head: ears, face, muzzle.
        f'<path d="M124,84 L118,36 L150,66 Z M196,84 L202,36 L170,66 Z" fill="url(#fur)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M126,74 L122,46 L142,66 Z M194,74 L198,46 L178,66 Z" fill="#4a2a2a"/>'
        f'<path d="M116,96 C116,66 204,66 204,96 C206,120 186,142 160,142 C134,142 114,120 116,96 Z" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M122,112 C136,108 148,116 160,128 C172,116 184,108 198,112 C192,132 176,142 160,142 C144,142 128,132 122,112 Z" fill="#fff1dc"/>'
        + eyes(160, 104, 17, 7.5, 8.5, "#2ab070", ink)
        + f'<ellipse cx="160" cy="122" rx="4" ry="3" fill="{ink}"/>'
        + f'<path d="M152,128 Q156,133 160,128 Q164,133 168,128" fill="none" stroke="{ink}" stroke-width="2" stroke-linecap="round"/>'
        + blush(160, 118, 28, 6)
        # Pointed hat with stars.
        + f'<path d="M118,78 Q160,60 202,78 Q210,84 200,86 Q160,76 120,86 Q110,84 118,78 Z" fill="url(#hat)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M130,76 C140,50 150,30 178,14 C176,28 182,44 190,74 Q160,66 130,76 Z" fill="url(#hat)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M132,72 Q160,64 188,72" fill="none" stroke="#f0c040" stroke-width="3"/>'
        f'<path d="{star(160, 50, 6, 2.5)}" fill="#ffe060"/><path d="{star(176, 32, 4, 1.7)}" fill="#ffe060"/>'
    )
    return defs, body


def slime():
    """A cheerful water slime bouncing in a flowery meadow."""
    ink = "#0a3a7a"
    defs = (
        sky("sky", "#8ad4ff", "#eaf8ff")
        + linear("hill", [(0, "#9ae86a"), (1, "#4ab040")])
        + radial("jelly", [(0, "#c8f8ff"), (0.55, "#52c4f4"), (1, "#1a72c8")], cx=0.4, cy=0.35, r=0.7)
    )
    flower = lambda x, y, s, rng: (
        f'<g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})" fill="{rng.choice(("#ff8ab4", "#ffd84a", "#c89aff", "#ff9a5a"))}">'
        + "".join(f'<circle cx="{dx}" cy="{dy}" r="3"/>' for dx, dy in ((0, -3.5), (3.3, -1), (2, 3), (-2, 3), (-3.3, -1)))
        + '<circle r="2" fill="#fff4a0"/></g>'
    )
    drop = lambda x, y, s, rng: (
        f'<path d="M0,-7 C4,-2 5,1 5,3 A5,5 0 0 1 -5,3 C-5,1 -4,-2 0,-7 Z" fill="#7ad8ff" stroke="{ink}" stroke-width="1.5" '
        f'transform="translate({x:.0f} {y:.0f}) scale({s:.2f})"/>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sky)"/>'
        '<g fill="#fafdff" opacity="0.9"><ellipse cx="60" cy="60" rx="30" ry="11"/><ellipse cx="76" cy="52" rx="16" ry="11"/>'
        '<ellipse cx="250" cy="48" rx="34" ry="12"/><ellipse cx="236" cy="40" rx="16" ry="11"/></g>'
        '<path d="M0,150 Q70,120 150,145 T320,130 V240 H0 Z" fill="#b4ec8a"/>'
        '<path d="M0,176 Q110,150 220,176 T320,170 V240 H0 Z" fill="url(#hill)"/>'
        + scatter(5, 22, (10, 160, 310, 228), flower)
        + shadow(160, 204, 62, "#1a5a2a", 0.3)
        + f'<path d="M160,52 C176,70 214,110 222,150 C230,190 200,206 160,206 C120,206 90,190 98,150 C106,110 144,70 160,52 Z" fill="url(#jelly)" stroke="{ink}" stroke-width="3"/>'
        '<path d="M160,52 C152,44 150,36 160,30 C156,40 164,44 168,48" fill="#52c4f4" stroke="#0a3a7a" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M126,104 C132,88 142,78 150,72" stroke="#f2fcff" stroke-width="7" stroke-linecap="round" fill="none" opacity="0.9"/>'
        f'<circle cx="120" cy="120" r="4.5" fill="#f2fcff" opacity="0.9"/>'
        + eyes(160, 142, 22, 11, 14, "#1a3a8a", ink)
        + blush(160, 164, 38, 9)
        + smile(160, 166, 11, ink, open_mouth=True)
        + "".join(drop(x, y, s, None) for x, y, s in ((78, 96, 1.1), (246, 84, 0.9), (252, 136, 1.2), (66, 150, 0.8)))
    )
    return defs, body


def dragon():
    """A baby fire dragon sitting before a smoking volcano."""
    ink = "#3a0e0a"
    defs = (
        sky("sky", "#3a0a2a", "#ffa040", "#c0301a")
        + linear("scale", [(0, "#ff7a3a"), (1, "#d0301a")])
        + linear("belly", [(0, "#fff0b8"), (1, "#f0b860")])
        + linear("rock", [(0, "#4a2424"), (1, "#1e0e10")])
        + linear("wing", [(0, "#ffb04a"), (1, "#e0601a")])
        + glow("heat", "#ffd040")
        + radial("fire", [(0, "#fff6b0"), (0.5, "#ffb020"), (1, "#f04010")], cy=0.6)
    )
    ember = lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{1.8 * s:.1f}" fill="{rng.choice(("#ffd040", "#ff8a2a", "#fff0a0"))}" opacity="0.9"/>'
    wing = (
        f'<path d="M0,0 C-20,-30 -50,-40 -66,-30 C-58,-20 -58,-12 -62,-4 C-50,-8 -42,-2 -40,6 C-30,0 -20,2 -12,10 Z" '
        f'fill="url(#wing)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sky)"/>'
        '<circle cx="70" cy="66" r="40" fill="url(#heat)"/>'
        '<path d="M-10,200 L50,90 Q70,78 90,90 L150,200 Z" fill="url(#rock)"/>'
        '<path d="M58,92 Q66,120 60,150 Q72,130 70,100 Q78,130 84,160 Q88,120 82,92 Z" fill="#ff7a1a"/>'
        '<g fill="#6a4a4a" opacity="0.6"><circle cx="70" cy="60" r="14"/><circle cx="86" cy="42" r="12"/><circle cx="76" cy="24" r="10"/></g>'
        '<path d="M200,210 L260,120 Q280,110 300,124 L340,210 Z" fill="#2a1214"/>'
        + scatter(7, 26, (10, 30, 310, 200), ember)
        + '<path d="M0,196 Q160,176 320,196 V240 H0 Z" fill="#2a1012"/>'
        '<path d="M30,205 Q80,198 110,210 M200,214 Q250,202 300,210" stroke="#ff6a1a" stroke-width="3" fill="none" opacity="0.8"/>'
        + shadow(160, 206, 58, "#000000", 0.35)
        # Tail with its flame.
        + f'<path d="M186,190 C226,196 246,180 244,156 C250,176 236,206 190,204 Z" fill="url(#scale)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M244,156 C236,146 240,128 250,120 C250,132 262,134 258,148 C264,142 268,150 262,160 C256,166 246,164 244,156 Z" fill="url(#fire)" stroke="#b03010" stroke-width="1.5"/>'
        # Wings.
        + '<g transform="translate(134 128)">' + wing + '</g>'
        '<g transform="translate(186 128) scale(-1 1)">' + wing + '</g>'
        # Body, belly and feet.
        + f'<path d="M120,200 C112,160 130,126 160,126 C190,126 208,160 200,200 Z" fill="url(#scale)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M138,200 C134,170 144,144 160,144 C176,144 186,170 182,200 Z" fill="url(#belly)" stroke="{ink}" stroke-width="1.5"/>'
        + "".join(f'<path d="M{144 + k},{156 + 12 * k} Q160,{160 + 12 * k} {176 - k},{156 + 12 * k}" stroke="#d09040" stroke-width="1.5" fill="none"/>' for k in range(4))
        + f'<ellipse cx="136" cy="202" rx="16" ry="8" fill="url(#scale)" stroke="{ink}" stroke-width="2.5"/>'
        f'<ellipse cx="184" cy="202" rx="16" ry="8" fill="url(#scale)" stroke="{ink}" stroke-width="2.5"/>'
        '<path d="M126,204 v-4 M134,206 v-5 M142,205 v-4 M178,205 v-4 M186,206 v-5 M194,204 v-4" stroke="#fff0c0" stroke-width="2" stroke-linecap="round"/>'
        # Arms.
        f'<path d="M132,150 Q122,168 138,172" fill="none" stroke="{ink}" stroke-width="12" stroke-linecap="round"/>'
        '<path d="M132,150 Q122,168 138,172" fill="none" stroke="#f05a2a" stroke-width="8" stroke-linecap="round"/>'
        f'<path d="M188,150 Q198,168 182,172" fill="none" stroke="{ink}" stroke-width="12" stroke-linecap="round"/>'
        '<path d="M188,150 Q198,168 182,172" fill="none" stroke="#f05a2a" stroke-width="8" stroke-linecap="round"/>'
        # Horns, head, spikes.
        + f'<path d="M134,70 C126,56 126,44 132,36 C136,48 144,54 150,60 Z M186,70 C194,56 194,44 188,36 C184,48 176,54 170,60 Z" fill="#fff0c0" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M150,62 L156,48 L162,60 L168,46 L172,62 Z" fill="#ffcf4a" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        f'<path d="M116,100 C112,66 140,56 160,56 C180,56 208,66 204,100 C202,128 184,140 160,140 C136,140 118,128 116,100 Z" fill="url(#scale)" stroke="{ink}" stroke-width="2.5"/>'
        f'<ellipse cx="160" cy="122" rx="26" ry="15" fill="#ffb070" stroke="{ink}" stroke-width="2"/>'
        f'<ellipse cx="150" cy="116" rx="2.5" ry="2" fill="{ink}"/><ellipse cx="170" cy="116" rx="2.5" ry="2" fill="{ink}"/>'
        + eyes(160, 96, 19, 9, 11, "#f0a010", ink)
        + f'<path d="M144,128 Q160,138 176,128" fill="none" stroke="{ink}" stroke-width="2.5" stroke-linecap="round"/>'
        '<path d="M168,130 L171,136 L174,129 Z" fill="#fff8e0"/>'
        + blush(160, 110, 34, 6, "#ffd040", 0.6)
        # A little puff of flame.
        + '<path d="M190,124 C204,116 214,122 222,114 C220,126 230,128 226,138 C216,146 200,140 190,130 Z" fill="url(#fire)" stroke="#b03010" stroke-width="1.5"/>'
    )
    return defs, body


def robot():
    """A sturdy brass robot with a screen face in a gear workshop."""
    ink = "#1a1a2a"
    defs = (
        sky("wall", "#2a3a5e", "#56688c")
        + linear("brass", [(0, "#ffd870"), (0.5, "#e8a030"), (1, "#a05a10")], 0, 0, 1, 1)
        + linear("iron", [(0, "#c8d0e0"), (1, "#6a7488")])
        + linear("screen", [(0, "#0a2a3a"), (1, "#06141e")])
        + glow("core", "#6affff")
    )

    def gear(cx, cy, radius, teeth, colour):
        tooth = "".join(
            f'<rect x="{cx - radius * 0.16}" y="{cy - radius - radius * 0.22}" width="{radius * 0.32}" height="{radius * 0.4}" transform="rotate({index * 360 / teeth} {cx} {cy})"/>'
            for index in range(teeth)
        )
        return f'<g fill="{colour}">{tooth}<circle cx="{cx}" cy="{cy}" r="{radius}"/></g><circle cx="{cx}" cy="{cy}" r="{radius * 0.35}" fill="#34446a"/>'

    rivets = lambda points: "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#fff0b0" stroke="#8a5010" stroke-width="1"/>' for x, y in points)
    body = (
        '<rect width="320" height="240" fill="url(#wall)"/>'
        + gear(56, 70, 34, 10, "#3e4e74")
        + gear(270, 60, 26, 8, "#3e4e74")
        + gear(292, 130, 18, 7, "#46587e")
        + '<path d="M0,120 H90 M230,100 H320" stroke="#6a7aa0" stroke-width="8"/>'
        '<path d="M0,120 H90 M230,100 H320" stroke="#8a9ac0" stroke-width="2"/>'
        '<rect y="184" width="320" height="56" fill="#3a3c4c"/>'
        + "".join(f'<path d="M{x},184 l16,0 l-16,16 l-16,0 Z" fill="#e0b030" opacity="0.85"/>' for x in range(0, 340, 32))
        + '<rect y="184" width="320" height="3" fill="#1c1e2a"/>'
        + shadow(160, 208, 66, "#000000", 0.35)
        # Legs.
        + f'<rect x="128" y="176" width="24" height="26" rx="4" fill="url(#iron)" stroke="{ink}" stroke-width="2.5"/>'
        f'<rect x="168" y="176" width="24" height="26" rx="4" fill="url(#iron)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M120,208 Q120,196 140,196 Q160,196 160,208 Z M160,208 Q160,196 180,196 Q200,196 200,208 Z" fill="url(#brass)" stroke="{ink}" stroke-width="2.5"/>'
        # Torso with its glowing core.
        f'<rect x="114" y="112" width="92" height="72" rx="16" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<circle cx="160" cy="146" r="24" fill="url(#core)"/>'
        f'<circle cx="160" cy="146" r="12" fill="#aaffff" stroke="{ink}" stroke-width="2.5"/>'
        f'<circle cx="160" cy="146" r="5" fill="#eaffff"/>'
        + rivets(((122, 120), (198, 120), (122, 176), (198, 176)))
        # Arms: big shoulders, fists.
        + f'<circle cx="106" cy="126" r="16" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<circle cx="214" cy="126" r="16" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<path d="M100,138 L90,168 M220,138 L234,110" stroke="{ink}" stroke-width="16" stroke-linecap="round"/>'
        '<path d="M100,138 L90,168 M220,138 L234,110" stroke="#a8b0c4" stroke-width="11" stroke-linecap="round"/>'
        f'<rect x="74" y="164" width="30" height="26" rx="8" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<path d="M80,172 h18 M80,180 h18" stroke="{ink}" stroke-width="1.5"/>'
        f'<rect x="222" y="82" width="30" height="28" rx="8" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<path d="M228,90 h18 M228,98 h18" stroke="{ink}" stroke-width="1.5"/>'
        # Neck, head, antenna.
        f'<rect x="150" y="104" width="20" height="12" fill="url(#iron)" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M160,50 V32" stroke="{ink}" stroke-width="3"/><circle cx="160" cy="30" r="6" fill="#ff4a4a" stroke="{ink}" stroke-width="2"/>'
        f'<rect x="114" y="48" width="92" height="60" rx="14" fill="url(#brass)" stroke="{ink}" stroke-width="3"/>'
        f'<rect x="104" y="66" width="12" height="24" rx="4" fill="url(#iron)" stroke="{ink}" stroke-width="2"/>'
        f'<rect x="204" y="66" width="12" height="24" rx="4" fill="url(#iron)" stroke="{ink}" stroke-width="2"/>'
        f'<rect x="124" y="58" width="72" height="40" rx="9" fill="url(#screen)" stroke="{ink}" stroke-width="2.5"/>'
        '<path d="M136,82 Q144,70 152,82 M168,82 Q176,70 184,82" fill="none" stroke="#6affff" stroke-width="4" stroke-linecap="round"/>'
        '<path d="M150,90 Q160,95 170,90" fill="none" stroke="#6affff" stroke-width="2.5" stroke-linecap="round"/>'
        '<ellipse cx="134" cy="89" rx="5" ry="2.5" fill="#ff7aa0" opacity="0.7"/><ellipse cx="186" cy="89" rx="5" ry="2.5" fill="#ff7aa0" opacity="0.7"/>'
        '<path d="M128,62 L142,62" stroke="#8ad8e8" stroke-width="2" stroke-linecap="round" opacity="0.6"/>'
        + rivets(((120, 54), (200, 54), (120, 102), (200, 102)))
    )
    return defs, body


def mushroom():
    """A little mushroom sprite with a spotted red cap in a glowing wood."""
    ink = "#3a1a14"
    defs = (
        sky("wood", "#06201e", "#1e4a36")
        + radial("cap", [(0, "#ff7a6a"), (0.6, "#e0302a"), (1, "#9a1414")], cx=0.4, cy=0.3, r=0.7)
        + linear("stem", [(0, "#fff4dc"), (1, "#e8cc9c")])
        + glow("firefly", "#e8ff7a")
        + glow("shine", "#6ae0ff")
    )
    firefly = lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{9 * s:.1f}" fill="url(#firefly)"/><circle cx="{x:.0f}" cy="{y:.0f}" r="1.6" fill="#f8ffc8"/>'

    def small(x, y, size, colour):
        return (
            f'<circle cx="{x}" cy="{y - size}" r="{size * 2.4}" fill="url(#shine)" opacity="0.6"/>'
            f'<rect x="{x - size * 0.35}" y="{y - size}" width="{size * 0.7}" height="{size}" fill="#d8e8d0"/>'
            f'<path d="M{x - size},{y - size} Q{x},{y - size * 2.2} {x + size},{y - size} Z" fill="{colour}"/>'
        )

    body = (
        '<rect width="320" height="240" fill="url(#wood)"/>'
        '<g fill="#0a1a18"><rect x="20" y="0" width="26" height="200"/><rect x="262" y="0" width="34" height="200"/><rect x="96" y="0" width="14" height="160"/></g>'
        '<g fill="#123028"><rect x="60" y="0" width="18" height="180"/><rect x="220" y="0" width="20" height="180"/></g>'
        '<path d="M0,182 Q80,166 160,180 T320,176 V240 H0 Z" fill="#2a5a34"/>'
        '<path d="M0,196 Q100,184 200,198 T320,194 V240 H0 Z" fill="#1e4428"/>'
        + small(50, 192, 9, "#5ad0ff") + small(70, 196, 6, "#7ae0ff") + small(262, 190, 10, "#5ad0ff") + small(244, 196, 6, "#9af0c0")
        + scatter(8, 12, (10, 30, 310, 170), firefly)
        + shadow(160, 204, 50, "#000000", 0.35)
        # Feet and stem body.
        + f'<ellipse cx="146" cy="200" rx="12" ry="7" fill="#b0703a" stroke="{ink}" stroke-width="2"/>'
        f'<ellipse cx="174" cy="200" rx="12" ry="7" fill="#b0703a" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M130,196 C126,160 132,124 160,120 C188,124 194,160 190,196 Z" fill="url(#stem)" stroke="{ink}" stroke-width="2.5"/>'
        # Arms: one waves, one holds a leaf.
        f'<path d="M132,150 Q114,142 108,124" fill="none" stroke="{ink}" stroke-width="10" stroke-linecap="round"/>'
        '<path d="M132,150 Q114,142 108,124" fill="none" stroke="#fff0d4" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M188,152 Q204,160 210,170" fill="none" stroke="{ink}" stroke-width="10" stroke-linecap="round"/>'
        '<path d="M188,152 Q204,160 210,170" fill="none" stroke="#fff0d4" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M210,172 L214,128 M214,128 C192,126 188,106 206,96 C218,104 232,110 232,124 C226,130 220,130 214,128 Z" fill="#5ac04a" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M214,128 Q210,112 206,98" stroke="#2a8a2a" stroke-width="1.5" fill="none"/>'
        # Face on the stem.
        + eyes(160, 152, 13, 7, 9, "#7a4a1a", ink)
        + blush(160, 166, 22, 6)
        + smile(160, 168, 6, ink, open_mouth=True)
        # The cap.
        + f'<path d="M96,116 C96,64 130,40 160,40 C190,40 224,64 224,116 C200,126 120,126 96,116 Z" fill="url(#cap)" stroke="{ink}" stroke-width="3"/>'
        f'<path d="M104,116 C130,126 190,126 216,116 C200,132 120,132 104,116 Z" fill="#f0d8b0" stroke="{ink}" stroke-width="2"/>'
        + "".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{rx * 0.8}" fill="#fff3d8"/>' for x, y, rx in ((160, 58, 11), (124, 84, 9), (196, 82, 10), (144, 104, 6), (182, 106, 6), (110, 106, 4), (212, 104, 4)))
        + '<path d="M122,56 Q136,46 150,46" stroke="#ffb0a0" stroke-width="4" fill="none" stroke-linecap="round" opacity="0.8"/>'
    )
    return defs, body


CARDS = [
    ("knight", knight),
    ("foxmage", foxmage),
    ("slime", slime),
    ("dragon", dragon),
    ("robot", robot),
    ("mushroom", mushroom),
]


def pictures():
    for name, draw in CARDS:
        defs, body = draw()
        yield f"image/cards/{name}.png", opaque(rasterize(svg(320, 240, body, defs), 320, 240), (0, 0, 0))
