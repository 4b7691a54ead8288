#!/usr/bin/env python3
"""Window benchmark: what tovra_game costs in a real window under Xvfb.

usage: window_bench.py --game GAME --probe PROBE --assets DIR
                       [--draw-bench BENCH] [--files-bench BENCH] [--network-bench BENCH]
                       [--baseline LABEL=GAME] [--configs NAME,...]
                       [--baseline-configs NAME,...] [--repeat N] [--jobs N]
                       [--seconds S] [--start-peer PEER] [--start-rounds N]
                       [--start-only]

Each run starts the game on an Xvfb server of its own, with present_probe
(PROBE) preloaded and an input script that stays S seconds (default 20) on
the title, S seconds more on the title with its window unmapped (xdotool
windowunmap at a frame the probe notes, windowmap again at another), then S
seconds on the card selection and in the battle, whose text goes on being
typed. For each of these scenes it prints the CPU share of the game's
process over those seconds (its own CPU time, every thread, against the wall
time), the 50th and 99th percentiles of the interval between the returns of
dxlib_window_render (the paced frames), how many frames a second reached the
screen, and the X server's CPU share over the same seconds; for the run, the
time from the start of the process to the window being shown and to the
first presented frame, and the process's peak resident memory. Each program
also runs the same script once headless (TOVRA_MEDIA_HEADLESS=1, unpaced),
for its peak resident memory there.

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

With --start-peer (sdl_start_peer), the same run also measures the start-up
alone, --start-rounds times (default 5), each run on a server of its own:
the game on the software path until its 30th frame, and the peer, which
decodes the pictures the game loads before its first frame and shows them
with SDL straight into its window's surface, once showing its window after
the pictures as the game does (load-first) and once before them
(map-first). For each: exec to the window shown (SDL_ShowWindow returned,
the window mapped), exec to the first frame presented, and the peak
resident memory, as min / median / max; for the game also where the time
to the window goes (the libraries loaded, SDL's start, the rest of
dxlib_window_init, the picture and font loads). --start-only runs only that.

With the other benchmarks named, the same run also prints:
  --draw-bench    tovra_bench_draw --window: the battle frame with its
                  background one pixel further each frame, every frame
                  presented, through the library, through SDL's software
                  renderer into the window's surface (SDL_RENDER_DRIVER=
                  software, SDL_FRAMEBUFFER_ACCELERATION=0) and through the
                  floor (pixman drawing the same calls straight into the
                  window's 32-bit MIT-SHM image, put whole), S seconds each,
                  as often as --repeat, each on a server of its own
  --files-bench   tovra_bench_files: a file opened by a name in another case
                  against its exact name
  --network-bench tovra_bench_network: a server's frame answering 1,000
                  connections (with the time until every answer has come and
                  the whole process's CPU), beside the system's own sends of
                  the answers
"""

import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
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
UNMAPPED = "unmapped"


def build_script(measure_frames):
    """The input script; per scene, the frames (first, last) measured; the frames at which the window is
    unmapped and mapped again."""
    lines, scenes = [], {}

    def press(frame, key):
        lines.append(f"{frame} key {key} down")
        lines.append(f"{frame + 1} key {key} up")
        return frame + 1  # the frame from which the press has been taken

    def measure(name, current_from):
        scenes[name] = (current_from + SETTLE_FRAMES, current_from + SETTLE_FRAMES + measure_frames)
        return scenes[name][1]

    end = measure("title", 1)
    unmap = end + 10
    end = measure(UNMAPPED, unmap)
    remap = end + 10
    frame = press(remap + 60, "return")  # the card draw is current from here
    for i in range(DRAW_PRESSES):
        last = press(frame + 200 + i * DRAW_PRESS_EVERY - 1, "return")
    selection = last
    end = measure("selection", selection)
    base = end + 10
    for offset, key in SELECTION_KEYS:
        decided = press(base + offset, key)
    end = measure("battle", decided + ANNOUNCEMENT_FRAMES)
    lines.append(f"{end + 30} quit")
    return "\n".join(lines) + "\n", scenes, (unmap, remap)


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


def hide_and_show(game_run, display, notes_path, unmap_failures):
    """Unmaps the game's window at the probe's first note and maps it again at its second, on the run's
    own display; what was not done by the end of the run is a failure."""
    env = dict(os.environ, DISPLAY=display)
    verbs = ["windowunmap", "windowmap"]
    window, acted = None, 0
    while game_run.poll() is None and acted < len(verbs):
        noted = open(notes_path).read().split() if os.path.exists(notes_path) else []
        if window is None and noted:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game_run.pid)],
                                   capture_output=True, text=True, env=env).stdout.split()
            window = found[0] if found else None
        if window and len(noted) > acted:
            if subprocess.run(["xdotool", verbs[acted], "--sync", window], capture_output=True,
                              env=env).returncode != 0:
                unmap_failures.append(verbs[acted])
            acted += 1
        time.sleep(0.02)
    unmap_failures.extend(verbs[acted:])


def game_environment(config, probe, script_path, probe_out):
    env = {key: value for key, value in os.environ.items() if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
    env.update(CONFIGS[config])
    env.update(SDL_AUDIODRIVER="dummy", LD_PRELOAD=probe, TOVRA_MEDIA_SCRIPT=script_path,
               TOVRA_BENCH_PROBE_OUT=probe_out)
    return env


def run_once(program, game, config, probe, assets, script, scenes, notes):
    server, display = start_server()
    if not display:
        return {"error": "Xvfb did not start"}
    with tempfile.TemporaryDirectory(prefix="tovra-bench-") as scratch:
        script_path = os.path.join(scratch, "bench.script")
        probe_out = os.path.join(scratch, "probe.out")
        notes_path = os.path.join(scratch, "notes")
        with open(script_path, "w") as f:
            f.write(script)
        marks = sorted({frame for span in scenes.values() for frame in span})
        env = game_environment(config, probe, script_path, probe_out)
        env.update(DISPLAY=display, TOVRA_BENCH_SERVER_PID=str(server.pid),
                   TOVRA_BENCH_MARKS=",".join(map(str, marks)), TOVRA_BENCH_NOTES=",".join(map(str, notes)),
                   TOVRA_BENCH_NOTE_OUT=notes_path)
        started = time.monotonic_ns()
        unmap_failures = []
        try:
            game_run = subprocess.Popen([game], cwd=assets, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
            acting = threading.Thread(target=hide_and_show, args=(game_run, display, notes_path, unmap_failures))
            acting.start()
            try:
                _, errors = game_run.communicate(timeout=900)
            finally:
                acting.join()
        finally:
            stop_server(server)
        if game_run.returncode != 0 or not os.path.exists(probe_out):
            return {"error": f"returned {game_run.returncode}: {errors.strip()[-300:]}"}
        if unmap_failures:
            return {"error": "xdotool failed to " + " and ".join(unmap_failures)}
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


def headless_peak(game, probe, assets, script):
    """The peak resident memory of the game running the script headless, in MB, or an error text."""
    with tempfile.TemporaryDirectory(prefix="tovra-bench-") as scratch:
        script_path = os.path.join(scratch, "bench.script")
        probe_out = os.path.join(scratch, "probe.out")
        with open(script_path, "w") as f:
            f.write(script)
        env = game_environment("auto", probe, script_path, probe_out)
        env.update(TOVRA_MEDIA_HEADLESS="1", SDL_VIDEODRIVER="dummy")
        run = subprocess.run([game], cwd=assets, env=env, capture_output=True, text=True, timeout=900)
        if run.returncode != 0 or not os.path.exists(probe_out):
            return f"returned {run.returncode}: {run.stderr.strip()[-300:]}"
        return read_probe(probe_out)[0]["peak-kb"] / 1024


START_SCRIPT = "30 quit\n"
# What the game's first frame draws, first, then the other pictures it has
# loaded by then (the card pictures of its database).
SHOWN_AT_START = ["image/background[800x600].png", "image/boss.png", "image/title_button.png"]


def start_pictures(assets):
    with open(os.path.join(assets, "xml", "data.xml"), "rb") as database:
        cards = re.findall(rb'<image file="([^"]+)"', database.read())
    return SHOWN_AT_START + [card.decode() for card in cards]


def start_once(argv, probe, assets, config):
    """The probe's start-up figures of one run, in ms since the exec (memory in MB), or an error text."""
    server, display = start_server()
    if not display:
        return "Xvfb did not start"
    try:
        with tempfile.TemporaryDirectory(prefix="tovra-bench-") as scratch:
            script_path = os.path.join(scratch, "start.script")
            probe_out = os.path.join(scratch, "probe.out")
            with open(script_path, "w") as f:
                f.write(START_SCRIPT)
            env = game_environment(config, probe, script_path, probe_out)
            env.update(DISPLAY=display)
            started = time.monotonic_ns()
            run = subprocess.run(argv, cwd=assets, env=env, capture_output=True, text=True, timeout=300)
            if run.returncode != 0 or not os.path.exists(probe_out):
                return f"returned {run.returncode}: {run.stderr.strip()[-300:]}"
            info = read_probe(probe_out)[0]
    finally:
        stop_server(server)
    since = lambda key: (info[key] - started) / 1e6 if info.get(key, -1) >= 0 else float("nan")
    span = lambda first, last: since(last) - since(first)
    return {
        "shown": since("shown"),
        "first_present": since("first-present"),
        "peak_mb": info["peak-kb"] / 1024,
        "loaded": since("loaded"),
        "sdl_init": span("sdl-init-start", "sdl-init-end"),
        "window_init_rest": span("window-init-start", "window-init-end") - span("sdl-init-start", "sdl-init-end"),
        "pictures": info.get("picture-loads-before-shown", 0) / 1e6,
        "fonts": info.get("font-loads-before-shown", 0) / 1e6,
    }


def report_start(game, peer, probe, assets, rounds, jobs):
    pictures = start_pictures(assets)
    programs = {
        "tovra_game": [game],
        "SDL, load-first": [peer, "load-first", str(len(SHOWN_AT_START))] + pictures,
        "SDL, map-first": [peer, "map-first", str(len(SHOWN_AT_START))] + pictures,
    }
    # Round by round, so that a machine whose load drifts weighs on each program alike.
    runs = [name for _ in range(rounds) for name in programs]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda name: start_once(programs[name], probe, assets, "software"), runs))
    print(f"\nStart-up, {rounds} runs each, {jobs} at a time, each on a server of its own: min / median / max "
          f"(the peer decodes the {len(pictures)} pictures the game loads before its first frame)")
    print(f"{'':<18}{'exec to map ms':>24}{'exec to first present ms':>28}{'peak in a window MB':>24}")
    medians, failures, parts = {}, [], {}
    for name in programs:
        figures = [result for run, result in zip(runs, results) if run == name and isinstance(result, dict)]
        failures += [f"{name}: {result}" for run, result in zip(runs, results) if run == name and
                     not isinstance(result, dict)]
        if not figures:
            continue
        row = f"{name:<18}"
        for key, width in (("shown", 24), ("first_present", 28), ("peak_mb", 24)):
            values = [figure[key] for figure in figures]
            row += f"{f'{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f}':>{width}}"
            medians[(name, key)] = statistics.median(values)
        print(row)
        parts[name] = {key: statistics.median(figure[key] for figure in figures)
                       for key in ("loaded", "sdl_init", "window_init_rest", "pictures", "fonts")}
    for failure in failures:
        print("  failed: " + failure)
    for peer_name in ("SDL, load-first", "SDL, map-first"):
        if ("tovra_game", "shown") in medians and (peer_name, "shown") in medians:
            ratios = [medians[("tovra_game", key)] / medians[(peer_name, key)]
                      for key in ("shown", "first_present", "peak_mb")]
            print(f"{'game / ' + peer_name:<30}{ratios[0]:>12.2f}{ratios[1]:>28.2f}{ratios[2]:>24.2f}")
    print(f"{'goals':<30}{'1.30':>12}{'1.10':>28}{'1.20':>24}")
    print("Where the time to the window goes, medians in ms: exec to every library loaded, SDL_Init; for the game "
          "also the rest of dxlib_window_init and its picture and font loads before the window is shown")
    for name, part in parts.items():
        line = f"  {name:<18}libraries {part['loaded']:.1f}, SDL_Init {part['sdl_init']:.1f}"
        if name == "tovra_game":
            line += (f", rest of dxlib_window_init {part['window_init_rest']:.1f}, pictures {part['pictures']:.1f}, "
                     f"fonts {part['fonts']:.1f}")
        print(line)


def moving_frame(bench, which, seconds):
    """CPU share of the draw benchmark's moving frame in a window, or None."""
    server, display = start_server()
    if not display:
        return None
    try:
        env = {key: value for key, value in os.environ.items() if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy")
        run = subprocess.run([bench, "--window", str(seconds), which], env=env, capture_output=True, text=True,
                             timeout=seconds + 120)
    finally:
        stop_server(server)
    found = re.search(r"CPU ([0-9.]+)%", run.stdout)
    return float(found.group(1)) if found else None


def spread(values):
    return f"{statistics.median(values):.2f}% ({min(values):.2f} to {max(values):.2f})"


def report_moving_frame(bench, repeat, jobs, seconds):
    print(f"\nThe battle frame with its background one pixel further each frame, every frame presented, "
          f"{seconds:g} s in a window, CPU of one core: median (lowest to highest) of {repeat}")
    # Interleaved, so that a spell of load on the machine falls on all three.
    runs = [which for _ in range(repeat) for which in ("ours", "floor", "sdl")]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        shares = list(pool.map(lambda which: moving_frame(bench, which, seconds), runs))
    measured = {which: [share for run, share in zip(runs, shares) if run == which and share is not None]
                for which in ("ours", "floor", "sdl")}
    ours, floor, sdl = measured["ours"], measured["floor"], measured["sdl"]
    if not ours or not floor or not sdl:
        print("  failed: the draw benchmark did not run in a window")
        return
    print(f"  library                              {spread(ours)}")
    print(f"  floor: pixman into the MIT-SHM image {spread(floor)}")
    print(f"  SDL's software renderer into X11     {spread(sdl)}")
    print(f"  library / floor                      {statistics.median(ours) / statistics.median(floor):.2f}"
          f"  (goal: at most 1.25)")
    print(f"  library / SDL                        {statistics.median(ours) / statistics.median(sdl):.2f}"
          f"  (goal: at most 0.15)")


def report_files(bench):
    run = subprocess.run([bench, "9"], capture_output=True, text=True, timeout=900)
    exact = re.search(r"on disk, as written\s+[0-9.]+ ms\s+([0-9.]+) us each", run.stdout)
    other = re.search(r"on disk, named in another case\s+[0-9.]+ ms\s+([0-9.]+) us each", run.stdout)
    print("\nFiles: open, read whole and close, 1,000 small files, median of 9 rounds")
    if not exact or not other:
        print("  failed: " + (run.stderr.strip()[-300:] or "no figures"))
        return
    ratio = float(other.group(1)) / float(exact.group(1))
    print(f"  exact name {exact.group(1)} us, named in another case {other.group(1)} us: "
          f"{ratio:.2f} times (goal: at most 2)")


def report_network(bench):
    env = dict(os.environ, TOVRA_MEDIA_HEADLESS="1", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([bench, "1", "1", "1000"], env=env, capture_output=True, text=True, timeout=900)
    print("\nServer frame: 1,000 connections, each with a 64-byte message to read and answer")
    lines = [line for line in run.stdout.splitlines() if line.strip().startswith(("frame ", "answered ", "cpu ", "system "))]
    print("\n".join(lines) if lines else "  failed: " + run.stderr.strip()[-300:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--draw-bench")
    parser.add_argument("--files-bench")
    parser.add_argument("--network-bench")
    parser.add_argument("--baseline", action="append", default=[], metavar="LABEL=GAME")
    parser.add_argument("--configs", default=",".join(CONFIGS))
    parser.add_argument("--baseline-configs", default="gpu-opengl,gpu-software")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--start-peer")
    parser.add_argument("--start-rounds", type=int, default=5)
    parser.add_argument("--start-only", action="store_true")
    args = parser.parse_args()
    probe = os.path.abspath(args.probe)
    if args.start_peer:
        report_start(os.path.abspath(args.game), os.path.abspath(args.start_peer), probe, args.assets,
                     args.start_rounds, args.jobs)
    if args.start_only:
        return

    script, scenes, notes = build_script(int(args.seconds * FPS))
    programs = [("this build", args.game)] + [tuple(baseline.partition("=")[::2]) for baseline in args.baseline]
    runs = [("this build", args.game, config) for config in args.configs.split(",")]
    for label, game in programs[1:]:
        runs += [(label, game, config) for config in args.baseline_configs.split(",")]
    for _, _, config in runs:
        if config not in CONFIGS:
            sys.exit(f"unknown configuration {config}; known: {', '.join(CONFIGS)}")
    runs = [run for run in runs for _ in range(args.repeat)]
    print(f"{len(runs)} runs of {args.seconds:g} s per scene, {args.jobs} at a time; CPU is each process's own")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run_once, label, os.path.abspath(game), config, probe, args.assets, script, scenes,
                               notes)
                   for label, game, config in runs]
        peaks = [pool.submit(headless_peak, os.path.abspath(game), probe, args.assets, script)
                 for _, game in programs]
        results = [future.result() for future in futures]
        headless_peaks = [future.result() for future in peaks]

    print(f"\n{'program':<14}{'config':<14}{'scene':<11}{'CPU %':>7}{'p50 ms':>9}{'p99 ms':>9}"
          f"{'presents/s':>12}{'X server %':>12}")
    summary, window_peaks = {}, {}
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
        window_peaks.setdefault(label, []).append(result["peak_mb"])
    if args.repeat > 1:
        print("\nCPU % per scene over the repeats: median (lowest to highest)")
        for (label, config, name), shares in summary.items():
            print(f"{label:<14}{config:<14}{name:<11}{statistics.median(shares):>7.2f}"
                  f"  ({min(shares):.2f} to {max(shares):.2f})")
    print("\nPeak resident memory (goals: at most 24 MB headless, 36 MB in a window)")
    for (label, _), peak in zip(programs, headless_peaks):
        headless = f"{peak:.1f} MB" if isinstance(peak, float) else f"error: {peak}"
        windowed = f"{max(window_peaks[label]):.1f} MB" if label in window_peaks else "no run"
        print(f"{label:<14}headless {headless}, in a window {windowed} (the highest of its runs)")

    if args.draw_bench:
        report_moving_frame(args.draw_bench, args.repeat, args.jobs, args.seconds)
    if args.files_bench:
        report_files(args.files_bench)
    if args.network_bench:
        report_network(args.network_bench)


if __name__ == "__main__":
    main()
