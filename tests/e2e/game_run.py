#!/usr/bin/env python3
"""Runs tovra_game headless in a scratch working directory and checks what it did.

usage: game_run.py GAME ASSETS CASE [--data FIXTURE.xml | --no-data] [--script S] [--seed N] [--status N]
                   [--packed | --pad joystick|controller | --every-frame-composed]

The scratch directory holds the real pictures of ASSETS (a symlink, or with
--packed the folder packed into image.zip, whose run's captures must then match
an unpacked run's byte for byte) and a card database: the real one, FIXTURE.xml (kept in UTF-8 here, written in code page
932 as the game reads it), or none at all. With --every-frame-composed the
captures must match, byte for byte, those of a run that composes every draw as
it is made (TOVRA_MEDIA_FRAME_SKIP=0) instead of leaving repeated frames and
frames nobody sees uncomposed. Beside this script:

  CASE.script    the input script (TOVRA_MEDIA_SCRIPT), or --script S; captures
                 land in the scratch directory
  CASE.expected  the console transcript, line by line; a line "@card-pictures"
                 stands for the picture of every hero of the database in use
  CASE.pixels    optional: "CAPTURE X Y = SOURCE" (the capture shows that
                 colour), where a SOURCE is "PICTURE PX PY" (that pixel of the
                 picture) or "#RRGGBB", optionally followed by "@ ALPHA over
                 SOURCE" (drawn at that opacity over it), which may repeat for
                 a layer that was itself drawn over another; lines that
                 start with # are comments

With --pad KIND the script's keys (Return and the arrows) are pressed on pad
1 instead, a plain joystick or a game controller: its first button and its
directions. The console must be the same, and every capture the keyboard run's
to the byte.

The program must return --status (default 0).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The back buffer is RGB565: a channel keeps 5 or 6 bits, and blends round.
TOLERANCE = {"copy": 8, "blend": 12}


def fail(message, output=None):
    print("FAIL: " + message)
    if output is not None:
        print("--- stdout:\n" + output[0] + "--- stderr:\n" + output[1])
    sys.exit(1)


def read_png(path):
    """The pixels of an 8-bit RGB, RGBA or palette PNG as rows of (r, g, b) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace or colour not in (2, 3, 6):
        fail(path + ": only 8-bit, non-interlaced RGB, RGBA or palette pictures are read here")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        if colour == 3:
            rows.append([palette[index] for index in line])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return rows


def read_bmp(path):
    """The pixels of a 24-bit BMP as rows of (r, g, b), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        fail(path + " is not a BMP")
    offset = struct.unpack("<I", data[10:14])[0]
    width, height = struct.unpack("<ii", data[18:26])
    bits = struct.unpack("<H", data[28:30])[0]
    if bits != 24:
        fail(path + " is not a 24-bit BMP")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x]) for x in range(width)])
    return rows if height < 0 else rows[::-1]


def card_pictures(xml_bytes):
    """The "file" of each hero's "image" element, in file order."""
    text = xml_bytes.decode("cp932")
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    pictures = []
    for hero in re.findall(r"<hero\b.*?</hero>", text, flags=re.S):
        match = re.search(r'<image\b[^>]*\bfile="([^"]*)"', hero)
        if match:
            pictures.append(match.group(1))
    return pictures


def check_transcript(case, actual, pictures, output):
    with open(os.path.join(HERE, case + ".expected"), encoding="utf-8") as f:
        expected = []
        for line in f.read().splitlines():
            expected += pictures if line == "@card-pictures" else [line]
    lines = actual.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        fail("the console does not end with a line end", output)
    for number, (want, got) in enumerate(zip(expected, lines), start=1):
        if want != got:
            fail("console line %d is %r, expected %r" % (number, got, want), output)
    if len(lines) != len(expected):
        fail("the console has %d lines, expected %d" % (len(lines), len(expected)), output)


def check_pixels(case, scratch, assets):
    path = os.path.join(HERE, case + ".pixels")
    if not os.path.exists(path):
        return 0
    images = {}

    def image(name, loader):
        if name not in images:
            images[name] = loader(name)
        return images[name]

    def colour(words, where):
        """The colour of the SOURCE at the start of words, and the words after it."""
        if words[0].startswith("#"):
            return tuple(int(words[0][i:i + 2], 16) for i in (1, 3, 5)), words[1:]
        picture, px, py = words[:3]
        source = image(os.path.join(assets, picture), read_png)[int(py)][int(px)]
        if source == (255, 255, 255) or source == (0, 0, 0):
            fail("%s: the sample %s %s of %s is a key colour" % (where, px, py, picture))
        return source, words[3:]

    checked = 0
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            where = "%s.pixels:%d" % (case, number)
            capture, x, y, _ = words[:4]
            shown = image(os.path.join(scratch, capture), read_bmp)[int(y)][int(x)]
            layers = []
            rest = words[4:]
            while True:
                source, rest = colour(rest, where)
                if not rest:
                    break
                _, alpha, _ = rest[:3]
                layers.append((source, int(alpha)))
                rest = rest[3:]
            # The bottom layer first: each one above is blended over what lies below it.
            expected = source
            for above, a in reversed(layers):
                expected = tuple((s * a + b * (255 - a) + 127) // 255 for s, b in zip(above, expected))
            tolerance = TOLERANCE["blend"] if layers else TOLERANCE["copy"]
            if any(abs(s - e) > tolerance for s, e in zip(shown, expected)):
                fail("%s: %s at (%s, %s) is %s, expected about %s" % (where, capture, x, y, shown, expected))
            checked += 1
    return checked


def lay_out(scratch, args, packed):
    """The pictures and the card database in scratch; the database's card pictures."""
    pictures_folder = os.path.join(args.assets, "image")
    if packed:
        with zipfile.ZipFile(os.path.join(scratch, "image.zip"), "w", zipfile.ZIP_DEFLATED) as archive:
            for folder, _, files in os.walk(pictures_folder):
                for name in sorted(files):
                    path = os.path.join(folder, name)
                    archive.write(path, os.path.relpath(path, pictures_folder))
    else:
        os.symlink(pictures_folder, os.path.join(scratch, "image"))
    if args.no_data:
        return []
    if args.data:
        with open(os.path.join(HERE, args.data), encoding="utf-8") as f:
            xml = f.read().encode("cp932")
    else:
        with open(os.path.join(args.assets, "xml", "data.xml"), "rb") as f:
            xml = f.read()
    os.mkdir(os.path.join(scratch, "xml"))
    with open(os.path.join(scratch, "xml", "data.xml"), "wb") as f:
        f.write(xml)
    return card_pictures(xml)


def pad_script(script, kind):
    """The script with its key presses made on pad 1 of that kind."""
    lines = ["1 joypad-connect" + (" controller" if kind == "controller" else "")]
    for line in script.splitlines():
        words = line.split()
        if len(words) == 4 and words[1] == "key":
            frame, _, key, state = words
            if key == "return":
                line = "%s joypad-button 1 1 %s" % (frame, state)
            elif key in ("up", "down", "left", "right"):
                line = "%s joypad-direction 1 %s" % (frame, key if state == "down" else "none")
            else:
                fail("no pad press stands for key %s" % key)
        lines.append(line)
    return "\n".join(lines) + "\n"


def run_game(scratch, args, pad=None, variables=None):
    """The program's console output and error output, once it has returned --status."""
    script = os.path.join(HERE, args.script or args.case + ".script")
    if pad:
        with open(script) as f:
            text = pad_script(f.read(), pad)
        script = os.path.join(scratch, "pad.script")
        with open(script, "w") as f:
            f.write(text)
    environment = dict(os.environ, TOVRA_MEDIA_HEADLESS="1", SDL_VIDEODRIVER="dummy",
                       SDL_AUDIODRIVER="dummy", TOVRA_MEDIA_SEED=args.seed, TOVRA_MEDIA_SCRIPT=script,
                       **(variables or {}))
    try:
        run = subprocess.run([args.game], cwd=scratch, env=environment, capture_output=True, timeout=240)
    except subprocess.TimeoutExpired:
        fail("the program did not end within 240 seconds")
    output = (run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace"))
    if run.returncode != args.status:
        fail("the program returned %d, expected %d" % (run.returncode, args.status), output)
    if "Tovra Error" in output[0]:
        fail("a resource was reported as not released", output)
    return output


def check_same_captures(run, reference, what):
    """Every capture of the run is the reference run's (the what run) to the byte; their number."""
    names = sorted(name for name in os.listdir(reference) if name.endswith(".bmp"))
    if not names:
        fail("the %s run captured nothing" % what)
    run_names = sorted(name for name in os.listdir(run) if name.endswith(".bmp"))
    if run_names != names:
        fail("the run captured %s, the %s run %s" % (run_names, what, names))
    for name in names:
        with open(os.path.join(run, name), "rb") as a, open(os.path.join(reference, name), "rb") as b:
            if a.read() != b.read():
                fail("%s differs between the run and the %s run" % (name, what))
    return len(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("assets")
    parser.add_argument("case")
    parser.add_argument("--data")
    parser.add_argument("--no-data", action="store_true")
    parser.add_argument("--script")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--status", type=int, default=0)
    compared = parser.add_mutually_exclusive_group()
    compared.add_argument("--packed", action="store_true",
                          help="pack the pictures into image.zip, and compare the captures with an unpacked run")
    compared.add_argument("--pad", choices=["joystick", "controller"],
                          help="press pad 1 for the keys, and compare the captures with a run on the keys")
    compared.add_argument("--every-frame-composed", action="store_true",
                          help="compare the captures with a run that composes every draw as it is made")
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="tovra_e2e.")
    reference = tempfile.mkdtemp(prefix="tovra_e2e.") if args.packed or args.pad or args.every_frame_composed else None
    try:
        pictures = lay_out(scratch, args, args.packed)
        output = run_game(scratch, args, args.pad)
        check_transcript(args.case, output[0], pictures, output)
        pixels = check_pixels(args.case, scratch, args.assets)
        same = ""
        if reference:
            what = "unpacked" if args.packed else "on the keys" if args.pad else "every-frame-composed"
            lay_out(reference, args, False)
            reference_output = run_game(reference, args, None,
                                        {"TOVRA_MEDIA_FRAME_SKIP": "0"} if args.every_frame_composed else None)
            check_transcript(args.case, reference_output[0], pictures, reference_output)
            same = ", %d captures as %s" % (check_same_captures(scratch, reference, what), what)
        print("PASS: %s: exit %d, %d console lines, %d pixels%s" % (args.case, args.status,
                                                                    output[0].count("\n"), pixels, same))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if reference:
            shutil.rmtree(reference, ignore_errors=True)


if __name__ == "__main__":
    main()
