#!/usr/bin/env python3
"""Checks that every dxlib_* function runs its whole body through guarded().

usage: tools/check_exports_guarded.py [SOURCE_ROOT]

SOURCE_ROOT is the folder that holds media/ (default: this tree's root).

Every definition of a dxlib_* function in media/*.cpp must consist of one
statement, `return guarded(__func__, ...);`, so that no exception crosses
the C interface (media/export_guard.h). Functions that cannot throw, or
that only call guarded exports, are named in UNGUARDED below with the
reason; one of them that is no longer an export, or that has gained a
guard, is an error too, so that the list stays true.

It prints every export that breaks the rule and exits 1 when there is one.
"""

import os
import re
import sys

UNGUARDED = {
    "dxlib_color": "integer arithmetic on its arguments alone, which cannot throw (media/blend_color.cpp)",
    "dxlib_random_init_default": "calls two guarded exports and nothing else (media/time_random.cpp)",
    "dxlib_font_load_default": "calls a guarded export with constants and nothing else (media/font.cpp)",
}

# The start of a declaration or definition at the start of a line; the
# parameters (which may hold a function pointer's parentheses) are matched
# by counting.
DECLARATION = re.compile(r"^[A-Za-z_][\w \t\*]*?\b(dxlib_\w+)\s*\(", re.M)
GUARDED_BODY = re.compile(r"^\s*return\s+guarded\s*\(\s*__func__\s*,")


def without_comments_and_literals(text):
    """text with comments blanked and literals emptied, keeping its lines."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda match: re.sub(r"[^\n]", " ", match.group()) if match.group()[0] == "/" else '""', text)


def closing(text, opening, pair):
    """The index of the bracket that closes the one at opening."""
    depth = 0
    for at in range(opening, len(text)):
        if text[at] == pair[0]:
            depth += 1
        elif text[at] == pair[1]:
            depth -= 1
            if depth == 0:
                return at
    return len(text)


def definitions(text):
    """(name, line, body) of each function defined in text."""
    for match in DECLARATION.finditer(text):
        after = closing(text, match.end() - 1, "()") + 1
        rest = text[after:].lstrip()
        if not rest.startswith("{"):
            continue  # a declaration
        opening = len(text) - len(rest)
        yield match.group(1), text.count("\n", 0, match.start()) + 1, text[opening + 1 : closing(text, opening, "{}")]


def single_statement_guarded(body):
    """True when body is `return guarded(__func__, ...);` and nothing more."""
    if not GUARDED_BODY.match(body):
        return False
    opening = body.index("(", body.index("guarded"))
    depth = 0
    for at in range(opening, len(body)):
        depth += {"(": 1, ")": -1}.get(body[at], 0)
        if depth == 0:
            return body[at + 1 :].strip() == ";"
    return False


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    media = os.path.join(root, "media")
    with open(os.path.join(media, "include", "tovra_media.h"), encoding="utf-8") as file:
        declared = {match.group(1) for match in DECLARATION.finditer(without_comments_and_literals(file.read()))}
    problems = []
    defined = set()
    for name in sorted(os.listdir(media)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(media, name), encoding="utf-8") as file:
            text = without_comments_and_literals(file.read())
        for export, line, body in definitions(text):
            defined.add(export)
            guarded = single_statement_guarded(body)
            if not guarded and export not in UNGUARDED:
                problems.append(f"  media/{name}:{line}: {export} does not run its body through guarded()")
            elif guarded and export in UNGUARDED:
                problems.append(f"  media/{name}:{line}: {export} is guarded now; take it off UNGUARDED")
    for export in sorted(UNGUARDED.keys() - defined):
        problems.append(f"  {export} is on UNGUARDED but defined nowhere in media/*.cpp")
    # A definition that this reading missed would pass unchecked.
    for export in sorted(declared - defined):
        problems.append(f"  {export} is declared in the header but its definition was not found in media/*.cpp")
    print(f"{len(defined)} exports, {len(defined & UNGUARDED.keys())} of them on the list of unguarded ones.")
    if problems:
        print("Exports outside the failure boundary (media/export_guard.h):")
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
