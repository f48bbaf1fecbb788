# The contact sheet in docs/ shows the pictures as they are now, and its
# compressed rows inflate to the whole picture. Run in the repo root:
#   contact_sheet_test.sh GFXGEN
set -euo pipefail
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$1" --sheet "$d/sheet.png"
cmp -s docs/pictures.png "$d/sheet.png" ||
  { echo "docs/pictures.png is stale: remake it with gfxgen --sheet docs/pictures.png"; exit 1; }
python3 - docs/pictures.png <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], "rb").read()
w, h = struct.unpack(">II", b[16:24])
assert b[37:41] == b"IDAT", "one IDAT right after IHDR"
rows = zlib.decompress(b[41:41 + struct.unpack(">I", b[33:37])[0]])
stride = 1 + 3 * w
assert len(rows) == h * stride, "rows inflate to %d bytes, not %d" % (len(rows), h * stride)
assert all(rows[y * stride] <= 4 for y in range(h)), "a row with an unknown filter"
PY
