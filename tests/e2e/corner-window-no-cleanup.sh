#!/usr/bin/env bash
# End to end: corner windows in walls whose clean-up is off (the scene tool's nocleanup line),
# taken off through the building-part workbook at three decimals ("Wände": each leg's row below its
# wall's "Bauteilfläche"). Such walls are not mitred: each ends square on the other's centre line,
# and the hole of each leg runs to that end (SampleHouse.ACornerWindowInWallsNotCleanedUpCutsEach
# WallToItsOwnSquareEnd pins the host's wall-body losses). The take-off cuts each leg at the line
# through the faces' corners, so its inner face lacks u / 2 of the hole next to the joint and its
# outer face runs u / 2 past it: the mean face H L, the volume H t L, what the square end loses.
# Both L's: A 8 long ending where B (6 long) starts, 2.75 high; the window 1.5 high on the sill
# 0.9, legs 3.0 (A) and 2.4 (B), each above the limits under which an opening is not deducted
# (2.5 m2, 0.5 m3). By hand:
#   - 1: at (30, 20), both 0.30: areas 1.5 x 3.0 = 4.500 and 1.5 x 2.4 = 3.600; volumes
#     1.5 x 0.3 x 3.0 = 1.35 and 1.5 x 0.3 x 2.4 = 1.08.
#   - 2: at (230, 20), A 0.24 and B 0.365: areas 4.500 and 3.600; volumes 1.5 x 0.24 x 3.0 = 1.08
#     and 1.5 x 0.365 x 2.4 = 1.314.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/square.scene" <<'SCENE'
units metres
wall 22 20 30 20 0.30 2.75
wall 30 20 30 26 0.30 2.75
wall 238 20 230 20 0.24 2.75
wall 230 20 230 14 0.365 2.75
nocleanup 1 2 3 4
cornerwindow 1 2 3.0 2.4 0.9 1.5 rect
cornerwindow 3 4 3.0 2.4 0.9 1.5 rect
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/square.scene" "$WORK/c/road/square.dwg" > /dev/null || fail "the drawing was not built"
three_decimals square
bp_workbook square-3
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the corner windows' legs in walls not cleaned up are not deducted as by hand"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# window (style), leg, its wall's length, the leg's area, its volume
legs = [
    ("Eckfenster 1", 3.0, 8.0, 4.500, 1.35), ("Eckfenster 1", 2.4, 6.0, 3.600, 1.08),
    ("Eckfenster 2", 3.0, 8.0, 4.500, 1.08), ("Eckfenster 2", 2.4, 6.0, 3.600, 1.314),
]
bad, _ = xlsxcells.corner_leg_misses(walls, legs)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "corner windows in walls not cleaned up: each leg deducts what its square-ended wall loses"
