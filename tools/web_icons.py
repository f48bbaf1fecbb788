#!/usr/bin/python3
"""The web page's icons are gfxgen's (gfxgen --icons), deflated: gfxgen
writes stored blocks, a megabyte at 512 pixels. The 192-pixel icon is also
written as lossless WebP (Pillow): the browser fetches that one on a first
visit, for the tab and the manifest, and it is a fifth smaller than the PNG.

    tools/web_icons.py GFXGEN_ICONS_DIR web/           write web/icon-SIZE.png
                                                       and web/icon-192.webp
    tools/web_icons.py GFXGEN_ICONS_DIR web/ --check   fail unless they hold
                                                       gfxgen's pixels
"""
import io
import sys

from icon_png import deflated, pixels

SIZES = (192, 512)
WEBP = 192


def rgba(data):
    from PIL import Image
    return Image.open(io.BytesIO(data)).convert("RGBA").tobytes()


def main():
    src, dst = sys.argv[1], sys.argv[2]
    check = "--check" in sys.argv[3:]
    for size in SIZES:
        made = open("%s/crunchtime-%d.png" % (src, size), "rb").read()
        path = "%s/icon-%d.png" % (dst, size)
        webp = "%s/icon-%d.webp" % (dst, size)
        if check:
            if pixels(open(path, "rb").read()) != pixels(made):
                sys.exit("%s does not hold gfxgen's %d-pixel icon" % (path, size))
            if size == WEBP and rgba(open(webp, "rb").read()) != rgba(made):
                sys.exit("%s does not hold gfxgen's %d-pixel icon" % (webp, size))
            continue
        open(path, "wb").write(deflated(made))
        if size == WEBP:
            from PIL import Image
            Image.open(io.BytesIO(made)).convert("RGBA").save(webp, lossless=True, quality=100,
                                                              method=6, exact=True)


if __name__ == "__main__":
    main()
