#!/usr/bin/env bash
# End to end: plain arches and ovals, an arched window and arched and oval doors rebated in a
# straight and in curved walls (one rebate through the whole wall, one hole the wall's top cuts,
# one splayed too) of two plies (0.36 thick, Mauer 0.24 on the left: y -0.06 .. 0.18 across a
# straight wall, r - 0.18 .. r + 0.06 in a counter-clockwise arc; Daemm 0.12 on the right), read
# back from the building-part workbook's
# "Wände" sheet (inner reveal R, outer S, two decimals). In front of the rebate's step each
# outline is lined along its narrowed curve (the outline moved in by the rebate's width from the
# jambs, the sill from 3 sides, the head at 4, the moved outlines intersected), behind the step
# along its true curve, and the step (the whole section less the narrowed one) lies in the ply
# just in front of it; the rebate's surfaces go to its face's side (the left face's side is the
# outer reveal S), the rest to the other. By hand, the narrowed outline column by column (from
# the highest of the moved feet to the lowest of the moved tops, 200,000 columns), each chord's
# length times the line across the ply at its middle (across a curved ply: between the circles,
# the line x = x0 running y from yc - sqrt(q^2 - u^2) to yc - sqrt(p^2 - u^2), u = x0 - f, f = r
# sin(W / 2r), yc = r cos(W / 2r)); the step's columns where the plane of the step lies in the ply.
#   E, a straight wall from (12.5, -7.25), a half round 1.20 x 1.50 (radius 0.60 over jambs 0.90)
#     at 1.20 on a sill of 0.90, rebated 0.06 on every side 0.12 deep from the right face (the
#     step y = -0.06, the plies' joint: it lies in the Daemm): the Mauer behind the step, 0.24 x
#     the outline's length 4.884956 (2 x 0.90 + 0.60 pi + 1.20), outer 1.172389; the Daemm (the
#     narrowed outline x 0.12, and the step, 1.20 x 0.90 + 0.18 pi less the narrowed section)
#     inner 0.807951.
#   A, 90 deg ccw about (-50, 70), r 2 (turned 4.1 rad), a half round 1.00 x 1.50 (rise 0.50) at
#     1.00 on a sill of 0.90, rebated 0.05 on every side 0.12 deep from the left face: Mauer inner
#     0.640846 (behind), outer 0.623008 (the rebate); Daemm inner 0.559322.
#   B, 90 deg ccw about (20, -25), r 5.7 (turned 1.1 rad), an oval 1.00 x 1.20 at 1.00 on a sill of
#     1.00, rebated 0.06 on the jambs 0.24 deep from the right face: Mauer inner 0.572379 (the
#     rebate), outer 0.380705 (behind); Daemm inner 0.387231.
#   W, a straight wall from (-20, 15) to (-20, 12), a half-round window 1.00 x 1.50 (rise 0.50) at
#     1.20 on a sill of 0.90, rebated 0.05 on every side 0.12 deep from the left face (the step y
#     = 0.06 in the Mauer), its frame 0.10 deep about the middle: halved there, the band left out.
#     The Mauer's right half (y -0.06 .. -0.05, behind the step): 0.01 x the outline's
#     length 4.570796 (2 x 1.00 + 0.50 pi + 1.00) = 0.045708 inner; its left half (0.05 .. 0.06
#     behind, the narrowed outline over 0.06 .. 0.18 and the step) outer 0.766370; the Daemm 0.12 x
#     4.570796 = 0.548496 inner.
#   N, a straight wall from (30, 12) to (30, 17), a half-round door 1.00 x 2.10 (radius 0.50 over
#     jambs 1.60) at 1.20 on the floor, rebated 0.04 on 3 sides (the jambs and the sill) 0.20
#     deep from the right face (the step y = 0.02, in the frame's band y -0.05 .. 0.05): halved
#     as the window, but the door's frame has no bar at its foot, so in the band the sill the
#     rebate raises to z 0.04 is lined between the frame's feet (x 0.05 .. 0.95). The narrowed
#     outline (jambs x 0.04, 0.96 from z 0.04 to 1.60, its top the circles about (0.54, 1.60) and
#     (0.46, 1.60)) is 2 x 1.56 + 2 x 0.50 (pi / 2 - asin 0.08) + 0.92 = 5.530710 long: the Daemm
#     0.12 x that = 0.663685 inner; the Mauer's right half 0.01 x that + 0.90 x 0.05 = 0.100307
#     inner; its left half 0.90 x 0.02 (the band in front of the step) + 0.13 x (3.20 + 0.50 pi)
#     (the whole outline but its foot behind the band) = 0.638204 outer.
#   C, 60 deg ccw about (35, 80), r 5.7 (from 3.3 rad), an oval door 1.00 x 2.00 at 1.00 on the
#     floor, rebated 0.04 on 3 sides 0.20 deep from the right face: Mauer inner 0.053741, outer
#     0.640130, Daemm inner 0.559101 (the same columns across the ring, the band's bare stretch
#     the narrowed oval's below z 0.05 between the frame's feet).
#   T, a straight wall from (55, 66) to (59.5, 66), only 2.20 high, a half round 1.20 x 1.50 at
#     1.20 on a sill of 0.90 (its apex 2.40, above the wall's top), rebated 0.05 on every side 0.12
#     deep from the right face (the step y = -0.06, the plies' joint): lined below the top only,
#     no level face there. The Mauer behind the step: the jambs 2 x 0.90, the sill 1.20 and the
#     arch below the top (z 0.90 + 0.60 cos phi <= 1.30 over the sill: phi >= acos 2/3 =
#     0.841069, 2 x 0.60 x (pi / 2 - 0.841069) = 0.875672), 3.875672 x 0.24 = 0.930161 outer; the
#     Daemm the narrowed outline and the step below the top, 0.626141 inner.
#   F, a straight wall from (5, -60) to (5, -54.5), a half round 1.00 x 1.60 (rise 0.50) at 1.20
#     on a sill of 0.90, rebated 0.05 on every side through the whole wall from the right face:
#     no step, the narrowed outline (jambs x 0.05, 0.95 from z 0.05 to 1.10, its top the lowest
#     of the circles about (0.45, 1.10), (0.55, 1.10) and (0.50, 1.05)) 4.429256 long lines both
#     plies, all of it the rebate's: Mauer inner 0.24 x that = 1.063022, Daemm inner 0.531511.
#   S, a straight wall from (-33, 22) to (-33, 28.5), a half round 1.00 x 1.50 (rise 0.50) at 1.20
#     on a sill of 0.90, rebated 0.05 on every side 0.10 deep from the left face (the step y
#     0.08) and splayed 0.10 from the right face over 0.20 (to y 0.02, k = 0.50): the splay goes to
#     the right face's side, all the rest to the rebate's. The Mauer's splayed part (0.08 of its
#     depth beyond y 0.02): per unit of depth the jambs 2 x 1.00 x sqrt(1 + k^2), the arch 0.50
#     int_0^pi sqrt(1 + k^2 cos^2) and the sill 1.00, 4.902 together, times 0.08, plus the sill's
#     and the top's level strips 2 x k x 0.08^2: 0.398469 inner; its rest (the whole outline over
#     y 0.02 .. 0.08, the step, the narrowed outline over 0.08 .. 0.18) 0.910325 outer; the Daemm
#     all splayed, 0.621703 inner.
#   D, a straight wall from (40, -70) to (46, -70), N's half-round door 1.00 x 2.10 on the floor,
#     rebated 0.04 on 3 sides 0.20 deep from the left face (the step y -0.02) and splayed 0.10 from
#     the right face over 0.10 (to y -0.08, k = 1), halved at the middle, its frame's band 0.10
#     deep left out but for its bare foot: the Daemm's splay, per unit of depth the jambs 2 x 1.60
#     x sqrt 2 and the arch 0.50 int_0^pi sqrt(1 + cos^2) = 0.50 x 3.820198, 6.435582 x 0.10, plus
#     the top's level strip k 0.10^2, and the whole outline but its foot (3.20 + 0.50 pi) over
#     -0.08 .. -0.06: 0.653558 + 0.095416 = 0.748974 inner; the Mauer's inner half the whole
#     outline over -0.06 .. -0.05 and in the band the raised sill's bare 0.90 over -0.02 .. 0,
#     0.047708 + 0.018 = 0.065708; its outer half the bare sill over 0 .. 0.05 and N's narrowed
#     outline 5.530710 over 0.05 .. 0.18, 0.045 + 0.718992 = 0.763992. Before, the faceted
#     measure's modeler failed on such a door and it had no reveals at all.
#   G, 75 deg ccw about (160, 70), r 5.7 (from 4.4 rad), a segment door 1.00 x 2.00 (rise 0.20) at
#     1.00 on a sill of 0.30, rebated 0.05 on the jambs 0.10 deep from the left face (the step y
#     0.08) and splayed 0.10 from the right face over 0.20 (to y 0.02, k = 0.50), so that the splay
#     reaches into the frame's band: there the frame leaves the splay's sill bare, W + 2c wide, but
#     for its jambs' feet 2 x 0.05. Over the band's half beyond the middle circle (radii 5.70 ..
#     5.75, all of it in front of y 0.02) that is 0.047210 (a straight wall's 0.90 x 0.05 + k
#     (0.07^2 - 0.02^2) = 0.047250 at the depths the jambs see), with the splay beyond the band and
#     the whole outline behind it (0.061314) the Mauer's inner 0.108524; outer (the band's other
#     half 0.032581, the rest and the rebate) 0.953293; the Daemm all splayed, 0.749980 inner (the
#     ring's columns as in C, the splay's lines shifted along the wall by c).
# Before, N and C had no reveals at all (C split its plies evenly: 0.604929 / 0.604929, 0.557834
# / 0.557834), T gave its Mauer 0.995247 / 0.642765 and its Daemm 0.366048 / 0.626603 (the
# rebate's and the rest's sides mixed), F lined nothing on the rebate's side and S gave its Mauer
# 0.773633 / 0.849678.
# Before, the faceted measure gave E's Mauer 1.228121 inner and its Daemm 0.541338 / 0.807237 (the
# rest on the rebate's side), and the curved walls' figures on the chords (A: 0.640775 / 0.622255,
# 0.558997; B: 0.572114 / 0.380483, 0.387039; the same at two decimals) and lined W's curve within
# part of its frame's band (Mauer 0.08 / 0.80).
# Ply rows by their lengths: E 4.00 / 4.00, A 3.047345 / 3.330088, B 8.859291 / 9.142034, W 3.00 /
# 3.00, N 5.00 / 5.00, C 5.906194 / 6.094690, T 4.50 / 4.50, F 5.50 / 5.50, S 6.50 / 6.50, D 6.00 /
# 6.00, G 7.382743 / 7.618362.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/reveals.scene" <<'SCENE'
units metres
material A
material B
revealstyle L
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 12.5 -7.25 16.5 -7.25 0.36 2.75
wall -51.149647893 68.363445778 -48.363445778 68.850352107 0.36 2.75 0.414213562373
wall 22.585497892 -19.920118048 14.920118048 -22.414502108 0.36 2.75 0.414213562373
wall -20 15 -20 12 0.36 2.75
openingshape arched 0.6
openingrebate 0.06 0.12 right 4
opening 1 1.2 0.9 1.2 1.5
openingshape arched 0.5
openingrebate 0.05 0.12 left 4
opening 2 1 0.9 1 1.5
openingshape oval
openingrebate 0.06 0.24 right 2
opening 3 1 1.0 1 1.2
windowstyle F arched 0.5
openingrebate 0.05 0.12 left 4
window 4 1.2 0.9 1 1.5
wall 30 12 30 17 0.36 2.75
wall 29.371365312 79.100849543 32.964369793 74.675884143 0.36 2.75 0.267949192431
doorstyle T arched 0.5
openingrebate 0.04 0.20 right 3
door 5 1.2 0 1 2.1
doorstyle U oval
door 6 1 0 1 2
wall 55 66 59.5 66 0.36 2.20
wall 5 -60 5 -54.5 0.36 2.75
openingshape arched 0.6
openingrebate 0.05 0.12 right 4
opening 7 1.2 0.9 1.2 1.5
openingshape arched 0.5
openingrebate 0.05 0.36 right 4
opening 8 1.2 0.9 1 1.6
wall -33 22 -33 28.5 0.36 2.75
openingrebate 0.05 0.10 left 4
openingsplay 0.1 right 0.2
opening 9 1.2 0.9 1 1.5
wall 40 -70 46 -70 0.36 2.75
doorstyle V arched 0.5
openingrebate 0.04 0.20 left 3
openingsplay 0.1 right 0.1
door 10 1.2 0 1 2.1
wall 158.248202641 64.575868179 164.785910492 66.904025070 0.36 2.75 0.339454258863
doorstyle G segment 0.2
openingrebate 0.05 0.10 left 2
openingsplay 0.1 right 0.2
door 11 1 0.3 1 2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/reveals.scene" "$WORK/c/road/reveals.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook reveals
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the rebated arches' and ovals' reveals are not lined along their curves"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, its length (which wall), inner reveal (R), outer reveal (S)
expected = [
    ("1. Mauer", 4.0, 0.0, 1.172389), ("2. Daemm", 4.0, 0.807951, 0.0),
    ("1. Mauer", 3.047345, 0.640846, 0.623008), ("2. Daemm", 3.330088, 0.559322, 0.0),
    ("1. Mauer", 8.859291, 0.572379, 0.380705), ("2. Daemm", 9.142034, 0.387231, 0.0),
    ("1. Mauer", 3.0, 0.045708, 0.766370), ("2. Daemm", 3.0, 0.548496, 0.0),
    ("1. Mauer", 5.0, 0.100307, 0.638204), ("2. Daemm", 5.0, 0.663685, 0.0),
    ("1. Mauer", 5.906194, 0.053741, 0.640130), ("2. Daemm", 6.094690, 0.559101, 0.0),
    ("1. Mauer", 4.5, 0.0, 0.930161), ("2. Daemm", 4.5, 0.626141, 0.0),
    ("1. Mauer", 5.5, 1.063022, 0.0), ("2. Daemm", 5.5, 0.531511, 0.0),
    ("1. Mauer", 6.5, 0.398469, 0.910325), ("2. Daemm", 6.5, 0.621703, 0.0),
    ("1. Mauer", 6.0, 0.065708, 0.763992), ("2. Daemm", 6.0, 0.748974, 0.0),
    ("1. Mauer", 7.382743, 0.108524, 0.953293), ("2. Daemm", 7.618362, 0.749980, 0.0),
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
        value = cells.get((col, row))
        if not (near(value, want) or (want == 0.0 and value in (None, ""))):
            bad.append("%s%d (%s %.2f) is %r, not %.6f" % (col, row, ply, length, value, want))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "rebated arches and ovals, windows and doors, in straight and curved walls: their reveals along their true and narrowed curves"
