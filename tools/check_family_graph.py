#!/usr/bin/env python3
"""Checks that the families of media/ include each other only downwards.

usage: tools/check_family_graph.py [SOURCE_ROOT]

SOURCE_ROOT is the folder that holds media/ (default: this tree's root).

A family is media/*.cpp and media/*.h (exports), media/text/ (text), or one
first-level folder of media/platform/ with its sub-folders; files directly in
media/platform/ belong to core. An edge is a quoted #include of a file of
another family, quoted or in angle brackets (which the compiler looks up in
the include roots alone); every file under media/ is read, whatever its
suffix, and a folder of media/ that no family owns is an error. LAYERS below says which family sits where: an edge may go to
the same layer or lower, never higher; within a layer the edges must form no
cycle; a family in SELF_CONTAINED includes no other family.

It prints the family graph, then every edge that breaks a rule with each
include that makes it, and exits 1 when there is one.
"""

import os
import re
import sys

# Highest first. A folder of media/platform/ that is in no layer is an error,
# so that a new family is placed deliberately rather than passing unchecked.
LAYERS = [
    ("exports", ["exports"]),
    ("core", ["core"]),
    ("devices", ["audio", "fonts", "images", "input", "net", "resources", "script", "signals", "video"]),
    ("leaves", ["common", "compositor", "files", "handles", "log", "text", "time"]),
]
# Shared by everything, so it must stay free to be used from anywhere.
SELF_CONTAINED = {"common"}

# Folders of media/ that hold no family's code: the public C header (which
# belongs to no family) and the build's scripts.
OUTSIDE_FAMILIES = {"include", "cmake"}
# The folders the library's sources name their includes from, besides their
# own folder; media/include/ is the public C header, which belongs to no
# family.
INCLUDE_ROOTS = ["media", "media/include"]
USAGE = "usage: tools/check_family_graph.py [SOURCE_ROOT]"
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')

LAYER_OF = {family: rank for rank, (_, families) in enumerate(LAYERS) for family in families}
LAYER_NAME = {family: name for name, families in LAYERS for family in families}


def family_of(path):
    """The family of a path relative to the source root, None outside the
    families, or the folder itself ("media/util") for a folder of media/
    that no family owns."""
    parts = path.split("/")
    if parts[0] != "media" or len(parts) < 2:
        return None
    if len(parts) == 2:
        return "exports"
    if parts[1] == "text":
        return "text"
    if parts[1] == "platform":
        return "core" if len(parts) == 3 else parts[2]
    if parts[1] in OUTSIDE_FAMILIES:
        return None
    return "media/" + parts[1]


def resolve(root, including, name, quoted):
    """The path (relative to root) that an include names, searched as the
    compiler does: the including file's folder first (quoted includes only),
    then the include roots. A platform/ or text/ name that is not there yet
    still names its family."""
    for folder in ([os.path.dirname(including)] if quoted else []) + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    if name.startswith(("platform/", "text/")):
        return os.path.normpath(os.path.join("media", name))
    return None


def source_files(root):
    for folder, subfolders, files in os.walk(os.path.join(root, "media")):
        subfolders.sort()
        for file in sorted(files):
            yield os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")


def collect_edges(root):
    """{(from, to): [(file, line, include name)]} and the families seen."""
    edges = {}
    families = set()
    for path in source_files(root):
        source_family = family_of(path)
        if source_family is None:
            continue
        families.add(source_family)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1) or match.group(2)
                target = resolve(root, path, name, quoted=match.group(1) is not None)
                target_family = family_of(target) if target else None
                if target_family is None or target_family == source_family:
                    continue
                families.add(target_family)
                edges.setdefault((source_family, target_family), []).append((path, number, name))
    return edges, families


def cycles(families, edges):
    """The strongly connected components of more than one family (Tarjan)."""
    successors = {family: sorted(to for (origin, to) in edges if origin == family) for family in families}
    index, lowlink, on_stack, stack, components = {}, {}, set(), [], []

    def visit(family):
        index[family] = lowlink[family] = len(index)
        stack.append(family)
        on_stack.add(family)
        for successor in successors[family]:
            if successor not in index:
                visit(successor)
                lowlink[family] = min(lowlink[family], lowlink[successor])
            elif successor in on_stack:
                lowlink[family] = min(lowlink[family], index[successor])
        if lowlink[family] == index[family]:
            component = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.add(member)
                if member == family:
                    break
            if len(component) > 1:
                components.append(component)

    for family in sorted(families):
        if family not in index:
            visit(family)
    return components


def family_order(family):
    return (LAYER_OF.get(family, len(LAYERS)), family)


def print_graph(families, edges):
    print("Family graph (family -> the families it includes), highest layer first:")
    for family in sorted(families, key=family_order):
        targets = sorted((to for (origin, to) in edges if origin == family), key=family_order)
        print(f"  {family} -> {', '.join(targets) if targets else '(none)'}")


def include_lines(origin, to, reason, edges, indent="  "):
    return [f'{indent}{origin} -> {to} ({reason}): {path}:{number} includes "{name}"'
            for path, number, name in edges[(origin, to)]]


def edge_order(edge):
    return (family_order(edge[0]), family_order(edge[1]))


def violations(families, edges):
    """The lines that name every family out of place and every include
    against the allowed direction."""
    lines = []
    for family in sorted(families - LAYER_OF.keys()):
        if family.startswith("media/"):
            lines.append(f"  {family}/ belongs to no family; move its files into one of media/platform/ or media/text/")
        else:
            lines.append(f"  {family}: media/platform/{family}/ is in no layer; place it in LAYERS in tools/check_family_graph.py")
    placed = sorted((edge for edge in edges if edge[0] in LAYER_OF and edge[1] in LAYER_OF), key=edge_order)
    for origin, to in placed:
        if origin in SELF_CONTAINED:
            lines += include_lines(origin, to, f"{origin} includes no other family", edges)
        elif LAYER_OF[to] < LAYER_OF[origin]:
            lines += include_lines(origin, to, "back edge", edges)
    same_layer = [edge for edge in placed if LAYER_OF[edge[0]] == LAYER_OF[edge[1]]]
    components = cycles(families & LAYER_OF.keys(), same_layer)
    for component in sorted(components, key=lambda members: min(map(family_order, members))):
        members = sorted(component, key=family_order)
        lines.append(f"  cycle in the {LAYER_NAME[members[0]]} layer among {', '.join(members)}:")
        for origin, to in same_layer:
            if origin in component and to in component:
                lines += include_lines(origin, to, "cycle", edges, indent="    ")
    return lines


def main(argv):
    if len(argv) > 2:
        print(USAGE, file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if not os.path.isdir(os.path.join(root, "media")):
        print(f"check_family_graph: no media/ folder in {root}", file=sys.stderr)
        return 2

    edges, families = collect_edges(root)
    print_graph(families, edges)
    lines = violations(families, edges)
    if not lines:
        print("No back edge and no cycle.")
        return 0
    print("Includes against the allowed direction (media/platform/README.md):")
    print("\n".join(lines))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
