#!/usr/bin/env python3
"""Draws the Quillnote mark (a page with a quill across it) at the nine icon sizes and
writes assets/icon/quillnote-<size>.png and assets/icon/quillnote.ico (PNG entries).

Pure Python (zlib only) so it runs anywhere; each pixel is supersampled for clean
edges at 16 pixels as well as at 256.
"""
import math
import os
import struct
import sys
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]

PAGE = (255, 255, 255)
PAGE_EDGE = (107, 112, 121)
FOLD = (222, 224, 229)
LINES = (160, 165, 174)
VANE = (224, 184, 74)
VANE_EDGE = (176, 132, 20)
SHAFT = (35, 38, 43)


def rounded_rect_inside(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def quill_frame(x, y):
    """Coordinates along the quill (u from nib 0 to tip 1) and across it (v)."""
    ax, ay = 0.30, 0.90   # nib
    bx, by = 0.93, 0.10   # tip of the feather
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = x - ax, y - ay
    u = (px * ux + py * uy) / length
    v = (-px * uy + py * ux) / length
    return u, v


def vane_half_width(u):
    if u < 0.18 or u > 1.0:
        return -1.0
    t = (u - 0.18) / 0.82
    return 0.145 * math.sin(math.pi * t) ** 0.75 * (1.0 - 0.25 * t)


def colour_at(x, y, scale):
    """Colour and coverage of the mark at unit coordinates (x, y); None outside."""
    edge = max(0.045, 1.1 / scale)  # outline at least about one pixel wide
    # Quill first: it lies on top of the page.
    u, v = quill_frame(x, y)
    w = vane_half_width(u)
    if w > 0 and abs(v) <= w:
        if abs(v) >= w - edge * 0.8:
            return VANE_EDGE
        if v > 0 and abs(v) < max(0.012, 0.7 / scale) * 1.4:
            return VANE_EDGE
        return VANE
    shaft_width = max(0.022, 0.9 / scale)
    if 0.0 <= u <= 0.30 and abs(v) <= shaft_width * (0.4 + 2.0 * u):
        return SHAFT
    # The page, with its top-right corner folded.
    x0, y0, x1, y1 = 0.12, 0.06, 0.74, 0.94
    fold = 0.18
    if rounded_rect_inside(x, y, x0, y0, x1, y1, 0.06):
        if x - (x1 - fold) > y - y0:  # beyond the fold line: cut away
            return None
        if x >= x1 - fold and y <= y0 + fold and (x - (x1 - fold)) >= (y - y0) - edge * 1.4:
            return PAGE_EDGE
        if x >= x1 - fold and y <= y0 + fold:
            return FOLD
        inner = rounded_rect_inside(x, y, x0 + edge, y0 + edge, x1 - edge, y1 - edge, max(0.0, 0.06 - edge))
        if not inner:
            return PAGE_EDGE
        line_h = max(0.045, 1.2 / scale)
        for k, (ly, lx1) in enumerate([(0.36, 0.58), (0.50, 0.62), (0.64, 0.46)]):
            if ly <= y <= ly + line_h and 0.22 <= x <= lx1:
                return LINES
        return PAGE
    return None


def render(size):
    samples = 4 if size >= 64 else 6
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    c = colour_at(x, y, size)
                    if c is not None:
                        r += c[0]; g += c[1]; b += c[2]; a += 1.0
            n = samples * samples
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png_bytes(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico_bytes(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return out + entries + blobs


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "icon")
    os.makedirs(out_dir, exist_ok=True)
    images = []
    for size in SIZES:
        data = png_bytes(size, render(size))
        with open(os.path.join(out_dir, f"quillnote-{size}.png"), "wb") as f:
            f.write(data)
        images.append((size, data))
    with open(os.path.join(out_dir, "quillnote.ico"), "wb") as f:
        f.write(ico_bytes(images))


if __name__ == "__main__":
    main()
