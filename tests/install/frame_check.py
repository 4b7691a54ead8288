"""Checks a captured frame: a 24-bit BMP of the expected size in which
something was drawn (more than one colour).

    frame_check.py FILE WIDTH HEIGHT
"""
import struct
import sys


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] != b"BM":
        sys.exit(f"{path} is no BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    found_width, found_height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if (found_width, abs(found_height), bits) != (width, height, 24):
        sys.exit(f"{path} is {found_width}x{found_height} at {bits} bits, not {width}x{height} at 24")
    row = (width * 3 + 3) // 4 * 4
    colours = {data[offset + y * row + x * 3: offset + y * row + x * 3 + 3] for y in range(height) for x in range(width)}
    if len(colours) < 2:
        sys.exit(f"{path} is one flat colour: nothing was drawn")
    print(f"{path}: {width}x{height}, {len(colours)} colours")


main()
