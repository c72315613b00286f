#!/usr/bin/env bash
# End to end: beams bent in plan along arcs and columns bent upright, taken off on their arcs
# through the building-part workbook (sheets "Träger" and "Stützen"), each figure read back from
# the written .xlsx and held to the arc's figure as the workbook shows it (two decimals). A curved member's body sweeps its section
# across the arc's chords (71 a turn); on the arc (Pappus) the volume is the section's area times
# the length of its centroid's arc, the surface without the ends ("Abwicklung", and "Freie
# Oberfläche" with no slab resting on the beam) each side of the section times the length of its
# middle's arc; for a section centred on the axis both are the arc's length s = r x angle times
# the section's area w d and perimeter 2 (w + d). The ends ("Stirnseiten") stay 2 w d.
#   S  straight control from (0, 0) to (10, 0) at 3.00, 0.20 x 0.40: 0.80, 12.00, 0.16.
#   H  a half circle r 5 from (10, 0) to (0, 0) (bulge 1, through (5, 5)) at 3.00, 0.20 x 0.40:
#      s = 5 pi = 15.707963, volume 0.08 s = 1.256637, surface 1.2 s = 18.849556, ends 0.16.
#   Q  a quarter circle r 20 about (80, 50) from (100, 50) to (80, 70) (bulge tan 22.5), off the
#      origin and turned 135 degrees, at 6.00, 0.24 x 1.20: s = 10 pi = 31.415927, volume
#      0.288 s = 9.047787, surface 2.88 s = 90.477868, ends 0.576.
#   C  clockwise 120 degrees r 8 about (-30, -10) from (-36.928203, -6) to (-23.071797, -6)
#      (bulge -tan 30), at 2.50, 0.30 x 0.60: s = 16 pi / 3 = 16.755161, volume 0.18 s = 3.015929,
#      surface 1.8 s = 30.159289, ends 0.36.
#   K  a half circle r 5 about (55, 0) from (60, 0) to (50, 0) at 3.00, 0.20 x 0.40, under a slab
#      resting on its top at 3.20: the top ("Oberseite") on the arc 0.2 s = 3.141593 (s = 5 pi),
#      the free surface the rest 1.0 s = 15.707963, volume 1.256637, surface 18.849556.
# Columns bent in the x-z plane through their foot (sheet "Stützen": surface "Abwicklung",
# volume, foot "Fußfläche", the section's area):
#   T  straight control at (0, 0) from 0.00 to 3.00, 0.30 x 0.30: 3.60, 0.27, 0.09.
#   U  a quarter circle at (10, 0) from 0.00 to 4.00 (bulge tan 22.5, r = 4 / (2 sin 45)
#      = 2.828427), 0.30 x 0.30: s = 4.442883, surface 1.2 s = 5.331460, volume 0.09 s = 0.399859.
#   V  bulge 0.5 at (30, -10) from 0.00 to 12.00 (an angle of 4 atan 0.5 = 106.26 degrees,
#      r = 12 / (2 sin 53.13) = 7.5), 0.50 x 0.50: s = 13.909428, surface 2 s = 27.818857, volume
#      0.25 s = 3.477357, foot 0.25.
# On the chords the figures fall 0.033 % short (the quarter's surface 90.45, the clockwise one's
# 30.15, the quarter's volume 9.04, the column V's surface 27.81) and fail the table.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/beams.scene" <<'SCENE'
units metres
beam 0 0 10 0 3 0.2 0.4
arcbeam 10 0 0 0 3 0.2 0.4 1
arcbeam 100 50 80 70 6 0.24 1.2 0.41421356237309503
arcbeam -36.92820323027551 -6 -23.07179676972449 -6 2.5 0.3 0.6 -0.57735026918962573
arcbeam 60 0 50 0 3 0.2 0.4 1
slab 3.2 0.2 44 -6 66 -6 66 6 44 6
column 0 0 0 3 0.3 0.3
arccolumn 10 0 0 4 0.3 0.3 0.41421356237309503
arccolumn 30 -10 0 12 0.5 0.5 0.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/beams.scene" "$WORK/c/road/beams.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook beams
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the curved beams' figures are not the arcs'"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Träger")
# one row per beam in drawing order: free surface (N), top under slabs (O), volume (P), surface
# without the ends (Q), ends (R)
expected = [
    ("S", 0.8, 12.0, 0.16, 12.0, 0.0),
    ("H", 1.256637, 18.849556, 0.16, 18.849556, 0.0),
    ("Q", 9.047787, 90.477868, 0.576, 90.477868, 0.0),
    ("C", 3.015929, 30.159289, 0.36, 30.159289, 0.0),
    ("K", 1.256637, 18.849556, 0.16, 15.707963, 3.141593),
]
rows = sorted(r for (c, r) in cells if c == "G" and cells[(c, r)] == "Bauteilfläche")
bad = []
if len(rows) != len(expected):
    bad.append("%d beam rows, not %d" % (len(rows), len(expected)))
for row, (name, volume, surface, ends, free, top) in zip(rows, expected):
    for col, value in zip("NOPQR", (free, top, volume, surface, ends)):
        got = cells.get((col, row))
        want = xlsxcells.shown(value)
        if not isinstance(got, float) or abs(got - want) > 1e-9:
            bad.append("%s: %s%d is %r, not %r (%.6f)" % (name, col, row, got, want, value))
# one row per column in drawing order: surface (N), volume (O), foot (P)
columns = xlsxcells.sheet_cells(sys.argv[1], "Stützen")
expected = [("T", 3.6, 0.27, 0.09), ("U", 5.331460, 0.399859, 0.09), ("V", 27.818857, 3.477357, 0.25)]
rows = sorted(r for (c, r) in columns if c == "G" and columns[(c, r)] == "Bauteilfläche")
if len(rows) != len(expected):
    bad.append("%d column rows, not %d" % (len(rows), len(expected)))
for row, (name, surface, volume, foot) in zip(rows, expected):
    for col, value in zip("NOP", (surface, volume, foot)):
        got = columns.get((col, row))
        want = xlsxcells.shown(value)
        if not isinstance(got, float) or abs(got - want) > 1e-9:
            bad.append("%s: %s%d is %r, not %r (%.6f)" % (name, col, row, got, want, value))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved beams and columns: their figures on their arcs"
