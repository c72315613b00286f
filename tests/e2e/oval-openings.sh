#!/usr/bin/env bash
# End to end: oval windows (a window style of the oval shape given in the scene) in straight and
# curved walls of two plies off the origin, read back from the building-part workbook (two
# decimals): each window's area and perimeter ("Fenster", columns L and M, and their sums) and
# each ply's deduction and volume ("Wände", columns N and P). An oval W x H is the ellipse of
# half-axes a = W/2, b = H/2: its area is pi a b, its perimeter pi (a + b) times the sum of
# binomial(1/2, n)^2 h^n, h = ((a - b) / (a + b))^2. The sizes are chosen where the polygon of
# 64 chords the modeler cuts (area 32 sin(2 pi / 64) a b, 0.16 % less) shows at two decimals:
#   1.75 x 2.00 (wall 1, (30, -12) east, 0.40 up): 2.748894 -> 2.75 (64 chords 2.744480 -> 2.74),
#     h = 0.004444, 5.897033 -> 5.90 (5.894665 -> 5.89)
#   0.80 x 1.60 (wall 1, 0.90 up): 1.005310 -> 1.01 (1.003696 -> 1.00), 3.875379 -> 3.88 (3.87)
#   1.60 x 2.05 (wall 2, (50, 5) north, 0.50 up): 2.576106 -> 2.58 (2.571970 -> 2.57), 5.755214
#     -> 5.76 (5.752903 -> 5.75)
#   1.60 x 2.40 (wall 3, a quarter round about (40, 12), r 5.70, 0.20 up): 3.015929 -> 3.02
#     (3.011087 -> 3.01), 6.346176 -> 6.35 (6.343628 -> 6.34)
#   sums 9.346239 -> 9.36 as the rows' shown figures add (2.75 + 1.01 + 2.58 + 3.02), 21.89.
# A straight ply deducts the ellipse on each face (the 0.80 x 1.60 lies below the deduction's
# minimum of 2.5): Mauer and Daemm 2.75 and 2.58; the Mauer's volume 0.24 x 2.748894 = 0.659734
# -> 0.66, 0.24 x 2.576106 = 0.618265 -> 0.62. The curved wall's ply deducts the ellipse unrolled
# on its inner face, A(R) = int_0^W h(x) R / sqrt(R^2 - (x - f)^2) dx with h(x) = H sqrt(1 - (x -
# a)^2 / a^2) and the chord's foot f = r sin(W / 2r) = 0.797376 (Simpson in x = a (1 - cos t),
# 20,000 steps): Mauer R 5.52 3.023911 -> 3.02, Daemm R 5.76 3.023255 -> 3.02; the Mauer's volume
# int A(R) dR over 5.52 .. 5.76 = 0.725658 -> 0.73.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/o.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
windowstyle F oval
wall 30 -12 36 -12 0.36 2.75
wall 50 5 50 11 0.36 2.75
wall 45.7 12 40 17.7 0.36 2.75 0.414213562373
window 1 1.5 0.4 1.75 2.0
window 2 2 0.5 1.6 2.05
window 1 4 0.9 0.8 1.6
window 3 1 0.2 1.6 2.4
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/o.scene" "$WORK/c/road/o.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook o
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the oval windows are not measured as ellipses"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
bad = []
def same(what, got, want):
    if not isinstance(got, float) or abs(got - want) > 1e-9:
        bad.append("%s is %r, not %.2f" % (what, got, want))
windows = xlsxcells.sheet_cells(sys.argv[1], "Fenster")
rows = sorted({r for (_, r) in windows})
# width, height, area, perimeter
for width, height, area, perimeter in ((1.75, 2.0, 2.748894, 5.897033), (0.8, 1.6, 1.005310, 3.875379),
                                       (1.6, 2.05, 2.576106, 5.755214), (1.6, 2.4, 3.015929, 6.346176)):
    row = next((r for r in rows if windows.get(("I", r)) == width and windows.get(("J", r)) == height), None)
    if row is None:
        bad.append("no window %.2f x %.2f" % (width, height))
        continue
    same("the area of the window %.2f x %.2f" % (width, height), windows.get(("L", row)), xlsxcells.shown(area))
    same("the perimeter of the window %.2f x %.2f" % (width, height), windows.get(("M", row)),
         xlsxcells.shown(perimeter))
total = next((r for r in rows if windows.get(("A", r)) == "Summe Blatt"), None)
same("the sheet's area", windows.get(("L", total)), 9.36)
same("the sheet's perimeter", windows.get(("M", total)), 21.89)
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
rows = sorted({r for (_, r) in walls})
# ply, the window's width and height, its deduction, the ply's volume (None: below the minimum)
for ply, width, height, hole, volume in (("1. Mauer", 1.75, 2.0, 2.748894, 0.659734),
                                         ("2. Daemm", 1.75, 2.0, 2.748894, None),
                                         ("1. Mauer", 1.6, 2.05, 2.576106, 0.618265),
                                         ("2. Daemm", 1.6, 2.05, 2.576106, None),
                                         ("1. Mauer", 1.6, 2.4, 3.023911, 0.725658),
                                         ("2. Daemm", 1.6, 2.4, 3.023255, None)):
    row = next((r for r in rows if str(walls.get(("H", r), "")).startswith("Fenster") and walls.get(("E", r)) == ply
                and walls.get(("L", r)) == width and walls.get(("M", r)) == height), None)
    if row is None:
        bad.append("no deduction of %s by the window %.2f x %.2f" % (ply, width, height))
        continue
    same("N%d" % row, walls.get(("N", row)), -xlsxcells.shown(hole))
    if volume is not None:
        same("P%d" % row, walls.get(("P", row)), -xlsxcells.shown(volume))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "oval windows in straight and curved walls: measured as ellipses"
