"""The game in a real window on the test's display, for the tests that read
its window back: its start with a script whose captures land in a folder of
the test's, the search for its window, and the waits on its captures and its
end, each bounded by the clock (on a loaded machine the frames come slower)."""

import os
import subprocess
import sys
import time


def fail(message, output=None):
    print("FAIL: " + message)
    if output:
        print("--- program output:\n" + output)
    sys.exit(1)


def find_window(process, deadline):
    """The process's first visible window; None when it showed none by the deadline or ended."""
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    return None


class GameInWindow:
    """The game on one presenting path, run as a context: it is killed on leaving if still running.

    Each "capture NAME" of the script is written into folder, beside the
    script and the program's output. The environment is the test's without
    its TOVRA_MEDIA_ and SDL_ variables, plus the variables given."""

    def __init__(self, game, assets, folder, renderer, script, seconds_to_window=120, **variables):
        self.renderer = renderer
        script_path = os.path.join(folder, "game.script")
        with open(script_path, "w") as f:
            f.write(script.replace("capture ", f"capture {folder}/"))
        env = {key: value for key, value in os.environ.items() if not key.startswith(("TOVRA_MEDIA_", "SDL_"))}
        env.update(TOVRA_MEDIA_RENDERER=renderer, TOVRA_MEDIA_SCRIPT=script_path, SDL_AUDIODRIVER="dummy", **variables)
        self.output_path = os.path.join(folder, "output.txt")
        with open(self.output_path, "w") as output:
            self.process = subprocess.Popen([game], cwd=assets, env=env, stdout=output, stderr=subprocess.STDOUT)
        self.window = find_window(self.process, time.monotonic() + seconds_to_window)
        if not self.window:
            self.process.kill()
            self.process.wait()
            fail(f"{renderer}: no window was shown within {seconds_to_window} seconds", self.output())

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def output(self):
        with open(self.output_path) as f:
            return f.read()

    def running(self):
        return self.process.poll() is None

    def wait_for(self, path, seconds=120):
        """Until the program has written path."""
        deadline = time.monotonic() + seconds
        while not os.path.exists(path):
            if not self.running():
                fail(f"{self.renderer}: the program ended before {os.path.basename(path)}", self.output())
            if time.monotonic() > deadline:
                fail(f"{self.renderer}: no {os.path.basename(path)} within {seconds} seconds", self.output())
            time.sleep(0.02)

    def finish(self, seconds=120):
        """Until the program ends by its script's quit, which must report success."""
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            fail(f"{self.renderer}: the program did not end within {seconds} seconds", self.output())
        if status != 0:
            fail(f"{self.renderer}: the program returned {status}", self.output())
