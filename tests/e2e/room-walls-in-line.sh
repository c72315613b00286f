#!/usr/bin/env bash
# End to end: a room whose side runs along several walls in one line names each of them in the
# room take-off: every wall's own face length and area, and an opening deducted from the wall
# it stands in. The room is picked (ZEVA_AREA_ROOM) and written to the room workbook, whose sheet
# "Wandflächen" is read back (length in J, area in M, two decimals; an opening's row names its
# wall in C and itself in G).
# Each row: walls on their centre lines, the faces lie half the thickness inside.
#   A: 4 x 3 from (10, 20), walls 0.30 thick, 2.50 high; the south side two walls (10 -> 12,
#      12 -> 14); a window 1.00 x 1.20 in the second, 0.40 from its start (x 12.40 .. 13.40,
#      within its face 12.00 .. 13.85). Faces: south 12.00 - 10.15 = 1.85 and 13.85 - 12.00 =
#      1.85, x 2.50 = 4.625 -> 4.63 each; east and west 22.85 - 20.15 = 2.70 -> 6.75; north
#      3.70 -> 9.25. The window's row, under the second south wall: 1.00 x 1.20.
#   B: 6 x 4 from (100, 50), walls 0.24 thick, 2.75 high; the south side three walls of 2.00,
#      1.50 and 2.50; a window 0.80 x 1.00 in the middle one, 0.30 from its start. Faces: 102.00
#      - 100.12 = 1.88 -> 5.17; 1.50 -> 4.125 -> 4.13; 105.88 - 103.50 = 2.38 -> 6.545 -> 6.55
#      (the workbook rounds half up); east and west 53.88 - 50.12 = 3.76 -> 10.34; north 5.76 ->
#      15.84. The window stands in the 1.50 face.
#   C: row A moved to a site far from the origin, (3500000, 5800000), and D: row A turned 35
#      degrees about (10, 20) and moved there too: the same faces, and the window keeps its row
#      under its wall (it was once taken off the face instead: 3.70 x 2.50 - 1.20 = 8.05).
# Before, the first wall of the run took the whole run's length and the others were missing:
# row A read one south wall 3.70 long with the window under it and 4.625 m2 of face lost.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# scene NAME TURN_DEGREES X0 Y0 THICKNESS HEIGHT "x y ..." WINDOW_LINE: walls from corner to
# corner (closed), every point turned about the first one and moved to (X0, Y0).
scene() {
  python3 - "$@" <<'PY'
import math
import sys
name, turn, x0, y0, t, h, corners, window = sys.argv[1:9]
c = [float(v) for v in corners.split()]
pts = list(zip(c[0::2], c[1::2]))
a = math.radians(float(turn))
ox, oy = pts[0]
def place(p):
    dx, dy = p[0] - ox, p[1] - oy
    return (float(x0) + dx * math.cos(a) - dy * math.sin(a), float(y0) + dx * math.sin(a) + dy * math.cos(a))
with open(name + ".scene", "w") as f:
    f.write("units metres\n")
    for i in range(len(pts)):
        p, q = place(pts[i]), place(pts[(i + 1) % len(pts)])
        f.write("wall %.9f %.9f %.9f %.9f %s %s\n" % (p[0], p[1], q[0], q[1], t, h))
    f.write(window + "\n")
    inside = place((sum(x for x, _ in pts) / len(pts), sum(y for _, y in pts) / len(pts)))
print("%.9f,%.9f" % inside)
PY
}

# check NAME PICK "length area|..." (the walls' rows, sorted) "length" (the window's wall)
# "width height" (the window's row)
check() {
  local name="$1"
  mkdir -p "$WORK/c/road" "$WORK/xl-$name"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/road/$name.dwg" > /dev/null ||
    fail "$name: the drawing was not built"
  cat > "$WORK/$name.kvs" <<KVS
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load ZevaAreasUi
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@load KvDemoQuantities
@open C:\\road\\$name.dwg
ZEVA_AREA_ROOM
$2

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@close
KVS
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" --xl-save "$WORK/xl-$name" > /dev/null \
    2> "$WORK/$name.err" || fail "$name: the run failed: $(cat "$WORK/$name.err")"
  local workbook
  workbook=$(ls "$WORK/xl-$name"/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
  [ -s "$workbook" ] || fail "$name: the room workbook was not written"
  python3 - "$E2E_DIR" "$workbook" "$name" "$3" "$4" "$5" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, name, walls, window_wall, window = sys.argv[2:7]
cells = xlsxcells.sheet_cells(workbook, "Wandflächen")
rows = sorted({r for (_, r) in cells if cells.get(("A", r)) == "01"})
faces = {}
for r in rows:
    if cells.get(("G", r)) == "Gesamtfläche":
        faces[cells[("C", r)]] = (float(cells[("J", r)]), float(cells[("M", r)]))
got = "|".join("%.2f %.2f" % f for f in sorted(faces.values()))
want = "|".join("%.2f %.2f" % tuple(map(float, w.split())) for w in sorted(walls.split("|"), key=lambda w: tuple(map(float, w.split()))))
bad = []
if got != want:
    bad.append("the walls' faces are '%s', not '%s'" % (got, want))
openings = [r for r in rows if str(cells.get(("G", r), "")).startswith("Fenster")]
if len(openings) != 1:
    bad.append("%d window rows, not 1" % len(openings))
else:
    r = openings[0]
    wall = cells.get(("C", r))
    length = faces.get(wall, (None,))[0]
    if length is None or "%.2f" % length != "%.2f" % float(window_wall):
        bad.append("the window stands under %s (face %r long), not under the %s m face" % (wall, length, window_wall))
    size = "%.2f %.2f" % (float(cells[("J", r)]), float(cells[("K", r)]))
    if size != "%.2f %.2f" % tuple(map(float, window.split())):
        bad.append("the window's row is %s, not %s" % (size, window))
for line in bad:
    print("%s: %s" % (name, line), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}

cd "$WORK"
a_corners="10 20 12 20 14 20 14 23 10 23"
pick=$(scene a 0 10 20 0.3 2.5 "$a_corners" "window 2 0.4 0.9 1.0 1.2")
check a "$pick" "1.85 4.63|1.85 4.63|2.70 6.75|2.70 6.75|3.70 9.25" 1.85 "1.00 1.20"
pick=$(scene b 0 100 50 0.24 2.75 "100 50 102 50 103.5 50 106 50 106 54 100 54" "window 2 0.3 0.9 0.8 1.0")
check b "$pick" "1.88 5.17|1.50 4.13|2.38 6.55|3.76 10.34|5.76 15.84|3.76 10.34" 1.50 "0.80 1.00"
pick=$(scene c 0 3500000 5800000 0.3 2.5 "$a_corners" "window 2 0.4 0.9 1.0 1.2")
check c "$pick" "1.85 4.63|1.85 4.63|2.70 6.75|2.70 6.75|3.70 9.25" 1.85 "1.00 1.20"
pick=$(scene d 35 3500000 5800000 0.3 2.5 "$a_corners" "window 2 0.4 0.9 1.0 1.2")
check d "$pick" "1.85 4.63|1.85 4.63|2.70 6.75|2.70 6.75|3.70 9.25" 1.85 "1.00 1.20"
check_run "$WORK"
echo "a room along walls in one line: each wall's face and its window in the room workbook"
