#!/usr/bin/env python3
"""Window benchmark: what tovra_game costs in a real window under Xvfb.

usage: window_bench.py --game GAME --probe PROBE --assets DIR
                       [--baseline LABEL=GAME] [--configs NAME,...]
                       [--baseline-configs NAME,...] [--repeat N] [--jobs N]
                       [--seconds S]

Each run starts the game on an Xvfb server of its own, with present_probe
(PROBE) preloaded and an input script that stays S seconds (default 20) on
the title, on the card selection and in the battle. For each of these scenes
it prints the CPU share of the game's process over those seconds (its own
CPU time, every thread, against the wall time), the 50th and 99th
percentiles of the interval between the returns of dxlib_window_render
(the paced frames), how many frames a second reached the screen, and the X
server's CPU share over the same seconds; for the run, the time from the
start of the process to the window being shown and to the first presented
frame, and the process's peak resident memory.

The configurations (--configs, default all of them):
  auto          the library chooses its presenting path
  software      TOVRA_MEDIA_RENDERER=software: the window's own surface
  gpu-opengl    TOVRA_MEDIA_RENDERER=gpu, SDL_RENDER_DRIVER=opengl
  gpu-software  TOVRA_MEDIA_RENDERER=gpu, SDL_RENDER_DRIVER=software (SDL's
                own software renderer behind the texture path)
--baseline runs another build of the game (the one before a change) in the
same run, with --baseline-configs (default gpu-opengl,gpu-software: a build
without the variable knows only the texture path). --repeat runs every
program and configuration that many times; --jobs runs that many at once,
each on its own server (the figures are each process's own CPU time, but a
loaded machine still shows in them: repeat, and read the spread).
"""

import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xvfb import start_server, stop_server  # noqa: E402

CONFIGS = {
    "auto": {},
    "software": {"TOVRA_MEDIA_RENDERER": "software"},
    "gpu-opengl": {"TOVRA_MEDIA_RENDERER": "gpu", "SDL_RENDER_DRIVER": "opengl"},
    "gpu-software": {"TOVRA_MEDIA_RENDERER": "gpu", "SDL_RENDER_DRIVER": "software"},
}
FPS = 60
# A scene is measured from this many frames after it became current, so that
# its loading and fade-in are left out.
SETTLE_FRAMES = 120
# The card draw takes a press once its card rests and its message is typed.
DRAW_PRESS_EVERY = 300
DRAW_PRESSES = 9
# The card selection, from the scene's first frame: round 1 <- card 2,
# round 2 <- card 1, round 3 <- card 3, then "決定".
SELECTION_KEYS = [(8, "return"), (12, "down"), (16, "return"), (20, "down"), (24, "down"), (28, "down"),
                  (32, "return"), (36, "return"), (40, "down"), (44, "down"), (48, "down"), (52, "return"),
                  (56, "down"), (60, "down"), (64, "return"), (72, "right"), (76, "return")]
# From the press of "決定" to the battle's first frame: the announcement.
ANNOUNCEMENT_FRAMES = 237


def build_script(measure_frames):
    """The input script and, per scene, the frames (first, last) measured."""
    lines, scenes = [], {}

    def press(frame, key):
        lines.append(f"{frame} key {key} down")
        lines.append(f"{frame + 1} key {key} up")
        return frame + 1  # the frame from which the press has been taken

    def measure(name, current_from):
        scenes[name] = (current_from + SETTLE_FRAMES, current_from + SETTLE_FRAMES + measure_frames)
        return scenes[name][1]

    end = measure("title", 1)
    frame = press(end + 10, "return")  # the card draw is current from here
    for i in range(DRAW_PRESSES):
        last = press(frame + 200 + i * DRAW_PRESS_EVERY - 1, "return")
    selection = last
    end = measure("selection", selection)
    base = end + 10
    for offset, key in SELECTION_KEYS:
        decided = press(base + offset, key)
    end = measure("battle", decided + ANNOUNCEMENT_FRAMES)
    lines.append(f"{end + 30} quit")
    return "\n".join(lines) + "\n", scenes


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[int(fraction * (len(ordered) - 1))] if ordered else float("nan")


def read_probe(path):
    info, frames, server_ticks = {}, {}, {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[0] == "frame":
                frames[int(words[1])] = (int(words[2]), int(words[3]), int(words[4]))
            elif words[0] == "server-ticks":
                server_ticks[int(words[1])] = int(words[2])
            else:
                info[words[0]] = int(words[1])
    return info, frames, server_ticks


def run_once(program, game, config, probe, assets, script, scenes):
    server, display = start_server()
    if not display:
        return {"error": "Xvfb did not start"}
    with tempfile.TemporaryDirectory(prefix="tovra-bench-") as scratch:
        script_path = os.path.join(scratch, "bench.script")
        probe_out = os.path.join(scratch, "probe.out")
        with open(script_path, "w") as f:
            f.write(script)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
        marks = sorted({frame for span in scenes.values() for frame in span})
        env.update(CONFIGS[config])
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", LD_PRELOAD=probe, TOVRA_MEDIA_SCRIPT=script_path,
                   TOVRA_BENCH_PROBE_OUT=probe_out, TOVRA_BENCH_SERVER_PID=str(server.pid),
                   TOVRA_BENCH_MARKS=",".join(map(str, marks)))
        started = time.monotonic_ns()
        try:
            game_run = subprocess.run([game], cwd=assets, env=env, capture_output=True, text=True, timeout=900)
        finally:
            stop_server(server)
        if game_run.returncode != 0 or not os.path.exists(probe_out):
            return {"error": f"returned {game_run.returncode}: {game_run.stderr.strip()[-300:]}"}
        info, frames, server_ticks = read_probe(probe_out)
    result = {"scenes": {}}
    for name, (first, last) in scenes.items():
        if first not in frames or last not in frames:
            return {"error": f"the run ended before the {name} was measured"}
        wall = frames[last][0] - frames[first][0]
        intervals = [(frames[i][0] - frames[i - 1][0]) / 1e6 for i in range(first + 1, last + 1)]
        ticks = [server_ticks.get(first, -1), server_ticks.get(last, -1)]
        server_share = (100 * (ticks[1] - ticks[0]) / info["ticks-per-second"] / (wall / 1e9)
                        if min(ticks) >= 0 else float("nan"))
        result["scenes"][name] = {
            "cpu": 100 * (frames[last][1] - frames[first][1]) / wall,
            "p50": percentile(intervals, 0.5),
            "p99": percentile(intervals, 0.99),
            "presents": (frames[last][2] - frames[first][2]) / (wall / 1e9),
            "server": server_share,
        }
    since_start = lambda at: (at - started) / 1e6 if at >= 0 else float("nan")
    result["shown"] = since_start(info["shown"])
    result["first_present"] = since_start(info["first-present"])
    result["peak_mb"] = info["peak-kb"] / 1024
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--baseline", action="append", default=[], metavar="LABEL=GAME")
    parser.add_argument("--configs", default=",".join(CONFIGS))
    parser.add_argument("--baseline-configs", default="gpu-opengl,gpu-software")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()

    script, scenes = build_script(int(args.seconds * FPS))
    runs = [("this build", args.game, config) for config in args.configs.split(",")]
    for baseline in args.baseline:
        label, _, game = baseline.partition("=")
        runs += [(label, game, config) for config in args.baseline_configs.split(",")]
    for _, _, config in runs:
        if config not in CONFIGS:
            sys.exit(f"unknown configuration {config}; known: {', '.join(CONFIGS)}")
    runs = [run for run in runs for _ in range(args.repeat)]
    probe = os.path.abspath(args.probe)
    print(f"{len(runs)} runs of {args.seconds:g} s per scene, {args.jobs} at a time; CPU is each process's own")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_once, label, os.path.abspath(game), config, probe, args.assets, script, scenes)
                   for label, game, config in runs]
        results = [future.result() for future in futures]

    print(f"\n{'program':<14}{'config':<14}{'scene':<11}{'CPU %':>7}{'p50 ms':>9}{'p99 ms':>9}"
          f"{'presents/s':>12}{'X server %':>12}")
    summary = {}
    for (label, _, config), result in zip(runs, results):
        if "error" in result:
            print(f"{label:<14}{config:<14}error: {result['error']}")
            continue
        for name, scene in result["scenes"].items():
            print(f"{label:<14}{config:<14}{name:<11}{scene['cpu']:>7.1f}{scene['p50']:>9.2f}{scene['p99']:>9.2f}"
                  f"{scene['presents']:>12.1f}{scene['server']:>12.1f}")
            summary.setdefault((label, config, name), []).append(scene["cpu"])
        print(f"{label:<14}{config:<14}start-up: shown at {result['shown']:.0f} ms, first frame presented at "
              f"{result['first_present']:.0f} ms; peak memory {result['peak_mb']:.1f} MB")
    if args.repeat > 1:
        print("\nCPU % per scene over the repeats: median (lowest to highest)")
        for (label, config, name), shares in summary.items():
            print(f"{label:<14}{config:<14}{name:<11}{statistics.median(shares):>7.1f}"
                  f"  ({min(shares):.1f} to {max(shares):.1f})")


if __name__ == "__main__":
    main()
