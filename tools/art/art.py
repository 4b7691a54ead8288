"""Shared helpers of the art generator: SVG documents, rendering through
rsvg-convert and the colour-key post-processing of the rendered pictures."""

import math
import os
import subprocess
import tempfile

from PIL import Image

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
# What a drawn pixel that would read as the key becomes instead.
STAND_IN = {WHITE: (246, 246, 244), BLACK: (10, 10, 14)}


def svg(width, height, body, defs=""):
    """A complete SVG document of the given pixel size."""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def linear(ident, stops, x1=0, y1=0, x2=0, y2=1):
    """A linear gradient; stops are (offset, colour) or (offset, colour, opacity)."""
    parts = []
    for stop in stops:
        opacity = stop[2] if len(stop) > 2 else 1
        parts.append(f'<stop offset="{stop[0]}" stop-color="{stop[1]}" stop-opacity="{opacity}"/>')
    return (
        f'<linearGradient id="{ident}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
        + "".join(parts)
        + "</linearGradient>"
    )


def radial(ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    """A radial gradient in bounding-box units."""
    parts = []
    for stop in stops:
        opacity = stop[2] if len(stop) > 2 else 1
        parts.append(f'<stop offset="{stop[0]}" stop-color="{stop[1]}" stop-opacity="{opacity}"/>')
    focus = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    return (
        f'<radialGradient id="{ident}" cx="{cx}" cy="{cy}" r="{r}"{focus}>'
        + "".join(parts)
        + "</radialGradient>"
    )


def star(cx, cy, outer, inner, points=5, turn=-90):
    """Path data of a star with `points` tips around (cx, cy)."""
    coords = []
    for index in range(points * 2):
        radius = outer if index % 2 == 0 else inner
        angle = math.radians(turn + index * 180 / points)
        coords.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return "M" + " L".join(coords) + " Z"


def rasterize(document, width, height):
    """Renders an SVG document to an RGBA image of exactly width by height."""
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.svg")
        target = os.path.join(work, "out.png")
        with open(source, "w", encoding="utf-8") as handle:
            handle.write(document)
        subprocess.run(
            ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", target, source],
            check=True,
        )
        with Image.open(target) as picture:
            picture.load()
            result = picture.convert("RGBA")
    if result.size != (width, height):
        raise RuntimeError(f"rendered {result.size}, expected {(width, height)}")
    return result


def rgb565(colour):
    """The colour as the game's 16-bit screen holds it."""
    red, green, blue = colour
    return (red >> 3, green >> 2, blue >> 3)


def _blend(pixel, fringe):
    red, green, blue, alpha = pixel
    keep = alpha / 255.0
    return tuple(round(channel * keep + back * (1 - keep)) for channel, back in zip((red, green, blue), fringe))


def keyed(picture, key, fringe):
    """An opaque RGB picture whose transparent parts are exactly `key`.

    Pixels at least half covered become opaque, their antialiased coverage
    blended over `fringe` (a colour close to what the picture is shown on),
    and a drawn pixel that came out as the key colour, also once reduced to
    the 16-bit screen's precision, is given the key's stand-in colour. Less
    covered pixels become the key."""
    out = Image.new("RGB", picture.size, key)
    source = picture.load()
    target = out.load()
    width, height = picture.size
    reduced_key = rgb565(key)
    avoid = STAND_IN[key]
    for y in range(height):
        for x in range(width):
            pixel = source[x, y]
            if pixel[3] >= 128:
                colour = _blend(pixel, fringe)
                target[x, y] = avoid if rgb565(colour) == reduced_key else colour
    return out


def opaque(picture, backdrop):
    """An opaque RGB picture flattened over `backdrop`, with no white left,
    also none that the 16-bit screen would reduce to white (every game
    picture is drawn with white as its colour key)."""
    base = Image.new("RGBA", picture.size, backdrop + (255,))
    flat = Image.alpha_composite(base, picture).convert("RGB")
    pixels = flat.load()
    width, height = flat.size
    reduced_white = rgb565(WHITE)
    for y in range(height):
        for x in range(width):
            if rgb565(pixels[x, y]) == reduced_white:
                pixels[x, y] = STAND_IN[WHITE]
    return flat


def save(picture, root, relative):
    """Writes a picture below `root`, creating its folder: an image, or the
    text of an SVG document."""
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(picture, str):
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(picture + "\n")
    else:
        picture.save(path, optimize=True)
    return path
