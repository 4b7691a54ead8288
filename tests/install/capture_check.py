"""Checks what a headless run captured.

    capture_check.py frame FILE WIDTH HEIGHT
        a 24-bit BMP of that size in which something was drawn (more than
        one colour)
    capture_check.py sound FILE
        a WAVE file of 16-bit samples that are not all silence
"""
import struct
import sys
import wave


def check_frame(path, width, height):
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] != b"BM":
        sys.exit(f"{path} is no BMP file")
    (offset,) = struct.unpack_from("<I", data, 10)
    found_width, found_height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if (found_width, abs(found_height), bits) != (width, height, 24):
        sys.exit(f"{path} is {found_width}x{found_height} at {bits} bits, not {width}x{height} at 24")
    row = (width * 3 + 3) // 4 * 4
    colours = {
        data[offset + y * row + x * 3 : offset + y * row + x * 3 + 3] for y in range(height) for x in range(width)
    }
    if len(colours) < 2:
        sys.exit(f"{path} is one flat colour: nothing was drawn")
    print(f"{path}: {width}x{height}, {len(colours)} colours")


def check_sound(path):
    with wave.open(path, "rb") as file:
        if file.getsampwidth() != 2:
            sys.exit(f"{path} holds {8 * file.getsampwidth()}-bit samples, not 16")
        frames = file.readframes(file.getnframes())
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    loudest = max((abs(sample) for sample in samples), default=0)
    if loudest == 0:
        sys.exit(f"{path} is silent")
    print(f"{path}: {len(samples)} samples, the loudest {loudest}")


if sys.argv[1] == "frame":
    check_frame(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
else:
    check_sound(sys.argv[2])
