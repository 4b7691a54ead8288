"""An Xvfb server on a display of its own, for the tests and benchmarks
that need a real window: Xvfb picks a free display itself (-displayfd), so
that servers started at once never race for one."""

import os
import subprocess


def start_server(screen="1280x1024x24"):
    """The running server and its display name (":N"); None for the name when it did not start."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return server, None
    return server, ":" + number


def stop_server(server):
    server.terminate()
    server.wait()
