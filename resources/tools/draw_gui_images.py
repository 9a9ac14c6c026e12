#!/usr/bin/env python3
"""Draws the toolkit's "gui" resource images into resources/gui/.

    python3 resources/tools/draw_gui_images.py

Only the standard library: PNGs are written with zlib and struct. Shapes are
anti-aliased by sampling each pixel 8x8 times.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui")
SAMPLES = 8


def write_png(path, width, height, rows, grey=False):
    """rows: list of rows; a row is a list of grey levels (grey) or RGBA tuples."""
    raw = bytearray()
    for row in rows:
        assert len(row) == width
        raw.append(0)  # filter: none
        for px in row:
            raw.extend([px] if grey else px)
    assert len(rows) == height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 0 if grey else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def render(size, colour_at):
    """colour_at(x, y) -> (r, g, b, a) or None for a point in pixel units.
    Returns RGBA rows, averaging premultiplied samples."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is None:
                        continue
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def with_alpha(rows, alpha):
    return [[(r, g, b, a * alpha // 255) for (r, g, b, a) in row] for row in rows]


# --- button frames: 9x9, sliced 3 pixels from each edge -------------------

def button_frame(fill, top_line=None, bevel=None, soft_corners=False):
    """Black outer edge, optional light line under the top edge, optional
    top-left bevel, the fill inside; soft corners are half transparent."""
    black = (0, 0, 0, 255)
    rows = []
    for y in range(9):
        row = []
        for x in range(9):
            if x in (0, 8) or y in (0, 8):
                px = black
                if soft_corners and x in (0, 8) and y in (0, 8):
                    px = (0, 0, 0, 96)
            elif top_line and y == 1:
                px = top_line + (255,)
            elif bevel and (y == 1 or x == 1):
                px = bevel + (255,)
            else:
                px = fill + (255,)
            row.append(px)
        rows.append(row)
    return rows


def draw_buttons():
    write_png("button/dark_normal.png", 9, 9, button_frame((36, 36, 36), bevel=(75, 75, 75)))
    write_png("button/dark_pressed.png", 9, 9, button_frame((15, 15, 15), soft_corners=True))
    write_png("button/header_normal.png", 9, 9, button_frame((48, 50, 49), top_line=(93, 95, 94)))
    write_png("button/header_pressed.png", 9, 9, button_frame((26, 26, 26), soft_corners=True))
    clear = [[(0, 0, 0, 0)] * 9 for _ in range(9)]
    write_png("button/blank_normal.png", 9, 9, clear)
    write_png("button/blank_pressed.png", 9, 9, clear)


# --- panel borders: 9x9, 8-bit grey, exact levels -------------------------

PANEL_BORDER = [
    [80, 72, 65, 65, 65, 65, 65, 55, 41],
    [72, 69, 59, 59, 59, 59, 59, 46, 32],
    [65, 59, 47, 47, 47, 47, 47, 41, 29],
    [65, 59, 47, 47, 47, 47, 47, 41, 29],
    [65, 59, 47, 47, 47, 47, 47, 41, 29],
    [65, 59, 47, 47, 47, 47, 47, 41, 29],
    [54, 45, 40, 40, 40, 40, 40, 36, 26],
    [40, 31, 28, 28, 28, 28, 28, 26, 24],
    [0, 0, 0, 0, 0, 0, 0, 0, 0],
]
PANEL_BORDER_TOPLESS = [PANEL_BORDER[2]] * 6 + PANEL_BORDER[6:]


def draw_panels():
    write_png("panel/border.png", 9, 9, PANEL_BORDER, grey=True)
    write_png("panel/border_topless.png", 9, 9, PANEL_BORDER_TOPLESS, grey=True)


# --- radio indicators: 13x13 ------------------------------------------------

def radio(ring, disc, dot=None):
    centre = 6.5

    def colour_at(x, y):
        r = math.hypot(x - centre, y - centre)
        if r > 6.2:
            return None
        if dot and r <= 2.5:
            return dot + (255,)
        if r >= 4.9:
            return ring + (255,)
        return disc + (255,)

    return render(13, colour_at)


def draw_radios():
    ring, dark_ring = (98, 102, 100), (116, 118, 117)
    write_png("radio/unchecked.png", 13, 13, radio(ring, (0, 0, 0)))
    write_png("radio/checked.png", 13, 13, radio(ring, (0, 0, 0), dot=ring))
    write_png("radio/disabled_unchecked.png", 13, 13, radio(dark_ring, (79, 79, 79)))
    write_png("radio/disabled_checked.png", 13, 13, radio(dark_ring, (79, 79, 79), dot=dark_ring))


# --- strokes: combo box arrow and check mark -------------------------------

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def on_polyline(x, y, points, half_width):
    return any(segment_distance(x, y, *points[i], *points[i + 1]) <= half_width for i in range(len(points) - 1))


def draw_arrow():
    # A chevron 16 pixels wide and 6 high, in the middle of 24x24.
    chevron = [(4.8, 9.8), (12.0, 14.2), (19.2, 9.8)]
    grey = (194, 194, 194, 255)
    rows = render(24, lambda x, y: grey if on_polyline(x, y, chevron, 0.8) else None)
    write_png("combobox/arrow.png", 24, 24, rows)


def checkbox(checked):
    frame, fill, mark = (99, 99, 99, 255), (21, 21, 21, 255), (185, 198, 193, 255)
    tick = [(4.0, 8.2), (6.8, 11.0), (12.2, 5.0)]

    def colour_at(x, y):
        if x < 1 or y < 1 or x >= 15 or y >= 15:
            return frame if (0 <= x < 16 and 0 <= y < 16) else None
        if checked and on_polyline(x, y, tick, 1.0):
            return mark
        return fill

    return render(16, colour_at)


def draw_checkboxes():
    for checked, name in ((False, "unchecked"), (True, "checked")):
        rows = checkbox(checked)
        write_png("checkbox/%s.png" % name, 16, 16, rows)
        write_png("checkbox/disabled_%s.png" % name, 16, 16, with_alpha(rows, 128))


if __name__ == "__main__":
    draw_buttons()
    draw_panels()
    draw_radios()
    draw_arrow()
    draw_checkboxes()
