#!/usr/bin/env bash
# End to end: BMPOUT fits what it draws into its 400 x 300 pixels, 5 free on each side, north up,
# on a table of plain lines off the origin drawn with LINE in a new drawing (no module loaded).
# A model point p lands on column s (x - cx) + 200 and row 300 - (s (y - cy) + 150) counted from
# the top, cut to whole pixels, s = min(390 / width, 290 / height) and an axis without extent not
# limiting it; a line is drawn from its start pixel up to its end pixel, the end left out (as a
# device context draws a line). The box of the pixels drawn is compared with the hand figures:
#   a level line (100, 50)-(110, 50):        s = 390 / 10 = 39, from column 5 to 395: 5…394, row 150;
#   an upright line (-20, 30)-(-20, 50):     s = 290 / 20 = 14.5, column 200, from row 295 up to
#     row 5: 6…295;
#   a slope (1000, 2000)-(1040, 2010):       s = min(9.75, 29) = 9.75, from column 5, row
#     300 - (9.75 · -5 + 150) = 198.75 → 198, to column 395, row 101.25 → 101: columns 5…394,
#     and the pixel before the end still on row 101;
#   a tall slope (-300, -100)-(-290, -60):   s = min(39, 7.25) = 7.25, 10 · 7.25 = 72.5 wide, from
#     column 163.75 → 163, row 295 to column 236.25 → 236, row 5: rows 6…295, and column 236
#     reached on row 6 already (a step of x every four rows).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/pic"
cases=(
  "level 100,50 110,50 5 394 150 150"
  "upright -20,30 -20,50 200 200 6 295"
  "slope 1000,2000 1040,2010 5 394 101 198"
  "tall -300,-100 -290,-60 163 236 6 295"
)
for c in "${cases[@]}"; do
  read -r name from to x0 x1 y0 y1 <<< "$c"
  printf '@new\nLINE\n%s\n%s\n\nBMPOUT\nC:\\pic\\%s.bmp\n@select all\n\n' "$from" "$to" "$name" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
  grep -qxF "Bitmap of 1 object(s), 400 x 300 pixels, written: C:\\pic\\$name.bmp" "$WORK/$name.out" ||
    fail "$name: not written: $(tail -2 "$WORK/$name.out")"
  box="$(python3 - "$WORK/c/pic/$name.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) // 4 * 4
# Rows are filed bottom up: row r from the top is filed row height - 1 - r.
drawn = [(x, r) for r in range(height) for x in range(width)
         if data[offset + (height - 1 - r) * stride + 3 * x: offset + (height - 1 - r) * stride + 3 * x + 3] != b"\xff\xff\xff"]
xs, rs = [p[0] for p in drawn], [p[1] for p in drawn]
print(min(xs), max(xs), min(rs), max(rs)) if drawn else print("empty")
PY
)"
  [ "$box" = "$x0 $x1 $y0 $y1" ] || fail "$name: the line covers columns and rows $box, not $x0 $x1 $y0 $y1"
done
echo "picture: ok"
