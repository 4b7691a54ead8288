#!/usr/bin/env python3
"""Checks that the library keeps no state in statics but those listed here.

usage: tools/check_static_storage.py [--complete] FILE...

FILE is the shared library, a static library or an object file; their
symbol tables (objdump -t) name every object of static storage with state:
writable data, zero-filled data and thread-local data, a function's static
as much as a namespace's. Constants (read-only data, tables of pointers
fixed at load time) and what the compiler adds of its own are left out;
a function's static is named once, not again for its guard variable.

Every family's state belongs to the owner (core::Library) and comes up and
goes down in its order (media/platform/README.md); the few statics that
cannot be there are in LISTED with their reason. Any other is an error.
With --complete, a listed one that the files do not hold is an error too,
so that the list stays true.

It prints every static that breaks the rule and exits 1 when there is one.
"""

import re
import subprocess
import sys

LISTED = {
    "tovra::platform::core::library()::instance":
        "the owner itself, made on first use and destroyed at exit after everything it owns",
    "tovra::platform::core::(anonymous namespace)::libraryGone":
        "tells a call that comes after the owner's destruction (a program's static destructor) that it is gone",
    "tovra::platform::log::(anonymous namespace)::state()::log":
        "the log outlives the owner, whose destructors and a program's exit handlers still write to it",
    "tovra::platform::log::(anonymous namespace)::lastFailureLine":
        "the reason of the calling thread's last failure is the thread's own, as errno is, and outlives the session that failed",
    "tovra::platform::fonts::matchFace(std::basic_string_view<char, std::char_traits<char> >)::initialised":
        "fontconfig's configuration is the process's own (FcInit), loaded once; this says whether it was",
    "tovra::platform::signals::(anonymous namespace)::arrived":
        "set by a signal handler, which takes no pointer and may touch only a sig_atomic_t",
    "tovra::platform::signals::(anonymous namespace)::caught":
        "signal dispositions are the process's: which of them the library took, to give back",
    "tovra::platform::signals::(anonymous namespace)::previous":
        "signal dispositions are the process's: those the library's handlers replaced, to give back",
    "tovra::platform::signals::(anonymous namespace)::beforeIgnored":
        "signal dispositions are the process's: SIGPIPE's and SIGXFSZ's before the library ignored them, to give back",
    "tovra::platform::signals::(anonymous namespace)::ignored":
        "signal dispositions are the process's: which of SIGPIPE and SIGXFSZ the library ignored, to give back",
    "tovra::platform::video::x11::(anonymous namespace)::current":
        "Xlib calls its handlers with no pointer of ours: the session's watch of its window, which the video system owns",
    "tovra::platform::video::x11::(anonymous namespace)::xlibErrorHandler":
        "Xlib's handlers are the process's and SDL calls ours while its video lives: the one ours replaced",
    "tovra::platform::video::x11::(anonymous namespace)::xextMissingExtensionHandler":
        "Xlib's handlers are the process's and SDL calls ours while its video lives: the one ours replaced",
}

# address, flags (7 columns), section, size, name
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+\s+(?:\.hidden\s+)?(.+)$")
STATEFUL_SECTION = re.compile(r"^\.(bss|data|tbss|tdata)(\..*)?$")
CONSTANT_SECTION = re.compile(r"^\.data\.rel\.ro(\..*)?$")
GUARD = "guard variable for "


def demangled(names):
    """The names as C++ spells them, by c++filt, in the same order."""
    run = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True, text=True, check=True)
    return run.stdout.splitlines()


def statics(path):
    """The names of the objects of static storage with state in path."""
    listing = subprocess.run(["objdump", "-t", path], capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit(f"check_static_storage: objdump cannot read {path}:\n{listing.stderr}")
    mangled = []
    for line in listing.stdout.splitlines():
        match = SYMBOL.match(line)
        if not match:
            continue
        flags, section, name = match.groups()
        if not STATEFUL_SECTION.match(section) or CONSTANT_SECTION.match(section):
            continue
        # objdump marks a thread-local object by its section alone.
        if "O" not in flags and not section.startswith((".tbss", ".tdata")):
            continue
        # clang splits an array or a structure into pieces named NAME.0,
        # NAME.1: each is the object it came from.
        mangled.append(re.sub(r"^(_Z\S+?)\.\d+$", r"\1", name.strip()))
    names = set()
    for name in demangled(mangled) if mangled else []:
        if name.startswith(GUARD):
            name = name[len(GUARD) :]
        # The toolchain's own (__dso_handle, DW.ref.__gxx_personality_v0,
        # sanitizers' descriptions) and the linker's labels.
        if name.startswith(("_", ".", "DW.ref.", "completed.")):
            continue
        names.add(name)
    return names


def main(arguments):
    complete = "--complete" in arguments
    files = [argument for argument in arguments if argument != "--complete"]
    if not files:
        print(__doc__, file=sys.stderr)
        return 2
    found = set()
    for path in files:
        found |= statics(path)
    problems = [f"  {name}: not listed; give it to the owner (core::Library), or list it with its reason"
                for name in sorted(found - LISTED.keys())]
    if complete:
        problems += [f"  {name}: listed but not found; take it off LISTED" for name in sorted(LISTED.keys() - found)]
    print(f"{len(found)} objects of static storage with state, {len(found & LISTED.keys())} of them listed:")
    for name in sorted(found & LISTED.keys()):
        print(f"  {name}: {LISTED[name]}")
    if problems:
        print("Statics against the rule (media/platform/README.md):")
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
