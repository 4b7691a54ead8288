#!/usr/bin/env python3
"""The game's window unmapped and mapped again under Xvfb, on each presenting path.

usage: xvfb_hidden_test.py GAME ASSETS_DIR

For TOVRA_MEDIA_RENDERER=software and =gpu in turn the game runs in a real
window. Once its title is captured the window is unmapped (xdotool
windowunmap). While nobody can see it the script opens the card draw, whose
first card comes to rest and is captured, then deals the second card, which
comes to rest too, uncaptured; then the window is mapped again. Once what it
shows holds still it is read back with ImageMagick's import, as
xvfb_pixels_test.py reads a window, and must be what the script captures of
the same resting screen later: the frames nobody saw were left for the reads
that needed them, and the whole frame was presented once the window was seen
again.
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
from xvfb_pixels_test import UNSCALED_TOLERANCE, compare  # noqa: E402

# Frames of the script, 60 a second. The window is unmapped once title.bmp
# is written (frame 120), long before the Return of frame 400; the first card
# rests from about frame 740, the second from about 1150. The window is mapped
# again some 8 seconds after hidden.bmp (frame 800) and read once it holds
# still, long before shown.bmp (frame 1800), after which nothing changes
# until the quit.
SCRIPT = """\
120 capture title.bmp
400 key return down
401 key return up
800 capture hidden.bmp
810 key return down
811 key return up
1800 capture shown.bmp
2100 quit
"""
SECONDS_HIDDEN_AFTER_CAPTURE = 8


def read_when_still(game, folder):
    """The window read back once two reads half a second apart are the same."""
    deadline = time.monotonic() + 60
    previous = None
    for attempt in range(1000):
        path = os.path.join(folder, f"window-{attempt}.png")
        subprocess.run(["import", "-window", game.window, path], check=True)
        pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        if pixels == previous:
            return path
        if time.monotonic() > deadline or not game.running():
            fail("the window did not hold still", game.output())
        previous = pixels
        time.sleep(0.5)
    fail("the window did not hold still", game.output())


def map_state(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    return next((line.split(":")[1].strip() for line in info.splitlines() if "Map State" in line), "unknown")


def run_path(renderer, game_path, assets, scratch):
    folder = os.path.join(scratch, renderer)
    os.mkdir(folder)
    with GameInWindow(game_path, assets, folder, renderer, SCRIPT) as game:
        window = game.window
        game.wait_for(os.path.join(folder, "title.bmp"))
        subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
        if map_state(window) != "IsUnMapped":
            fail(f"{renderer}: the window is {map_state(window)} after windowunmap")
        game.wait_for(os.path.join(folder, "hidden.bmp"))
        time.sleep(SECONDS_HIDDEN_AFTER_CAPTURE)
        if map_state(window) != "IsUnMapped":
            fail(f"{renderer}: the window was mapped again by someone else", game.output())
        subprocess.run(["xdotool", "windowmap", "--sync", window], check=True)
        window_png = read_when_still(game, folder)
        shown = os.path.join(folder, "shown.bmp")
        if os.path.exists(shown):
            fail(f"{renderer}: the window held still only after shown.bmp: the machine is too slow for this test")
        game.wait_for(shown)
        fault = compare(window_png, shown, (800, 600), (0, 0, 800, 600), UNSCALED_TOLERANCE[renderer])
        if fault:
            fail(f"{renderer}, the window mapped again against shown.bmp: {fault}")
        with open(os.path.join(folder, "hidden.bmp"), "rb") as a, open(shown, "rb") as b:
            if a.read() == b.read():
                fail(f"{renderer}: nothing changed while the window was hidden")
        game.finish()
    print(f"PASS: {renderer}: unmapped, drawn and captured while hidden, the whole frame shown once mapped again")


def main():
    game, assets = sys.argv[1:3]
    server, display = start_server()
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory(prefix="tovra-hidden-") as scratch:
            for renderer in ("software", "gpu"):
                run_path(renderer, game, assets, scratch)
    finally:
        stop_server(server)


if __name__ == "__main__":
    main()
