#!/usr/bin/env bash
# End to end: every area formula of the DIN 277 net floor area form, worked out as it is printed,
# gives the area its row shows, to the cent, and the rows of each room add up to its area rounded
# once: where the rows, each rounded, would miss it, one row per cent missed shows a cent off its
# formula. One
# drawing of rooms inside 0.30 walls, each picked by a point; the form is read back.
#   01 rectangle 5 x 4 from (0, 0): 4.70 x 3.70 = 17.39, printed "4,70 * 3,70" as it always was
#   02 L 10 x 10 from (20, 0) less its north-east 5 x 4: 9.70 x 9.70 - 5 x 4 = 74.09
#   03 the rectangle 6 x 4 turned 30 degrees about (50, 0): 5.70 x 3.70 = 21.09
#   04 a house 10 x 8 from (0, -30) whose south wall holds a half-round bay (centre (5, -30),
#      r 2). The joints close the corners, so the room's edge runs along the circle 1.85 up to
#      the straight walls' face y -29.85: 9.70 x 7.70 and the circle's part below that face,
#      1.85^2 (pi / 2 + asin(0.15 / 1.85)) + 0.15 sqrt(1.85^2 - 0.15^2) = 5.930442: 80.620441
#   05.. quarter rounds of radius r = 2, 3.5, 5, 8, 12.5, 20, the i-th at (100 + 50 i, 60 k)
#      turned 0, 45 and 200 degrees (k = 0, 1, 2): two straight
#      walls from the centre and the arc. Inside, rho = r - 0.15 and t = 0.15 from both straight
#      faces: A = rho^2 / 2 (pi / 2 - 2 asin(t / rho)) - t (sqrt(rho^2 - t^2) - t)
#      (the quarter disc between the two offset lines: the integral of sqrt(rho^2 - x^2) - t
#      for x from t to sqrt(rho^2 - t^2)).
# A curved segment's figures printed to two decimals work out 0.02 off near a half round (the
# half-round room of 4.85: 35.51 for 35.49), so they take the decimals the cell needs.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road"

# The scene and, one line each, the room's point and its area by hand.
python3 - "$WORK/f.scene" "$WORK/rooms.txt" <<'PY'
import math
import sys
scene, rooms = [], []
def polygon(points):
    for a, b in zip(points, points[1:] + points[:1]):
        scene.append("wall %.9f %.9f %.9f %.9f 0.3 2.5" % (a + b))
def turned(points, angle, about):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return [(about[0] + c * x - s * y, about[1] + s * x + c * y) for x, y in points]
polygon([(0, 0), (5, 0), (5, 4), (0, 4)])
rooms.append(((2.5, 2), 4.7 * 3.7))
polygon([(20, 0), (30, 0), (30, 6), (25, 6), (25, 10), (20, 10)])
rooms.append(((22, 5), 9.7 * 9.7 - 20))
polygon(turned([(0, 0), (6, 0), (6, 4), (0, 4)], 30, (50, 0)))
rooms.append((turned([(3, 2)], 30, (50, 0))[0], 5.7 * 3.7))
scene += ["wall 0 -30 3 -30 0.3 2.5", "wall 3 -30 7 -30 0.3 2.5 1", "wall 7 -30 10 -30 0.3 2.5",
          "wall 10 -30 10 -22 0.3 2.5", "wall 10 -22 0 -22 0.3 2.5", "wall 0 -22 0 -30 0.3 2.5"]
rooms.append(((5, -26), 9.7 * 7.7 + 1.85 ** 2 * (math.pi / 2 + math.asin(0.15 / 1.85))
              + 0.15 * math.sqrt(1.85 ** 2 - 0.15 ** 2)))
t = 0.15
for i, r in enumerate((2, 3.5, 5, 8, 12.5, 20)):
    for k, angle in enumerate((0, 45, 200)):
        centre = (100 + 50 * i, 60 * k)
        corner, start, end = turned([(0, 0), (r, 0), (0, r)], angle, centre)
        scene.append("wall %.9f %.9f %.9f %.9f 0.3 2.5" % (corner + start))
        scene.append("wall %.9f %.9f %.9f %.9f 0.3 2.5 %.12f" % (start + end + (math.tan(math.pi / 8),)))
        scene.append("wall %.9f %.9f %.9f %.9f 0.3 2.5" % (end + corner))
        rho = r - t
        area = rho ** 2 / 2 * (math.pi / 2 - 2 * math.asin(t / rho)) - t * (math.sqrt(rho ** 2 - t ** 2) - t)
        rooms.append((turned([(0.3 * r, 0.3 * r)], angle, centre)[0], area))
open(sys.argv[1], "w").write("units metres\n" + "\n".join(scene) + "\n")
open(sys.argv[2], "w").write("".join("%.9f,%.9f %.9f\n" % (p + (a,)) for p, a in rooms))
PY
"$PRODUCT/Bin/kvmksample" "$WORK/f.scene" "$WORK/c/road/f.dwg" > /dev/null || fail "the drawing was not built"
{
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoAreasUi" 'C:\road\f.dwg' | sed '3s/^/@open /'
  while read -r point _; do printf 'ZEVA_AREA_ROOM\n%s\n\n' "$point"; done < "$WORK/rooms.txt"
  printf '%s\n' "@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }" \
    ZEVA_AREA_EVAL @close
} > "$WORK/f.kvs"
korvex --script "$WORK/f.kvs" --transcript "$WORK/f.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/f.err" \
  || fail "the run failed: $(cat "$WORK/f.err")"
form=$(ls "$WORK"/xl/DIN277_NGF*.xlsx 2> /dev/null | head -1)
[ -s "$form" ] || fail "no net floor area form was saved"
PYTHONPATH="$HERE" python3 - "$form" "$WORK/rooms.txt" <<'PY' || fail "a printed formula does not give its row's area"
import math
import re
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Netto-Raumfläche 2016")
want = [float(line.split()[1]) for line in open(sys.argv[2])]
bad = []
def worked_out(formula):
    # The form's own notation: the decimal comma, "sin" of radians, nothing else.
    text = formula.replace(",", ".")
    if not re.fullmatch(r"[-+ 0-9.*/()]*(sin\([0-9./]+\)[-+ 0-9.*/()]*)*", text):
        raise ValueError("not a formula: %r" % formula)
    return eval(text, {"__builtins__": {}}, {"sin": math.sin})
rooms, room = {}, None
for row in sorted({r for (_, r) in cells}):
    if isinstance(cells.get(("B", row)), str) and re.fullmatch(r"\d\d", cells[("B", row)]):
        room = int(cells[("B", row)])
    formula = cells.get(("H", row))
    if room is None or not isinstance(formula, str) or not re.match(r"[-+] ", formula):
        continue
    area = cells.get(("I", row))
    value = worked_out(formula)
    # The cell rounds half away from zero (a half the arithmetic keeps just below counting).
    cent = math.copysign(math.floor(abs(value) * 100 + 0.5 + 1e-9) / 100, value)
    if not isinstance(area, float) or abs(cent - area) > 0.01 + 1e-9:
        bad.append("room %02d: %s works out to %.6f, the row shows %r" % (room, formula, value, area))
    rooms.setdefault(room, []).append((formula, area, cent))
if len(rooms) != len(want):
    bad.append("the form lists %d rooms, not %d" % (len(rooms), len(want)))
for number, area in enumerate(want, 1):
    rows = rooms.get(number, [])
    # The rows add up to the room's area rounded once; a row shows a cent off its own formula
    # only where its room's rows, each rounded, would miss that figure, one row per cent missed.
    whole = math.floor(area * 100 + 0.5 + 1e-9) / 100
    moved = sum(1 for _, a, c in rows if abs(a - c) > 1e-9)
    missed = round(abs(sum(c for _, _, c in rows) - whole) * 100)
    if not rows or abs(sum(a for _, a, _ in rows) - whole) > 1e-9 or moved != missed:
        bad.append("room %02d: rows %r do not add up to %.2f" % (number, rows, whole))
if rooms.get(1) != [("+ 4,70 * 3,70", 17.39, 17.39)]:
    bad.append("the rectangle's formula changed: %r" % rooms.get(1))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "area formulas: each printed formula of the net floor area form works out to its row's area"
