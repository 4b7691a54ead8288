#!/usr/bin/env python3
"""Writes the library's manual pages from its public header.

usage: manpages.py HEADER CHANGELOG EXAMPLES FOLDER

FOLDER/man3/ receives one page per function that the header declares (its
declaration, its comment, its entry in the header's list of contracts and
what the header's opening comment says of its family), tovra_media.3 (the
opening comment itself and every function by family), tovra_media_constants.3
(every data export and its compile-time twin) and, for each data export, a
page that sources that one, so that man finds it by name. Pages of names that
are no longer declared are removed. Every page is dated with the latest entry
of the Debian CHANGELOG; EXAMPLES is the folder the examples are installed in.
"""

import email.utils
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
    "The library itself": [],
}

# The examples (of the source's examples/ folder) that show each family at
# work; none shows some. An example that is not there stops the script.
FAMILY_EXAMPLES = {
    "Window and screen": ["window.c"],
    "Blend and colour": ["window.c"],
    "Time and random": [],
    "Images": ["window.c", "archive.c"],
    "Fonts": ["window.c"],
    "Input": ["input.c"],
    "Sound": ["sound.c", "archive.c"],
    "Files and archives": ["archive.c", "make_archive.c"],
    "Network": ["echo.c"],
    "The library itself": ["archive.c"],
}
# What each installed example shows, for tovra_media(3).
EXAMPLE_SUMMARIES = [
    ("window.c", "a window with a picture and Japanese text"),
    ("input.c", "the keyboard, the mouse and joypads"),
    ("sound.c", "a sound played on a key and panned with the mouse"),
    ("echo.c", "a TCP server and a client in one program"),
    ("archive.c", "a picture and a sound read from a zip archive enciphered with a key, and why a load failed"),
    ("make_archive.c", "the archive that archive.c reads, made with libzip"),
]
EXAMPLES_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")

# The sections of an entry in the header's list of contracts, by label.
CONTRACT_LABELS = ("Parameters", "Returns", "Errors", "Notes")
CONTRACTS = "Contracts"

DECLARATION = re.compile(
    r"^TOVRA_MEDIA_API\s+([^\n(]+?)\s*\b((?:dxlib|tovra_media)_\w+)\((.*?)\);\s*/\*\s*(.*?)\s*\*/", re.S | re.M
)
CONSTANT_LIST = re.compile(r"((?:/\*(?:[^*]|\*(?!/))*\*/\n)?)#define TOVRA_MEDIA_\w+_CONSTANTS\(X\) \\\n((?:    X\([^\n]*\n)+)")
CONSTANT = re.compile(r"X\((\w+), (\w+), ([-\w]+)\)")
FAMILY = re.compile(r"/\* ---- (.+?) -+ \*/")
LABEL = re.compile(r"^([A-Z][\w -]*?)(?:\s\([^)]*\))?:\s")


class Function:
    def __init__(self, family, returns, name, parameters, comment):
        self.family = family
        self.returns = " ".join(returns.split())
        self.name = name
        self.parameters = [" ".join(p.split()) for p in parameters.split(",")]
        self.comment = " ".join(comment.split())
        self.contract = {}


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
    conventions = read_contracts(path, source, functions)
    constants = []
    for match in CONSTANT_LIST.finditer(source):
        about = " ".join(re.sub(r"/\*|\*/", "", match.group(1)).split())
        constants.append((about, CONSTANT.findall(match.group(2))))
    return paragraphs + ([conventions] if conventions else []), functions, constants, version


def read_contracts(path, source, functions):
    """Each function's entry of the header's list of contracts: the comment
    that follows the family marker of that name, an entry being the
    function's name alone on a line and its labelled sections indented
    beneath it. An entry for no function, a function without an entry or a
    label the script does not know stops the script."""
    marker = re.search(rf"/\* ---- {CONTRACTS} -+ \*/\n/\*\n(.*?)\n \*/", source, re.S)
    if not marker:
        sys.exit(f"{path}: no list of contracts")
    lines = [line[3:] if line.startswith(" * ") else "" for line in marker.group(1).split("\n")]
    by_name = {function.name: function for function in functions}
    entry, label, preamble = None, None, []
    for line in lines:
        if not line.strip():
            continue
        if entry is None and depth(line) == 0 and not re.fullmatch(r"\w+", line):
            preamble.append(line)
            continue
        if depth(line) == 0:
            if line.strip() not in by_name:
                sys.exit(f"{path}: the contract of {line.strip()}, which the header does not declare")
            entry, label = by_name[line.strip()], None
            continue
        opening = re.match(r"  (\w+):(?: (.*))?$", line)
        if depth(line) == 2 and opening:
            label = opening.group(1)
            if label not in CONTRACT_LABELS or entry is None:
                sys.exit(f"{path}: unknown contract section '{line.strip()}'")
            entry.contract[label] = [opening.group(2)] if opening.group(2) else []
        elif label and depth(line) >= 4:
            entry.contract[label].append(line[4:])
        else:
            sys.exit(f"{path}: a contract line outside any section: '{line.strip()}'")
    for function in functions:
        for required in ("Returns", "Errors"):
            if required not in function.contract:
                sys.exit(f"{path}: the contract of {function.name} has no '{required}:' section")
    return preamble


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


def title(name, version, date):
    """The page's heading. Identifiers are long and full of underscores:
    lines are set ragged and words are never hyphenated."""
    return [
        "'\\\" -*- coding: UTF-8 -*-",
        f'.TH {name.upper()} 3 {date} "tovra_media {version}" "tovra_media manual"',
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


def parameters(lines):
    """A contract's parameters: each item "name: text" (or "a, b: text") on a
    line of its own, its text running on in the lines indented beneath it."""
    out = []
    for line in lines:
        item = re.match(r"(\w+(?:, \w+)*): (.*)", line)
        if depth(line) == 0 and item:
            out += [".TP", ".I " + escape(item.group(1)), escape(item.group(2))]
        elif out:
            out.append(escape(line.strip()))
        else:
            sys.exit(f"a parameter line outside any parameter: '{line.strip()}'")
    return out


def capitalised(lines):
    """A section's lines, its first word starting with a capital."""
    return [lines[0][:1].upper() + lines[0][1:]] + lines[1:]


def examples_line(family, examples):
    names = FAMILY_EXAMPLES[family]
    if not names:
        return f"The examples in \\fI{escape(examples)}\\fP, which \\fBtovra_media\\fP(3) lists."
    shown = " and ".join(f"\\fI{escape(name)}\\fP" for name in names)
    return f"The example{'s' if len(names) > 1 else ''} {shown} in \\fI{escape(examples)}\\fP."


def function_page(function, functions, notes, version, date, examples):
    page = title(function.name, version, date)
    page += [".SH NAME", f"{escape(function.name)} \\- {escape(summary(function.comment))}"]
    page += LIBRARY
    page += [".SH SYNOPSIS", ".nf", ".B #include <tovra_media.h>", ".PP"] + declaration(function) + [".fi"]
    page += [".SH DESCRIPTION", escape(sentence(function.comment))]
    contract = function.contract
    if "Parameters" in contract:
        page += parameters(contract["Parameters"])
    page += [".SH RETURN VALUE"] + prose(capitalised(contract["Returns"]))
    page += [".SH ERRORS"] + prose(capitalised(contract["Errors"]))
    family_notes = [note(notes[label]) for label in FAMILY_NOTES[function.family]]
    own = [prose(capitalised(contract["Notes"]))] if "Notes" in contract else []
    if own or family_notes:
        page.append(".SH NOTES")
        for index, paragraph in enumerate(own + family_notes):
            page += ([".PP"] if index else []) + paragraph
    others = [other.name for other in functions if other.family == function.family and other is not function]
    page += [".SH SEE ALSO", ".BR tovra_media (3)" + ("," if others else "")]
    page += [f".BR {other} (3)" + ("," if index < len(others) - 1 else "") for index, other in enumerate(others)]
    page += [".PP", examples_line(function.family, examples)]
    return page


def constants_page(constants, notes, version, date):
    """Every data export, list by list: its name, its compile-time twin and
    its value."""
    page = title("tovra_media_constants", version, date)
    page += [".SH NAME", "tovra_media_constants \\- the data exports of tovra_media: key codes, text input control"
             " codes, joypad bits, font and sound types"]
    page += LIBRARY
    page += [".SH SYNOPSIS", ".nf", ".B #include <tovra_media.h>", ".PP",
             "extern const int32_t \\fBdxlib_\\fP\\fIname\\fP;",
             "enum { \\fBTOVRA_MEDIA_\\fP\\fINAME\\fP = \\fIvalue\\fP };", ".fi"]
    page += [".SH DESCRIPTION"] + note(notes["Compile-time constants"])
    page += [".PP", "Each data export has a page of its own name that shows this one, such as",
             ".BR dxlib_key_return (3)."]
    for about, entries in constants:
        page += [".SS " + escape(about), ".nf"]
        width = max(len(name) for name, _, _ in entries) + len("dxlib_") + 2
        twin_width = max(len(twin) for _, twin, _ in entries) + len("TOVRA_MEDIA_") + 2
        for name, twin, value in entries:
            page.append(escape(f"dxlib_{name}".ljust(width) + f"TOVRA_MEDIA_{twin}".ljust(twin_width) + value))
        page.append(".fi")
    page += [".SH SEE ALSO", ".BR tovra_media (3),", ".BR dxlib_keyboard_get_all (3),",
             ".BR dxlib_joypad_get_button (3),", ".BR dxlib_font_load (3),", ".BR dxlib_sound_play (3)"]
    return page


def latest_entry_date(changelog):
    """The date of the changelog's latest entry (its first), as YYYY-MM-DD."""
    with open(changelog, encoding="utf-8") as handle:
        for line in handle:
            signed = re.match(r" -- .*?>  (.+)$", line)
            if signed:
                return email.utils.parsedate_to_datetime(signed.group(1)).strftime("%Y-%m-%d")
    sys.exit(f"{changelog}: no signed entry")


def library_page(paragraphs, functions, version, date, examples):
    page = title("tovra_media", version, date)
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
    page += [".SH EXAMPLES", f"Programs to start from are installed in \\fI{escape(examples)}\\fP:"]
    for name, about in EXAMPLE_SUMMARIES:
        page += [".TP", f".I {escape(name)}", escape(about)]
    page += [".SH SEE ALSO", ".BR tovra_media_constants (3),", ".BR pkg\\-config (1)"]
    return page



def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    header, changelog, examples, folder = sys.argv[1:5]
    paragraphs, functions, constants, version = read_header(header)
    date = latest_entry_date(changelog)
    notes = labelled(paragraphs)
    families = {function.family for function in functions}
    if families != set(FAMILY_NOTES):
        sys.exit(f"{header}: families {sorted(families)}, the script knows {sorted(FAMILY_NOTES)}")
    for label in [label for labels in FAMILY_NOTES.values() for label in labels] + ["Compile-time constants"]:
        if label not in notes:
            sys.exit(f"{header}: the opening comment has no paragraph '{label}: ...'")
    shown = {name for names in FAMILY_EXAMPLES.values() for name in names} | {name for name, _ in EXAMPLE_SUMMARIES}
    for name in sorted(shown):
        if not os.path.isfile(os.path.join(EXAMPLES_SOURCE, name)):
            sys.exit(f"examples/{name}, which the pages name, is not there")

    target = os.path.join(folder, "man3")
    os.makedirs(target, exist_ok=True)
    pages = {"tovra_media.3": library_page(paragraphs, functions, version, date, examples)}
    pages["tovra_media_constants.3"] = constants_page(constants, notes, version, date)
    for _, entries in constants:
        for name, _, _ in entries:
            pages[f"dxlib_{name}.3"] = [".so man3/tovra_media_constants.3"]
    for function in functions:
        pages[f"{function.name}.3"] = function_page(function, functions, notes, version, date, examples)
    for stale in set(os.listdir(target)) - set(pages):
        os.remove(os.path.join(target, stale))
    for name, lines in pages.items():
        with open(os.path.join(target, name), "w", encoding="utf-8") as handle:
            handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
