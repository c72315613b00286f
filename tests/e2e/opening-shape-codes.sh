#!/usr/bin/env bash
# End to end: a window of every shape with an outline of its own (window styles of the shape named
# in the scene), 1.50 high, each of another width, in a straight wall of two plies, read back from
# the building-part workbook (two decimals): each window's area and perimeter ("Fenster", columns L
# and M, and their sums). The trapezoid and the peak take a rise of 0.30, the pointed arch one of
# 0.90 (it rises at least half its width); by hand (W the width):
#   rect 1.00: 1.50, 2 (1.00 + 1.50) = 5.00
#   round 1.05, the ellipse a = 0.525, b = 0.75: pi a b = 1.237002, pi (a + b) sum binomial(1/2,
#     n)^2 h^n (h = ((b - a) / (a + b))^2) = 4.036777
#   halfround 1.10, the half disc r = 0.55: pi r^2 / 2 = 0.475166, 2r + pi r = 2.827876
#   quarterround 1.15, the quarter disc r = 1.15: pi r^2 / 4 = 1.038689, 2r + pi r / 2 = 4.106416
#   trapezoid 1.20, 1.50 high at the left, 1.20 at the right: 1.20 x 1.35 = 1.62, 1.20 + 1.50 +
#     1.20 + sqrt(1.44 + 0.09) = 5.136932
#   isoctriangle 1.25: 1.25 x 1.50 / 2 = 0.9375, 1.25 + 2 sqrt(0.390625 + 2.25) = 4.50
#   righttriangle 1.30: 0.975, 1.30 + 1.50 + sqrt(1.69 + 2.25) = 4.784943
#   peakpentagon 1.35: 1.35 x 1.20 + 1.35 x 0.30 / 2 = 1.8225, 1.35 + 2.40 + 2 sqrt(0.455625 +
#     0.09) = 5.227329
#   octagon 1.40, corners cut by cx = 1.40 / (2 + sqrt 2), cz = 1.50 / (2 + sqrt 2): 2.10 - 2 cx
#     cz = 1.739697, 2 (1.40 - 2 cx) + 2 (1.50 - 2 cz) + 4 sqrt(cx^2 + cz^2) = 4.806305
#   hexagon 1.45, corners 1.45 / 4 in: 2.175 x 3 / 4 = 1.631250, 1.45 + 4 sqrt(0.131406 + 0.5625)
#     = 4.782041
#   circle 1.50, r = 0.75: pi r^2 = 1.767146, 2 pi r = 4.712389
#   pointed 0.60, rise 0.90: the jambs 0.60 high, then two arcs of r = (0.09 + 0.81) / 0.60 = 1.50
#     centred on the springing line at 0.60 - 1.50 and 1.50, meeting at (0.30, 1.50), each over t
#     with tan t = 0.90 / (1.50 - 0.30) = 3 / 4, t = 0.643501: each arc's piece beside the middle is
#     its sector less the triangle centre, (0.30, 0.60), apex: 0.60 x 0.60 + 2.25 t - 1.20 x 0.90 =
#     0.727878, 0.60 + 2 x 0.60 + 2 x 1.50 t = 3.730503
# A cell holds each figure rounded to the drawing's two decimals, half away from zero, exact ones
# too (0.9375 -> 0.94, 0.975 -> 0.98, 1.8225 -> 1.82, 1.63125 -> 1.63), as the building-part XML
# states them; the sheet's sums are those of the cells.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/s.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 0 0 32 0 0.36 2.75
windowstyle F0 rect
window 1 1.0 0.9 1.0 1.5
windowstyle F1 round
window 1 3.5 0.9 1.05 1.5
windowstyle F2 halfround
window 1 6.0 0.9 1.1 1.5
windowstyle F3 quarterround
window 1 8.5 0.9 1.15 1.5
windowstyle F6 trapezoid 0.3
window 1 11.0 0.9 1.2 1.5
windowstyle F8 isoctriangle
window 1 13.5 0.9 1.25 1.5
windowstyle F9 righttriangle
window 1 16.0 0.9 1.3 1.5
windowstyle F10 peakpentagon 0.3
window 1 18.5 0.9 1.35 1.5
windowstyle F11 octagon
window 1 21.0 0.9 1.4 1.5
windowstyle F12 hexagon
window 1 23.5 0.9 1.45 1.5
windowstyle F14 circle
window 1 26.0 0.9 1.5 1.5
windowstyle F7 pointed 0.9
window 1 28.5 0.9 0.6 1.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/s.scene" "$WORK/c/road/s.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook s
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the windows are not measured on their own outlines"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
bad = []
def same(what, got, want):
    if not isinstance(got, float) or abs(got - want) > 1e-9:
        bad.append("%s is %r, not %r" % (what, got, want))
windows = xlsxcells.sheet_cells(sys.argv[1], "Fenster")
rows = sorted({r for (_, r) in windows})
# width, area, perimeter (all 1.50 high)
held = xlsxcells.shown
cases = ((1.0, 1.5, 5.0), (1.05, 1.237002, 4.036777), (1.1, 0.475166, 2.827876), (1.15, 1.038689, 4.106416),
         (1.2, 1.62, 5.136932), (1.25, 0.9375, 4.5), (1.3, 0.975, 4.784943), (1.35, 1.8225, 5.227329),
         (1.4, 1.739697, 4.806305), (1.45, 1.63125, 4.782041), (1.5, 1.767146, 4.712389),
         (0.6, 0.727878, 3.730503))
for width, area, perimeter in cases:
    row = next((r for r in rows if windows.get(("I", r)) == width and windows.get(("J", r)) == 1.5), None)
    if row is None:
        bad.append("no window %.2f x 1.50" % width)
        continue
    same("the area of the window %.2f wide" % width, windows.get(("L", row)), held(area))
    same("the perimeter of the window %.2f wide" % width, windows.get(("M", row)), xlsxcells.shown(perimeter))
total = next((r for r in rows if windows.get(("A", r)) == "Summe Blatt"), None)
same("the sheet's area", windows.get(("L", total)), round(sum(held(c[1]) for c in cases), 2))
same("the sheet's perimeter", windows.get(("M", total)), round(sum(xlsxcells.shown(c[2]) for c in cases), 2))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "windows of every shape: measured on their own outlines"
