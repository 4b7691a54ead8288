#!/usr/bin/env python3
"""Full screen on Alt+Return and F11, under Xvfb with openbox: on X11 full
screen is the window manager's business, and without one SDL reports a
full-screen size that the window never gets.

usage: xvfb_fullscreen_test.py GAME ASSETS INPUT_READINGS WM_CLOSE

the game, on each presenting path: its title in the window, then switched
  to full screen by Alt+Return, back by F11, full again by F11 and back by
  Alt+Return, the window's size and place read with xwininfo each time: the
  desktop's size in full screen, the window's own size and place again
  after. The window is read back in both (as e2e_xvfb_pixels reads it):
  the title scaled and letterboxed, and still the title, as the game never
  took the keys for its Return. On the software path the session is
  recorded: the recording holds the keys, no window size of the switch's,
  and replayed in a window it switches to full screen and back.
the keys: input_readings, switched by taps (down and up within one frame)
  and by holds of either key: its readings never show Return or F11 down
  for them, while Alt and a plain Return read as always, and in full screen
  the pointer reads in frame pixels. With TOVRA_MEDIA_FULLSCREEN_KEYS=0 the
  keys are the program's and the window stays as it is.
full screen from init, on each path: input_readings started full screen, its
  display device lost and rebuilt there, shows its whole frame letterboxed;
  Alt+Return takes it to a window of its own size.
"""

import os
import re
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
from game_window import find_window  # noqa: E402
from xvfb_pixels_test import UNSCALED_TOLERANCE, compare, raw_rgb  # noqa: E402

DESKTOP = (1280, 1024)
# The 800 by 600 frame on the desktop: scaled to its width, bands above and below.
FULL_VIEWPORT = (0, 32, 1280, 960)
RETURN, F11, LEFT_ALT, X = 0x1C, 0x57, 0x38, 0x2D
# What input_readings shows, and how far a GL driver's rounding may take it.
COLOUR = (0x42, 0x82, 0xC6)
COLOUR_TOLERANCE = 1


def fail(message, output=None):
    print("FAIL: " + message)
    if output:
        print("--- program output:\n" + output)
    sys.exit(1)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def geometry(window):
    """The window's place and size on the screen: (x, y, width, height)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def wait_for_geometry(window, wanted, what, seconds=30):
    """Until the window's geometry passes wanted(geometry); bounded by the clock."""
    deadline = time.monotonic() + seconds
    while not wanted(geometry(window)):
        if time.monotonic() > deadline:
            fail(f"{what}: the window is at {geometry(window)} after {seconds} seconds")
        time.sleep(0.1)
    # Let the frame of the new size reach the window.
    time.sleep(0.5)
    return geometry(window)


def full_screen(place):
    return place == (0, 0) + DESKTOP


def in_a_window(place):
    """At the frame's own size, wherever the window manager put it."""
    return place[2:] == (800, 600)


class Program:
    """A program on the display, its output kept in a file of the scratch folder."""

    def __init__(self, command, scratch, name, cwd=None, **variables):
        env = {key: value for key, value in os.environ.items() if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
        env.update(SDL_AUDIODRIVER="dummy", **variables)
        self.output_path = os.path.join(scratch, name + ".txt")
        with open(self.output_path, "w") as output:
            self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=output, stderr=subprocess.STDOUT)
        self.window = find_window(self.process, time.monotonic() + 120)
        if not self.window:
            fail(f"{name}: no window was shown within 120 seconds", self.output())
        xdotool("windowactivate", "--sync", self.window)

    def output(self):
        with open(self.output_path) as f:
            return f.read()

    def wait_for_output(self, line, seconds=30):
        deadline = time.monotonic() + seconds
        while line not in self.output():
            if time.monotonic() > deadline or self.process.poll() is not None:
                fail(f"no line '{line}' in the output", self.output())
            time.sleep(0.05)

    def close(self, wm_close):
        subprocess.run([wm_close, self.window], check=True)
        self.end()

    def end(self, seconds=60):
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"the program did not end within {seconds} seconds", self.output())
        if status != 0:
            fail(f"the program returned {status}", self.output())


def read_back(window, scratch, name):
    path = os.path.join(scratch, name + "-window.png")
    subprocess.run(["import", "-window", window, path], check=True)
    return path


def check_game_frame(game, scratch, name, capture, window_size, viewport, renderer):
    fault = compare(read_back(game.window, scratch, name), capture, window_size, viewport,
                    UNSCALED_TOLERANCE[renderer])
    if fault:
        fail(f"{renderer}, {name}: {fault}")


def the_game(game_path, assets, wm_close, scratch, renderer):
    """The four switches of the game's window, each read back; the session's recording (None when not recorded)."""
    folder = os.path.join(scratch, "game-" + renderer)
    os.mkdir(folder)
    capture = os.path.join(folder, "title.bmp")
    script = os.path.join(folder, "capture.script")
    with open(script, "w") as f:
        f.write(f"30 capture {capture}\n")
    recording = os.path.join(folder, "session.script") if renderer == "software" else None
    variables = dict(TOVRA_MEDIA_RENDERER=renderer, TOVRA_MEDIA_SCRIPT=script)
    if recording:
        variables["TOVRA_MEDIA_RECORD"] = recording
    game = Program([game_path], folder, "game", cwd=assets, **variables)
    deadline = time.monotonic() + 120
    while not os.path.exists(capture):
        if time.monotonic() > deadline or game.process.poll() is not None:
            fail(f"{renderer}: no capture of the title", game.output())
        time.sleep(0.05)
    windowed = wait_for_geometry(game.window, in_a_window, "the game's window")
    check_game_frame(game, folder, "windowed", capture, (800, 600), (0, 0, 800, 600), renderer)
    for number, (keys, back) in enumerate([("alt+Return", "F11"), ("F11", "alt+Return")], start=1):
        xdotool("key", keys)
        wait_for_geometry(game.window, full_screen, f"{keys} to full screen")
        check_game_frame(game, folder, f"full-{number}", capture, DESKTOP, FULL_VIEWPORT, renderer)
        xdotool("key", back)
        wait_for_geometry(game.window, lambda place: place == windowed, f"{back} back to the window")
        check_game_frame(game, folder, f"back-{number}", capture, (800, 600), (0, 0, 800, 600), renderer)
    game.close(wm_close)
    print(f"PASS: {renderer}: the game switched to full screen and back by both keys, its title letterboxed "
          "and whole, in the window's place again after")
    return recording


def the_recording(game_path, assets, scratch, recording):
    with open(recording) as f:
        lines = f.read()
    for command in ("key lalt down", "key return down", "key return up", "key f11 down", "key f11 up"):
        if command not in lines:
            fail(f"the recording lacks '{command}':\n{lines}")
    if "window-size" in lines:
        fail("the recording holds a window size of the switch's:\n" + lines)
    replay = Program([game_path], scratch, "replay", cwd=assets, TOVRA_MEDIA_SCRIPT=recording)
    windowed = wait_for_geometry(replay.window, in_a_window, "the replay's window")
    wait_for_geometry(replay.window, full_screen, "the replay to full screen", seconds=120)
    wait_for_geometry(replay.window, lambda place: place == windowed, "the replay back to the window", seconds=120)
    replay.end(seconds=120)
    print("PASS: the recording holds the switches as their keys, and its replay in a window switches too")


def readings(program):
    """Each line of input_readings' output without its frame number."""
    return [line.split(" ", 1)[1] for line in program.output().splitlines() if " " in line]


def the_keys(input_readings, wm_close, scratch):
    program = Program([input_readings], scratch, "keys")
    windowed = wait_for_geometry(program.window, in_a_window, "the window")
    xdotool("key", "alt+Return")
    wait_for_geometry(program.window, full_screen, "a tap of Alt+Return")
    # Frame pixels, the bands above and below clamped away.
    for at, frame in [((640, 512), "400 300"), ((1279, 1023), "799 599"), ((0, 0), "0 0")]:
        xdotool("mousemove", str(at[0]), str(at[1]))
        program.wait_for_output(f"pointer {frame}\n")
    xdotool("keydown", "alt", "keydown", "Return", "sleep", "0.25", "keyup", "Return", "keyup", "alt")
    wait_for_geometry(program.window, lambda place: place == windowed, "a hold of Alt+Return")
    xdotool("key", "F11")
    wait_for_geometry(program.window, full_screen, "a tap of F11")
    xdotool("keydown", "F11", "sleep", "0.25", "keyup", "F11")
    wait_for_geometry(program.window, lambda place: place == windowed, "a hold of F11")
    xdotool("key", "Return", "key", "x")
    program.wait_for_output(f"key 0x{X:02X} down")
    program.close(wm_close)
    read = readings(program)
    if f"key 0x{F11:02X} down" in read:
        fail("F11 reached the program", program.output())
    if read.count(f"key 0x{RETURN:02X} down") != 1:
        fail("Return reached the program other than once, for the plain press", program.output())
    if f"key 0x{LEFT_ALT:02X} down" not in read:
        fail("Alt never reached the program", program.output())

    program = Program([input_readings], scratch, "keys-off", TOVRA_MEDIA_FULLSCREEN_KEYS="0")
    windowed = wait_for_geometry(program.window, in_a_window, "the window")
    xdotool("key", "alt+Return", "key", "F11", "key", "x")
    program.wait_for_output(f"key 0x{X:02X} down")
    # Time for a switch that should not come.
    time.sleep(1)
    if geometry(program.window) != windowed:
        fail(f"with the keys off the window moved to {geometry(program.window)}")
    program.close(wm_close)
    read = readings(program)
    for code in (RETURN, F11):
        if f"key 0x{code:02X} down" not in read:
            fail(f"with the keys off, key 0x{code:02X} did not reach the program", program.output())
    print("PASS: the full-screen keys, tapped or held, never read down in the program; the pointer reads in "
          "frame pixels in full screen; with TOVRA_MEDIA_FULLSCREEN_KEYS=0 they are the program's keys")


def check_colour(window, scratch, name, window_size, viewport):
    pixels, width, height = raw_rgb(read_back(window, scratch, name))
    if (width, height) != window_size:
        fail(f"{name}: the window is {width}x{height}, not {window_size[0]}x{window_size[1]}")
    vx, vy, vw, vh = viewport
    band_row = bytes(3 * width)
    picture_row = bytes(3 * vx) + bytes(COLOUR) * vw + bytes(3 * (width - vx - vw))
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        wanted = picture_row if vy <= y < vy + vh else band_row
        if row == wanted:
            continue
        for x in range(width):
            shown, expected = row[3 * x:3 * x + 3], wanted[3 * x:3 * x + 3]
            tolerance = COLOUR_TOLERANCE if expected == bytes(COLOUR) else 0
            if max(abs(a - b) for a, b in zip(shown, expected)) > tolerance:
                fail(f"{name}: window pixel ({x}, {y}) is {tuple(shown)}, not {tuple(expected)}")


def full_screen_from_init(input_readings, wm_close, scratch, renderer):
    folder = os.path.join(scratch, "from-init-" + renderer)
    os.mkdir(folder)
    log = os.path.join(folder, "log.txt")
    script = os.path.join(folder, "loss.script")
    with open(script, "w") as f:
        f.write("60 device-lost\n")
    program = Program([input_readings, "full-screen"], folder, "program", TOVRA_MEDIA_RENDERER=renderer,
                      TOVRA_MEDIA_SCRIPT=script, TOVRA_MEDIA_LOG=log)
    wait_for_geometry(program.window, full_screen, "full screen from init")
    deadline = time.monotonic() + 120
    while "display device lost: rebuilding" not in open(log).read():
        if time.monotonic() > deadline:
            fail(f"{renderer}: the device was not lost within 120 seconds", program.output())
        time.sleep(0.05)
    time.sleep(0.5)
    check_colour(program.window, folder, "rebuilt", DESKTOP, FULL_VIEWPORT)
    xdotool("key", "alt+Return")
    wait_for_geometry(program.window, in_a_window, "Alt+Return from full screen")
    check_colour(program.window, folder, "windowed", (800, 600), (0, 0, 800, 600))
    program.close(wm_close)
    print(f"PASS: {renderer}: started full screen, the frame whole after a device rebuild there, then a window "
          "of its own size")


def start_window_manager():
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                            text=True).stdout:
        if time.monotonic() > deadline or manager.poll() is not None:
            fail("openbox did not start")
        time.sleep(0.1)
    return manager


def main():
    game, assets, input_readings, wm_close = sys.argv[1:5]
    server, display = start_server("%dx%dx24" % DESKTOP)
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    manager = None
    try:
        manager = start_window_manager()
        with tempfile.TemporaryDirectory(prefix="tovra-fullscreen-") as scratch:
            for renderer in ("software", "gpu"):
                recording = the_game(game, assets, wm_close, scratch, renderer)
                if recording:
                    the_recording(game, assets, scratch, recording)
                full_screen_from_init(input_readings, wm_close, scratch, renderer)
            the_keys(input_readings, wm_close, scratch)
    finally:
        if manager:
            manager.terminate()
            manager.wait()
        stop_server(server)


if __name__ == "__main__":
    main()
