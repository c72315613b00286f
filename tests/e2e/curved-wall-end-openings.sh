#!/usr/bin/env bash
# End to end: a rectangular window, a plain rectangle, a plain oval and an arched door whose holes
# are open to their curved wall's start or end (the scene places an opening that ends right at
# the wall's end), in walls of two plies (Mauer 0.24 on the inside of a counter-clockwise arc:
# r - 0.18 .. r + 0.06; Daemm 0.12: .. r + 0.18), 2.75 high, read back from the building-part
# workbook: each ply's inner reveal R and outer S on "Wände" (two decimals), the window on
# "Fenster". The jambs stand square to the opening's chord, so even a jamb that ends right at the
# wall's end runs past the end's plane (through the centre) inside the baseline's circle: each
# ply is lined only where the hole lies in the wall, halved on the middle circle r (a window's or
# door's frame band r -+ 0.05 left out), the half towards the centre the outer one. The hand
# model and its derivation (each outline point's line across the wall within the ply's ring and
# short of the end, times the outline's length element; head and sill the integral of those
# lines over the width) are the unit table
# RectanglesArchesAndOvalsOpenToACurvedWallsEndAreLinedWithinTheWall's, whose rows these are:
#   H 90 deg, centre (200, 40), r 5.70, a window 1.00 x 1.50 on 0.90 ending right at the end
#     (offset 5.7 pi / 2 - 1): Mauer R 0.050139, S 0.453168; Daemm 0.601632, 0.
#   I 90 deg, centre (-200, 40), r 2, a plain rectangle 1.00 x 1.50 on 0.90 starting right at the
#     start: Mauer 0.306972, 0.635961; Daemm 0.612746, 0 (within the wall S 0.923819: the left
#     jamb's half towards the centre lies beyond the start).
#   J 270 deg, centre (200, -40), r 2, a plain oval 1.00 x 1.20 on 0.90 ending right at the end
#     (offset 3 pi - 1): Mauer 0.204123, 0.555958; Daemm 0.421794, 0.
#   K 270 deg, centre (-200, -40), r 5.70, a door, a half round 1.00 x 2.20 (rise 0.50) on the
#     floor, starting right at the start: Mauer 0.049867, 0.413571; Daemm 0.598359, 0.
#   L 90 deg, centre (0, 100), r 2, a plain rectangle 1.00 x 2.60 on 0.10 ending right at the end
#     (large enough to be deducted): the Mauer loses the hole's plan within its ring and short of
#     the end times 2.60, int_0^1 of the line across the wall at x (y from 1.936 - sqrt(2.06^2 -
#     u^2) to the lesser of 1.936 - sqrt(1.82^2 - u^2) and the end's line, u = x - 0.494808) =
#     0.236445, x 2.60 = 0.614756 -> 0.61 (as if the wall ran on 0.631155 -> 0.63). A ply deducts the
#     larger of the areas the hole takes off its two faces, each on its circle R between the jambs
#     (the angles asin(-0.494808 / R) and asin(0.505192 / R) from the chord's middle) and short of
#     the end (0.25): the Mauer's face R 1.82 loses 1.82 (0.25 + asin(0.494808 / 1.82)) x 2.60 =
#     2.485901 (the jamb's 0.281272 lies past the end), its face R 2.06 the whole 2.06
#     (asin(0.505192 / 2.06) + asin(0.494808 / 2.06)) x 2.60 = 2.626239, the larger -> 2.63; the
#     Daemm the same 2.626239 on R 2.06.
# Before, each was lined as if its wall ran on: H S 0.65, I S 0.92, J R 0.21 and S 0.63, K S 0.65.
# Ply rows by their lengths: H 8.859291 / 9.142034 (pi / 2 x 5.64 and 5.82), I and L 3.047345 /
# 3.330088, J 9.142034 / 9.990265 (3 pi / 2 x 1.94 and 2.12), K 26.577874 / 27.426104.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/ends.scene" <<'SCENE'
units metres
material A
material B
windowstyle F
doorstyle TA arched 0.5
revealstyle L
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 205.7 40 200 45.7 0.36 2.75 0.414213562373
wall -198 40 -200 42 0.36 2.75 0.414213562373
wall 202 -40 200 -42 0.36 2.75 2.414213562373
wall -194.3 -40 -200 -45.7 0.36 2.75 2.414213562373
wall 2 100 0 102 0.36 2.75 0.414213562373
window 1 7.95353906273 0.9 1 1.5
opening 2 0 0.9 1 1.5
opening 5 2.14159265359 0.1 1 2.6
openingshape oval
opening 3 8.42477796077 0.9 1 1.2
door 4 0 0 1 2.2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/ends.scene" "$WORK/c/road/ends.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook ends
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "openings open to a curved wall's end are not lined within the wall"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
rows = sorted({r for (_, r) in walls})
bad = []
def near(value, want):
    want = xlsxcells.shown(want)
    return isinstance(value, float) and abs(value - want) <= 1e-4 * abs(want) + 1e-6
# ply, its length (which wall), the opening's row below it (None: none), inner reveal (R), outer (S)
expected = [
    ("1. Mauer", 8.859291, "Fenster1_F", 0.050139, 0.453168), ("2. Daemm", 9.142034, "Fenster1_F", 0.601632, 0.0),
    ("1. Mauer", 9.142034, "Öffnung1_Oval", 0.204123, 0.555958),
    ("2. Daemm", 9.990265, "Öffnung1_Oval", 0.421794, 0.0),
    ("1. Mauer", 26.577874, "Tür1_TA", 0.049867, 0.413571), ("2. Daemm", 27.426104, "Tür1_TA", 0.598359, 0.0),
]
for ply, length, opening, inner, outer in expected:
    row = next((r for r in rows if walls.get(("H", r)) == "Bauteilfläche" and walls.get(("E", r)) == ply
                and near(walls.get(("L", r)), length) and walls.get(("H", r + 1)) == opening), None)
    if row is None:
        bad.append("no row of %s %.6f with %s" % (ply, length, opening))
        continue
    for col, want in (("R", inner), ("S", outer)):
        if not near(walls.get((col, row)), want):
            bad.append("%s%d (%s %.2f) is %r, not %.6f" % (col, row, ply, length, walls.get((col, row)), want))
# The two quarter rounds of r 2 (I, L), told apart by their openings' heights.
for height, figures in ((1.5, ((0.306972, 0.635961), (0.612746, 0.0))), (2.6, None)):
    found = [r for r in rows if walls.get(("H", r)) == "Bauteilfläche" and near(walls.get(("L", r)), 3.047345)
             and walls.get(("H", r + 1)) == "Öffnung1_Rechteck" and walls.get(("M", r + 1)) == height]
    if len(found) != 1:
        bad.append("%d Mauer rows of r 2 with a plain rectangle %.2f high" % (len(found), height))
        continue
    row = found[0]
    if figures is None:
        for col, r, want in (("P", row + 1, -0.614756), ("N", row + 1, -2.626239), ("N", row + 3, -2.626239)):
            if not near(walls.get((col, r)), want):
                bad.append("%s%d (a deduction of L) is %r, not %.6f" % (col, r, walls.get((col, r)), want))
        continue
    daemm = row + 2
    for r, (inner, outer) in ((row, figures[0]), (daemm, figures[1])):
        if walls.get(("E", r)) not in ("1. Mauer", "2. Daemm"):
            bad.append("row %d is no ply of I" % r)
            continue
        for col, want in (("R", inner), ("S", outer)):
            if not near(walls.get((col, r)), want):
                bad.append("%s%d (I) is %r, not %.6f" % (col, r, walls.get((col, r)), want))
windows = xlsxcells.sheet_cells(sys.argv[1], "Fenster")
wrows = [r for r in sorted({r for (_, r) in windows}) if windows.get(("B", r)) == "F"]
if len(wrows) != 1 or [windows.get((c, wrows[0])) for c in "IJLM"] != [1.0, 1.5, 1.5, 5.0]:
    bad.append("the window H is not listed on Fenster as 1.00 x 1.50, 1.50 m2, 5.00 m: %r" %
               [[windows.get((c, r)) for c in "IJLM"] for r in wrows])
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "openings open to a curved wall's end: lined and deducted within the wall"
