#!/usr/bin/env python3
"""Soak of the real game, headless: builds it, then plays into the battle and
stays there for 1,000,000 frames, then plays 1,000 whole games in the same
run, sampling the program's resident memory all along.

usage: tools/soak.py [--battle-frames N] [--games N] [--valgrind]

It passes when the program exits 0, reports no resource left unreleased,
played every game, and its resident memory stays flat after the warm-up of
each part (the first 1,000 battle frames; the first 10 games): the peak of
every tenth of the part within 1 MB of the first tenth's. With --valgrind it plays one whole game under valgrind's
memcheck instead, which must find no error and no definite leak.

The build folder is $TOVRA_BUILD_DIR (default build/).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLAT_KILOBYTES = 1024
SLICES = 10
UNRELEASED = "リソースが開放されていません"
LINE_UP = "【プレイヤーが選択したカード】"

# One game straight through, as frames after the title's Return: nine
# presses through the card draw, cards 1 to 3 into rounds 1 to 3 and "決定"
# in the card selection; the battle is current from BATTLE on. Return at
# LEAVE_BATTLE shows the result, at LEAVE_RESULT goes back to the title, and
# the next game's Return comes GAME_FRAMES after this one's.
DRAW_PRESSES = [201, 501, 801, 1101, 1401, 1701, 2001, 2301, 2601]
SELECTION_KEYS = [
    (2610, "return"), (2614, "return"), (2618, "down"), (2622, "down"), (2626, "down"),
    (2630, "return"), (2634, "down"), (2638, "return"), (2642, "down"), (2646, "down"),
    (2650, "down"), (2654, "return"), (2658, "down"), (2662, "down"), (2666, "return"),
    (2670, "right"), (2674, "return"),
]
BATTLE = 2912
LEAVE_BATTLE = 2960
LEAVE_RESULT = 2980
GAME_FRAMES = 3000
# Games played before memory must stay flat: enough for every hero's texts
# to have been drawn once, so that their glyphs are cached.
WARM_UP_GAMES = 10


def press(frame, key):
    return [f"{frame} key {key} down", f"{frame + 1} key {key} up"]


def up_to_the_battle(start):
    """The script lines of a game from the title's Return at frame start into its battle."""
    lines = press(start, "return")
    for frame in DRAW_PRESSES:
        lines += press(start + frame, "return")
    for frame, key in SELECTION_KEYS:
        lines += press(start + frame, key)
    return lines


def leave_battle(frame):
    """Return in the battle at frame, and in the result 20 frames later."""
    return press(frame, "return") + press(frame + LEAVE_RESULT - LEAVE_BATTLE, "return")


def soak_script(battle_frames, games, markers):
    """The whole soak as a script, and the frames whose captures mark its parts."""
    start = 10
    lines = up_to_the_battle(start)
    battle = start + BATTLE
    frames = {
        "battle warmed up": battle + 1000,
        "battle over": battle + battle_frames,
    }
    lines += leave_battle(frames["battle over"] + 1)
    first_game = frames["battle over"] + GAME_FRAMES
    for game in range(games):
        begin = first_game + game * GAME_FRAMES
        lines += up_to_the_battle(begin) + leave_battle(begin + LEAVE_BATTLE)
    frames["games warmed up"] = first_game + WARM_UP_GAMES * GAME_FRAMES - 5
    frames["games over"] = first_game + games * GAME_FRAMES - 5
    for name, frame in frames.items():
        lines.append(f"{frame} capture {markers[name]}")
    lines.append(f"{first_game + games * GAME_FRAMES} quit")
    return "\n".join(sorted(lines, key=lambda line: int(line.split()[0]))) + "\n"


def resident_kilobytes(pid):
    """The program's resident anonymous memory (its heap and stacks): unlike
    the whole resident set it leaves out the pages of its files, which the
    system may drop and read again at any time."""
    try:
        with open(f"/proc/{pid}/status") as status:
            match = re.search(r"RssAnon:\s+(\d+) kB", status.read())
            return int(match.group(1)) if match else None
    except OSError:
        return None


def prepare(scratch):
    os.symlink(os.path.join(ROOT, "assets", "image"), os.path.join(scratch, "image"))
    os.mkdir(os.path.join(scratch, "xml"))
    with open(os.path.join(ROOT, "assets", "xml", "data.xml"), "rb") as source:
        with open(os.path.join(scratch, "xml", "data.xml"), "wb") as target:
            target.write(source.read())


def environment(script):
    return dict(os.environ, TOVRA_MEDIA_HEADLESS="1", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                TOVRA_MEDIA_SCRIPT=script, TOVRA_MEDIA_SEED="5")


def check_console(console, games, faults):
    if UNRELEASED in console:
        faults.append("a resource was reported unreleased")
    if console.count(LINE_UP) != games:
        faults.append(f"{console.count(LINE_UP)} games reached the battle, not {games}")


def soak(game, scratch, battle_frames, games):
    markers = {name: os.path.join(scratch, name.replace(" ", "_") + ".bmp")
               for name in ("battle warmed up", "battle over", "games warmed up", "games over")}
    script = os.path.join(scratch, "soak.script")
    with open(script, "w") as f:
        f.write(soak_script(battle_frames, games, markers))
    console_path = os.path.join(scratch, "console.txt")
    began = time.monotonic()
    samples = []  # (seconds, kilobytes)
    seen = {}  # marker name -> index of the first sample after its capture
    with open(console_path, "wb") as console:
        program = subprocess.Popen([game], cwd=scratch, env=environment(script), stdout=console,
                                   stderr=subprocess.STDOUT)
        while program.poll() is None:
            kilobytes = resident_kilobytes(program.pid)
            if kilobytes is not None:
                samples.append((time.monotonic() - began, kilobytes))
            for name, path in markers.items():
                if name not in seen and os.path.exists(path):
                    seen[name] = len(samples) - 1
            time.sleep(0.05)
    seconds = time.monotonic() - began
    # The last capture comes a few frames before the end, often after the
    # last sample.
    for name, path in markers.items():
        if name not in seen and os.path.exists(path):
            seen[name] = len(samples) - 1
    with open(console_path, encoding="utf-8", errors="replace") as f:
        console = f.read()

    faults = []
    if program.returncode != 0:
        faults.append(f"exit status {program.returncode}")
    check_console(console, games + 1, faults)
    print(f"soak: {battle_frames} battle frames and {games} games in {seconds:.0f} s, {len(samples)} samples")
    for part, warm, over in (("battle", "battle warmed up", "battle over"),
                             ("games", "games warmed up", "games over")):
        if warm not in seen or over not in seen:
            faults.append(f"the {part} part did not reach its markers")
            continue
        # From the warm-up's capture on, up to before the closing one: a
        # capture takes memory of its own for the picture it writes.
        window = [kilobytes for _, kilobytes in samples[seen[warm]:seen[over]]]
        if len(window) < SLICES:
            faults.append(f"the {part} part was too short to sample")
            continue
        # Memory rises and falls within a game as scenes take and give back
        # their pictures: the peak of each tenth of the part, each spanning
        # many games, is what must stay flat.
        peaks = [max(window[len(window) * i // SLICES:len(window) * (i + 1) // SLICES]) for i in range(SLICES)]
        growth = max(peaks) - peaks[0]
        print(f"soak: {part}: resident peak of each tenth after warm-up (kB): {' '.join(map(str, peaks))}; "
              f"{growth} kB above the first")
        if growth > FLAT_KILOBYTES:
            faults.append(f"{part}: resident memory grew by {growth} kB after warm-up")
    print(f"soak: resident memory from {samples[0][1] if samples else '?'} kB to a peak of "
          f"{max(k for _, k in samples) if samples else '?'} kB")
    return faults


def under_valgrind(game, scratch):
    script = os.path.join(scratch, "game.script")
    with open(script, "w") as f:
        lines = up_to_the_battle(10) + leave_battle(10 + LEAVE_BATTLE) + [f"{10 + GAME_FRAMES} quit"]
        f.write("\n".join(lines) + "\n")
    report = os.path.join(scratch, "valgrind.txt")
    began = time.monotonic()
    run = subprocess.run(["valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
                          "--errors-for-leak-kinds=definite", "--error-exitcode=99",
                          f"--suppressions={os.path.join(ROOT, 'tools', 'valgrind.supp')}", f"--log-file={report}", game],
                         cwd=scratch, env=environment(script), capture_output=True)
    seconds = time.monotonic() - began
    with open(report) as f:
        text = f.read()
    faults = []
    if run.returncode != 0:
        faults.append(f"exit status {run.returncode}")
    check_console(run.stdout.decode("utf-8", errors="replace"), 1, faults)
    summary = [line.split("== ", 1)[-1] for line in text.splitlines()
               if re.search(r"ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:|still reachable:|suppressed:",
                            line)]
    print(f"valgrind: one whole game in {seconds:.0f} s")
    for line in summary:
        print("valgrind: " + line)
    if run.returncode != 0:
        print(text)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--battle-frames", type=int, default=1_000_000)
    parser.add_argument("--games", type=int, default=1000)
    parser.add_argument("--valgrind", action="store_true")
    args = parser.parse_args()
    build = os.environ.get("TOVRA_BUILD_DIR", os.path.join(ROOT, "build"))
    subprocess.run([os.path.join(ROOT, "tools", "build.sh")], check=True, env=dict(os.environ, TOVRA_BUILD_DIR=build),
                   stdout=subprocess.DEVNULL)
    game = os.path.join(build, "bin", "tovra_game")
    with tempfile.TemporaryDirectory(prefix="tovra_soak_") as scratch:
        prepare(scratch)
        if args.valgrind:
            faults = under_valgrind(game, scratch)
        else:
            faults = soak(game, scratch, args.battle_frames, args.games)
    for fault in faults:
        print("FAIL: " + fault)
    print("soak: " + ("failed" if faults else "passed"))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
