#!/usr/bin/env python3
"""The game's window read back under Xvfb, on each presenting path.

usage: xvfb_pixels_test.py GAME ASSETS_DIR

For TOVRA_MEDIA_RENDERER=software and =gpu in turn the game runs in a real
window with a script that captures four frames, each one that stays on the
screen for seconds after it: the title (the first frames, presented whole),
the title again in a window 1000 by 600 (bands left and right), the card
draw once its first card rests in a window 1300 by 900 (scaled by 1.5,
bands left and right, after many frames that changed only some rows), and
once its second card rests back at 800 by 600 (the same, unscaled). Once a capture
is written its window is read back with ImageMagick's import and compared
with it: the bands black, the picture the capture itself (within the
rounding of 5- and 6-bit channels to 8 bits) or, scaled, the capture scaled
bilinearly. The software path must not load a GL driver, the texture path
must.
"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The modules shared with the other tests are the source tree's: no bytecode left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from xvfb import start_server, stop_server  # noqa: E402
from game_window import GameInWindow, fail  # noqa: E402

# Frames of the script, 60 a second: each capture stays on the screen for
# at least 240 frames before the script changes anything again.
SCRIPT = """\
30 capture title.bmp
300 window-size 1000 600
360 capture letterbox.bmp
600 window-size 1300 900
660 key return down
661 key return up
1000 capture scaled.bmp
1300 window-size 800 600
1360 key return down
1361 key return up
1700 capture draw.bmp
2000 quit
"""
# (capture, window size, viewport x, y, width, height)
READS = [
    ("title.bmp", (800, 600), (0, 0, 800, 600)),
    ("letterbox.bmp", (1000, 600), (100, 0, 800, 600)),
    ("scaled.bmp", (1300, 900), (50, 0, 1200, 900)),
    ("draw.bmp", (800, 600), (0, 0, 800, 600)),
]
# Per channel. pixman widens 5 and 6 bits to 8 as the capture does, by
# repeating the top bits; the GL driver rounds instead, which differs by 1.
# Bilinear filters differ in their own rounding.
UNSCALED_TOLERANCE = {"software": 0, "gpu": 1}
SCALED_TOLERANCE = 4
GL_DRIVER = "_dri.so"


def raw_rgb(source, *operations):
    """ImageMagick's reading of an image (with operations) as packed RGB bytes and its size."""
    size = subprocess.run(["convert", source, *operations, "-format", "%w %h", "info:"],
                          check=True, capture_output=True, text=True).stdout.split()
    pixels = subprocess.run(["convert", source, *operations, "-depth", "8", "rgb:-"],
                            check=True, capture_output=True).stdout
    return pixels, int(size[0]), int(size[1])


def peak_difference(image, reference):
    """ImageMagick's peak absolute error between two images of one size, in 8-bit levels."""
    measured = subprocess.run(["compare", "-metric", "PAE", image, reference, "null:"], capture_output=True,
                              text=True)
    if measured.returncode > 1:
        fail("ImageMagick could not compare: " + measured.stderr)
    return round(float(measured.stderr.split("(")[1].rstrip(")")) * 255)


def first_different_pixel(image, reference, tolerance):
    """Where the two images differ by more than tolerance first, and how."""
    pixels, width, height = raw_rgb(image)
    expected, _, _ = raw_rgb(reference)
    for at in range(0, len(pixels), 3):
        if max(abs(a - b) for a, b in zip(pixels[at:at + 3], expected[at:at + 3])) > tolerance:
            x, y = at // 3 % width, at // 3 // width
            return f"({x}, {y}) is {tuple(pixels[at:at + 3])}, the capture's {tuple(expected[at:at + 3])}"
    return "nowhere"


def compare(window_png, capture, window_size, viewport, unscaled_tolerance):
    """The first fault of the window against the capture, or None."""
    window, width, height = raw_rgb(window_png)
    if (width, height) != window_size:
        return f"the window is {width}x{height}, not {window_size[0]}x{window_size[1]}"
    vx, vy, vw, vh = viewport
    for y in range(height):
        row = window[3 * width * y:3 * width * (y + 1)]
        bands = [(0, width)] if not vy <= y < vy + vh else [(0, vx), (vx + vw, width)]
        for first, last in bands:
            band = row[3 * first:3 * last]
            if any(band):
                x = first + next(i for i, value in enumerate(band) if value) // 3
                return f"window pixel ({x}, {y}) in the band is {tuple(row[3 * x:3 * x + 3])}, not black"
    picture = window_png.replace(".png", "-picture.png")
    subprocess.run(["convert", window_png, "-crop", f"{vw}x{vh}+{vx}+{vy}", "+repage", picture], check=True)
    scaled = (vw, vh) != (800, 600)
    reference = capture.replace(".bmp", "-reference.png")
    subprocess.run(["convert", capture, *(["-filter", "Triangle", "-resize", f"{vw}x{vh}!"] if scaled else []),
                    reference], check=True)
    tolerance = SCALED_TOLERANCE if scaled else unscaled_tolerance
    if peak_difference(picture, reference) > tolerance:
        return "the picture differs from the capture at " + first_different_pixel(picture, reference, tolerance)
    return None


def gl_driver_loaded(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return any(GL_DRIVER in line for line in maps)


def run_path(renderer, game_path, assets, scratch):
    folder = os.path.join(scratch, renderer)
    os.mkdir(folder)
    with GameInWindow(game_path, assets, folder, renderer, SCRIPT, seconds_to_window=60) as game:
        if gl_driver_loaded(game.process.pid) != (renderer == "gpu"):
            fail(f"{renderer}: a GL driver is {'not ' if renderer == 'gpu' else ''}loaded")
        for capture, window_size, viewport in READS:
            capture_path = os.path.join(folder, capture)
            game.wait_for(capture_path)
            # The capture is written as its frame is rendered: let it reach the window.
            time.sleep(0.5)
            window_png = capture_path.replace(".bmp", "-window.png")
            subprocess.run(["import", "-window", game.window, window_png], check=True)
            fault = compare(window_png, capture_path, window_size, viewport, UNSCALED_TOLERANCE[renderer])
            if fault:
                fail(f"{renderer}, {capture}: {fault}")
        game.finish()
    print(f"PASS: {renderer}: the window shows the captured frames, whole and changed in part, letterboxed "
          f"and scaled")


def main():
    game, assets = sys.argv[1:3]
    # Large enough for the window at 1300 by 900 wherever it was centred at 800 by 600.
    server, display = start_server("2048x1536x24")
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory(prefix="tovra-pixels-") as scratch:
            for renderer in ("software", "gpu"):
                run_path(renderer, game, assets, scratch)
    finally:
        stop_server(server)


if __name__ == "__main__":
    main()
