#!/usr/bin/env python3
"""The code page 932 copies against the compiler's own -fexec-charset=CP932.

usage: compare_with_compiler.py TOOL COMPILE_COMMANDS SOURCE_ROOT SCRATCH

Every source of the game and the framework that holds text beyond ASCII
is compiled to assembly twice with its own command from
COMPILE_COMMANDS: once as it is with the compiler's option, once from the
copy that TOOL writes (and the copies of every header beside it) without
the option. The two must be the same instruction for instruction and byte
for byte. The edge cases of this folder are compared the same way, and the
texts that the copies cannot hold must stop TOOL with the file and line.

The tests' sources are left to their own runs: a macro that quotes its
argument's spelling (a failed check's message) spells a literal as the
copy's escapes, so their code differs in those messages alone.
"""

import json
import os
import shlex
import subprocess
import sys

FOLDERS = ["game", "framework"]
CHARSET_FLAGS = ["-finput-charset=UTF-8", "-fexec-charset=CP932"]
HERE = os.path.dirname(os.path.abspath(__file__))


def has_text_beyond_ascii(path):
    with open(path, "rb") as file:
        return any(byte > 0x7F for byte in file.read())


def assembly(arguments, output):
    """The assembly that arguments make, without the line naming the input file."""
    result = subprocess.run(arguments + ["-S", "-g0", "-o", output], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"compiling failed:\n{shlex.join(arguments)}\n{result.stderr}")
    with open(output, encoding="latin-1") as file:
        return [line for line in file if not line.lstrip().startswith(".file")]


def copy(tool, source, target):
    result = subprocess.run([sys.executable, tool, source, target], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{tool} refused {source}:\n{result.stderr}")


def compare(name, with_option, with_copy, scratch):
    if assembly(with_option, os.path.join(scratch, "option.s")) == assembly(with_copy, os.path.join(scratch, "copy.s")):
        print(f"same: {name}")
        return True
    print(f"DIFFERENT: {name}")
    return False


def main(tool, compile_commands, source_root, scratch):
    mirror = os.path.join(scratch, "copies")
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(source_root, folder)):
            for name in names:
                if name.endswith(".h"):
                    header = os.path.join(directory, name)
                    copy(tool, header, os.path.join(mirror, os.path.relpath(header, source_root)))

    with open(compile_commands) as file:
        entries = json.load(file)
    compared = []
    compiler = None
    for entry in entries:
        source = os.path.normpath(entry["file"])
        relative = os.path.relpath(source, source_root)
        if not any(relative.startswith(folder + os.sep) for folder in FOLDERS) or not has_text_beyond_ascii(source):
            continue
        # The sanitizers' instrumentation names each header by the path it
        # was found at, which the copies spell otherwise; the literals are
        # what is compared.
        arguments = [argument for argument in shlex.split(entry["command"]) if not argument.startswith("-fsanitize")]
        if not all(flag in arguments for flag in CHARSET_FLAGS):
            sys.exit(f"{relative} is not compiled with {' '.join(CHARSET_FLAGS)}: nothing to compare with")
        at = arguments.index("-o")
        del arguments[at : at + 2]
        arguments.remove("-c")
        compiler = arguments[0]
        source_copy = os.path.join(mirror, relative)
        copy(tool, source, source_copy)
        with_copy = [arguments[0], "-I" + mirror] + [
            source_copy if argument == entry["file"] else argument
            for argument in arguments[1:]
            if argument not in CHARSET_FLAGS
        ]
        compared.append(compare(relative, arguments, with_copy, scratch))

    if len(compared) < 2:
        sys.exit("no source with code page 932 text was found: the commands or the folders are wrong")
    edge_cases = os.path.join(HERE, "edge_cases.cpp")
    edge_copy = os.path.join(scratch, "edge_cases.cpp")
    copy(tool, edge_cases, edge_copy)
    plain = [compiler, "-std=c++20"]
    compared.append(compare("edge cases", plain + CHARSET_FLAGS + [edge_cases], plain + [edge_copy], scratch))

    refused = []
    for fixture in ("no_code.cpp", "raw_text.cpp"):
        path = os.path.join(HERE, fixture)
        result = subprocess.run(
            [sys.executable, tool, path, os.path.join(scratch, fixture)], capture_output=True, text=True
        )
        stopped = result.returncode == 1 and f"{path}:2:" in result.stderr
        print(f"{'refused' if stopped else 'NOT REFUSED'}: {fixture} {result.stderr.strip()}")
        refused.append(stopped)

    return 0 if all(compared) and all(refused) else 1


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    os.makedirs(sys.argv[4], exist_ok=True)
    sys.exit(main(*sys.argv[1:]))
