#!/usr/bin/env bash
# End to end: the building-part workbook of curved walls at their joints, each ply's length,
# area and volume read back from the written .xlsx ("Wände", the figures as their columns show
# them, two decimals). Walls 2.50 high; W2 lays Mauer 0.24 then Daemm 0.12 from the wall's left,
# centred (0.36); W1 is one ply 0.24, centred. Each curved wall is a quarter round counter-clockwise
# of r 4 about its centre (its left is the centre's side: Mauer r 3.82 .. 4.06, Daemm 4.06 .. 4.18,
# W1 3.88 .. 4.12). The take-off measures walls meeting end to end each to the joint point on its
# centre line; a wall whose end runs into another's face between its ends stops at that face.
#   L, centre (0, 0): the curved W2 wall and a straight W2 wall from its end (0, 4) up to (0, 9).
#     Curved, whole: Mauer length (3.82 + 4.06) / 2 x pi/2 = 6.188938, area 15.472344, volume
#     (4.06^2 - 3.82^2) / 2 x pi/2 x 2.5 = 3.713363; Daemm 6.471681, 16.179202, 1.941504.
#     Straight 5 long: Mauer 12.50, 3.00; Daemm 12.50, 1.50.
#   T, centre (100, 0): the curved W2 wall and a straight W1 wall from its baseline at 45 degrees
#     straight out to r 7: it stops at the outer face R = 4.18, its middle 7 - 4.18 = 2.82 long,
#     area 7.05; across it (a = 0.12) it runs from sqrt(R^2 - y^2) to 7: plan 7 x 0.24 -
#     (a sqrt(R^2 - a^2) + R^2 asin(a / R)) = 0.676938, volume 1.692345. (Not stopped: 3.00, 1.80.)
#   T, centre (200, 0): a straight W2 wall (198, 0)-(210, 0) and the curved W1 wall from (204, 0) on
#     it: the curved wall stops at its left face y = 0.18, at the angle asin(0.18 / R) on each
#     radius R: its middle 4 (pi/2 - asin(0.045)) = 6.103125 long, area 15.257811, volume
#     2.5 (pi/4 (4.12^2 - 3.88^2) - [R^2/2 asin(a/R) + a/2 sqrt(R^2 - a^2)] from 3.88 to 4.12)
#     (a = 0.18) = 3.661875. (Not stopped: 6.28, 15.71, 3.77.) The straight wall keeps 12 x 0.36.
# The same drawing may be turned about the origin and moved (arguments TURN_DEGREES X0 Y0).
set -euo pipefail
PRODUCT="${1:?product folder}"
TURN="${2:-0}" X0="${3:-0}" Y0="${4:-0}"
AT="${2:+turned $TURN degrees and moved to ($X0, $Y0): }"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
turn_scene "$X0" "$Y0" "$TURN" > "$WORK/joints.scene" <<'SCENE'
units metres
material M
material A
material B
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 4 0 0 4 0.36 2.5 0.414213562373095
wall 0 4 0 9 0.36 2.5
wall 104 0 100 4 0.36 2.5 0.414213562373095
wall 198 0 210 0 0.36 2.5
wallstyle W1 M=M:0.24
wall 102.828427124746 2.828427124746 104.949747468306 4.949747468306 0.24 2.5
wall 204 0 200 4 0.24 2.5 0.414213562373095
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/joints.scene" "$WORK/c/road/joints.dwg" > /dev/null || fail "${AT}the drawing was not built"
bp_workbook joints
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "${AT}the curved walls' joints are not measured to their faces"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, length, area, volume; each row once. The L's and the first T's curved walls are alike and
# stand in one row, their areas and volumes summed.
expected = [
    ("1. Mauer", 6.188938, 2 * 15.472344, 2 * 3.713363), ("2. Daemm", 6.471681, 2 * 16.179202, 2 * 1.941504),
    ("1. Mauer", 5.0, 12.5, 3.0), ("2. Daemm", 5.0, 12.5, 1.5),
    ("1. Mauer", 12.0, 30.0, 7.2), ("2. Daemm", 12.0, 30.0, 3.6),
    ("1. M", 2.82, 7.05, 1.692345),
    ("1. M", 6.103125, 15.257811, 3.661875),
]
rows = sorted(r for (c, r) in cells if c == "H" and cells[(c, r)] == "Bauteilfläche")
bad = []
def near(value, want):
    return isinstance(value, float) and abs(value - xlsxcells.shown(want)) <= 1e-9
for ply, length, area, volume in expected:
    row = next((r for r in rows if cells.get(("E", r)) == ply and near(cells.get(("L", r)), length)
                and near(cells.get(("N", r)), area) and near(cells.get(("P", r)), volume)), None)
    if row is None:
        bad.append("no row of %s %.6f, %.6f, %.6f" % (ply, length, area, volume))
        continue
    rows.remove(row)
for r in rows:
    bad.append("row %d not expected: %r %r %r %r" % (r, cells.get(("E", r)), cells.get(("L", r)),
                                                     cells.get(("N", r)), cells.get(("P", r))))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved walls at joints: the L measured to the joint point, the T's stopped at the face they run into"
