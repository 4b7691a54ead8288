#!/usr/bin/env python3
"""A session recorded in a real window replays frame for frame.

usage: recording_test.py GAME ASSETS WM_CLOSE   (on an Xvfb of its own)

round trip: a whole game is played in the window with keys sent through the
  X server (xdotool), each held for a few frames, while TOVRA_MEDIA_RECORD
  writes the session down; the window is then closed. Replayed headless, the
  recording must give the same console, line by line, and the same result
  screen, byte for byte: the recorded run captures a frame every two seconds (a
  script of captures alone, which is no input), and the replay captures the
  last of them again.
recorded again: a script of mouse, wheel, pad, window and key commands is
  replayed in the window and recorded; that recording, replayed in the window
  and recorded once more, must come out the same.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xvfb import start_server, stop_server  # noqa: E402

CAPTURE_EVERY = 120  # renders: one capture every two seconds
PRESSES = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def window_environment(**variables):
    env = dict(os.environ)
    for name in ("TOVRA_MEDIA_HEADLESS", "TOVRA_MEDIA_SCRIPT", "TOVRA_MEDIA_RECORD", "TOVRA_MEDIA_SEED",
                 "SDL_VIDEODRIVER"):
        env.pop(name, None)
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(variables)
    return env


def wait_for_window(process, deadline):
    while time.monotonic() < deadline:
        if process.poll() is not None:
            fail("the game ended before its window was shown: status %d" % process.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.1)
    fail("no window was shown within 120 seconds")


def finish(process, timeout):
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        fail("the game did not end within %d seconds\n--- stderr:\n%s" % (timeout, err))
    if process.returncode != 0:
        fail("the game returned %d\n--- stderr:\n%s" % (process.returncode, err))
    return out


def press(key, hold=0.08):
    """A key held for a few frames, as a player's press is."""
    PRESSES.append(key)
    subprocess.run(["xdotool", "keydown", key], check=True)
    time.sleep(hold)
    subprocess.run(["xdotool", "keyup", key], check=True)


def play_one_game():
    """Title to result, with waits that leave the game time to be ready at
    well under 60 frames a second: a card rests after 100 frames and its
    message is typed soon after, so each deal is a double press (the first
    completes a message still being typed, the second deals, or is ignored
    while the card slides)."""
    time.sleep(1.5)
    press("Return")  # title: to the card draw
    for _ in range(8):  # the player's cards 2 to 4, the opponent's 1 to 4, the closing message
        time.sleep(4.0)
        press("Return")
        time.sleep(0.25)
        press("Return")
    time.sleep(5.0)
    press("Return")  # to the card selection
    time.sleep(1.0)
    # Round 1 <- card 1, round 2 <- card 2, round 3 <- card 3, then "決定".
    for key in ["Return", "Return", "Down", "Down", "Down", "Return", "Down", "Return", "Down", "Down", "Down",
                "Return", "Down", "Down", "Return", "Right", "Return"]:
        press(key)
        time.sleep(0.25)
    time.sleep(7.0)  # the announcement, then the battle
    press("Return")  # to the result
    time.sleep(3.0)


def round_trip(game, assets, wm_close, scratch):
    recording = os.path.join(scratch, "session.script")
    captures = os.path.join(scratch, "captures.script")
    with open(captures, "w") as f:
        for render in range(CAPTURE_EVERY, 60 * 60 * 3, CAPTURE_EVERY):
            f.write("%d capture %s\n" % (render, os.path.join(scratch, "recorded-%d.bmp" % render)))

    # The pointer away from the window, so that no move of its own is recorded.
    subprocess.run(["xdotool", "mousemove", "5000", "5000"], check=True)
    game_process = subprocess.Popen([game], cwd=assets, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    text=True,
                                    env=window_environment(TOVRA_MEDIA_RECORD=recording,
                                                           TOVRA_MEDIA_SCRIPT=captures))
    window = wait_for_window(game_process, time.monotonic() + 120)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    play_one_game()
    subprocess.run([wm_close, window], check=True)
    recorded_console = finish(game_process, 60)

    with open(recording) as f:
        lines = f.read().splitlines()
    if not lines or not lines[0].startswith("seed "):
        fail("the recording does not start with its seed: %r" % lines[:1])
    if not lines[-1].endswith(" quit"):
        fail("the recording does not end with the window's close: %r" % lines[-1:])
    presses = sum(1 for line in lines if line.endswith(" down"))
    if presses != len(PRESSES):
        fail("the recording holds %d key presses, not the %d sent:\n%s" % (presses, len(PRESSES), "\n".join(lines)))
    quit_frame = int(lines[-1].split()[0])
    last = (quit_frame - 1) // CAPTURE_EVERY * CAPTURE_EVERY
    recorded_capture = os.path.join(scratch, "recorded-%d.bmp" % last)
    if not os.path.exists(recorded_capture):
        fail("the recorded run saved no capture at render %d" % last)

    replay = os.path.join(scratch, "replay.script")
    replayed_capture = os.path.join(scratch, "replayed.bmp")
    with open(replay, "w") as f:
        f.write("\n".join(lines) + "\n%d capture %s\n" % (last, replayed_capture))
    headless = dict(os.environ, TOVRA_MEDIA_HEADLESS="1", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                    TOVRA_MEDIA_SCRIPT=replay)
    headless.pop("TOVRA_MEDIA_SEED", None)
    headless.pop("TOVRA_MEDIA_RECORD", None)
    replayed = subprocess.run([game], cwd=assets, capture_output=True, text=True, env=headless, timeout=120)
    if replayed.returncode != 0:
        fail("the replay returned %d\n--- stderr:\n%s" % (replayed.returncode, replayed.stderr))

    recorded_lines, replayed_lines = recorded_console.splitlines(), replayed.stdout.splitlines()
    for number, (want, got) in enumerate(zip(recorded_lines, replayed_lines), start=1):
        if want != got:
            fail("console line %d of the replay is %r, the recorded run wrote %r" % (number, got, want))
    if len(recorded_lines) != len(replayed_lines):
        fail("the replay wrote %d console lines, the recorded run %d" % (len(replayed_lines), len(recorded_lines)))
    if "【対戦相手が選択したカード】" not in recorded_lines:
        fail("the recorded game never reached its line-ups:\n" + recorded_console)
    with open(recorded_capture, "rb") as a, open(replayed_capture, "rb") as b:
        if a.read() != b.read():
            fail("the replay's frame %d differs from the recorded run's" % last)
    print("PASS: a game of %d frames recorded in the window replays headless with the same %d console lines "
          "and the same frame %d" % (quit_frame, len(recorded_lines), last))


SCRIPTED_SESSION = """\
5 mouse 100 120
6 mouse-button left down
7 mouse 150 160
8 mouse-button left up
9 wheel 1.5
10 wheel -0.25
11 mouse-button right down
11 mouse-button right up
12 joypad-connect
13 joypad-connect controller
14 joypad-button 1 4 down
15 joypad-direction 1 up,right
16 joypad-button 2 2 down
17 joypad-direction 2 left
18 joypad-button 2 2 up
19 joypad-direction 1 none
20 joypad-disconnect 1
21 joypad-button 1 5 down
22 key space down
23 key space up
24 window-size 640 480
30 key return down
31 focus-lost
60 quit
"""


def recorded_in_window(game, assets, script, recording):
    process = subprocess.Popen([game], cwd=assets, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=window_environment(TOVRA_MEDIA_SCRIPT=script, TOVRA_MEDIA_RECORD=recording))
    finish(process, 120)
    with open(recording) as f:
        return f.read()


def recorded_again(game, assets, scratch):
    subprocess.run(["xdotool", "mousemove", "5000", "5000"], check=True)
    script = os.path.join(scratch, "session.script")
    with open(script, "w") as f:
        f.write("seed 31\n" + SCRIPTED_SESSION)
    first = recorded_in_window(game, assets, script, os.path.join(scratch, "first.script"))
    for command in ("wheel 1.5", "joypad-connect controller", "joypad-direction 2 left", "window-size 640 480"):
        if command not in first:
            fail("the recording lacks '%s':\n%s" % (command, first))
    second = recorded_in_window(game, assets, os.path.join(scratch, "first.script"),
                                os.path.join(scratch, "second.script"))
    if first != second:
        fail("recorded again, the session differs:\n--- first\n%s--- second\n%s" % (first, second))
    print("PASS: a scripted session of mouse, wheel, pads and window replayed in the window records the same "
          "script again (%d lines)" % len(first.splitlines()))


def main():
    game, assets, wm_close = sys.argv[1:4]
    server, display = start_server()
    if not display:
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory() as scratch:
            recorded_again(game, assets, scratch)
            round_trip(game, assets, wm_close, scratch)
    finally:
        stop_server(server)


if __name__ == "__main__":
    main()
