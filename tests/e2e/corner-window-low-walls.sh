#!/usr/bin/env bash
# End to end: corner windows in walls lower than the window's head, placed by the scene tool's
# cornerwindow line and taken off through the building-part workbook at three decimals ("Wände":
# each leg's row below its wall's "Bauteilfläche", the leg's length in L). The wall's top cuts each
# leg, so the take-off measures it on the modeler's body, not on its outline alone; it must still
# deduct what the host's wall body loses (SampleHouse.ACornerWindowInAWallBelowItsHeadLosesTheHole
# OnlyUpToTheWallsTop pins those losses on the same walls), and the faces by the straight rule.
# Each L's walls are 2.00 high, A 8 long ending where B (6 long) starts, mitred through the inner and
# outer corners; the window a rectangle 1.6 high on the sill 0.9 (its head 2.50), legs 3.0 (A) and
# 2.6 (B). The hole stands 2.00 - 0.90 = 1.10 high. By hand, a leg L in its wall t meeting the other
# wall u: the inner face lacks u / 2 of the hole next to the joint (the mitre), the outer face runs
# on u / 2 past the joint to the mitre (the corner is open, no post of wall stands there), each face
# cut by the wall's top: 1.1 (L - u / 2) and 1.1 (L + u / 2), the mean 1.1 L; the volume 1.1 t L
# (the inner half's t u / 8 in front of the mitre made up by the outer half past the joint).
#   - 1: at (30, 20), the corner facing south-east, both 0.30: areas 1.1 x 3.0 = 3.300 and 1.1 x 2.6
#     = 2.860; volumes 1.1 x 0.9 = 0.99 and 1.1 x 0.78 = 0.858.
#   - 2: at (230, 20), A from the east and B to the south (the corner facing north-west), A 0.24 and
#     B 0.365: areas 3.300 and 2.860 (A's faces 1.1 (3.0 -/+ 0.1825), B's 1.1 (2.6 -/+ 0.12));
#     volumes 1.1 x 0.24 x 3.0 = 0.792 and 1.1 x 0.365 x 2.6 = 1.0439.
# The old cut stopped the leg at the joint: the outer face 1.1 L, the mean 1.1 (L - u / 4), and the
# volume 1.1 (t L - t u / 8): 1 3.2175 / 2.7775 m2, 0.977625 / 0.845625 m3; 2 3.199625 / 2.794 m2,
# 0.779955 / 1.031855 m3.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/low.scene" <<'SCENE'
units metres
wall 22 20 30 20 0.30 2.0
wall 30 20 30 26 0.30 2.0
cornerwindow 1 2 3.0 2.6 0.9 1.6 rect
wall 238 20 230 20 0.24 2.0
wall 230 20 230 14 0.365 2.0
cornerwindow 3 4 3.0 2.6 0.9 1.6 rect
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/low.scene" "$WORK/c/road/low.dwg" > /dev/null || fail "the drawing was not built"
three_decimals low
bp_workbook low-3
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the corner windows' legs below the walls' top are not deducted as by hand"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# window (style), leg, its wall's length, the leg's area, its volume
legs = [
    ("Eckfenster 1", 3.0, 8.0, 3.300, 0.99), ("Eckfenster 1", 2.6, 6.0, 2.860, 0.858),
    ("Eckfenster 2", 3.0, 8.0, 3.300, 0.792), ("Eckfenster 2", 2.6, 6.0, 2.860, 1.0439),
]
bad, _ = xlsxcells.corner_leg_misses(walls, legs)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "corner windows below the walls' top: each leg deducts what its wall loses, as by hand"
