#!/usr/bin/env python3
"""Draws the program's pictures: the logo, the window icon and the button glyphs.

Standard library only. Each picture is a list of filled shapes in unit
coordinates (0..1, y downwards), rasterised with supersampling and written as
an RGBA PNG. Run it from anywhere; it writes next to itself.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# --- shapes: each is (inside(x, y) -> bool, colour(x, y) -> (r, g, b, a)) ---

def solid(r, g, b, a=1.0):
    return lambda x, y: (r / 255, g / 255, b / 255, a)


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple((top[i] + (bottom[i] - top[i]) * t) / 255 for i in range(3)) + (1.0,)
    return colour


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        dx = max(x0 + radius - x, 0.0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0.0, y - (y1 - radius))
        return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= radius * radius
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def polygon(points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


def stroke(points, width):
    """A polyline with round joins and ends."""
    half = width / 2
    segments = list(zip(points, points[1:]))

    def inside(x, y):
        for (ax, ay), (bx, by) in segments:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            if (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= half * half:
                return True
        return False
    return inside


# --- rasteriser and PNG writer ---

def render(shapes, size, samples):
    pixels = []
    step = 1.0 / (size * samples)
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(samples):
                for sx in range(samples):
                    x = (px * samples + sx + 0.5) * step
                    y = (py * samples + sy + 0.5) * step
                    r = g = b = a = 0.0
                    for inside, colour in shapes:
                        if inside(x, y):
                            cr, cg, cb, ca = colour(x, y)
                            r, g, b = cr * ca + r * (1 - ca), cg * ca + g * (1 - ca), cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [min(255, round(c / n / alpha * 255)) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row.append(rgb + [round(alpha * 255)])
        pixels.append(row)
    return pixels


def greyed(pixels):
    """The disabled look: grey, light and faint."""
    out = []
    for row in pixels:
        new_row = []
        for r, g, b, a in row:
            lum = 0.299 * r + 0.587 * g + 0.114 * b
            grey = round(120 + lum * 0.45)
            new_row.append([grey, grey, grey, round(a * 0.6)])
        out.append(new_row)
    return out


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --- the pictures ---

def logo():
    """A blue tile with a sheet of digest lines and an orange badge with a tick."""
    shapes = [
        (rounded_rect(0.07, 0.09, 0.97, 0.99, 0.19), solid(0, 0, 0, 0.22)),  # shadow
        (rounded_rect(0.03, 0.03, 0.93, 0.93, 0.19), vertical_gradient((64, 146, 232), (20, 64, 146), 0.03, 0.93)),
        (polygon([(0.20, 0.15), (0.50, 0.15), (0.62, 0.27), (0.62, 0.72), (0.20, 0.72)]), solid(255, 255, 255, 0.96)),
        (polygon([(0.50, 0.15), (0.50, 0.27), (0.62, 0.27)]), solid(176, 200, 236)),
    ]
    for i, end in enumerate((0.55, 0.48, 0.55, 0.42, 0.52)):
        y = 0.33 + i * 0.075
        shapes.append((stroke([(0.28, y), (end, y)], 0.035), solid(120, 156, 212)))
    shapes += [
        (circle(0.68, 0.68, 0.235), solid(255, 255, 255)),
        (circle(0.68, 0.68, 0.205), vertical_gradient((255, 190, 70), (232, 120, 0), 0.47, 0.89)),
        (stroke([(0.575, 0.68), (0.65, 0.755), (0.785, 0.605)], 0.06), solid(255, 255, 255)),
    ]
    return shapes


def folder():
    """An open folder with a sheet in it: pick a file."""
    return [
        (polygon([(0.05, 0.20), (0.38, 0.20), (0.46, 0.30), (0.95, 0.30), (0.95, 0.88), (0.05, 0.88)]),
         solid(168, 118, 20)),
        (polygon([(0.11, 0.26), (0.35, 0.26), (0.43, 0.36), (0.89, 0.36), (0.89, 0.82), (0.11, 0.82)]),
         solid(222, 170, 52)),
        (rounded_rect(0.22, 0.12, 0.80, 0.62, 0.03), solid(120, 120, 120)),
        (rounded_rect(0.27, 0.17, 0.75, 0.62, 0.02), solid(255, 255, 255)),
        (polygon([(0.02, 0.45), (0.98, 0.45), (0.90, 0.92), (0.08, 0.92)]), solid(168, 118, 20)),
        (polygon([(0.09, 0.51), (0.91, 0.51), (0.85, 0.86), (0.13, 0.86)]),
         vertical_gradient((255, 214, 102), (240, 176, 40), 0.5, 0.86)),
    ]


def tick():
    """A green tick: save."""
    points = [(0.16, 0.52), (0.40, 0.76), (0.86, 0.26)]
    return [(stroke(points, 0.28), solid(22, 100, 36)), (stroke(points, 0.17), solid(58, 170, 72))]


def cross():
    """A red cross: cancel."""
    first, second = [(0.22, 0.22), (0.78, 0.78)], [(0.78, 0.22), (0.22, 0.78)]
    return [
        (stroke(first, 0.27), solid(150, 24, 16)), (stroke(second, 0.27), solid(150, 24, 16)),
        (stroke(first, 0.16), solid(222, 52, 38)), (stroke(second, 0.16), solid(222, 52, 38)),
    ]


def main():
    write_png(os.path.join(HERE, "logo64.png"), render(logo(), 64, 4))
    write_png(os.path.join(HERE, "icon128.png"), render(logo(), 128, 4))
    # The desktop's icon theme wants the logo at each of its usual sizes.
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    for size in (16, 24, 32, 48, 64, 128, 256):
        write_png(os.path.join(HERE, "icons", f"{size}.png"), render(logo(), size, 4))
    for name, shapes in (("select", folder()), ("save", tick()), ("cancel", cross())):
        pixels = render(shapes, 16, 8)
        write_png(os.path.join(HERE, name + ".png"), pixels)
        write_png(os.path.join(HERE, name + "-disabled.png"), greyed(pixels))


if __name__ == "__main__":
    main()
