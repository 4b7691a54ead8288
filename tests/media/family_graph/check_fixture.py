#!/usr/bin/env python3
"""Runs one of the checks of tools/ (the family graph, the guarded exports)
on one fixture tree.

usage: check_fixture.py CHECKER FIXTURE EXPECTED_EXIT

It passes when the checker exits with EXPECTED_EXIT and prints exactly
FIXTURE/expected_output.txt: the graph, and every include against the
allowed direction named by file and line, and nothing else.
"""

import difflib
import subprocess
import sys


def main(checker, fixture, expected_exit):
    run = subprocess.run([sys.executable, checker, fixture], capture_output=True, text=True)
    with open(f"{fixture}/expected_output.txt", encoding="utf-8") as expected_file:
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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
