#!/usr/bin/python3
"""The web page's icons are gfxgen's (gfxgen --icons), deflated: gfxgen
writes stored blocks, a megabyte at 512 pixels.

    tools/web_icons.py GFXGEN_ICONS_DIR web/           write web/icon-SIZE.png
    tools/web_icons.py GFXGEN_ICONS_DIR web/ --check   fail unless they hold
                                                       gfxgen's pixels
"""
import struct
import sys
import zlib

SIZES = (192, 512)


def chunks(data):
    pos = 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + n]
        pos += 12 + n


def pixels(data):
    """IHDR and the inflated image stream."""
    found = dict((k, b"") for k in (b"IHDR", b"IDAT"))
    for kind, body in chunks(data):
        if kind in found:
            found[kind] += body
    return found[b"IHDR"], zlib.decompress(found[b"IDAT"])


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    src, dst = sys.argv[1], sys.argv[2]
    check = "--check" in sys.argv[3:]
    for size in SIZES:
        made = open("%s/crunchtime-%d.png" % (src, size), "rb").read()
        path = "%s/icon-%d.png" % (dst, size)
        header, raw = pixels(made)
        if check:
            if pixels(open(path, "rb").read()) != (header, raw):
                sys.exit("%s does not hold gfxgen's %d-pixel icon" % (path, size))
            continue
        out = made[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        open(path, "wb").write(out)


if __name__ == "__main__":
    main()
