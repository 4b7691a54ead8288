"""Composes mock-ups of the game's scenes from the rendered assets, at the
positions the scenes use, to check that plates, panels and texts line up.
Usage: mockup.py OUTPUT_FOLDER (the pictures are for looking at only)."""

import os
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PROPORTIONAL = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
MONOSPACED = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
WHITE = (255, 255, 255)


def picture(relative, key=WHITE):
    """A game picture as RGBA, the colour key made transparent."""
    with Image.open(os.path.join(ROOT, relative)) as source:
        rgb = source.convert("RGB")
    mask = Image.new("L", rgb.size, 255)
    pixels, marks = rgb.load(), mask.load()
    for y in range(rgb.size[1]):
        for x in range(rgb.size[0]):
            if pixels[x, y] == key:
                marks[x, y] = 0
    result = rgb.convert("RGBA")
    result.putalpha(mask)
    return result


def sprite(screen, image, x, y, width, height, src=(0, 0, None, None), alpha=255):
    sx, sy, sw, sh = src
    sw = sw or image.size[0]
    sh = sh or image.size[1]
    part = image.crop((sx, sy, sx + sw, sy + sh)).resize((width, height), Image.NEAREST)
    if alpha != 255:
        part.putalpha(part.getchannel("A").point(lambda v: v * alpha // 255))
    screen.alpha_composite(part, (x, y))


def panel(screen, image, x, y, columns, rows, src_x=0, alpha=223, cell=16):
    n, m = columns, rows
    pieces = [
        (x, y, cell, cell, 0, 0),
        (x + (n + 1) * cell, y, cell, cell, 2, 0),
        (x, y + (m + 1) * cell, cell, cell, 0, 2),
        (x + (n + 1) * cell, y + (m + 1) * cell, cell, cell, 2, 2),
        (x, y + cell, cell, m * cell, 0, 1),
        (x + (n + 1) * cell, y + cell, cell, m * cell, 2, 1),
        (x + cell, y, n * cell, cell, 1, 0),
        (x + cell, y + (m + 1) * cell, n * cell, cell, 1, 2),
        (x + cell, y + cell, n * cell, m * cell, 1, 1),
    ]
    for dx, dy, w, h, cx, cy in pieces:
        if w and h:
            sprite(screen, image, dx, dy, w, h, (src_x + cx * cell, cy * cell, cell, cell), alpha)


def text(screen, x, y, words, size=16, colour=WHITE, edge=(0, 0, 0), align=0, face=PROPORTIONAL):
    """Text whose top-left (align 0) or top-right (align 2) is (x, y)."""
    font = ImageFont.truetype(face, size)
    draw = ImageDraw.Draw(screen)
    for row, line in enumerate(words.split("\n")):
        width = draw.textlength(line, font=font)
        left = x - width if align == 2 else x
        top = y + row * size
        if edge:
            draw.text((left, top), line, font=font, fill=colour, stroke_width=1, stroke_fill=edge)
        else:
            draw.text((left, top), line, font=font, fill=colour)


def heroes():
    tree = ElementTree.parse(os.path.join(os.path.dirname(os.path.abspath(__file__)), "data.xml.utf8"))
    return [
        {
            "name": hero.get("name"),
            "type": "ABC".index(hero.get("type")),
            "hp": hero.get("hp"),
            "ap": hero.get("ap"),
            "file": hero.find("image").get("file"),
            "salute": hero.find("salute").get("text"),
        }
        for hero in tree.getroot().iter("hero")
    ]


def screen():
    canvas = Image.new("RGBA", (800, 600), (0, 0, 0, 255))
    sprite(canvas, picture("image/background[800x600].png"), 0, 0, 800, 600)
    return canvas


def card(canvas, frame, hero, x, y):
    sprite(canvas, picture(hero["file"]), x, y, 320, 240)
    sprite(canvas, frame, x, y, 320, 240)
    text(canvas, x + 32, y + 7, hero["name"])
    text(canvas, x + 244, y + 215, hero["hp"], align=2)
    text(canvas, x + 140, y + 215, hero["ap"], align=2)


def title():
    canvas = screen()
    sprite(canvas, picture("image/boss.png"), 64, 192, 640, 480, alpha=224)
    sprite(canvas, picture("image/title_button.png"), 256, 416, 320, 32, alpha=224)
    text(canvas, 96, 124, "ミルトバーン", size=64, edge=(64, 64, 64), face=MONOSPACED)
    return canvas


def card_draw(cards):
    canvas = screen()
    card(canvas, picture("image/card_frame.png"), cards[0], 240, 140)
    text(canvas, 256, 432, "あなたのカードを引きます(2枚目)\nEnterキーを押してください")
    text(canvas, 96, 64, "プレイヤー", size=32)
    return canvas


def selection(cards):
    canvas = screen()
    frames = picture("image/system_frame.png")
    for k in range(3):
        panel(canvas, frames, 32, 32 + 144 * k, 18, 6, 48 if k == 0 else 0)
    sprite(canvas, frames, 48, 48, 288, 32, (128, 0, 32, 32), 128)
    for k in range(3):
        base = 56 + 144 * k
        text(canvas, 64, base, "ヒーロー")
        text(canvas, 64, base + 32, "アイテム")
        text(canvas, 64, base + 64, "アイテム")
        text(canvas, 160, base, cards[k]["name"])
    panel(canvas, frames, 384, 32, 12, 16)
    for i, hero in enumerate(cards[:4]):
        text(canvas, 416, 56 + 32 * i, hero["name"], colour=(160, 160, 160) if i < 3 else WHITE)
    panel(canvas, frames, 400, 336, 10, 4)
    sprite(canvas, frames, 416, 352, 160, 32, (96, 0, 32, 32), 128)
    text(canvas, 432, 360, "決定")
    text(canvas, 432, 392, "キャンセル")
    return canvas


def battle(left, right):
    canvas = screen()
    plates = picture("image/system_battle.png", key=(0, 0, 0))
    icons = picture("image/attr.png")
    for x, strip in ((48, 32), (432, 64)):
        sprite(canvas, plates, x, 336, 320, 32, (0, strip, 320, 32))
    for x in (48, 432):
        sprite(canvas, plates, x, 336, 320, 32, (0, 0, 320, 32))
    for x in (48, 432):
        sprite(canvas, plates, x, 368, 320, 32, (0, 96, 320, 32))
    sprite(canvas, icons, 104, 372, 24, 24, (left["type"] * 24, 0, 24, 24))
    sprite(canvas, icons, 488, 372, 24, 24, (right["type"] * 24, 0, 24, 24))
    panel(canvas, picture("image/system_frame.png"), 48, 416, 42, 8)
    lines = (
        f"Player:\n{left['name']}「{left['salute']}」\n\n対戦相手(COM):\n{right['name']}「{right['salute']}」"
    )
    text(canvas, 80, 448, lines)
    frame = picture("image/card_frame.png")
    for hero, x in ((left, 48), (right, 432)):
        sprite(canvas, picture(hero["file"]), x, 80, 320, 240)
    for hero, x in ((left, 48), (right, 432)):
        sprite(canvas, frame, x, 80, 320, 240)
    text(canvas, 64, 32, "プレイヤー", edge=None)
    text(canvas, 448, 32, "対戦相手(COM)", edge=None)
    for hero, x in ((left, 48), (right, 432)):
        text(canvas, x + 32, 87, hero["name"], edge=None)
        text(canvas, x + 244, 295, hero["hp"], edge=None, align=2)
        text(canvas, x + 140, 295, hero["ap"], edge=None, align=2)
    return canvas


def result(cards):
    canvas = screen()
    frames = picture("image/system_frame.png")
    text(canvas, 256, 32, "結果発表", size=64)
    for k, y in enumerate((160, 256, 352)):
        panel(canvas, frames, 96, y, 16, 2, 48)
        text(canvas, 160, y + 24, cards[k]["name"])
        panel(canvas, frames, 416, y, 16, 2, 0)
        text(canvas, 480, y + 24, cards[-1 - k]["name"], colour=(192, 192, 192))
    panel(canvas, frames, 256, 448, 16, 2, 0)
    text(canvas, 320, 472, "勝者 : Player")
    return canvas


def gallery(cards):
    """Every card in its frame, four by four at half size."""
    sheet = Image.new("RGBA", (4 * 336, ((len(cards) + 3) // 4) * 256), (30, 30, 40, 255))
    frame = picture("image/card_frame.png")
    for index, hero in enumerate(cards):
        tile = Image.new("RGBA", (320, 240), (0, 0, 0, 255))
        card(tile, frame, hero, 0, 0)
        sheet.alpha_composite(tile, ((index % 4) * 336 + 8, (index // 4) * 256 + 8))
    return sheet


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    cards = heroes()
    title().save(os.path.join(out, "title.png"))
    card_draw(cards).save(os.path.join(out, "card_draw.png"))
    selection(cards).save(os.path.join(out, "selection.png"))
    for index in range(0, len(cards), 2):
        battle(cards[index], cards[(index + 1) % len(cards)]).save(os.path.join(out, f"battle{index // 2}.png"))
    result(cards).save(os.path.join(out, "result.png"))
    gallery(cards).save(os.path.join(out, "gallery.png"))


if __name__ == "__main__":
    main()
