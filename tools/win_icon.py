#!/usr/bin/python3
"""The Windows program's icon is gfxgen's (gfxgen --icons), as one .ico of
PNG images, deflated (gfxgen writes stored blocks).

    tools/win_icon.py GFXGEN_ICONS_DIR pkg/windows/crunchtime.ico
    tools/win_icon.py GFXGEN_ICONS_DIR pkg/windows/crunchtime.ico --check
                      (fail unless it holds gfxgen's pixels)
"""
import struct
import sys

from icon_png import deflated, pixels

SIZES = (32, 64, 128)


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, png in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    return out + b"".join(png for _, png in images)


def entries(data):
    _, _, n = struct.unpack("<HHH", data[:6])
    for i in range(n):
        w, _, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        yield w or 256, data[offset:offset + length]


def main():
    src, dst = sys.argv[1], sys.argv[2]
    made = {}
    for size in SIZES:
        with open("%s/crunchtime-%d.png" % (src, size), "rb") as f:
            made[size] = f.read()
    if "--check" in sys.argv[3:]:
        with open(dst, "rb") as f:
            held = dict(entries(f.read()))
        if sorted(held) != list(SIZES):
            sys.exit("%s holds sizes %s, not %s" % (dst, sorted(held), SIZES))
        for size in SIZES:
            if pixels(held[size]) != pixels(made[size]):
                sys.exit("%s: the %d pixel image is not gfxgen's: run %s" % (dst, size, sys.argv[0]))
        return
    with open(dst, "wb") as f:
        f.write(ico([(size, deflated(made[size])) for size in SIZES]))
    print("wrote " + dst)


main()
