#!/usr/bin/env python3
"""Writes the library's manual pages from its public header.

usage: manpages.py HEADER FOLDER

FOLDER/man3/ receives one page per function that the header declares (its
declaration, its comment and what the header's opening comment says of its
family) and tovra_media.3 (the opening comment itself and every function by
family). Pages of functions that are no longer declared are removed.
"""

import os
import re
import sys

# What the header's opening comment says of each family, by the labels that
# start its paragraphs. A family or a label that the header no longer has
# stops the script, so that a page never goes without it unnoticed.
FAMILY_NOTES = {
    "Window and screen": ["Ending", "Screen handles"],
    "Blend and colour": [],
    "Time and random": [],
    "Images": ["Pictures"],
    "Fonts": ["Fonts"],
    "Input": ["Input"],
    "Sound": ["Sounds"],
    "Files and archives": ["Files and archives"],
    "Network": ["Network"],
}

DECLARATION = re.compile(r"^TOVRA_MEDIA_API\s+([^\n(]+?)\s*\b(dxlib_\w+)\((.*?)\);\s*/\*\s*(.*?)\s*\*/", re.S | re.M)
FAMILY = re.compile(r"/\* ---- (.+?) -+ \*/")
LABEL = re.compile(r"^([A-Z][\w -]*?)(?:\s\([^)]*\))?:\s")


class Function:
    def __init__(self, family, returns, name, parameters, comment):
        self.family = family
        self.returns = " ".join(returns.split())
        self.name = name
        self.parameters = [" ".join(p.split()) for p in parameters.split(",")]
        self.comment = " ".join(comment.split())


def escape(text):
    """Text for a roff line: backslashes and minus signs kept as typed, and no
    line that starts like a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def sentence(text):
    text = text[0].upper() + text[1:]
    return text if text.endswith(".") else text + "."


def read_header(path):
    with open(path, encoding="utf-8") as handle:
        source = handle.read()
    opening = re.match(r"/\*\n(.*?)\n \*/", source, re.S)
    if not opening:
        sys.exit(f"{path}: no opening comment")
    lines = [line[3:] if line.startswith(" * ") else line[2:] for line in opening.group(1).split("\n")]
    paragraphs, current = [], []
    for line in lines + [""]:
        if line.strip():
            current.append(line)
        elif current:
            paragraphs.append(current)
            current = []
    version = ".".join(
        re.search(rf"#define TOVRA_MEDIA_VERSION_{part} (\d+)", source).group(1) for part in ("MAJOR", "MINOR", "PATCH")
    )
    functions = []
    families = [(match.start(), match.group(1)) for match in FAMILY.finditer(source)]
    for match in DECLARATION.finditer(source):
        family = [name for start, name in families if start < match.start()][-1]
        functions.append(Function(family, *match.groups()))
    return paragraphs, functions, version


def labelled(paragraphs):
    """The paragraphs that start with a label ("Sounds: ..."), by label."""
    found = {}
    for paragraph in paragraphs:
        match = LABEL.match("\n".join(paragraph))
        if match:
            found[match.group(1)] = paragraph
    return found


def depth(line):
    return len(line) - len(line.lstrip())


def verbatim(lines, column):
    return [".nf"] + [escape(line[column:]) for line in lines] + [".fi"]


def indented(block):
    """An indented block of the opening comment: a list of entries (a tag at
    depth 2, its description on the same line and below it, and what is
    indented deeper laid out as it is), or a line or two of code."""
    if all(depth(line) == 2 for line in block):
        return [".RS"] + verbatim(block, 2) + [".RE"]
    out = []
    for line in block:
        if depth(line) == 2:
            tag, _, description = re.match(r"  (\S+)(\s*)(.*)", line).groups()
            column = len(line) - len(description) if description else None
            out += [".TP", f".B {escape(tag)}"]
            deeper = []
            if description:
                out.append(escape(description))
            continue
        if column is None:
            column = depth(line)
        if depth(line) > column:
            deeper.append(line)
            continue
        if deeper:
            out += verbatim(deeper, column)
            deeper = []
        out.append(escape(line.strip()))
    if deeper:
        out += verbatim(deeper, column)
    return out


def prose(lines):
    """Lines of the opening comment in roff: running text, and the blocks that
    the comment indents."""
    out, block = [], []
    for line in lines + [""]:
        if depth(line) >= 2 and line.strip():
            block.append(line)
            continue
        if block:
            out += indented(block)
            block = []
        if line.strip():
            out.append(escape(line.strip()))
    return out


def note(paragraph):
    """A labelled paragraph: its label in bold, then the paragraph."""
    text = "\n".join(paragraph)
    match = LABEL.match(text)
    # What stands between the label and its colon, such as "(read by ...)".
    aside = " ".join(text[len(match.group(1)) : match.end()].split())
    aside = aside if aside == ":" else " " + aside
    label = f"\\fB{escape(match.group(1))}\\fP{escape(aside)}"
    body = prose(text[match.end() :].split("\n"))
    if body[0].startswith("."):
        return [label] + body
    return [f"{label} {body[0]}"] + body[1:]


def declaration(function):
    """The declaration as the synopsis shows it, parameters in italics and
    wrapped under the opening parenthesis."""
    head = f"{escape(function.returns)} \\fB{escape(function.name)}\\fP("
    width = len(function.returns) + len(function.name) + 2
    lines, line, length = [], head, width
    for index, parameter in enumerate(function.parameters):
        named = re.match(r"(.*?\(\*)(\w+)(\).*)$", parameter) or re.match(r"(.*?)(\w+)()$", parameter)
        before, name, after = named.groups() if parameter != "void" else (parameter, "", "")
        shown = escape(before) + (f"\\fI{escape(name)}\\fP" if name else "") + escape(after)
        shown += ", " if index < len(function.parameters) - 1 else ");"
        if length + len(parameter) + 2 > 72 and line != head:
            lines.append(line.rstrip())
            line, length = " " * width, width
        line += shown
        length += len(parameter) + 2
    lines.append(line)
    return lines


def title(name, version):
    """The page's heading. Identifiers are long and full of underscores:
    lines are set ragged and words are never hyphenated."""
    return [
        "'\\\" -*- coding: UTF-8 -*-",
        f'.TH {name.upper()} 3 "" "tovra_media {version}" "tovra_media manual"',
        ".ad l",
        ".nh",
    ]


LIBRARY = [
    ".SH LIBRARY",
    "tovra_media (\\fI\\-ltovra_media\\fP; pkg\\-config module \\fItovra_media\\fP)",
]


def summary(comment):
    """The NAME line's part: the comment up to its first semicolon."""
    first = comment.split(";")[0].strip().rstrip(".")
    return first[0].lower() + first[1:] if first[1:2].islower() else first


def function_page(function, functions, notes, version):
    page = title(function.name, version)
    page += [".SH NAME", f"{escape(function.name)} \\- {escape(summary(function.comment))}"]
    page += LIBRARY
    page += [".SH SYNOPSIS", ".nf", ".B #include <tovra_media.h>", ".PP"] + declaration(function) + [".fi"]
    page += [".SH DESCRIPTION", escape(sentence(function.comment))]
    for label in FAMILY_NOTES[function.family]:
        page += [".PP"] + note(notes[label])
    others = [other.name for other in functions if other.family == function.family and other is not function]
    page += [".SH SEE ALSO", ".BR tovra_media (3)" + ("," if others else "")]
    page += [f".BR {other} (3)" + ("," if index < len(others) - 1 else "") for index, other in enumerate(others)]
    return page


def library_page(paragraphs, functions, version):
    page = title("tovra_media", version)
    page += [".SH NAME", "tovra_media \\- the game's media library: window, pictures, Japanese text, input, sound, files"
             " and network"]
    page += LIBRARY
    page += [".SH SYNOPSIS", ".nf", ".B #include <tovra_media.h>", ".PP",
             "cc program.c $(pkg\\-config \\-\\-cflags \\-\\-libs tovra_media)", ".fi"]
    page += [".SH DESCRIPTION"]
    # The first paragraph is the header's title, which NAME gives.
    for index, paragraph in enumerate(paragraphs[1:]):
        if index > 0:
            page.append(".PP")
        page += note(paragraph) if LABEL.match("\n".join(paragraph)) else prose(paragraph)
    page += [".SH FUNCTIONS"]
    for family in FAMILY_NOTES:
        names = [function.name for function in functions if function.family == family]
        page += [f".SS {family}"] + [f".BR {name} (3)" + ("," if i < len(names) - 1 else "") for i, name in enumerate(names)]
    return page


def main():
    header, folder = sys.argv[1:3]
    paragraphs, functions, version = read_header(header)
    notes = labelled(paragraphs)
    families = {function.family for function in functions}
    if families != set(FAMILY_NOTES):
        sys.exit(f"{header}: families {sorted(families)}, the script knows {sorted(FAMILY_NOTES)}")
    for labels in FAMILY_NOTES.values():
        for label in labels:
            if label not in notes:
                sys.exit(f"{header}: the opening comment has no paragraph '{label}: ...'")

    target = os.path.join(folder, "man3")
    os.makedirs(target, exist_ok=True)
    pages = {"tovra_media.3": library_page(paragraphs, functions, version)}
    for function in functions:
        pages[f"{function.name}.3"] = function_page(function, functions, notes, version)
    for stale in set(os.listdir(target)) - set(pages):
        os.remove(os.path.join(target, stale))
    for name, lines in pages.items():
        with open(os.path.join(target, name), "w", encoding="utf-8") as handle:
            handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
