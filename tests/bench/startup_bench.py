#!/usr/bin/env python3
"""Start-up benchmark: the game started and quit headless with card
databases of many heroes, all naming the game's own pictures.

usage: startup_bench.py --game GAME --assets DIR [--heroes N,...] [--rounds R]

For each number of heroes (default 12 and 10000) the game runs in a folder
of its own: the game's pictures (a link to DIR/image) and an xml/data.xml
that repeats the game's own heroes, in turn, that many times. A run is the
game under TOVRA_MEDIA_HEADLESS=1 with a script that quits at its first
frame: it loads the database and every card picture, shows the title and
ends. Each round runs every size once, in turn; the table gives the wall
time from exec to exit, the CPU time the game used (user and system, less
moved by other work on a busy machine than the wall time) and the peak
resident memory (the kernel's maxrss),
min / median / max over the rounds, the ratio of the largest database's
median time to the smallest's, and the memory each hero beyond the smallest
database costs. One more run of each size under strace counts the openat
calls on picture files against the distinct picture files opened.
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def hero_blocks(database):
    """The text before the first hero, each hero's block, and what follows."""
    first = database.index(b"<hero")
    last = database.rindex(b"</hero>") + len(b"</hero>\n")
    blocks = re.findall(rb"<hero.*?</hero>\n", database[first:last], re.S)
    return database[:first], blocks, database[last:]


def make_folder(root, assets, heroes):
    folder = os.path.join(root, "heroes%d" % heroes)
    os.makedirs(os.path.join(folder, "xml"))
    os.symlink(os.path.join(os.path.abspath(assets), "image"), os.path.join(folder, "image"))
    with open(os.path.join(assets, "xml", "data.xml"), "rb") as source:
        head, blocks, tail = hero_blocks(source.read())
    with open(os.path.join(folder, "xml", "data.xml"), "wb") as out:
        out.write(head)
        for at in range(heroes):
            out.write(blocks[at % len(blocks)])
        out.write(tail)
    with open(os.path.join(folder, "quit.txt"), "w") as script:
        script.write("1 quit\n")
    return folder


def environment(folder):
    env = dict(os.environ)
    for name in list(env):
        if name.startswith("TOVRA_MEDIA_"):
            del env[name]
    env["TOVRA_MEDIA_HEADLESS"] = "1"
    env["TOVRA_MEDIA_SCRIPT"] = os.path.join(folder, "quit.txt")
    return env


def run_once(game, folder):
    """Wall seconds from exec to exit, CPU seconds used, and the peak resident KiB."""
    start = time.perf_counter()
    process = subprocess.Popen([game], cwd=folder, env=environment(folder), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s ended with %d in %s" % (game, process.returncode, folder))
    return seconds, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def picture_opens(game, folder):
    """openat calls on picture files, and the distinct picture files opened."""
    trace = os.path.join(folder, "openat.trace")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat", "-o", trace, game], cwd=folder,
                   env=environment(folder), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    calls, opened = 0, set()
    with open(trace, errors="replace") as lines:
        for line in lines:
            match = re.search(r'openat\([^,]*, "([^"]*\.(?:png|jpe?g))"', line, re.I)
            if not match:
                continue
            calls += 1
            if not re.search(r"= -1 ", line):
                opened.add(os.path.realpath(os.path.join(folder, match.group(1))))
    return calls, len(opened)


def spread(values, scale=1.0, form="%.1f"):
    return " / ".join(form % (value * scale) for value in (min(values), statistics.median(values), max(values)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--heroes", default="12,10000")
    parser.add_argument("--rounds", type=int, default=5)
    arguments = parser.parse_args()
    sizes = [int(size) for size in arguments.heroes.split(",")]
    game = os.path.abspath(arguments.game)
    root = tempfile.mkdtemp(prefix="tovra_startup_")
    try:
        folders = {size: make_folder(root, arguments.assets, size) for size in sizes}
        times = {size: [] for size in sizes}
        cpu = {size: [] for size in sizes}
        memory = {size: [] for size in sizes}
        for size in sizes:
            run_once(game, folders[size])  # warms the page cache
        for _ in range(arguments.rounds):
            for size in sizes:
                seconds, cpu_seconds, kilobytes = run_once(game, folders[size])
                times[size].append(seconds)
                cpu[size].append(cpu_seconds)
                memory[size].append(kilobytes)
        have_strace = shutil.which("strace") is not None
        print("start and quit headless, %d rounds (min / median / max)" % arguments.rounds)
        print("%8s  %-26s  %-26s  %-26s  %s" % ("heroes", "ms", "CPU ms", "peak MiB",
                                                "picture openat / distinct files"))
        for size in sizes:
            opens = "%d / %d" % picture_opens(game, folders[size]) if have_strace else "(no strace)"
            print("%8d  %-26s  %-26s  %-26s  %s" % (size, spread(times[size], 1000), spread(cpu[size], 1000),
                                                    spread(memory[size], 1 / 1024, "%.2f"), opens))
        smallest, largest = min(sizes), max(sizes)
        if largest > smallest:
            ratio = statistics.median(times[largest]) / statistics.median(times[smallest])
            per_hero = (statistics.median(memory[largest]) - statistics.median(memory[smallest])) / (largest - smallest)
            cpu_ratio = statistics.median(cpu[largest]) / statistics.median(cpu[smallest])
            print("time of %d heroes / time of %d: %.2f (medians), CPU time: %.2f" % (largest, smallest, ratio,
                                                                                     cpu_ratio))
            print("memory per hero beyond %d: %.0f bytes (medians)" % (smallest, per_hero * 1024))
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
