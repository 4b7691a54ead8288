#!/usr/bin/env python3
"""Writes a copy of a UTF-8 C++ source whose narrow literals are code page 932.

usage: tools/cp932_literals.py SOURCE OUTPUT [TABLE]

What gcc's -finput-charset=UTF-8 -fexec-charset=CP932 does, for a compiler
that has no such option (clang): every character beyond ASCII inside an
ordinary string or character literal becomes the octal escapes of its code
page 932 bytes ("あ" becomes "\\202\\240"). Literals with a prefix (u8, u, U,
L) keep their own encodings and stay as they are; comments stay as they are.
The copy opens with a #line directive naming SOURCE, so that diagnostics,
__FILE__ and the debugger point at the real file.

A character that code page 932 lacks, or one beyond ASCII in a raw narrow
literal (which cannot hold escapes), stops it with the file and line, as the
compiler would. TABLE is media/text/cp932_table.inc (the default), the
library's own table.
"""

import os
import re
import sys

PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}


class LiteralError(Exception):
    pass


def read_table(path):
    """Code point -> code page 932 bytes, from the table's codes by code point."""
    with open(path, encoding="ascii") as file:
        text = file.read()
    body = text[text.index("kCodesByCodePoint") :]
    table = {}
    for code_point, code in re.findall(r"\{0x([0-9A-F]+), 0x([0-9A-F]+)\}", body):
        code = int(code, 16)
        table[int(code_point, 16)] = bytes([code]) if code <= 0xFF else bytes([code >> 8, code & 0xFF])
    return table


def escaped(character, table, line):
    encoded = table.get(ord(character))
    if encoded is None:
        raise LiteralError(f"{line}: U+{ord(character):04X} has no code in code page 932")
    return "".join(f"\\{byte:03o}" for byte in encoded)


def converted(source, table):
    out = []
    at = 0
    line = 1
    length = len(source)

    def copy(end):
        nonlocal at, line
        line += source.count("\n", at, end)
        out.append(source[at:end])
        at = end

    while at < length:
        character = source[at]
        if source.startswith("//", at):
            end = source.find("\n", at)
            copy(length if end < 0 else end)
        elif source.startswith("/*", at):
            end = source.find("*/", at + 2)
            copy(length if end < 0 else end + 2)
        elif character.isalpha() or character == "_":
            match = re.compile(r"[A-Za-z0-9_]+").match(source, at)
            word = match.group()
            after = match.end()
            if after < length and source[after] in "\"'" and word in PREFIXES | RAW_PREFIXES:
                if word in RAW_PREFIXES and source[after] == '"':
                    end = raw_literal_end(source, after, line)
                    if word == "R" and any(ord(c) > 0x7F for c in source[after:end]):
                        raise LiteralError(f"{line}: a raw literal cannot hold code page 932 escapes")
                else:
                    end = quoted_end(source, after, line)
                copy(end)  # a prefixed literal keeps its own encoding
            else:
                copy(after)
        elif character.isdigit() or (character == "." and source[at + 1 : at + 2].isdigit()):
            # A number, whose digit separators (1'000) are no character literals.
            match = re.compile(r"\.?[0-9](?:[eEpP][+-]|['.\w])*").match(source, at)
            copy(match.end())
        elif character in "\"'":
            end = quoted_end(source, at, line)
            body = []
            position = at
            while position < end:
                if source[position] == "\\":
                    body.append(source[position : position + 2])
                    position += 2
                elif ord(source[position]) > 0x7F:
                    body.append(escaped(source[position], table, line))
                    position += 1
                else:
                    body.append(source[position])
                    position += 1
            out.append("".join(body))
            at = end
        else:
            copy(at + 1)
    return "".join(out)


def quoted_end(source, start, line):
    """The index after the closing quote of the literal opened at start."""
    quote = source[start]
    position = start + 1
    while position < len(source):
        if source[position] == "\\":
            position += 2
            continue
        if source[position] == quote:
            return position + 1
        if source[position] == "\n":
            break
        position += 1
    raise LiteralError(f"{line}: a literal that does not end on its line")


def raw_literal_end(source, start, line):
    opening = source.find("(", start)
    if opening < 0:
        raise LiteralError(f"{line}: a raw literal without its opening parenthesis")
    closing = ")" + source[start + 1 : opening] + '"'
    end = source.find(closing, opening)
    if end < 0:
        raise LiteralError(f"{line}: a raw literal that does not end")
    return end + len(closing)


def main(arguments):
    if len(arguments) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    source_path, output_path = arguments[:2]
    table = read_table(arguments[2] if len(arguments) == 3 else os.path.join(root, "media", "text", "cp932_table.inc"))
    with open(source_path, encoding="utf-8") as file:
        source = file.read()
    try:
        text = converted(source, table)
    except LiteralError as error:
        print(f"{source_path}:{error}", file=sys.stderr)
        return 1
    directive = '#line 1 "' + os.path.abspath(source_path).replace("\\", "\\\\").replace('"', '\\"') + '"\n'
    os.makedirs(os.path.dirname(os.path.abspath(output_path)), exist_ok=True)
    with open(output_path, "w", encoding="utf-8") as file:
        file.write(directive + text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
