#!/usr/bin/python3
"""The web page's icons are gfxgen's (gfxgen --icons), deflated: gfxgen
writes stored blocks, a megabyte at 512 pixels.

    tools/web_icons.py GFXGEN_ICONS_DIR web/           write web/icon-SIZE.png
    tools/web_icons.py GFXGEN_ICONS_DIR web/ --check   fail unless they hold
                                                       gfxgen's pixels
"""
import sys

from icon_png import deflated, pixels

SIZES = (192, 512)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    check = "--check" in sys.argv[3:]
    for size in SIZES:
        made = open("%s/crunchtime-%d.png" % (src, size), "rb").read()
        path = "%s/icon-%d.png" % (dst, size)
        if check:
            if pixels(open(path, "rb").read()) != pixels(made):
                sys.exit("%s does not hold gfxgen's %d-pixel icon" % (path, size))
            continue
        open(path, "wb").write(deflated(made))


if __name__ == "__main__":
    main()
