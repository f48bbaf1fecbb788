"""PNG pieces the icon tools share: gfxgen writes its icons' PNGs with
stored (uncompressed) blocks; these read their pixels and deflate them."""
import struct
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + n]
        pos += 12 + n


def pixels(png):
    """IHDR and the inflated image stream."""
    found = {b"IHDR": b"", b"IDAT": b""}
    for kind, body in chunks(png):
        if kind in found:
            found[kind] += body
    return found[b"IHDR"], zlib.decompress(found[b"IDAT"])


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def deflated(png):
    """The same PNG with its pixels deflated at the highest level."""
    ihdr, raw = pixels(png)
    return (png[:8] + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))
