#!/usr/bin/env bash
# End to end: the reveals of a splayed window, a rebated door and a rebated plain opening in
# curved walls of two plies (Mauer 0.24 on the left, the inside of a counter-clockwise arc:
# r - 0.18 .. r + 0.06; Daemm 0.12: .. r + 0.18), read back from the building-part workbook's
# "Wände" sheet (inner reveal R, outer S, two decimals). Each opening 1.00 wide; its hole runs
# square to the chord of its arc (x along the chord from its left jamb, y across towards the
# centre at (f, yc), f = r sin(W / 2r), yc = r cos(W / 2r); the left face at y = 0.18, the
# right at -0.18), and every ply is lined by the hole's own faces between its circles:
# - a jamb x = x0 over y from ya to yb lies in the ring p .. q where yc - sqrt(q^2 - u^2) <= y
#   <= yc - sqrt(p^2 - u^2), u = x0 - f; head and sill are their plans in the ring, the arcs
#   R (asin((b - f) / R) - asin((a - f) / R)) of each circle inside them integrated over R
#   (Simpson, 4000 steps); a rebate's steps are the W x H section less the narrowed one along
#   the line y = ys, over the stretch sqrt(p^2 - d^2) .. sqrt(q^2 - d^2) of |x - f|, d = yc - ys.
# - A window or door is halved at the middle circle r, its frame (0.10 deep about that circle)
#   leaving out the radii r - 0.05 .. r + 0.05; as in a straight wall the half at the left face
#   (here the centre's side) is the outer reveal (S).
# - A plain opening's rebate lines its side with the quoin (its narrowed jambs, head and sill and
#   its steps); the lining behind the step goes to the other side. Its left face's side is the
#   outer reveal (as in a straight wall), so the rebate on the left is the S column.
#   A 90 deg ccw, centre (40, 12), r 5.70, a window 1.00 x 1.50 (sill 0.90) splayed 0.10 through
#     the wall from the left face (the jambs stand out by 0.10 (y + 0.18) / 0.36, found on each
#     circle by bisection): Mauer outer 0.723693 (5.52 .. 5.65), inner 0.053559 (5.75 .. 5.76);
#     Daemm inner 0.633004. Measured as the box of the splayed hole before (the jambs 0.10 out
#     all through).
#   B 180 deg ccw, centre (-40, 30), r 2, a door 1.00 x 2.00 on the floor, rebated 0.05 on the
#     jambs, 0.12 deep from the right face (the quoin x 0.05 .. 0.95 for y <= -0.06, steps 2 x
#     0.05 x 2.00 along y = -0.06 where it lies in a ply; no sill on the floor): Mauer outer
#     0.670925, inner 0.243924; Daemm inner 0.607301.
#   C 90 deg ccw, centre (100, 50), r 20, a plain opening 1.00 x 1.50 (sill 0.90) rebated 0.05
#     on every side, 0.12 deep from the left face: Mauer 0.608398 behind the step (R) / 0.780622
#     the quoin (S); Daemm 0.600136 / 0.
#   D 270 deg ccw, centre (-40, -30), r 2, a door 1.00 x 2.00 on the floor rebated 0.05 on every
#     side, 0.06 deep from the right face (in front of the step y = -0.12 the hole is x 0.05 ..
#     0.95, z 0.05 .. 1.95: the narrowed jambs over 1.90, the narrowed head and the rebate's sill
#     at 0.05, the 1 x 2 section less the 0.90 x 1.90 one along the step; behind it the jambs
#     over 2.00 and the head, no sill on the floor): Mauer outer 0.670925, inner 0.070544;
#     Daemm inner 1.004453. The step plane passes within 0.01 of the plies' faceted boundary
#     circle, and the modeler refused the union of the hole's two ply pieces: no reveals.
#   E-G plain openings of the gable outline (1.00 wide, eaves 1.20, ridge 1.50 over x 0.50; sill
#     0.90) that start right at their wall's start or end right at its end (offset + width the
#     wall's length, which the scene allows), 2.75 high walls. The jambs stand square to the chord,
#     so the hole runs past the wall's end plane inside the baseline's circle: each ply is lined by
#     the hole's faces cut at that plane, the splay's or the rebate's (with its step) going to its
#     face, the rest to the other (the hand model and its derivation are the unit table
#     ShapedOutlinesOfTheirOwnOpenToACurvedWallsEndPartTheirFacesInTheWall's):
#   E 90 deg ccw, centre (60, -20), r 2, rebated 0.05 on the jambs 0.12 deep from the right face,
#     ending at the end: Mauer inner 0.263844, outer 0.739698; Daemm 0.533952, 0.000880.
#   F 180 deg ccw, centre (-80, 60), r 5.70, rebated so from the left face, starting at the start:
#     Mauer 0.507802, 0.624811; Daemm 0.549332, 0.
#   G 270 deg ccw, centre (140, -60), r 5.70, splayed 0.10 through the wall from the right face,
#     ending at the end: Mauer 0.825319, 0.000867; Daemm 0.427783, 0.
# The measure before took A's Daemm 0.67 (the box), B's Mauer 0.05 outer (no steps, no quoin),
# C's plies 2.26 / 1.15 and 0.63 / 0.36 (the faceted quoin on the chords); E-G were lined as if
# their walls ran on.
# Ply rows by their lengths: A 8.859291 / 9.142034, B 6.094690 / 6.660176, C 31.321680 / 31.604422,
# D 9.142034 / 9.990264 (3 pi / 2 x 1.94 and 2.12), E 3.047345 / 3.330088, F 17.718583 / 18.284069,
# G 26.577874 / 27.426104.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/reveals.scene" <<'SCENE'
units metres
material A
material B
windowstyle F
doorstyle T
revealstyle L
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 45.7 12 40 17.7 0.36 2.5 0.414213562373
wall -38 30 -42 30 0.36 2.75 1
wall 120 50 100 70 0.36 2.75 0.414213562373
wall -38 -30 -40 -32 0.36 2.75 2.414213562373
wall 62 -20 60 -18 0.36 2.75 0.414213562373
wall -74.3 60 -85.7 60 0.36 2.75 1
wall 145.7 -60 140 -65.7 0.36 2.75 2.414213562373
openingsplay 0.1 left
window 1 1.5 0.9 1 1.5
openingsplay none
openingrebate 0.05 0.12 right 2
door 2 1 0 1 2
openingrebate 0.05 0.12 left
opening 3 5 0.9 1 1.5
openingrebate 0.05 0.06 right 4
door 4 1 0 1 2
openingshape custom 0 0 0 1 0 0 1 1.2 0 0.5 1.5 0 0 1.2 0
openingrebate 0.05 0.12 right 2
opening 5 2.14159265359 0.9 1 1.5
openingrebate 0.05 0.12 left 2
opening 6 0 0.9 1 1.5
openingrebate none
openingsplay 0.1 right
opening 7 25.86061718819 0.9 1 1.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/reveals.scene" "$WORK/c/road/reveals.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook reveals
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the splayed and rebated openings' reveals are not lined on the circles"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, its length (which wall), inner reveal (R), outer reveal (S)
expected = [
    ("1. Mauer", 8.859291, 0.053559, 0.723693), ("2. Daemm", 9.142034, 0.633004, 0.0),
    ("1. Mauer", 6.094690, 0.243924, 0.670925), ("2. Daemm", 6.660176, 0.607301, 0.0),
    ("1. Mauer", 31.321680, 0.608398, 0.780622), ("2. Daemm", 31.604422, 0.600136, 0.0),
    ("1. Mauer", 9.142034, 0.070544, 0.670925), ("2. Daemm", 9.990264, 1.004453, 0.0),
    ("1. Mauer", 3.047345, 0.263844, 0.739698), ("2. Daemm", 3.330088, 0.533952, 0.000880),
    ("1. Mauer", 17.718583, 0.507802, 0.624811), ("2. Daemm", 18.284069, 0.549332, 0.0),
    ("1. Mauer", 26.577874, 0.825319, 0.000867), ("2. Daemm", 27.426104, 0.427783, 0.0),
]
rows = sorted({r for (_, r) in cells})
bad = []
def near(value, want):
    want = xlsxcells.shown(want)
    return isinstance(value, float) and abs(value - want) <= 1e-4 * abs(want) + 1e-6
for ply, length, inner, outer in expected:
    row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                and near(cells.get(("L", r)), length)), None)
    if row is None:
        bad.append("no row of %s %.6f" % (ply, length))
        continue
    for col, want in (("R", inner), ("S", outer)):
        if not near(cells.get((col, row)), want):
            bad.append("%s%d (%s %.2f) is %r, not %.6f" % (col, row, ply, length, cells.get((col, row)), want))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "splayed and rebated openings in curved walls: their reveals lined on each ply's circles"
