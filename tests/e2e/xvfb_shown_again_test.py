#!/usr/bin/env python3
"""A window seen again shows its last frame at once, under Xvfb, on each presenting path.

usage: xvfb_shown_again_test.py SHOWN_AGAIN

shown_again renders two frames and is then driven through its standard
input. Its window is hidden by the program (dxlib_window_visible), and
unmapped by another client (xdotool windowunmap), and shown or mapped again,
and hidden and shown while the program draws its next frame;
Xvfb keeps nothing of an unmapped window. In between the program only
updates, and renders nothing: once it has taken the window's events, the
window read back with ImageMagick's import must be its last frame, as the
program's own capture of the back buffer has it.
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
from game_window import fail  # noqa: E402
from xvfb_pixels_test import UNSCALED_TOLERANCE, compare  # noqa: E402

SIZE = (800, 600)
# 30 updates 10 ms apart: time for the server's map and expose to come in.
IDLE = "idle 30"


class Program:
    def __init__(self, path, renderer, scratch):
        environment = dict(os.environ, TOVRA_MEDIA_RENDERER=renderer, TOVRA_MEDIA_LOG=os.path.join(scratch, "log"))
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment)
        self.expect_ok("start")
        deadline = time.monotonic() + 60
        self.window = ""
        while not self.window:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            self.window = found[0] if found else ""
            if time.monotonic() > deadline:
                fail(f"{renderer}: no window shown")
            time.sleep(0.05)

    def expect_ok(self, what):
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            fail(f"shown_again did not {what}: '{answer}', status {self.process.poll()}")

    def do(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        self.expect_ok(command)

    def finish(self):
        self.process.stdin.close()
        if self.process.wait(timeout=60) != 0:
            fail(f"shown_again returned {self.process.returncode}")


def hidden_by_the_program(program):
    program.do("hide")
    program.do(IDLE)
    program.do("show")


def unmapped_by_another_client(program):
    subprocess.run(["xdotool", "windowunmap", "--sync", program.window], check=True)
    program.do(IDLE)
    subprocess.run(["xdotool", "windowmap", "--sync", program.window], check=True)


def hidden_while_the_next_frame_is_drawn(program):
    program.do("draw")
    hidden_by_the_program(program)


# The frame in the making stays in the making: last.
WAYS = {
    "hidden by the program": hidden_by_the_program,
    "unmapped by another client": unmapped_by_another_client,
    "hidden while the next frame is drawn": hidden_while_the_next_frame_is_drawn,
}


def main():
    shown_again = sys.argv[1]
    server, display = start_server()
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory(prefix="tovra-shown-again-") as scratch:
            for renderer in ("software", "gpu"):
                program = Program(shown_again, renderer, scratch)
                last = os.path.join(scratch, "last.bmp")
                program.do("capture " + last)
                for way, hide_and_show in WAYS.items():
                    hide_and_show(program)
                    program.do(IDLE)
                    window_png = os.path.join(scratch, f"{renderer}-{way.replace(' ', '-')}.png")
                    subprocess.run(["import", "-window", program.window, window_png], check=True)
                    fault = compare(window_png, last, SIZE, (0, 0) + SIZE, UNSCALED_TOLERANCE[renderer])
                    if fault:
                        fail(f"{renderer}, {way}: {fault}")
                    print(f"PASS: {renderer}, {way}: the last frame shown again with no render")
                program.finish()
    finally:
        stop_server(server)


if __name__ == "__main__":
    main()
