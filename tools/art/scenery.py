"""The full-window background and the title screen's boss creature."""

import random

from art import WHITE, keyed, linear, opaque, radial, rasterize, svg


def ridge(seed, top, bottom, height, roughness, width=800, step=40):
    """Path data of a mountain ridge filling down to `bottom`."""
    rng = random.Random(seed)
    points = []
    level = top
    for x in range(-step, width + 2 * step, step):
        level = min(max(level + rng.uniform(-roughness, roughness), top - height), top + height)
        points.append((x, level))
    path = f"M{points[0][0]},{bottom} L" + " L".join(f"{x},{y:.1f}" for x, y in points)
    return path + f" L{points[-1][0]},{bottom} Z"


def background():
    """800x600: a starry night over misty violet mountains and a far castle."""
    rng = random.Random(7)
    stars = "".join(
        f'<circle cx="{rng.uniform(0, 800):.1f}" cy="{rng.uniform(0, 330) ** 1.1 / 1.6:.1f}" '
        f'r="{rng.choice((0.6, 0.8, 1.0, 1.3))}" fill="#e8e4ff" opacity="{rng.uniform(0.35, 0.9):.2f}"/>'
        for _ in range(170)
    )
    twinkles = "".join(
        f'<path d="M{x},{y - 6} L{x + 1.2},{y} L{x},{y + 6} L{x - 1.2},{y} Z M{x - 6},{y} L{x},{y - 1.2} L{x + 6},{y} L{x},{y + 1.2} Z" fill="#f4f0ff" opacity="0.8"/>'
        for x, y in ((112, 62), (388, 38), (520, 118), (270, 150), (720, 210), (40, 190))
    )
    castle = (
        '<g fill="#1c1434">'
        '<rect x="566" y="300" width="64" height="60"/>'
        '<rect x="556" y="268" width="18" height="92"/><path d="M553,270 L565,240 L577,270 Z"/>'
        '<rect x="622" y="276" width="16" height="84"/><path d="M619,278 L630,252 L641,278 Z"/>'
        '<rect x="586" y="250" width="24" height="60"/><path d="M582,252 L598,212 L614,252 Z"/>'
        '</g>'
        '<g fill="#ffcf6a" opacity="0.85"><rect x="595" y="266" width="4" height="7" rx="2"/>'
        '<rect x="562" y="290" width="3" height="6" rx="1.5"/><rect x="628" y="296" width="3" height="6" rx="1.5"/>'
        '<rect x="590" y="322" width="4" height="7" rx="2"/><rect x="604" y="322" width="4" height="7" rx="2"/></g>'
    )
    defs = (
        linear("sky", [(0, "#070a24"), (0.45, "#1a1646"), (0.75, "#3a2656"), (1, "#4a2c52")])
        + radial("moonglow", [(0, "#f6e8c0", 0.55), (0.35, "#c8b0e0", 0.18), (1, "#8070c0", 0)])
        + radial("moon", [(0, "#fdf6dc"), (0.8, "#f0dfb0"), (1, "#d8c08a")], cx=0.42, cy=0.4)
        + linear("mist", [(0, "#8a6aa8", 0), (0.5, "#8a6aa8", 0.35), (1, "#8a6aa8", 0)])
        + linear("far", [(0, "#3a2a60"), (1, "#2a1e48")])
        + linear("mid", [(0, "#271c44"), (1, "#1a1330")])
        + linear("near", [(0, "#161026"), (1, "#0c0818")])
        + radial("vignette", [(0.55, "#000000", 0), (1, "#000000", 0.45)])
    )
    body = (
        '<rect width="800" height="600" fill="url(#sky)"/>'
        + stars
        + twinkles
        + '<circle cx="660" cy="110" r="150" fill="url(#moonglow)"/>'
        '<circle cx="660" cy="110" r="46" fill="url(#moon)"/>'
        '<g fill="#d8c49a" opacity="0.5"><circle cx="646" cy="98" r="8"/><circle cx="676" cy="124" r="6"/><circle cx="670" cy="92" r="3.5"/></g>'
        f'<path d="{ridge(3, 330, 600, 40, 22)}" fill="url(#far)"/>'
        + castle
        + '<rect x="0" y="330" width="800" height="70" fill="url(#mist)"/>'
        f'<path d="{ridge(11, 420, 600, 45, 30)}" fill="url(#mid)"/>'
        '<rect x="0" y="440" width="800" height="60" fill="url(#mist)" opacity="0.6"/>'
        f'<path d="{ridge(5, 520, 600, 30, 26, step=30)}" fill="url(#near)"/>'
        '<rect width="800" height="600" fill="url(#vignette)"/>'
    )
    return opaque(rasterize(svg(800, 600, body, defs), 800, 600), (10, 8, 30))


def boss():
    """900x700: the demon dragon king, wings spread, on the white key. The
    window shows the picture scaled to 640x480 from y 192 on, so its lower
    rows are cut off: the head and wings sit in the upper part."""
    wing_outline = (
        "M380,250 C330,150 250,70 120,40 C150,90 150,120 140,140 "
        "C100,130 60,140 20,170 C70,190 90,215 95,240 C60,250 35,275 25,310 "
        "C75,310 110,325 130,350 C105,375 95,410 100,445 C150,420 200,420 240,440 "
        "C250,410 280,390 320,385 Z"
    )
    bones = (
        "M380,250 C300,170 210,90 120,40 M370,270 C290,230 180,180 20,170 "
        "M360,300 C260,290 150,290 25,310 M350,330 C280,350 180,390 100,445"
    )
    claw = (
        '<path d="M0,0 C-30,10 -50,60 -40,110 C-20,130 30,130 50,110 C60,70 40,20 0,0 Z" fill="url(#skin)" stroke="#1c0a2a" stroke-width="6"/>'
        + "".join(
            f'<path d="M{x},112 C{x - 4},138 {x + 2},158 {x + 10},168 C{x + 14},150 {x + 16},132 {x + 14},112 Z" fill="#e6d8b4" stroke="#3a2a1a" stroke-width="4"/>'
            for x in (-34, -6, 22)
        )
    )
    horn = (
        '<path d="M0,0 C-40,-30 -70,-90 -60,-170 C-40,-120 -10,-90 40,-70 Z" '
        'fill="url(#horn)" stroke="#3a2810" stroke-width="6" stroke-linejoin="round"/>'
        '<path d="M-22,-40 C-20,-55 -12,-65 0,-70 M-44,-80 C-40,-95 -32,-104 -22,-110" stroke="#9a7a48" stroke-width="4" fill="none"/>'
    )
    defs = (
        linear("membrane", [(0, "#7a2a9a"), (0.6, "#4a1670"), (1, "#2a0a48")], 0, 0, 1, 1)
        + radial("skin", [(0, "#8a5ac8"), (0.7, "#4a2a8a"), (1, "#2a1458")], cx=0.45, cy=0.35)
        + linear("belly", [(0, "#f0c890"), (1, "#b07a50")])
        + linear("horn", [(0, "#fff2cc"), (1, "#b8945a")])
        + radial("eye", [(0, "#fffac0"), (0.5, "#ffd820"), (1, "#f07a10")])
        + radial("gem", [(0, "#ff9aa8"), (0.5, "#e01838"), (1, "#6a0414")], cx=0.4, cy=0.35)
        + radial("aura", [(0, "#ff6a2a"), (0.6, "#c02050"), (1, "#4a0a50")], cy=0.45)
        + linear("gold", [(0, "#fff0a0"), (0.5, "#f0b030"), (1, "#9a5a0a")])
    )
    flames = "M450,20 C480,60 530,40 540,90 C580,60 620,90 610,140 C660,130 690,180 660,220 " \
        "C700,240 700,300 650,320 L250,320 C200,300 200,240 240,220 C210,180 240,130 290,140 " \
        "C280,90 320,60 360,90 C370,40 420,60 450,20 Z"
    body = (
        f'<path d="{flames}" fill="url(#aura)" opacity="0.95" transform="translate(450 230) scale(1.3 1.25) translate(-450 -200)"/>'
        # Wings, the right one mirrored.
        f'<g><path d="{wing_outline}" fill="url(#membrane)" stroke="#1c0a2a" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="{bones}" stroke="#24082e" stroke-width="9" fill="none" stroke-linecap="round"/></g>'
        f'<g transform="translate(900 0) scale(-1 1)"><path d="{wing_outline}" fill="url(#membrane)" stroke="#1c0a2a" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="{bones}" stroke="#24082e" stroke-width="9" fill="none" stroke-linecap="round"/></g>'
        # Tail curling out at the right.
        '<path d="M560,600 C680,620 760,580 790,500 C800,470 780,450 770,470 C750,540 680,570 570,560 Z" fill="url(#skin)" stroke="#1c0a2a" stroke-width="6"/>'
        '<path d="M770,470 L800,420 L812,478 Z" fill="#c02050" stroke="#1c0a2a" stroke-width="5"/>'
        # Body with its belly plates.
        '<path d="M280,700 C250,520 290,320 450,300 C610,320 650,520 620,700 Z" fill="url(#skin)" stroke="#1c0a2a" stroke-width="7"/>'
        '<path d="M370,700 C360,560 390,400 450,380 C510,400 540,560 530,700 Z" fill="url(#belly)" stroke="#5a3a20" stroke-width="5"/>'
        + "".join(f'<path d="M{380 - k * 2},{430 + k * 55} Q450,{455 + k * 55} {520 + k * 2},{430 + k * 55}" stroke="#8a5a34" stroke-width="5" fill="none"/>' for k in range(5))
        # Arms from the shoulders, with spikes on the shoulders.
        + '<path d="M345,345 L262,395 M555,345 L638,395" stroke="#1c0a2a" stroke-width="74" stroke-linecap="round"/>'
        '<path d="M345,345 L262,395 M555,345 L638,395" stroke="#4e2c8e" stroke-width="60" stroke-linecap="round"/>'
        '<path d="M318,318 L290,262 L352,300 Z M582,318 L610,262 L548,300 Z" fill="url(#horn)" stroke="#3a2810" stroke-width="5" stroke-linejoin="round"/>'
        # Claws raised at both sides.
        '<g transform="translate(250 360) rotate(-18)">' + claw + "</g>"
        '<g transform="translate(650 360) rotate(18) scale(-1 1)">' + claw + "</g>"
        # Head.
        '<g transform="translate(330 170) rotate(15) scale(0.8)">' + horn + "</g>"
        '<g transform="translate(570 170) rotate(-15) scale(-0.8 0.8)">' + horn + "</g>"
        '<path d="M330,180 C330,100 390,60 450,60 C510,60 570,100 570,180 C575,240 540,300 450,310 C360,300 325,240 330,180 Z" fill="url(#skin)" stroke="#1c0a2a" stroke-width="7"/>'
        # Ears like fins.
        '<path d="M335,170 L280,140 L300,200 Z M565,170 L620,140 L600,200 Z" fill="#5a2a8a" stroke="#1c0a2a" stroke-width="5" stroke-linejoin="round"/>'
        # Crown.
        '<path d="M380,95 L390,40 L420,75 L450,25 L480,75 L510,40 L520,95 Z" fill="url(#gold)" stroke="#5a3406" stroke-width="5" stroke-linejoin="round"/>'
        '<circle cx="450" cy="78" r="12" fill="url(#gem)" stroke="#5a3406" stroke-width="3"/>'
        '<circle cx="390" cy="44" r="6" fill="#ff5a6a"/><circle cx="510" cy="44" r="6" fill="#ff5a6a"/><circle cx="450" cy="28" r="6" fill="#6ad0ff"/>'
        # Brows and eyes.
        '<path d="M362,150 L430,175 L428,160 L370,132 Z M538,150 L470,175 L472,160 L530,132 Z" fill="#1c0a2a"/>'
        '<ellipse cx="398" cy="185" rx="30" ry="24" fill="url(#eye)" stroke="#1c0a2a" stroke-width="5"/>'
        '<ellipse cx="502" cy="185" rx="30" ry="24" fill="url(#eye)" stroke="#1c0a2a" stroke-width="5"/>'
        '<ellipse cx="404" cy="188" rx="6" ry="17" fill="#6a0a14"/><ellipse cx="496" cy="188" rx="6" ry="17" fill="#6a0a14"/>'
        '<circle cx="390" cy="176" r="5" fill="#fffce0"/><circle cx="494" cy="176" r="5" fill="#fffce0"/>'
        # Snout and the toothy grin.
        '<path d="M420,225 Q450,215 480,225" stroke="#1c0a2a" stroke-width="4" fill="none"/>'
        '<ellipse cx="432" cy="226" rx="5" ry="3.5" fill="#1c0a2a"/><ellipse cx="468" cy="226" rx="5" ry="3.5" fill="#1c0a2a"/>'
        '<path d="M380,245 C410,290 490,290 520,245 C490,262 410,262 380,245 Z" fill="#3a0618" stroke="#1c0a2a" stroke-width="5" stroke-linejoin="round"/>'
        '<path d="M398,253 L406,272 L414,256 Z M486,256 L494,272 L502,253 Z M430,260 L436,274 L442,261 Z M458,261 L464,274 L470,260 Z" fill="#f4ecd0"/>'
        '<path d="M430,278 Q450,288 470,278 Q450,272 430,278 Z" fill="#e04a6a"/>'
        # Cheek scales.
        '<g fill="#6a3aa8" opacity="0.8"><circle cx="355" cy="225" r="7"/><circle cx="345" cy="205" r="5"/>'
        '<circle cx="545" cy="225" r="7"/><circle cx="555" cy="205" r="5"/></g>'
    )
    return keyed(rasterize(svg(900, 700, body, defs), 900, 700), WHITE, (28, 20, 52))


def pictures():
    yield "image/background[800x600].png", background()
    yield "image/boss.png", boss()
