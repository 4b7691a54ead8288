"""Renders every picture of the game into assets/ (see render.sh)."""

import os
import sys

from art import save

import cards
import icon
import scenery
import ui

MODULES = [icon, ui, scenery, cards]


def main():
    root = sys.argv[1]
    for module in MODULES:
        for relative, picture in module.pictures():
            path = save(picture, root, relative)
            print(f"{relative}: {picture.size[0]}x{picture.size[1]} {picture.mode}")


if __name__ == "__main__":
    main()
