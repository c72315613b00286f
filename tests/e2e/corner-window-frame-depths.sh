#!/usr/bin/env bash
# End to end: the reveals of a corner window in walls of two thicknesses, placed by the scene
# tool's cornerwindow line and taken off through the building-part workbook ("Wände": each wall's
# "Bauteilfläche" row carries its reveals, Innenlaibung in R and Außenlaibung in S). Each leg's hole
# is lined on its sill, head and free jamb, from each wall face to its leg's frame; the frame stands
# on the wall's middle, as deep as the style makes it in that leg's own wall. Walls A (22, 20)-(30,
# 20) 0.24 thick and B (30, 20)-(30, 26) 0.365 thick (and the same 100 further east), 2.75 high,
# mitred through the inner and outer corners; the window a rectangle 1.5 high on the sill 0.9, legs
# 1.2 (A) and 0.9 (B), frame 0.06.
#   - Frame as deep as the wall (frameDepth 0): each leg's frame fills its own wall, 0.24 in A and
#     0.365 in B, so no wall face is left to line in either: 0 / 0 on both rows. Before, the leg in
#     B took A's depth, 0.24, and B's faces kept (0.365 - 0.24) / 2 = 0.0625 each: inner 0.0625 x
#     (0.9 + 0.9 + 1.5) = 0.20625 -> 0.21, outer 0.19 (the mitre shortening sill and head).
#   - Frame 0.10 deep in both walls (the same before): A's faces keep (0.24 - 0.1) / 2 = 0.07, B's
#     (0.365 - 0.1) / 2 = 0.1325. Inner (the half where the leg stands whole): A 0.07 x (1.2 + 1.2 +
#     1.5) = 0.273 -> 0.27, B 0.1325 x (0.9 + 0.9 + 1.5) = 0.43725 -> 0.44. Outer: the mitre through
#     the corners (0.12, 0.1825) shortens sill and head at the depth y off the wall's middle by y u /
#     t (t the wall's thickness, u the other's), y from 0.05 to t / 2: A 2 (1.2 x 0.07 - (0.365 /
#     0.24) (0.12^2 - 0.05^2) / 2) + 1.5 x 0.07 = 2 x 0.074951 + 0.105 = 0.254902 -> 0.25; B 2 (0.9 x
#     0.1325 - (0.24 / 0.365) (0.1825^2 - 0.05^2) / 2) + 1.5 x 0.1325 = 2 x 0.109122 + 0.19875 =
#     0.416994 -> 0.42.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/depths.scene" <<'SCENE'
units metres
wall 22 20 30 20 0.24 2.75
wall 30 20 30 26 0.365 2.75
windowstyle Walldeep frameWidth=0.06 frameDepth=0 sashWidth=0.05
cornerwindow 1 2 1.2 0.9 0.9 1.5
wall 122 20 130 20 0.24 2.75
wall 130 20 130 26 0.365 2.75
windowstyle Tenth frameWidth=0.06 frameDepth=0.1 sashWidth=0.05
cornerwindow 3 4 1.2 0.9 0.9 1.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/depths.scene" "$WORK/c/road/depths.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook depths
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the corner windows' reveals do not follow each leg's own frame depth"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
rows = sorted({r for (_, r) in walls})
# Each wall's row in drawing order: thickness, reveals inner / outer.
want = [(0.24, 0.0, 0.0), (0.365, 0.0, 0.0), (0.24, 0.273, 0.254902), (0.365, 0.43725, 0.416994)]
got = [(walls.get(("K", r)), walls.get(("R", r)), walls.get(("S", r))) for r in rows
       if walls.get(("H", r)) == "Bauteilfläche"]
bad = []
if len(got) != len(want):
    bad.append("%d wall rows, not %d: %r" % (len(got), len(want), got))
for (t, inner, outer), row in zip(want, got):
    if row[0] != t or row[1] != xlsxcells.shown(inner) or row[2] != xlsxcells.shown(outer):
        bad.append("the %.3f wall's row %r, not reveals %.6f / %.6f" % (t, row, inner, outer))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "corner windows in walls of two thicknesses: each leg lined to its own frame"
