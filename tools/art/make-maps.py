#!/usr/bin/env python3
"""Draws the city map and the festival venue as flat-colour PNGs.

The pictures are ours, drawn here in code: python3 tools/art/make-maps.py
writes content/art/city.png and content/art/venue.png. Only the standard
library is used, so it runs on any machine that builds the game.
"""
import math
import os
import random
import struct
import zlib

W, H = 960, 540


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [bytearray(colour * w) for _ in range(h)]  # row 0 is the top

    def rect(self, x0, y0, x1, y1, c):
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        y0, y1 = max(0, int(y0)), min(self.h, int(y1))
        if x0 >= x1:
            return
        run = bytes(c) * (x1 - x0)
        for y in range(y0, y1):
            self.px[y][x0 * 3:x1 * 3] = run

    def circle(self, cx, cy, r, c):
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            dx = r * r - (y - cy) ** 2
            if dx < 0:
                continue
            dx = math.sqrt(dx)
            self.rect(cx - dx, y, cx + dx + 1, y + 1, c)

    def triangle(self, ax, ay, bx, by, cx, cy, c):
        # Scanline fill of a triangle given in pixel coordinates.
        pts = sorted([(ax, ay), (bx, by), (cx, cy)], key=lambda p: p[1])
        (x0, y0), (x1, y1), (x2, y2) = pts

        def edge(xa, ya, xb, yb, y):
            return xa if yb == ya else xa + (xb - xa) * (y - ya) / (yb - ya)

        for y in range(max(0, int(y0)), min(self.h, int(y2) + 1)):
            xa = edge(x0, y0, x2, y2, y)
            xb = edge(x0, y0, x1, y1, y) if y < y1 else edge(x1, y1, x2, y2, y)
            self.rect(min(xa, xb), y, max(xa, xb) + 1, y + 1, c)

    def save(self, path):
        raw = b''.join(b'\x00' + bytes(row) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
        with open(path, 'wb') as f:
            f.write(png)


def hexc(h):
    return (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16))


LAND, RIVER, BANK = hexc('#E9D9B2'), hexc('#5B8DB8'), hexc('#CDBE94')
ROAD, DASH = hexc('#8E857B'), hexc('#D8D0C4')
HOUSES = [hexc(c) for c in ('#D98E73', '#E6B85C', '#8FB39A', '#C9A3C7', '#7FA7C9', '#E0A0A0')]
ROOF, TREE, TREE_DARK, GRASS = hexc('#6B4A3A'), hexc('#5E9A4E'), hexc('#3F7336'), hexc('#A9C98A')
RED, GOLD, CREAM, MAROON = hexc('#B8322A'), hexc('#E8B23A'), hexc('#F6EBD2'), hexc('#7A1E1A')


def house(cv, x, y, w, h, rng):
    cv.rect(x + 3, y + 3, x + w + 3, y + h + 3, hexc('#B9A981'))  # shadow
    cv.rect(x, y, x + w, y + h, rng.choice(HOUSES))
    cv.rect(x, y, x + w, y + max(4, h // 4), ROOF)
    for wx in range(x + 6, x + w - 8, 12):
        cv.rect(wx, y + h // 2, wx + 5, y + h // 2 + 6, hexc('#FFF3C4'))


def tree(cv, x, y, r=9):
    cv.circle(x + 2, y + 2, r, TREE_DARK)
    cv.circle(x, y, r, TREE)


def pandal(cv, cx, base, width, height):
    # A festival pavilion: striped cloth walls, a stepped roof and a gate.
    left, right = cx - width // 2, cx + width // 2
    cv.rect(left - 6, base - 4, right + 6, base + 4, hexc('#9C8A6A'))
    for i, x in enumerate(range(left, right, 10)):
        cv.rect(x, base - height, x + 10, base, RED if i % 2 == 0 else GOLD)
    for step in range(3):
        inset = step * width // 8
        top = base - height - (step + 1) * height // 4
        cv.triangle(left + inset - 8, top + height // 4, right - inset + 8, top + height // 4, cx, top, MAROON if step % 2 == 0 else RED)
    cv.rect(cx - width // 8, base - height * 2 // 3, cx + width // 8, base, CREAM)
    cv.triangle(cx - width // 8, base - height * 2 // 3, cx + width // 8, base - height * 2 // 3, cx, base - height, GOLD)
    for x in range(left - 20, right + 21, 9):
        cv.circle(x, base - height - 6 + int(4 * math.sin(x / 9.0)), 2, hexc('#FFE066'))


def city():
    rng = random.Random(1)
    cv = Canvas(W, H, LAND)
    for y in range(H):  # the river along the west, with a sandy bank
        edge = 110 + 18 * math.sin(y / 55.0) + 8 * math.sin(y / 17.0)
        cv.rect(0, y, edge + 10, y + 1, BANK)
        cv.rect(0, y, edge, y + 1, RIVER)
    for y in range(0, H, 14):
        cv.rect(30 + (y * 7) % 50, y, 48 + (y * 7) % 50, y + 2, hexc('#7FA9CC'))
    roads_h, roads_v = (150, 390), (300, 560, 800)
    for ry in roads_h:
        cv.rect(140, ry - 13, W, ry + 13, ROAD)
    for rx in roads_v:
        cv.rect(rx - 12, 0, rx + 12, H, ROAD)
    for ry in roads_h:
        for x in range(150, W, 28):
            cv.rect(x, ry - 1, x + 14, ry + 1, DASH)
    for rx in roads_v:
        for y in range(4, H, 28):
            cv.rect(rx - 1, y, rx + 1, y + 14, DASH)
    # blocks of houses between the roads
    blocks = [(150, 0, 288, 137), (312, 0, 548, 137), (572, 0, 788, 137), (812, 0, W, 137),
              (150, 163, 288, 377), (312, 163, 548, 377), (812, 163, W, 377),
              (150, 403, 288, H), (312, 403, 548, H), (572, 403, 788, H), (812, 403, 830, H)]
    for (x0, y0, x1, y1) in blocks:
        y = y0 + 10
        while y < y1 - 30:
            x = x0 + 10
            h = rng.randint(26, 40)
            while x < x1 - 30:
                w = rng.randint(30, 52)
                if x + w > x1 - 8:
                    break
                house(cv, x, y, w, min(h, y1 - y - 10), rng)
                x += w + rng.randint(8, 14)
            y += h + 14
    # the para's park, where the pandal stands
    cv.rect(572, 163, 788, 377, GRASS)
    for x, y in ((590, 180), (770, 182), (592, 360), (772, 358), (680, 175)):
        tree(cv, x, y)
    pandal(cv, 680, 350, 130, 80)
    # the storage yard in the south-east
    cv.rect(840, 430, 940, 520, hexc('#9AA3A8'))
    cv.rect(840, 430, 940, 446, hexc('#5F676C'))
    cv.rect(875, 480, 905, 520, hexc('#4B5257'))
    for x, y in ((170, 40), (175, 300), (530, 300), (330, 420), (520, 520)):
        tree(cv, x, y, 8)
    return cv


def venue():
    rng = random.Random(2)
    cv = Canvas(W, H, hexc('#B7CF8F'))
    cv.rect(0, 330, W, H, hexc('#D9C59A'))  # the trodden ground before the pandal
    for _ in range(160):
        x, y = rng.randrange(W), rng.randrange(330)
        cv.rect(x, y, x + 3, y + 2, hexc('#9FBD78'))
    pandal(cv, W // 2, 330, 360, 150)
    # the goddess's platform inside the gate
    cv.rect(W // 2 - 40, 280, W // 2 + 40, 330, hexc('#F3D27A'))
    cv.circle(W // 2, 270, 16, hexc('#F0A33B'))
    # rows of chairs for the guests
    for row in range(4):
        for i in range(14):
            x = 250 + i * 34 + (row % 2) * 6
            y = 365 + row * 36
            cv.rect(x, y, x + 22, y + 14, hexc('#C0392B') if row % 2 == 0 else hexc('#D35400'))
    # food stalls along the east with striped awnings
    for k, colour in enumerate(('#2E86C1', '#27AE60', '#8E44AD')):
        x0, y0 = 770, 350 + k * 60
        cv.rect(x0, y0 + 14, x0 + 150, y0 + 52, hexc('#F5E6C8'))
        for i, x in enumerate(range(x0 - 6, x0 + 156, 12)):
            cv.rect(x, y0, x + 12, y0 + 16, hexc(colour) if i % 2 == 0 else CREAM)
    # the stage in the west
    cv.rect(40, 360, 200, 450, hexc('#6E4B3A'))
    cv.rect(40, 350, 200, 364, MAROON)
    for x in range(50, 200, 30):
        cv.circle(x, 348, 4, hexc('#FFE066'))
    for x, y in ((60, 120), (120, 220), (880, 110), (820, 240), (300, 90), (650, 80)):
        tree(cv, x, y, 12)
    return cv


if __name__ == '__main__':
    out = os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'art')
    city().save(os.path.join(out, 'city.png'))
    venue().save(os.path.join(out, 'venue.png'))
