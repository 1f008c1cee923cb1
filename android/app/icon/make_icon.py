#!/usr/bin/env python3
"""Draws the launcher icon: two eyes in the dark, lit by the edge of a flashlight's cone.

Writes res/mipmap-*dpi/ic_launcher.png at the platform's launcher sizes. Pure Python (zlib), so
the same bytes come out on every machine:  python3 android/app/icon/make_icon.py
"""
import math
import os
import struct
import zlib

SIZES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "src", "main", "res")


def clamp(v):
    return max(0, min(255, int(round(v))))


def pixel(u, v):
    """u, v in 0..1 from the top left; returns RGBA."""
    # A rounded square of dark blue-grey, with a soft edge for anti-aliasing.
    dx, dy = abs(u - 0.5), abs(v - 0.5)
    r = 0.22
    qx, qy = max(dx - (0.5 - r) + 0.02, 0), max(dy - (0.5 - r) + 0.02, 0)
    edge = math.hypot(qx, qy) - r
    alpha = max(0.0, min(1.0, 0.5 - edge * 60))
    if alpha <= 0:
        return (0, 0, 0, 0)
    base = 18 + 14 * (1 - v)
    col = [base * 0.8, base * 0.85, base * 1.1]
    # The flashlight's cone from the lower left.
    ang = math.atan2(0.95 - v, u - 0.05)
    cone = max(0.0, 1 - abs(ang - 0.75) / 0.32)
    dist = math.hypot(u - 0.05, 0.95 - v)
    light = cone * max(0.0, 1 - dist / 1.2) * 0.55
    col = [c + light * 255 * k for c, k in zip(col, (1.0, 0.9, 0.6))]
    # Two eyes: bright cores with a red glow.
    for ex in (0.36, 0.64):
        d = math.hypot((u - ex) / 1.3, v - 0.42)
        glow = max(0.0, 1 - d / 0.16) ** 2
        core = max(0.0, min(1.0, (0.045 - d) * 120))
        col[0] += glow * 200 + core * 255
        col[1] += glow * 30 + core * 230
        col[2] += glow * 20 + core * 170
    return (clamp(col[0]), clamp(col[1]), clamp(col[2]), clamp(alpha * 255))


def png(size):
    rows = []
    samples = 3  # per axis: a little supersampling keeps the small sizes clean
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    p = pixel((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    for i in range(4):
                        acc[i] += p[i]
            row.extend(clamp(a / samples ** 2) for a in acc)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


for density, size in SIZES.items():
    folder = os.path.join(RES, "mipmap-" + density)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "ic_launcher.png"), "wb") as f:
        f.write(png(size))
