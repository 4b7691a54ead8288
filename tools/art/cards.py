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


def ghost():
    """A playful ghost with a lantern flame, floating over a moonlit graveyard."""
    ink = "#2a1e5a"
    defs = (
        sky("night", "#120a34", "#46306e")
        + radial("moon", [(0, "#fff8d8"), (1, "#f0dca0")], cx=0.45, cy=0.4)
        + glow("moonglow", "#e8d8ff")
        + linear("spirit", [(0, "#f4f2fe"), (1, "#c4baf0")])
        + glow("wisp", "#7ab4ff")
        + linear("stone", [(0, "#7a7098"), (1, "#48405e")])
    )
    grave = lambda x, h: (
        f'<path d="M{x - 14},200 V{200 - h + 14} Q{x - 14},{200 - h} {x},{200 - h} Q{x + 14},{200 - h} {x + 14},{200 - h + 14} V200 Z" fill="url(#stone)" stroke="#2a2240" stroke-width="2"/>'
        f'<path d="M{x},{200 - h + 8} V{200 - h + 24} M{x - 6},{200 - h + 14} H{x + 6}" stroke="#2a2240" stroke-width="2.5"/>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#night)"/>'
        + scatter(9, 30, (10, 30, 310, 130), lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{s:.1f}" fill="#e8e0ff" opacity="0.8"/>')
        + '<circle cx="72" cy="72" r="64" fill="url(#moonglow)" opacity="0.6"/>'
        '<circle cx="72" cy="72" r="30" fill="url(#moon)"/>'
        '<path d="M262,200 C262,150 258,120 270,90 M268,120 L290,100 M266,140 L244,122 M270,96 L282,76" stroke="#1e1634" stroke-width="6" fill="none" stroke-linecap="round"/>'
        '<path d="M0,190 Q160,172 320,190 V240 H0 Z" fill="#241a3e"/>'
        + grave(40, 44) + grave(98, 32) + grave(228, 38) + grave(286, 30)
        + '<path d="M0,204 Q160,192 320,204 V240 H0 Z" fill="#1a1230"/>'
        + shadow(160, 210, 40, "#000000", 0.35)
        # Body: round head flowing into a curling tail.
        + f'<path d="M112,110 C112,62 208,62 208,110 C208,140 204,164 214,184 C200,180 196,194 184,186 C176,198 164,192 160,184 C150,196 136,190 134,180 C120,186 110,176 116,164 C112,150 112,130 112,110 Z" fill="url(#spirit)" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>'
        # Little arms.
        f'<path d="M114,128 C98,130 92,120 94,112 C104,118 110,118 116,116 Z" fill="url(#spirit)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="M206,128 C222,132 228,144 226,152 C216,144 210,142 204,142 Z" fill="url(#spirit)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        # The triangular headband.
        f'<path d="M140,74 Q160,66 180,74 L160,90 Z" fill="#f6f4ea" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        # Face: big eyes, tongue out.
        + eyes(160, 112, 18, 10, 12, "#7a5ad8", ink)
        + blush(160, 130, 30, 7, "#ff8ac8")
        + f'<path d="M148,134 Q160,146 172,134" fill="#5a1a3a" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M156,139 Q156,150 162,150 Q168,150 167,139 Z" fill="#ff7aa0" stroke="#a02a5a" stroke-width="1.2"/>'
        # Floating blue flame.
        + '<circle cx="242" cy="92" r="26" fill="url(#wisp)"/>'
        '<path d="M242,76 C250,86 256,92 254,102 C252,112 232,112 230,102 C228,94 236,92 242,76 Z" fill="#8ac8ff" stroke="#2a4aa0" stroke-width="1.5"/>'
        '<path d="M242,88 C246,94 248,98 247,102 C245,108 239,108 237,102 C236,98 240,96 242,88 Z" fill="#e0f2ff"/>'
        '<path d="M236,112 C232,120 226,124 218,126" stroke="#8ac8ff" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.7"/>'
    )
    return defs, body


def golem():
    """A mossy stone giant with glowing runes in a desert canyon."""
    ink = "#2a2420"
    defs = (
        sky("dusk", "#6a84b8", "#f4c888", "#e8a070")
        + linear("stone", [(0, "#b4a898"), (0.6, "#857868"), (1, "#5a5048")], 0, 0, 1, 1)
        + linear("mesa", [(0, "#c0704a"), (1, "#8a4a34")])
        + glow("rune", "#7aff8a")
    )
    boulder = lambda x, y, w, h, r=10: f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#stone)" stroke="{ink}" stroke-width="3"/>'
    moss = lambda d: f'<path d="{d}" fill="#5aa040" stroke="#2a5a20" stroke-width="1.5"/>'
    body = (
        '<rect width="320" height="240" fill="url(#dusk)"/>'
        '<circle cx="250" cy="120" r="22" fill="#ffe6a8" opacity="0.9"/>'
        '<path d="M0,150 V110 H30 L40,96 H86 L96,112 H110 V150 Z" fill="url(#mesa)"/>'
        '<path d="M210,150 V104 H236 L246,88 H292 L300,100 H320 V150 Z" fill="url(#mesa)"/>'
        '<path d="M0,140 H320 V240 H0 Z" fill="#d8a070"/>'
        '<path d="M0,170 Q160,150 320,172 V240 H0 Z" fill="#b87a50"/>'
        + scatter(10, 10, (10, 176, 310, 225), lambda x, y, s, rng: f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{7 * s:.1f}" ry="{4 * s:.1f}" fill="#8a5a40"/>')
        + shadow(160, 208, 80, "#3a1a10", 0.35)
        # Legs.
        + boulder(124, 174, 28, 32, 8) + boulder(168, 174, 28, 32, 8)
        # Arms: stacked stones down to huge fists.
        + boulder(74, 96, 36, 34) + boulder(68, 128, 34, 30) + boulder(56, 154, 48, 40, 14)
        + boulder(210, 96, 36, 34) + boulder(216, 128, 34, 30) + boulder(216, 154, 48, 40, 14)
        + '<path d="M66,166 h30 M64,178 h32 M224,166 h30 M224,178 h32" stroke="#5a5048" stroke-width="2"/>'
        # Torso and rune.
        + f'<path d="M104,96 Q160,76 216,96 L210,180 Q160,192 110,180 Z" fill="url(#stone)" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M124,112 L134,124 M190,120 L202,108 M120,160 L134,168" stroke="#5a5048" stroke-width="2"/>'
        '<circle cx="160" cy="140" r="24" fill="url(#rune)"/>'
        '<path d="M160,124 L172,140 L160,156 L148,140 Z M160,132 V148 M152,140 H168" fill="none" stroke="#b8ffb8" stroke-width="3" stroke-linejoin="round"/>'
        # Head.
        + f'<path d="M128,62 Q160,44 192,62 L194,96 Q160,108 126,96 Z" fill="url(#stone)" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M134,74 L152,80 M186,74 L168,80" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>'
        '<ellipse cx="145" cy="84" rx="7" ry="5" fill="#aaffaa"/><ellipse cx="175" cy="84" rx="7" ry="5" fill="#aaffaa"/>'
        '<circle cx="145" cy="84" r="10" fill="url(#rune)"/><circle cx="175" cy="84" r="10" fill="url(#rune)"/>'
        f'<path d="M150,96 Q160,100 170,96" stroke="{ink}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
        # Moss with small flowers.
        + moss("M130,60 Q146,48 164,52 Q180,48 192,60 Q176,58 164,62 Q150,56 130,60 Z")
        + moss("M74,98 Q90,88 110,98 Q100,104 90,100 Q82,104 74,98 Z")
        + moss("M210,98 Q228,88 246,98 Q238,104 228,100 Q218,104 210,98 Z")
        + '<circle cx="160" cy="52" r="3" fill="#ff8ab4"/><circle cx="92" cy="92" r="2.5" fill="#ffe060"/><circle cx="234" cy="92" r="2.5" fill="#ff8ab4"/>'
    )
    return defs, body


def catninja():
    """A black cat ninja with a red scarf and a shuriken on a moonlit roof."""
    ink = "#0c0c18"
    defs = (
        sky("night", "#0a1232", "#2a3c7a")
        + radial("moon", [(0, "#fff6d0"), (1, "#f0d890")], cx=0.45, cy=0.4)
        + glow("moonglow", "#f0e0a0")
        + linear("fur", [(0, "#3a3a50"), (1, "#1c1c2a")])
        + linear("gi", [(0, "#34467e"), (1, "#1a2450")])
        + linear("scarf", [(0, "#ff4a5a"), (1, "#b01a2a")])
        + linear("tile", [(0, "#2a3050"), (1, "#141830")])
    )
    body = (
        '<rect width="320" height="240" fill="url(#night)"/>'
        + scatter(11, 26, (10, 30, 310, 150), lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{s:.1f}" fill="#e8ecff" opacity="0.8"/>')
        + '<circle cx="200" cy="96" r="90" fill="url(#moonglow)" opacity="0.5"/>'
        '<circle cx="200" cy="96" r="58" fill="url(#moon)"/>'
        '<g fill="#e8d89a" opacity="0.5"><circle cx="180" cy="80" r="9"/><circle cx="220" cy="112" r="7"/><circle cx="214" cy="74" r="4"/></g>'
        '<path d="M110,118 Q150,104 200,112 Q240,100 280,116" stroke="#3a4a80" stroke-width="10" fill="none" stroke-linecap="round" opacity="0.7"/>'
        # Rooftop.
        '<path d="M-10,240 V186 Q160,168 330,186 V240 Z" fill="url(#tile)"/>'
        + "".join(f'<path d="M{x},{186 - (1 - abs(x - 160) / 170) * 18:.0f} V240" stroke="#0e1226" stroke-width="3"/>' for x in range(0, 330, 22))
        + '<path d="M-10,186 Q160,168 330,186" stroke="#4a5488" stroke-width="5" fill="none"/>'
        + shadow(160, 200, 50, "#000000", 0.4)
        # Tail.
        + f'<path d="M186,186 C222,190 236,160 224,130 C220,118 230,110 236,120 C248,150 236,200 188,198 Z" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        # Legs in a crouch, body in its gi.
        + f'<ellipse cx="138" cy="194" rx="16" ry="9" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        f'<ellipse cx="182" cy="194" rx="16" ry="9" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M126,190 C122,158 134,130 160,128 C186,130 198,158 194,190 Z" fill="url(#gi)" stroke="{ink}" stroke-width="2.5"/>'
        '<path d="M128,168 Q160,176 192,168 L193,176 Q160,184 127,176 Z" fill="#c89a3a"/>'
        # Arm with shuriken raised at the right, the other on the hip.
        + f'<path d="M188,144 Q206,132 212,110" fill="none" stroke="{ink}" stroke-width="13" stroke-linecap="round"/>'
        '<path d="M188,144 Q206,132 212,110" fill="none" stroke="#2a3a70" stroke-width="9" stroke-linecap="round"/>'
        f'<circle cx="212" cy="106" r="7" fill="#2c2c3e" stroke="{ink}" stroke-width="2"/>'
        f'<path d="{star(222, 86, 15, 4.5, 4, -45)}" fill="#5a6488" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        '<circle cx="222" cy="86" r="3" fill="#3a4060"/>'
        f'<path d="M132,146 Q118,158 128,170" fill="none" stroke="{ink}" stroke-width="13" stroke-linecap="round"/>'
        '<path d="M132,146 Q118,158 128,170" fill="none" stroke="#2a3a70" stroke-width="9" stroke-linecap="round"/>'
        # Scarf flying in the wind.
        + f'<path d="M132,124 Q160,136 188,124 L190,134 Q160,146 130,134 Z" fill="url(#scarf)" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M136,130 C110,128 90,140 70,134 C84,146 100,146 114,144 C104,152 92,154 82,152 C100,162 122,150 140,136 Z" fill="url(#scarf)" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        # Head: ears, face, headband.
        f'<path d="M122,76 L118,38 L148,58 Z M198,76 L202,38 L172,58 Z" fill="url(#fur)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M124,66 L122,46 L140,58 Z M196,66 L198,46 L180,58 Z" fill="#e07a9a"/>'
        f'<ellipse cx="160" cy="92" rx="46" ry="38" fill="url(#fur)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M116,76 Q160,62 204,76 L204,88 Q160,74 116,88 Z" fill="#2a3a70" stroke="{ink}" stroke-width="2"/>'
        f'<rect x="148" y="70" width="24" height="12" rx="2" fill="#b8c0d8" stroke="{ink}" stroke-width="1.5"/>'
        '<path d="M204,80 C218,76 226,86 238,82 M204,86 C214,90 222,98 232,98" stroke="#2a3a70" stroke-width="4" fill="none" stroke-linecap="round"/>'
        f'<ellipse cx="142" cy="100" rx="10" ry="11" fill="#ffd23a" stroke="{ink}" stroke-width="2"/>'
        f'<ellipse cx="178" cy="100" rx="10" ry="11" fill="#ffd23a" stroke="{ink}" stroke-width="2"/>'
        f'<ellipse cx="143" cy="101" rx="3" ry="8" fill="{ink}"/><ellipse cx="177" cy="101" rx="3" ry="8" fill="{ink}"/>'
        f'<circle cx="139" cy="96" r="2.5" fill="{SHINE}"/><circle cx="175" cy="96" r="2.5" fill="{SHINE}"/>'
        '<path d="M157,112 L163,112 L160,116 Z" fill="#ff8aa8"/>'
        '<path d="M150,118 Q155,123 160,117 Q165,123 170,118" fill="none" stroke="#9aa0c0" stroke-width="2" stroke-linecap="round"/>'
        '<path d="M120,110 L102,106 M120,116 L100,118 M200,110 L218,106 M200,116 L220,118" stroke="#9aa0c0" stroke-width="1.5" stroke-linecap="round"/>'
    )
    return defs, body


def mermaid():
    """A mermaid with coral hair and a teal tail among bubbles and seaweed."""
    ink = "#1a2a4a"
    defs = (
        sky("sea", "#4ad0ea", "#0a3a7a")
        + linear("tail", [(0, "#4ae0c8"), (1, "#1a8aa0")], 0, 0, 1, 1)
        + linear("hair", [(0, "#ff9ab0"), (1, "#e04a7a")])
        + radial("skin", [(0, "#ffeadc"), (1, "#f8c8ac")], cy=0.4)
        + linear("ray", [(0, "#eafcff", 0.45), (1, "#eafcff", 0)])
        + linear("sand", [(0, "#f0dca0"), (1, "#c8a870")])
    )
    bubble = lambda x, y, s, rng: (
        f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{5 * s:.1f}" fill="#bdf2ff" fill-opacity="0.25" stroke="#dff8ff" stroke-width="1.3"/>'
        f'<circle cx="{x - 1.6 * s:.1f}" cy="{y - 1.6 * s:.1f}" r="{1.3 * s:.1f}" fill="#eefcff"/>'
    )
    weed = lambda x, h, colour: (
        f'<path d="M{x},210 C{x - 12},{210 - h * 0.3} {x + 12},{210 - h * 0.6} {x},{210 - h}" stroke="{colour}" stroke-width="7" fill="none" stroke-linecap="round"/>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sea)"/>'
        + "".join(f'<path d="M{x},0 L{x + 30},0 L{x + 70},200 L{x + 20},200 Z" fill="url(#ray)"/>' for x in (40, 150, 240))
        + weed(30, 110, "#2a9a5a") + weed(48, 80, "#3ab06a") + weed(282, 120, "#2a9a5a") + weed(298, 84, "#3ab06a")
        + '<path d="M0,196 Q160,180 320,196 V240 H0 Z" fill="url(#sand)"/>'
        '<g fill="#ff7a8a" stroke="#b03a5a" stroke-width="1.5"><path d="M250,200 C246,180 236,172 240,160 C248,168 250,176 256,184 C258,170 266,164 272,168 C266,178 262,188 262,200 Z"/></g>'
        f'<path d="{star(70, 206, 9, 4)}" fill="#ffb04a" stroke="#b0601a" stroke-width="1.2"/>'
        '<path d="M100,210 C96,202 104,196 110,200 C116,196 124,202 120,210 Z" fill="#f0b0d0" stroke="#a06090" stroke-width="1.2"/>'
        + scatter(12, 14, (20, 40, 300, 180), bubble)
        # Tail curling to the right, with its fin.
        + f'<path d="M136,150 C130,184 150,204 190,200 C220,196 236,176 232,160 C226,176 206,186 188,182 C170,178 176,160 180,146 Z" fill="url(#tail)" stroke="{ink}" stroke-width="2.5"/>'
        + "".join(f'<path d="M{x},{y} q5,5 10,0" stroke="#1a7a8a" stroke-width="1.5" fill="none"/>' for x, y in ((146, 170), (156, 182), (170, 190), (186, 192), (202, 188), (154, 160), (166, 172)))
        + f'<path d="M232,160 C234,142 250,128 264,130 C256,140 254,150 256,158 C262,160 272,170 272,182 C258,176 244,172 232,160 Z" fill="#3ac8c0" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        # Hair behind.
        + f'<path d="M118,96 C108,130 112,160 124,178 C132,160 134,140 136,128 L184,128 C186,144 190,162 200,176 C210,156 212,126 202,96 Z" fill="url(#hair)" stroke="{ink}" stroke-width="2.5"/>'
        # Torso and shell top.
        + f'<path d="M138,124 C136,140 134,150 136,158 L184,158 C186,150 184,140 182,124 Z" fill="url(#skin)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M140,136 C140,128 156,128 158,136 C156,144 142,144 140,136 Z M162,136 C164,128 180,128 180,136 C178,144 164,144 162,136 Z" fill="#c8a0f0" stroke="{ink}" stroke-width="1.8"/>'
        # Arms: one waving.
        f'<path d="M182,130 Q200,120 206,100" fill="none" stroke="{ink}" stroke-width="10" stroke-linecap="round"/>'
        '<path d="M182,130 Q200,120 206,100" fill="none" stroke="#fcd8c0" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M138,130 Q124,140 126,154" fill="none" stroke="{ink}" stroke-width="10" stroke-linecap="round"/>'
        '<path d="M138,130 Q124,140 126,154" fill="none" stroke="#fcd8c0" stroke-width="6" stroke-linecap="round"/>'
        f'<circle cx="208" cy="96" r="6" fill="#fcd8c0" stroke="{ink}" stroke-width="2"/>'
        f'<circle cx="126" cy="157" r="5.5" fill="#fcd8c0" stroke="{ink}" stroke-width="2"/>'
        # Head with fringe and a starfish pin.
        + f'<circle cx="160" cy="96" r="32" fill="url(#skin)" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M126,96 C122,60 198,60 194,96 C186,82 176,76 168,74 C166,82 156,88 146,86 C140,90 132,92 126,96 Z" fill="url(#hair)" stroke="{ink}" stroke-width="2.5" stroke-linejoin="round"/>'
        f'<path d="{star(188, 70, 9, 4)}" fill="#ffd04a" stroke="#b0701a" stroke-width="1.2"/>'
        + eyes(160, 102, 13, 7, 9, "#1ab0b0", ink)
        + f'<path d="M141,90 Q147,86 153,90 M167,90 Q173,86 179,90" stroke="{ink}" stroke-width="1.8" fill="none" stroke-linecap="round"/>'
        + blush(160, 114, 20, 6)
        + smile(160, 116, 5, ink)
    )
    return defs, body


def phoenix():
    """A phoenix of living flame with spread wings over a glowing sunset."""
    ink = "#4a0e0a"
    defs = (
        sky("sunset", "#2a1a5a", "#ffd88a", "#c05a7a")
        + glow("sun", "#ffe6a0")
        + linear("feather", [(0, "#ffe060"), (0.5, "#ff8a2a"), (1, "#d02a1a")])
        + linear("quill", [(0, "#c0201a"), (0.55, "#ff7a2a"), (1, "#ffe46a")], 0, 0, 1, 0)
        + linear("covert", [(0, "#e8401a"), (1, "#ffb040")], 0, 0, 1, 0)
        + linear("plume", [(0, "#ff5a2a"), (1, "#a01a2a")], 0, 0, 0, 1)
        + radial("breast", [(0, "#ffe68a"), (1, "#ff8a3a")], cy=0.35)
    )

    def feather(length, width, angle, fill):
        return (
            f'<path d="M0,{-width / 2} C{length * 0.5},{-width} {length * 0.92},{-width * 0.7} {length},0 '
            f'C{length * 0.92},{width * 0.7} {length * 0.5},{width} 0,{width / 2} Z" '
            f'transform="rotate({angle})" fill="{fill}" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        )

    def wing(flip):
        # Long flight feathers fanning up and out, short coverts over their roots.
        flight = "".join(feather(66 + 8 * k, 16, 178 + 11 * k, "url(#quill)") for k in range(7))
        coverts = "".join(feather(40 + 5 * k, 14, 186 + 12 * k, "url(#covert)") for k in range(5))
        mirror = " scale(-1 1)" if flip else ""
        x = 182 if flip else 138
        return f'<g transform="translate({x} 118){mirror}">{flight}{coverts}</g>'

    cloud = lambda x, y, s, rng: (
        f'<g fill="#f6b0b8" opacity="0.7" transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
        '<ellipse rx="34" ry="8"/><ellipse cx="-14" cy="-5" rx="14" ry="8"/><ellipse cx="12" cy="-6" rx="16" ry="9"/></g>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#sunset)"/>'
        + scatter(13, 14, (10, 30, 310, 90), lambda x, y, s, rng: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{s:.1f}" fill="#fff0d0" opacity="0.8"/>')
        + '<circle cx="160" cy="200" r="120" fill="url(#sun)"/>'
        '<circle cx="160" cy="206" r="40" fill="#fff0b8"/>'
        + scatter(14, 6, (20, 130, 300, 200), cloud)
        + '<path d="M0,206 Q80,194 160,204 T320,200 V240 H0 Z" fill="#e08a8a" opacity="0.9"/>'
        # Tail: a fan of flame tongues below the body.
        + "".join(
            f'<path d="M156,158 Q{160 + dx * 0.5:.0f},196 {160 + dx:.0f},{222 - abs(dx) * 0.1:.0f} Q{160 + dx * 1.15:.0f},198 {160 + dx * 0.85:.0f},184 Q{160 + dx * 0.45:.0f},174 164,158 Z" '
            f'fill="url(#plume)" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
            for dx in (-76, 76, -44, 44, -14, 14)
        )
        + wing(False) + wing(True)
        # Body and breast.
        + f'<path d="M136,120 C134,90 150,76 160,76 C170,76 186,90 184,120 C186,150 176,170 160,172 C144,170 134,150 136,120 Z" fill="#e8401a" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M146,118 C146,102 174,102 174,118 C176,140 168,160 160,162 C152,160 144,140 146,118 Z" fill="url(#breast)"/>'
        # Crest of flame, eyes with lashes and the golden beak.
        + f'<path d="M152,80 C140,64 142,46 150,36 C152,50 158,54 160,62 C160,48 168,40 176,34 C174,48 176,60 168,80 Z" fill="url(#feather)" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        + eye(150, 98, 6, 7, "#c02020", ink) + eye(170, 98, 6, 7, "#c02020", ink)
        + f'<path d="M144,92 L140,88 M146,90 L144,85 M176,92 L180,88 M174,90 L176,85" stroke="{ink}" stroke-width="1.5" stroke-linecap="round"/>'
        + f'<path d="M153,108 Q160,104 167,108 L160,122 Z" fill="#ffc830" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>'
        + blush(160, 110, 18, 4, "#ffb0a0")
        + scatter(15, 16, (40, 40, 280, 190), lambda x, y, s, rng: f'<path d="M{x:.0f},{y:.0f} c2,-4 4,-6 3,-9 c3,3 4,6 1,9 Z" fill="#ffd040" opacity="0.85"/>')
    )
    return defs, body


def treant():
    """An old, kind tree spirit with a moss beard in a sunlit ancient forest."""
    ink = "#2a1a0e"
    defs = (
        sky("forest", "#aee88a", "#2a5a32", "#5a9a4a")
        + linear("bark", [(0, "#a0703e"), (0.5, "#7a5030"), (1, "#4a2e1a")], 0, 0, 1, 0)
        + linear("ray", [(0, "#fffadc", 0.5), (1, "#fffadc", 0)])
        + radial("leaves", [(0, "#8ae05a"), (1, "#2a8a2a")], cx=0.4, cy=0.35)
    )
    clump = lambda x, y, r: f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#leaves)" stroke="#1a4a1a" stroke-width="2.5"/>'
    fern = lambda x, y, s, rng: (
        f'<path d="M{x:.0f},{y:.0f} q{-10 * s:.1f},{-14 * s:.1f} {-22 * s:.1f},{-16 * s:.1f} M{x:.0f},{y:.0f} q{10 * s:.1f},{-14 * s:.1f} {22 * s:.1f},{-16 * s:.1f} M{x:.0f},{y:.0f} v{-20 * s:.1f}" '
        f'stroke="#3a8a3a" stroke-width="4" fill="none" stroke-linecap="round"/>'
    )
    body = (
        '<rect width="320" height="240" fill="url(#forest)"/>'
        '<g fill="#3a6a3a" opacity="0.8"><rect x="14" y="0" width="22" height="200"/><rect x="280" y="0" width="26" height="200"/></g>'
        + "".join(f'<path d="M{x},0 L{x + 26},0 L{x + 80},210 L{x + 34},210 Z" fill="url(#ray)"/>' for x in (70, 200))
        + '<path d="M0,190 Q160,170 320,190 V240 H0 Z" fill="#3a7a34"/>'
        + scatter(16, 9, (10, 196, 310, 226), fern)
        + shadow(160, 206, 76, "#0a2a0a", 0.35)
        # Leafy crown behind the trunk.
        + clump(108, 62, 30) + clump(212, 62, 30) + clump(138, 40, 30) + clump(184, 40, 30) + clump(160, 54, 34)
        + clump(86, 96, 22) + clump(234, 96, 22)
        # Branch arms.
        + f'<path d="M128,120 C108,118 92,104 84,84 M84,84 L72,78 M84,84 L80,70" stroke="{ink}" stroke-width="14" fill="none" stroke-linecap="round"/>'
        '<path d="M128,120 C108,118 92,104 84,84 M84,84 L72,78 M84,84 L80,70" stroke="#7a5030" stroke-width="9" fill="none" stroke-linecap="round"/>'
        f'<path d="M192,124 C212,126 228,138 238,154 M238,154 L252,156 M238,154 L240,168" stroke="{ink}" stroke-width="14" fill="none" stroke-linecap="round"/>'
        '<path d="M192,124 C212,126 228,138 238,154 M238,154 L252,156 M238,154 L240,168" stroke="#7a5030" stroke-width="9" fill="none" stroke-linecap="round"/>'
        + clump(72, 68, 9) + clump(248, 160, 8)
        # Trunk with roots.
        + f'<path d="M122,204 C118,190 128,170 126,140 C124,110 126,84 134,70 L186,70 C194,84 196,110 194,140 C192,170 202,190 198,204 C190,196 182,200 176,206 C170,198 150,198 144,206 C138,200 130,196 122,204 Z" fill="url(#bark)" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M140,150 C138,170 142,186 140,196 M182,150 C184,170 180,184 184,196 M150,76 C146,86 148,94 146,100 M176,78 C178,88 174,94 176,102" stroke="#4a2e1a" stroke-width="2" fill="none"/>'
        # Face: bushy brows, kind eyes, knot nose, moss beard.
        + f'<path d="M136,96 Q146,86 156,96 M164,96 Q174,86 184,96" stroke="#4aa040" stroke-width="7" fill="none" stroke-linecap="round"/>'
        f'<ellipse cx="146" cy="106" rx="6" ry="7" fill="#2a1a0e"/><ellipse cx="174" cy="106" rx="6" ry="7" fill="#2a1a0e"/>'
        f'<circle cx="144" cy="104" r="2.2" fill="{SHINE}"/><circle cx="172" cy="104" r="2.2" fill="{SHINE}"/>'
        f'<ellipse cx="160" cy="118" rx="7" ry="6" fill="#8a5a34" stroke="{ink}" stroke-width="2"/>'
        f'<path d="M136,126 C140,150 152,160 160,164 C168,160 180,150 184,126 C176,134 168,130 160,134 C152,130 144,134 136,126 Z" fill="#6ab04a" stroke="#2a5a20" stroke-width="2"/>'
        f'<path d="M152,136 Q160,142 168,136" stroke="{ink}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
        + blush(160, 124, 24, 5, "#e08a5a", 0.5)
        # A bluebird on the raised branch and some acorns.
        + '<g transform="translate(78 60)"><ellipse cx="0" cy="0" rx="9" ry="7" fill="#4a8ae0" stroke="#1a2a5a" stroke-width="1.5"/>'
        '<circle cx="5" cy="-5" r="5" fill="#4a8ae0" stroke="#1a2a5a" stroke-width="1.5"/><path d="M9,-5 l5,1 l-5,2 Z" fill="#ffb030"/>'
        '<circle cx="6" cy="-6" r="1.2" fill="#1a1a2a"/><ellipse cx="0" cy="2" rx="5" ry="3" fill="#ffe0b0"/></g>'
        + "".join(f'<g transform="translate({x} {y})"><ellipse cx="0" cy="2" rx="4" ry="5" fill="#b07a3a" stroke="{ink}" stroke-width="1.2"/><path d="M-5,0 Q0,-5 5,0 Z" fill="#6a4a2a" stroke="{ink}" stroke-width="1"/></g>' for x, y in ((112, 200), (214, 202)))
    )
    return defs, body


CARDS = [
    ("knight", knight),
    ("foxmage", foxmage),
    ("slime", slime),
    ("dragon", dragon),
    ("robot", robot),
    ("mushroom", mushroom),
    ("ghost", ghost),
    ("golem", golem),
    ("catninja", catninja),
    ("mermaid", mermaid),
    ("phoenix", phoenix),
    ("treant", treant),
]


def pictures():
    for name, draw in CARDS:
        defs, body = draw()
        yield f"image/cards/{name}.png", opaque(rasterize(svg(320, 240, body, defs), 320, 240), (0, 0, 0))
