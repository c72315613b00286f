#!/usr/bin/env bash
# End to end: arched, segment-arched and oval openings in curved walls of two plies, each
# ply's deduction read back from the building-part workbook's "Wände" sheet (two decimals).
# The hole is a prism across the wall square to the chord of the opening's arc on the centre
# line (radius r; the opening W wide from its offset along that line), its elevation x from the
# opening's left edge on the chord. The chord's midpoint, x = f = r sin(W / 2r), is the foot of
# the wall's axis; a point x across meets the circle of radius R at the arc length
# R asin((x - f) / R), so an outline h(x) high over x takes off a face of radius R
#   A(R) = int_0^W h(x) R / sqrt(R^2 - (x - f)^2) dx.
# An arch of rise s over the chord W is the circle of radius rho = (W^2/4 + s^2) / 2s whose top
# stands at the opening's height H: h(x) = H - rho + sqrt(rho^2 - (x - W/2)^2) (a half round:
# s = W/2). The oval is the ellipse: h = H sqrt(1 - (x - W/2)^2 / (W/2)^2).
# The style lays Mauer 0.24 then Daemm 0.12 from the wall's left; counter-clockwise the left
# is the inside, so Mauer spans r - 0.18 .. r + 0.06 and Daemm r + 0.06 .. r + 0.18, and each
# ply's row deducts its inner face: R = r - 0.18 (Mauer), r + 0.06 (Daemm). Integrated in
# x = W/2 (1 - cos t) by Simpson's rule (20,000 steps):
#   A 90 deg, centre (100, 50), r 20, half round 1.50 x 2.00, f 0.749824: 2.759179 / 2.759165
#   B 180 deg, centre (150, -30), r 20, segment 1.40 x 2.00 rise 0.25 (rho 1.105), f 0.699857:
#     2.689722 / 2.689709
#   C 90 deg, centre (-20, -5), r 2, segment 1.40 x 2.20 rise 0.25, f 0.685796: 3.045356 / 3.027695
#   D 90 deg, centre (40, 12), r 5.70, half round 1.40 x 2.10, f 0.698242: 2.736539 / 2.735976
#   E 180 deg, centre (70, -20), r 5.70, oval 1.60 x 2.20, f 0.797376: 2.771918 / 2.771317
#     (its 64-gon, which the modeler cuts, 0.16 % less: 2.767456 / 2.766856)
# The arches' chords (16 a half turn) took about 0.005 less: A 2.75, B 2.68, C 3.04 / 3.02, D 2.73
# (the oval's figures hide it at two decimals). A straight wall (0, -40)-(10, -40) takes the half
# round 1.50 x 2.00 on its arc too: 1.50 x 1.25 + pi 0.75^2 / 2 = 2.758573 (its 16 chords gave
# 1.50 x 1.25 + 8 x 0.75^2 sin(pi/16) = 2.752906, 2.75).
# The Mauer's volume (the Daemm's is below the deduction's minimum) is int A(R) dR over its
# radii r - 0.18 .. r + 0.06 (Simpson, 20 steps): A 0.662201, B 0.645532 (0.644247 on the
# chords, 0.64), C 0.728623, D 0.656700, E 0.665187
# (0.664116 on the 64-gon, 0.66); the straight wall's 2.758573 x 0.30 = 0.827572 (0.825872 on the
# chords, 0.83 shown either way).
# Ply rows by their lengths t (R1 + R2) / 2: A 31.321680 / 31.604422, B 62.643358 / 63.208844,
# C 3.047345 / 3.330088, D 8.859291 / 9.142034, E 17.718583 / 18.284069, the straight wall 10.
# Rebated and splayed rectangles 1.50 x 2.00 (each face deducts the outline, 2.00 R (asin((W - f)
# / R) + asin(f / R))), whose Mauer loses the hole as the wall cuts it, between its circles:
#   F 180 deg, centre (-40, 30), r 2, rebate 0.05 on every side, 0.12 deep from the left (inner)
#     face: the circle of radius R lies in the rebate where y >= 0.06 across the chord, i.e.
#     |x - f| >= q = sqrt(R^2 - (yc - 0.06)^2), yc = r cos(W / 2r); over the 1.90 between head
#     and sill rebates it loses the zone within 0.05 of the jambs, over the 0.10 the whole zone.
#     Mauer 0.708571 (lengths 6.094690 / 6.660176), faces 3.092322 / 3.070706.
#   G 270 deg, centre (20, 60), r 5.70, splay 0.10 over 0.12 from the right (outer) face: the
#     jambs stand out by 0.10 max(0, -0.06 - y) / 0.12 where the circle runs at y; its arc
#     between the jambs, found by bisection, times 2.00. Mauer 0.722140 (length 26.577874), face
#     3.009308.
#   H 270 deg, centre (200, 0), r 20, splay 0.10 through the wall from the left face: the jambs
#     stand out by 0.10 (y + 0.18) / 0.36. Mauer 0.784944 (length 93.965036), face 3.000716.
#   I a straight wall (0, -60)-(8, -60) of the same plies, a half round 1.50 x 2.00 splayed 0.10 through
#     the wall from the left face: each face deducts the outline itself (the splay widens the hole
#     towards its face, but that is the reveals'), on its true arch 1.50 x 1.25 + pi 0.75^2 / 2
#     = 2.758573 (its 16 chords took 2.752906, 2.75).
# Each volume is int L(R) h dR over the Mauer's radii (Simpson, 4000 steps). F's Mauer shows the
# faceted measure's shortfall at two decimals (it took 1.7 % less of a rebate's part at r 2); G, H
# differ from it in the fifth place, where the adapter table of the take-off's tests checks them.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/shapes.scene" <<'SCENE'
units metres
material A
material B
material M
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 120 50 100 70 0.36 2.75 0.414213562373
wall 170 -30 130 -30 0.36 2.75 1
wall -18 -5 -20 -3 0.36 2.75 0.414213562373
wall 45.7 12 40 17.7 0.36 2.75 0.414213562373
wall 75.7 -20 64.3 -20 0.36 2.75 1
wallstyle W1 M=M
wall 0 -40 10 -40 0.3 2.75
openingshape arched 0.75
opening 1 5 0.3 1.5 2
opening 6 3 0.3 1.5 2
openingshape segment 0.25
opening 2 10 0.3 1.4 2
opening 3 1 0.3 1.4 2.2
openingshape arched 0.7
opening 4 1.5 0.3 1.4 2.1
openingshape oval
opening 5 5 0.3 1.6 2.2
openingshape rect
wallstyle W3 Mauer=A:0.24 Daemm=B:0.12
wall -38 30 -42 30 0.36 2.75 1
wall 25.7 60 20 54.3 0.36 2.75 2.414213562373
wall 220 0 200 -20 0.36 2.75 2.414213562373
wall 0 -60 8 -60 0.36 2.75
openingrebate 0.05 0.12 left
opening 7 0.8 0.3 1.5 2
openingrebate none
openingsplay 0.1 right 0.12
opening 8 12 0.3 1.5 2
openingsplay 0.1 left
opening 9 40 0.3 1.5 2
openingshape arched 0.75
opening 10 3 0.3 1.5 2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/shapes.scene" "$WORK/c/road/shapes.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook shapes
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the openings are not taken off their curved walls on the arc"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, its length, the opening's deduction and volume (None: below the deduction's minimum)
expected = [
    ("1. Mauer", 31.321680, -2.759179, -0.662201), ("2. Daemm", 31.604422, -2.759165, None),
    ("1. Mauer", 62.643358, -2.689722, -0.645532), ("2. Daemm", 63.208844, -2.689709, None),
    ("1. Mauer", 3.047345, -3.045356, -0.728623), ("2. Daemm", 3.330088, -3.027695, None),
    ("1. Mauer", 8.859291, -2.736539, -0.656700), ("2. Daemm", 9.142034, -2.735976, None),
    ("1. Mauer", 17.718583, -2.771918, -0.665187), ("2. Daemm", 18.284069, -2.771317, None),
    ("1. M", 10.0, -2.758573, -0.827572),
    ("1. Mauer", 6.094690, -3.092322, -0.708571), ("2. Daemm", 6.660176, -3.070706, None),
    ("1. Mauer", 26.577874, -3.009308, -0.722140),
    ("1. Mauer", 93.965036, -3.000716, -0.784944),
    ("1. Mauer", 8.0, -2.758573, None), ("2. Daemm", 8.0, -2.758573, None),
]
rows = sorted({r for (_, r) in cells})
bad = []
def near(value, want, rel):
    want = xlsxcells.shown(want)
    return isinstance(value, float) and abs(value - want) <= rel * abs(want) + 1e-9
for ply, length, hole, volume in expected:
    row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                and near(cells.get(("L", r)), length, 1e-5)), None)
    if row is None:
        bad.append("no row of %s %.6f" % (ply, length))
        continue
    if not str(cells.get(("H", row + 1), "")).startswith("Öffnung") or cells.get(("E", row + 1)) != ply:
        bad.append("row %d is not the opening of %s" % (row + 1, ply))
        continue
    if not near(cells.get(("N", row + 1)), hole, 1e-4):
        bad.append("N%d is %r, not %.6f" % (row + 1, cells.get(("N", row + 1)), hole))
    if volume is not None and not near(cells.get(("P", row + 1)), volume, 1e-4):
        bad.append("P%d is %r, not %.6f" % (row + 1, cells.get(("P", row + 1)), volume))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "openings of each outline in curved walls: taken off each ply on the arc"
