#!/usr/bin/env python3
"""The game's window unmapped and mapped again under Xvfb, on each presenting path.

usage: xvfb_hidden_test.py GAME ASSETS_DIR

For TOVRA_MEDIA_RENDERER=software and =gpu in turn the game runs in a real
window, its session recorded. Once its title is captured the window is
unmapped (xdotool windowunmap). While nobody can see it the script's Return
opens the card draw, whose first card comes to rest and is captured; then
the second card is dealt by a Return that the X server sends to the window
(xdotool key --window) while the game is held in a capture written into a
pipe, so that the key waits on the connection when the next frame begins.
It must be taken in that frame, as in a window that is seen: the recording
says so, and every capture (one frame after the script's Return, while the
second card moves, at rest) is the one a headless run makes with that key in
its script at that frame. Then the window is mapped again. Once what it
shows holds still it is read back with ImageMagick's import, as
xvfb_pixels_test.py reads a window, and must be what the script captures of
the same resting screen later: the frames nobody saw were left for the reads
that needed them, and the whole frame was presented once the window was seen
again.
"""

import os
import select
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
# rests from about frame 740. The game is held in held.bmp (frame 805) while
# the X server's Return comes in, which the frame after takes; the second
# card rests from about 1150. The window is mapped again some 8 seconds
# after that and read once it holds still, long before shown.bmp (frame
# 1800), after which nothing changes until the quit.
SCRIPT = """\
120 capture title.bmp
400 key return down
401 key return up
402 capture pressed.bmp
800 capture hidden.bmp
805 capture held.bmp
815 capture dealing.bmp
1800 capture shown.bmp
2100 quit
"""
HELD = "held.bmp"
# The X server's Return as the recording notes it, and as the headless run's
# script gives it: pressed and released in the frame after the hold.
SENT_KEY = """\
806 key return down
806 key return up
"""
COMPARED = ["title.bmp", "pressed.bmp", "hidden.bmp", HELD, "dealing.bmp", "shown.bmp"]
SEED = "1"
SECONDS_HIDDEN_AFTER_CAPTURE = 8


def headless_captures(game_path, assets, scratch):
    """The folder of the captures that the script, with the X server's key in it, makes headless."""
    folder = os.path.join(scratch, "headless")
    os.mkdir(folder)
    script = os.path.join(folder, "game.script")
    with open(script, "w") as f:
        f.write((SCRIPT + SENT_KEY).replace("capture ", f"capture {folder}/"))
    env = {key: value for key, value in os.environ.items() if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
    env.update(TOVRA_MEDIA_HEADLESS="1", TOVRA_MEDIA_SCRIPT=script, TOVRA_MEDIA_SEED=SEED)
    run = subprocess.run([game_path], cwd=assets, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=300)
    if run.returncode != 0:
        fail(f"headless: the program returned {run.returncode}", run.stdout.decode(errors="replace"))
    return folder


def send_return_while_held(game, pipe):
    """Once the game writes its capture into the pipe, where it waits until the capture is read, the X
    server sends the window a Return; the capture is then read into its place."""
    deadline = time.monotonic() + 120
    while not select.select([pipe], [], [], 0.1)[0]:
        if not game.running():
            fail(f"{game.renderer}: the program ended before {HELD}", game.output())
        if time.monotonic() > deadline:
            fail(f"{game.renderer}: no {HELD} within 120 seconds", game.output())
    subprocess.run(["xdotool", "key", "--window", game.window, "Return"], check=True)
    # The server has written the events to the game's connection before it answers xdotool's last
    # request; this is margin only.
    time.sleep(0.2)
    os.set_blocking(pipe, True)
    capture = bytearray()
    while chunk := os.read(pipe, 1 << 16):
        capture += chunk
    os.close(pipe)
    return bytes(capture)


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


def run_path(renderer, game_path, assets, scratch, reference):
    folder = os.path.join(scratch, renderer)
    os.mkdir(folder)
    held = os.path.join(folder, HELD)
    os.mkfifo(held)
    # Opened before the game gets there, so that its capture does not wait for a reader but in the write.
    pipe = os.open(held, os.O_RDONLY | os.O_NONBLOCK)
    recording = os.path.join(folder, "session.script")
    with GameInWindow(game_path, assets, folder, renderer, SCRIPT, TOVRA_MEDIA_SEED=SEED,
                      TOVRA_MEDIA_RECORD=recording) as game:
        window = game.window
        game.wait_for(os.path.join(folder, "title.bmp"))
        subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
        if map_state(window) != "IsUnMapped":
            fail(f"{renderer}: the window is {map_state(window)} after windowunmap")
        held_capture = send_return_while_held(game, pipe)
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
    with open(recording) as f:
        returns = [line for line in f.read().splitlines() if " key return " in line]
    expected = [line for line in SCRIPT.splitlines() + SENT_KEY.splitlines() if " key return " in line]
    if returns != expected:
        fail(f"{renderer}: the recording took the Returns as {returns}, not as {expected}")
    for name in COMPARED:
        if name == HELD:
            capture = held_capture
        else:
            with open(os.path.join(folder, name), "rb") as f:
                capture = f.read()
        with open(os.path.join(reference, name), "rb") as f:
            if capture != f.read():
                fail(f"{renderer}: {name} is not the headless run's")
    print(f"PASS: {renderer}: unmapped, the script's key and the X server's taken in their frames, drawn "
          "and captured as headless while hidden, the whole frame shown once mapped again")


def main():
    game, assets = sys.argv[1:3]
    server, display = start_server()
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory(prefix="tovra-hidden-") as scratch:
            reference = headless_captures(game, assets, scratch)
            for renderer in ("software", "gpu"):
                run_path(renderer, game, assets, scratch, reference)
    finally:
        stop_server(server)


if __name__ == "__main__":
    main()
