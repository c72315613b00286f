#!/usr/bin/env bash
# End to end: slabs with arcs in their outlines and round mass elements taken off on their arcs
# through the building-part workbook (sheets "Decken" and "Körper"), each figure read back from
# the written .xlsx and held to 1e-6 of the arc's figure. The bodies are faceted (no chord more
# than r / 1000 inside its arc); the take-off adds back the circle's segment over each chord,
# counts an upright face on an arc by its arc's length and an outline's chord as its arc. Every
# slab 0.20 thick (one ply, Beton).
#   R  a full round of radius 5 about (30, -10): area pi 25 = 78.539816, volume 15.707963, side
#      area 2 pi 5 x 0.20 = 6.283185, perimeter 31.415927.
#   H  a half round of radius 3 about (-8, 4), on its diameter: area pi 9 / 2 = 14.137167, volume
#      2.827433, side area (3 pi + 6) x 0.20 = 3.084956, perimeter 15.424778.
#   N  a 10 x 6 rectangle from (60, 0) with a half-round notch of radius 2 about (65, 6) cut into
#      its north side (the arc bulging into the slab): area 60 - 2 pi = 53.716815, volume
#      10.743363, perimeter 10 + 6 + 3 + 2 pi + 3 + 6 = 34.283185, side area 6.856637.
#   Q  a quarter round of radius 4 about (0, 30) lifted to 3.00: area 4 pi = 12.566371, volume
#      2.513274, perimeter 2 pi + 8 = 14.283185, side area 2.856637.
# Mass elements (sheet "Körper"), their surface and volume the same way: a cylinder r 1.50, 3.00
# high on (10, 20, 1): 2 pi 1.5^2 + 2 pi 1.5 x 3 = 42.411501, pi 1.5^2 x 3 = 21.205750; a cylinder
# r 4, 2.50 high on (-30, -40, 3): 2 pi 16 + 2 pi 4 x 2.5 = 163.362818, 125.663706; a box
# 2 x 3 x 4 as the control: 52, 24.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/slabs.scene" <<'SCENE'
units metres
material C
slabstyle D Beton=C:0.2
arcslab 0 0.2  35 -10 1  25 -10 1
arcslab 0 0.2  -5 4 1  -11 4 0
arcslab 0 0.2  60 0 0  70 0 0  70 6 0  67 6 -1  63 6 0  60 6 0
arcslab 3 0.2  0 30 0  4 30 0.414213562373  0 34 0
mass cylinder 10 20 1 1.5 3
mass cylinder -30 -40 3 4 2.5
mass box 0 0 0 2 3 4
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/slabs.scene" "$WORK/c/road/slabs.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook slabs
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the slabs' figures are not the arcs'"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Decken")
# the rows of the slabs in drawing order: area (L), volume (N), side area (P), perimeter (Q)
expected = [
    ("R", 78.539816, 15.707963, 6.283185, 31.415927),
    ("H", 14.137167, 2.827433, 3.084956, 15.424778),
    ("N", 53.716815, 10.743363, 6.856637, 34.283185),
    ("Q", 12.566371, 2.513274, 2.856637, 14.283185),
]
rows = sorted(r for (c, r) in cells if c == "H" and cells[(c, r)] == "Bauteilfläche")
bad = []
if len(rows) != len(expected):
    bad.append("%d slab rows, not %d" % (len(rows), len(expected)))
for row, (name, *want) in zip(rows, expected):
    for col, value in zip("LNPQ", want):
        got = cells.get((col, row))
        value = xlsxcells.shown(value)
        if not isinstance(got, float) or abs(got - value) > 1e-6 * value + 1e-6:
            bad.append("%s: %s%d is %r, not %.6f" % (name, col, row, got, value))
# the mass elements in drawing order: surface (M), volume (N)
masses = xlsxcells.sheet_cells(sys.argv[1], "Körper")
mrows = sorted(r for (c, r) in masses if c == "C" and masses[(c, r)] in ("Zylinder", "Quader"))
wanted = [("cylinder r 1.5", 42.411501, 21.205750), ("cylinder r 4", 163.362818, 125.663706), ("box", 52.0, 24.0)]
if len(mrows) != len(wanted):
    bad.append("%d mass element rows, not %d" % (len(mrows), len(wanted)))
for row, (name, *want) in zip(mrows, wanted):
    for col, value in zip("MN", want):
        got = masses.get((col, row))
        value = xlsxcells.shown(value)
        if not isinstance(got, float) or abs(got - value) > 1e-6 * value + 1e-6:
            bad.append("%s: %s%d is %r, not %.6f" % (name, col, row, got, value))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved slabs and mass elements: their figures on their arcs"
