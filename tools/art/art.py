"""Shared helpers of the art generator: SVG documents, rendering through
rsvg-convert and the colour-key post-processing of the rendered pictures."""

import math
import os
import subprocess
import tempfile

from PIL import Image

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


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


def _blend(pixel, fringe):
    red, green, blue, alpha = pixel
    keep = alpha / 255.0
    return tuple(round(channel * keep + back * (1 - keep)) for channel, back in zip((red, green, blue), fringe))


def keyed(picture, key, fringe, avoid):
    """An opaque RGB picture whose transparent parts are exactly `key`.

    Pixels at least half covered become opaque, their antialiased coverage
    blended over `fringe` (a colour close to what the picture is shown on),
    and a drawn pixel that came out as the key colour is moved to `avoid`.
    Less covered pixels become the key."""
    out = Image.new("RGB", picture.size, key)
    source = picture.load()
    target = out.load()
    width, height = picture.size
    for y in range(height):
        for x in range(width):
            pixel = source[x, y]
            if pixel[3] >= 128:
                colour = _blend(pixel, fringe)
                target[x, y] = avoid if colour == key else colour
    return out


def opaque(picture, backdrop, avoid=(254, 254, 254)):
    """An opaque RGB picture flattened over `backdrop`, with no pure white
    left (every game picture is drawn with white as its colour key)."""
    base = Image.new("RGBA", picture.size, backdrop + (255,))
    flat = Image.alpha_composite(base, picture).convert("RGB")
    return _no_white(flat, avoid)


def _no_white(flat, avoid):
    pixels = flat.load()
    width, height = flat.size
    for y in range(height):
        for x in range(width):
            if pixels[x, y] == WHITE:
                pixels[x, y] = avoid
    return flat


def save(picture, root, relative):
    """Writes a picture below `root`, creating its folder."""
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture.save(path, optimize=True)
    return path
