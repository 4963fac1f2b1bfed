#!/usr/bin/env python3
"""Draws the status bar's progress animation: a row of five dots over which a wave of colour and size runs
from left to right. Writes resources/animations/progress.gif (56 x 20 pixels, looping).

The dots are anti-aliased against the status bar's colour; pixels the dots do not touch are transparent.
Run it again after changing the drawing: scripts/make-progress-gif.py [out.gif]
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 56, 20
FRAMES = 16
DELAY_CS = 6  # hundredths of a second per frame
BAR = (0xF8, 0xF8, 0xFB)  # the status bar's background
LIGHT = (0xBF, 0xD7, 0xF2)  # a dot at rest
DARK = (0x2F, 0x7F, 0xD6)  # a dot under the wave
DOTS = [8 + 10 * i for i in range(5)]
CENTRE_Y = HEIGHT / 2
T_LEVELS, A_LEVELS = 16, 15
SUPER = 4  # samples per pixel edge


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def palette():
    colours = [BAR]  # index 0: transparent
    for ti in range(T_LEVELS):
        dot = mix(LIGHT, DARK, ti / (T_LEVELS - 1))
        for ai in range(1, A_LEVELS + 1):
            colours.append(mix(BAR, dot, ai / A_LEVELS))
    while len(colours) < 256:
        colours.append((0, 0, 0))
    return colours


def wave(frame, dot):
    phase = (frame / FRAMES - dot * 0.14) % 1.0
    pulse = 0.5 - 0.5 * math.cos(2 * math.pi * phase)
    return pulse ** 3


def draw(frame):
    strengths = [wave(frame, i) for i in range(len(DOTS))]
    pixels = bytearray(WIDTH * HEIGHT)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            best_cover, best_t = 0.0, 0.0
            for cx, s in zip(DOTS, strengths):
                if abs(x + 0.5 - cx) > 6:
                    continue
                radius = 2.4 + 1.6 * s
                inside = 0
                for sy in range(SUPER):
                    for sx in range(SUPER):
                        px = x + (sx + 0.5) / SUPER
                        py = y + (sy + 0.5) / SUPER
                        if (px - cx) ** 2 + (py - CENTRE_Y) ** 2 <= radius * radius:
                            inside += 1
                cover = inside / (SUPER * SUPER)
                if cover > best_cover:
                    best_cover, best_t = cover, s
            ai = round(best_cover * A_LEVELS)
            if ai == 0:
                continue
            ti = round(best_t * (T_LEVELS - 1))
            pixels[y * WIDTH + x] = 1 + ti * A_LEVELS + (ai - 1)
    return bytes(pixels)


def lzw(data, min_size=8):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    word = b""
    for value in data:
        candidate = word + bytes([value])
        if candidate in table:
            word = candidate
            continue
        emit(table[word])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        word = bytes([value])
    if word:
        emit(table[word])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "animations", "progress.gif")
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF7, 0, 0)  # global colour table of 256 entries
    for colour in palette():
        gif += bytes(colour)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in range(FRAMES):
        # Disposal 2 (back to transparent) with transparent index 0.
        gif += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x09, DELAY_CS, 0, 0)
        gif += struct.pack("<BHHHHB", 0x2C, 0, 0, WIDTH, HEIGHT, 0)
        gif.append(8)
        gif += blocks(lzw(draw(frame)))
    gif.append(0x3B)
    with open(target, "wb") as f:
        f.write(gif)
    print(target, len(gif), "bytes")


if __name__ == "__main__":
    main()
