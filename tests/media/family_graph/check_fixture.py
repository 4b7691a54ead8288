#!/usr/bin/env python3
"""Runs one of the checks of tools/ (the family graph, the guarded exports,
the static storage) on one fixture: a tree, or a built file.

usage: check_fixture.py CHECKER FIXTURE EXPECTED_EXIT [EXPECTED_OUTPUT]

It passes when the checker exits with EXPECTED_EXIT and prints exactly
EXPECTED_OUTPUT (default FIXTURE/expected_output.txt): for the family graph
the graph and every include against the allowed direction named by file
and line, and nothing else.
"""

import difflib
import subprocess
import sys


def main(checker, fixture, expected_exit, expected_output=None):
    run = subprocess.run([sys.executable, checker, fixture], capture_output=True, text=True)
    with open(expected_output or f"{fixture}/expected_output.txt", encoding="utf-8") as expected_file:
        expected = expected_file.read()
    failed = False
    if run.returncode != int(expected_exit):
        print(f"the checker exited {run.returncode}, not {expected_exit}; its errors:\n{run.stderr}")
        failed = True
    if run.stdout != expected:
        print("the checker's output differs from expected_output.txt:")
        sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), run.stdout.splitlines(True),
                                                   "expected_output.txt", "checker output"))
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
