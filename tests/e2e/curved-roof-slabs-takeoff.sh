#!/usr/bin/env bash
# End to end: roof slabs with arcs in their outlines, at a pitch, taken off on their arcs through
# the building-part workbook (sheet "Dachplatten"), each figure read back from the written .xlsx
# and held to the arc's figure as the workbook shows it. A roof slab's outline lies in its own plane, which rises
# at the pitch about a level eave line; its body is faceted (no chord more than r / 1000 inside
# its arc), and the take-off measures it in the slab's own coordinates, where the slope drops
# out: the area on the slope is the outline's area A, and its plan (A cos(pitch)) over
# cos(pitch) gives the same; the volume is A x the thickness (measured square to the slab), the
# side area the outline's length x the thickness, the perimeter the outline's length.
#   R  a full round of radius 5 about (30, 10) in the slab's plane, pitch 30, eave line at 2.00,
#      0.20 thick: A = pi 25 = 78.539816 (plan 68.017476 = 78.539816 x cos 30; 68.017476 / cos 30
#      = 78.539816), volume 15.707963, side area 2 pi 5 x 0.20 = 6.283185, perimeter 31.415927.
#   H  a half round of radius 3 about (-8, 4) on its diameter, pitch 45, at 4.00, 0.20 thick:
#      A = pi 9 / 2 = 14.137167 (plan 9.996486), volume 2.827433, side area (3 pi + 6) x 0.20
#      = 3.084956, perimeter 15.424778.
#   N  a 10 x 6 rectangle from (60, 0) with a half-round notch of radius 2 about (65, 6) cut into
#      its upper side (the arc bulging into the slab), pitch 35, at 6.00, two plies 0.08 + 0.12:
#      A = 60 - 2 pi = 53.716815 each ply (plan 44.002239), volumes 0.08 A = 4.297345 and
#      0.12 A = 6.446018, perimeter 10 + 6 + 3 + 2 pi + 3 + 6 = 34.283185, side areas
#      0.08 x 34.283185 = 2.742655 and 0.12 x 34.283185 = 4.113982.
# Roof slabs whose edges on the arcs lean (the top edge thickness x tan(angle) inside the bottom
# edge, seen square to the slab): the side face on an arc is a band of a cone, the radius at the
# height z over the underside r - z tan(angle) on an arc about the slab's inside (r + z tan(angle)
# on one about its outside, as a notch's). With R0 the radius at a ply's underside, R1 at its top,
# t its thickness, Rm = (R0 + R1) / 2: top and underside on the circles of R1 and R0, the middle
# ("Oberfläche") on Rm, the volume pi t (R0^2 + R0 R1 + R1^2) / 3 of a full round, the side area
# pi (R0 + R1) x the slant sqrt(t^2 + (R1 - R0)^2), the perimeter the longer of the ply's top and
# underside outlines.
#   L  a full round r 5 about (30, 30), pitch 30, at 2.00, 0.20 thick, every edge leaning in by
#      45 degrees: R1 = 4.8, top pi 4.8^2 = 72.382295, middle pi 4.9^2 = 75.429640, underside
#      78.539816, volume pi 0.2 (25 + 24 + 23.04) / 3 = 15.088022, side pi 9.8 x 0.2 sqrt 2
#      = 8.708051, perimeter 2 pi 5 = 31.415927.
#   O  a full round r 3 about (-10, 40), pitch 20, at 3.00, 0.20 thick, leaning out by 30
#      degrees: R1 = 3 + 0.2 tan 30 = 3.115470, top 30.492781, middle pi 3.057735^2 = 29.373085,
#      underside 28.274334, volume 5.875315, side pi 6.115470 x 0.2 / cos 30 = 4.436894,
#      perimeter the top's 2 pi 3.115470 = 19.575076.
#   M  the notched 10 x 6 rectangle of N from (-40, -20) (notch r 2 about (-35, -14)), pitch 40,
#      at 5.00, the same two plies, only the notch's edge leaning in by 45 degrees: the notch
#      widens upwards, R = 2 + z, and each upright side along it shortens by z:
#      Deckung (z 0.12 to 0.20): top 60 - pi 2.2^2 / 2 = 52.397346, middle 60 - pi 2.16^2 / 2
#      = 52.671293, underside 60 - pi 2.12^2 / 2 = 52.940213, volume 60 x 0.08 - pi (2.2^3 -
#      2.12^3) / 6 = 4.213636, side 0.08 (10 + 12 + 2.88 + 2.8) + pi 2.16 x 0.08 sqrt 2
#      = 2.982130, perimeter 22 + 2 x 2.8 + pi 2.2 = 34.511504;
#      Daemmung (z 0 to 0.12): top 52.940213, middle 60 - pi 2.06^2 / 2 = 53.334169, underside
#      53.716815, volume 7.2 - pi (2.12^3 - 8) / 6 = 6.399874, side 0.12 (22 + 3 + 2.88)
#      + pi 2.06 x 0.12 sqrt 2 = 4.443881, perimeter 22 + 2 x 2.88 + pi 2.12 = 34.420176.
#   C  a circle r 20 about (-60, 40) cut by a chord 10 below its centre (an arc of 240 degrees,
#      bulge tan 60), pitch 25, at 3.00, 0.20 thick, the arc leaning in by 30 degrees and the
#      chord, which does not run towards the centre, by 20: at the height z the arc's radius is
#      R = 20 - z tan 30 and the chord lies d = 10 - z tan 20 from the centre, the outline there
#      A(z) = pi R^2 - (R^2 acos(d / R) - d sqrt(R^2 - d^2)): top A(0.2) = 998.804445, middle
#      A(0.1) = 1004.874638, underside A(0) = 1010.963122; volume the integral of A(z) =
#      200.975537, side the cone's band, the integral of R (2 pi - 2 acos(d / R)) / cos 30, and
#      the chord's leaning face, the integral of 2 sqrt(R^2 - d^2) / cos 20: 26.640733 (the
#      integrals by Simpson's rule); perimeter the underside's 20 x 4 pi / 3 + 20 sqrt 3 =
#      118.416820. The chords at the arc's ends, where it meets the chord off the faceted circle,
#      kept their chords' figures before (top 998.76, middle 1004.83, volume 200.97).
# The faceted figures (71 chords a turn) fall up to 0.13 % short of these and fail the table
# (the leaning round's faceted top 72.29, not 72.38).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/roofs.scene" <<'SCENE'
units metres
material C
roofslabstyle D Beton=C:0.2
arcroofslab 2 0.2 30  35 10 1  25 10 1
arcroofslab 4 0.2 45  -5 4 1  -11 4 0
roofslabstyle E Deckung=C:0.08 Daemmung=C:0.12
arcroofslab 6 0.2 35  60 0 0  70 0 0  70 6 0  67 6 -1  63 6 0  60 6 0
roofslabstyle D2 Beton=C:0.2
arcroofslab 2 0.2 30  35 30 1  25 30 1
roofslabedge 0 45
arcroofslab 3 0.2 20  -7 40 1  -13 40 1
roofslabedge 0 -30
roofslabstyle D3 Beton=C:0.2
arcroofslab 3 0.2 25  -77.320508075689 30 0  -42.679491924311 30 1.732050807569
roofslabedge 1 20
roofslabedge 2 30
roofslabstyle E2 Deckung=C:0.08 Daemmung=C:0.12
arcroofslab 5 0.2 40  -40 -20 0  -30 -20 0  -30 -14 0  -33 -14 -1  -37 -14 0  -40 -14 0
roofslabedge 4 45
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/roofs.scene" "$WORK/c/road/roofs.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook roofs
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the roof slabs' figures are not the arcs'"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Dachplatten")
# one row per ply, by style, in drawing order: pitch (E), area (P), exterior (Q), interior (R), volume (S),
# side area (T), perimeter (U); a single figure for an upright slab's area, exterior and interior
expected = [
    ("R", 30, 78.539816, 15.707963, 6.283185, 31.415927),
    ("H", 45, 14.137167, 2.827433, 3.084956, 15.424778),
    ("L", 30, (75.429640, 72.382295, 78.539816), 15.088022, 8.708051, 31.415927),
    ("O", 20, (29.373085, 30.492781, 28.274334), 5.875315, 4.436894, 19.575076),
    ("C", 25, (1004.874638, 998.804445, 1010.963122), 200.975537, 26.640733, 118.416820),
    ("N Deckung", 35, 53.716815, 4.297345, 2.742655, 34.283185),
    ("N Daemmung", 35, 53.716815, 6.446018, 4.113982, 34.283185),
    ("M Deckung", 40, (52.671293, 52.397346, 52.940213), 4.213636, 2.982130, 34.511504),
    ("M Daemmung", 40, (53.334169, 52.940213, 53.716815), 6.399874, 4.443881, 34.420176),
]
rows = sorted(r for (c, r) in cells if c == "L" and cells[(c, r)] == "Bauteilfläche")
bad = []
if len(rows) != len(expected):
    bad.append("%d ply rows, not %d" % (len(rows), len(expected)))
for row, (name, pitch, area, volume, side, perimeter) in zip(rows, expected):
    faces = area if isinstance(area, tuple) else (area, area, area)
    for col, value in zip("EPQRSTU", (pitch,) + faces + (volume, side, perimeter)):
        got = cells.get((col, row))
        # The workbook holds each figure as it shows it (two decimals): the arc's figure rounded.
        # The chords' figures lie 0.1 and more off at these sizes (78.440168 for the round slab).
        want = xlsxcells.shown(value)
        if not isinstance(got, float) or abs(got - want) > 1e-9:
            bad.append("%s: %s%d is %r, not %r (%.6f)" % (name, col, row, got, want, value))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved roof slabs: their figures on their arcs at their pitches"
