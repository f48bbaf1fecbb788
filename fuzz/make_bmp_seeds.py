#!/usr/bin/env python3
"""Writes the small seed pictures for fuzz_bmp_vs_sdl: every accepted depth
and header, bottom-up and top-down, full and short palettes, with and
without alpha. Run from the repo root: fuzz/make_bmp_seeds.py"""
import os
import struct

OUT = "fuzz/fuzz_bmp_vs_sdl"


def bmp(w, h, bpp, hsz, pixels, palette=(), top_down=False, used=None):
    row = (w * bpp + 31) // 32 * 4
    offset = 14 + hsz + 4 * len(palette)
    info = struct.pack("<IiiHHIIiiII", hsz, w, -h if top_down else h, 1, bpp, 0, row * h,
                       2835, 2835, len(palette) if used is None else used, 0)
    if hsz > 40:  # V4/V5: masks, colour space, end points, gamma (and V5's four)
        info += struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000 if bpp == 32 else 0)
        info += b"BGRs" + bytes(36 + 12) + bytes(hsz - 108)
    data = bytearray()
    rows = range(h) if top_down else range(h - 1, -1, -1)
    for y in rows:
        bits = bytearray(row)
        for x in range(w):
            v = pixels[y * w + x]
            if bpp <= 8:
                bit = x * bpp
                bits[bit // 8] |= v << (8 - bpp - bit % 8)
            else:
                bits[x * bpp // 8:(x + 1) * bpp // 8] = v.to_bytes(4, "little")[:bpp // 8]
        data += bits
    pal = b"".join(struct.pack("<I", c) for c in palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    return head + info + pal + bytes(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    w, h = 7, 5
    for bpp in (1, 4, 8):
        n = 1 << bpp
        for full in (True, False):
            colours = n if full else max(2, n // 3)
            palette = [(i * 0x3B1F7) & 0xFFFFFF | (0x80 << 24 if i == 1 else 0)
                       for i in range(colours)]
            px = [(x * 3 + y) % colours for y in range(h) for x in range(w)]
            for hsz in (40, 108, 124):
                for td in (False, True):
                    name = f"p{bpp}_{'full' if full else 'short'}_{hsz}{'_td' if td else ''}"
                    seeds[name] = bmp(w, h, bpp, hsz, px, palette, td,
                                      used=0 if full and hsz == 40 else None)
    for bpp in (24, 32):
        px = [(x * 0x2A1503 + y * 0x0F3377) & 0xFFFFFF for y in range(h) for x in range(w)]
        alpha = [p | ((x * 40) & 0xFF) << 24 for x, p in enumerate(px)]
        for hsz in (40, 108, 124):
            for td in (False, True):
                seeds[f"d{bpp}_{hsz}{'_td' if td else ''}"] = bmp(w, h, bpp, hsz, px, (), td)
                if bpp == 32:
                    seeds[f"d32a_{hsz}{'_td' if td else ''}"] = bmp(w, h, bpp, hsz, alpha, (), td)
    magenta = [0xFF00FF if (x + y) % 2 else 0x336699 for y in range(4) for x in range(6)]
    seeds["mask24"] = bmp(6, 4, 24, 40, magenta)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name + ".bmp"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
