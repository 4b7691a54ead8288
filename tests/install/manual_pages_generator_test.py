#!/usr/bin/env python3
"""The manual pages' generator refuses a header whose contracts do not match
its declarations, so that no page goes out without its RETURN VALUE or
ERRORS: each case breaks the real header in one way and must stop the
script with its message, writing no page.

usage: manual_pages_generator_test.py GENERATOR HEADER CHANGELOG
"""

import os
import subprocess
import sys
import tempfile

generator, header, changelog = sys.argv[1:4]
with open(header, encoding="utf-8") as handle:
    source = handle.read()

COLOR_ENTRY = """ * dxlib_color
 *   Returns: the RGB565 value, each component masked to 8 bits first.
 *   Errors: none: arithmetic alone, which works before init and from any
 *     thread.
 *
"""
COLOR_ERRORS = """ *   Errors: none: arithmetic alone, which works before init and from any
 *     thread.
"""

# (case, what is replaced, by what, what the script must say)
CASES = [
    ("an export without a contract", COLOR_ENTRY, "", "the contract of dxlib_color has no 'Returns:' section"),
    ("a contract without errors", COLOR_ERRORS, "", "the contract of dxlib_color has no 'Errors:' section"),
    ("a contract of no export", " * dxlib_color\n", " * dxlib_colour\n",
     "the contract of dxlib_colour, which the header does not declare"),
    ("an unknown section", " *   Returns: the RGB565 value", " *   Result: the RGB565 value",
     "unknown contract section 'Result: the RGB565 value"),
    ("no list of contracts", "/* ---- Contracts ---", "/* ---- Reference ---", "no list of contracts"),
]

failed = False
for name, old, new, said in CASES:
    if source.count(old) != 1:
        print(f"FAIL: {name}: the header no longer holds {old!r} once")
        failed = True
        continue
    with tempfile.TemporaryDirectory() as scratch:
        broken = os.path.join(scratch, "tovra_media.h")
        with open(broken, "w", encoding="utf-8") as handle:
            handle.write(source.replace(old, new))
        pages = os.path.join(scratch, "man")
        run = subprocess.run(
            [sys.executable, generator, broken, changelog, "/usr/share/doc/example", pages],
            capture_output=True, text=True,
        )
        if run.returncode == 0 or said not in run.stderr:
            print(f"FAIL: {name}: status {run.returncode}, said {run.stderr.strip()!r}, not {said!r}")
            failed = True
        elif os.path.exists(pages):
            print(f"FAIL: {name}: pages were written")
            failed = True
if not failed:
    print(f"PASS: each of {len(CASES)} broken headers stops the generator with its message")
sys.exit(1 if failed else 0)
