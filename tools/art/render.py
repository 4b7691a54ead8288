"""Renders every picture of the game into assets/ (see render.sh) and checks
the places of each interface picture that the game's scenes rely on."""

import sys

from art import BLACK, WHITE, rgb565, save

import cards
import icon
import scenery
import ui

MODULES = [icon, ui, scenery, cards]

# (picture, key, points that must be the key, points that must be drawn)
LAYOUT = [
    # Inside shows the card; name plate x 24..300, y 2..28; AP plate x 60..148
    # and HP plate x 164..252, y 211..235.
    ("image/card_frame.png", WHITE, [(160, 120), (40, 60), (280, 190)],
     [(24, 3), (300, 27), (32, 15), (60, 211), (148, 235), (164, 211), (252, 235), (2, 120), (317, 120)]),
    # Panel centres are flat and drawn, their outer corners keyed; both bars
    # fill their 32x32 cells.
    ("image/system_frame.png", WHITE, [(0, 0), (47, 47), (48, 0), (100, 40)],
     [(24, 24), (72, 24), (8, 24), (24, 8), (96, 0), (127, 31), (128, 0), (159, 31)]),
    # The overlay lets the coloured strips show through; the lower strip has
    # the icon's socket at x 56..80, y 4..28.
    ("image/system_battle.png", BLACK, [(0, 0), (160, 20), (0, 127)],
     [(160, 48), (160, 80), (160, 112), (57, 101), (79, 123)]),
    ("image/attr.png", WHITE, [(0, 0), (71, 23), (24, 0)], [(12, 12), (36, 12), (60, 12)]),
    ("image/title_button.png", WHITE, [(0, 0), (319, 31)], [(160, 16), (20, 16), (300, 16)]),
    ("image/boss.png", WHITE, [(0, 0), (899, 0)], [(450, 200), (450, 650)]),
]


def check(pictures):
    faults = []
    for relative, key, keyed_points, drawn_points in LAYOUT:
        pixels = pictures[relative].load()
        faults += [f"{relative} {point}: not the key" for point in keyed_points if pixels[point] != key]
        faults += [f"{relative} {point}: not drawn" for point in drawn_points if rgb565(pixels[point]) == rgb565(key)]
    return faults


def main():
    root = sys.argv[1]
    pictures = {}
    for module in MODULES:
        for relative, picture in module.pictures():
            save(picture, root, relative)
            pictures[relative] = picture
            if isinstance(picture, str):
                print(f"{relative}: scalable")
            else:
                print(f"{relative}: {picture.size[0]}x{picture.size[1]} {picture.mode}")
    faults = check(pictures)
    for fault in faults:
        print(fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
