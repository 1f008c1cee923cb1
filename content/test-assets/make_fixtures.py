#!/usr/bin/env python3
"""Writes the small fixture files of the engine-service tests (run from this folder).
The Ogg file needs oggenc (Debian package vorbis-tools)."""
import math, os, struct, subprocess, zlib

def png(path, w, h, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b"".join(b"\0" + bytes(rgba) * w for _ in range(h))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)
    return data

def wav(path, rate, channels, seconds, bits=16, fmt=1):
    frames = int(rate * seconds)
    if bits == 16:
        body = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate))) * channels for i in range(frames))
    else:
        body = b"".join(struct.pack("<f", 0.25 * math.sin(2 * math.pi * 440 * i / rate)) * channels for i in range(frames))
    block = channels * bits // 8
    fmtc = struct.pack("<HHIIHH", fmt, channels, rate, rate * block, block, bits)
    data = b"RIFF" + struct.pack("<I", 4 + 8 + len(fmtc) + 8 + len(body)) + b"WAVE" \
        + b"fmt " + struct.pack("<I", len(fmtc)) + fmtc + b"LIST" + struct.pack("<I", 4) + b"INFO" \
        + b"data" + struct.pack("<I", len(body)) + body
    open(path, "wb").write(data)
    return data

os.makedirs("assets/ui/sprites/sub", exist_ok=True)
os.makedirs("assets/bad", exist_ok=True)
os.makedirs("assets/sounds", exist_ok=True)
for name, size, colour in [("b", 4, (0, 0, 255, 255)), ("a", 2, (255, 0, 0, 255)), ("B", 3, (0, 255, 0, 255)),
                           ("a_2", 5, (9, 9, 9, 128))]:
    png(f"assets/ui/sprites/{name}.png", size, size + 1, colour)
png("assets/ui/sprites/sub/c.png", 1, 1, (1, 2, 3, 4))
open("assets/ui/sprites/c_broken.png", "wb").write(b"this is not a picture")
open("assets/ui/sprites/readme.txt", "w").write("not a sprite\n")
good = png("assets/ui/button.png", 8, 4, (10, 20, 30, 255))
open("assets/bad/truncated.png", "wb").write(good[:50])
open("assets/bad/notpng.png", "wb").write(b"GIF89a....")
wav("assets/sounds/tone.wav", 8000, 1, 0.5)
w = wav("assets/bad/truncated.wav", 8000, 2, 0.25)
open("assets/bad/truncated.wav", "wb").write(w[:len(w) // 2])
wav("assets/bad/float.wav", 8000, 1, 0.01, bits=32, fmt=3)
wav("/tmp/tone_src.wav", 22050, 2, 1.0)
subprocess.run(["oggenc", "-Q", "-q", "0", "-o", "assets/sounds/tone.ogg", "/tmp/tone_src.wav"], check=True)
ogg = open("assets/sounds/tone.ogg", "rb").read()
open("assets/bad/garbage.ogg", "wb").write(b"OggS" + bytes(range(256)) * 2)
open("assets/bad/truncated.ogg", "wb").write(ogg[:200])
