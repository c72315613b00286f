#!/usr/bin/env bash
# End to end: the take-off (PARTRECORDS) of three hip roofs, each with a gable dormer on its south
# face and a 1.1 x 1.1 roof window on its north face, placed by the roof plug-in's commands. Each
# face of a roof loses the opening's outline on that face, the volume the opening's body within
# the roof.
#
# Roof: 10 x 8, plate 2.5, thickness t = 0.2, pitch a; each face body is the face's plan region
# under the roof surface, t thick across the slope, so top and underside each measure
# plan / cos a: south and north (10 + 2) / 2 x 4 = 24, east and west 8 x 4 / 2 = 16, together
# 80 / cos a (30: 92.376043; 45: 113.137085), and the volume t x 80 / cos a (18.475209, 22.627417).
# Roof window 1.1 x 1.1 in the north face, square to it: 1.21 off each face, 1.21 x 0.2 = 0.242
# off the volume.
# Dormer (the plug-in's standard gable dormer, insertion height 0.3, base line x = 3..5 or
# 23..25): its plan outline is the 2.24 wide strip x0 .. x0 + 2.24 (x0 = 2.88 / 22.88: the side
# walls 0.12 thick outside the base line), open to the eave between the side walls (the front
# wall stands on the eave) and starting at the side walls' front y_f where the roof's top
# reaches the insertion height 2.8; its roof's underside rises at 45 degrees from z = 3.68 over
# the outer wall faces to 4.80 over the middle (u = x - x0: z = 3.68 + min(u, 2.24 - u)).
# Roof top z = 2.5 + t / cos a + y tan a, underside z = 2.5 + y tan a. On a plane of base b the
# hole reaches back to y(u) = (3.68 + min(u, 2.24 - u) - b) / tan a, so its plan area is
# A(b) = integral over u of y(u) - front(u), front = y_f on the walls (u < 0.12 or u > 2.12), 0
# between them:
#   middle 2 x integral_{0.12}^{1.12} (3.68 + u - b) / tan a du
#        = ((4.80 - b)^2 - (3.80 - b)^2) / tan a
#   walls  2 x [ ((3.80 - b)^2 - (3.68 - b)^2) / (2 tan a) - 0.12 y_f ]
# and the face area is A / cos a.
#   30: tan 0.577350, cos 0.866025, top b = 2.730940, y_f = 0.119615;
#       top: middle 5.435383, walls 0.390751, A 5.826134 -> 6.727440
#       underside (b = 2.5): middle 6.235383, walls 0.486751, A 6.722134 -> 7.762051
#   45: tan 1, cos 0.707107, top b = 2.782843, y_f = 0.017157;
#       top: middle 3.034315, walls 0.225600, A 3.259915 -> 4.610215
#       underside (b = 2.5): middle 3.600000, walls 0.293482, A 3.893482 -> 5.506215
# Each boundary of the hole moves back linearly with the depth, so its section area is linear
# in it and the hole within the roof holds t x (top + underside) / 2: 30: 1.448949, 45: 1.011643.
# Records:
#   30: exterior 92.376043 - 6.727440 - 1.21 = 84.438603, interior 92.376043 - 7.762051 - 1.21
#       = 83.403992, volume 18.475209 - 1.448949 - 0.242 = 16.784260
#   45: exterior 113.137085 - 4.610215 - 1.21 = 107.316870, interior 113.137085 - 5.506215
#       - 1.21 = 106.420870, volume 22.627417 - 1.011643 - 0.242 = 21.373774
# (Before, the dormer's opening ended on the 45 degree roof's underside as a sheet: interior
# 117.433; the roof window's cut started on the top and left it whole over the hole.)
# The third roof, 12.3 x 9.3 at 35 degrees, plate 2.8, its eave at y = -0.15 (y' = y + 0.15):
# the dormer's base line stands where the top z = 2.8 + t / cos a + y' tan a reaches 3.1, at
# y' = (0.3 - t / cos a) / tan a = 0.079755 (y = -0.0702), so its front wall (0.12 in front of
# the base line) stands on the eave and the opening, not interrupting it, is the strip x0 = 2.88
# .. 5.12 from the side walls' front y_f = 0.079755 and from the eave between them. Its roof's
# underside rises from z = 3.98 over the outer wall faces to 5.10 over the middle; with
# H = 3.98 the formulas above become
#   middle ((H + 1.12 - b)^2 - (H + 0.12 - b)^2) / tan a,
#   walls  ((H + 0.12 - b)^2 - (H - b)^2) / tan a - 0.24 y_f
# (the hole ends short of the hips: at its deepest, over x = 4, y' = 3.28 < x' = 4.15).
#   35: tan 0.700208, cos 0.819152, top b = 3.044155;
#       top: middle 4.443954, walls 0.322190, A 4.766144 -> 5.818388
#       underside (b = 2.8): middle 5.141333, walls 0.405876, A 5.547208 -> 6.771891
#       within the roof 0.2 x (5.818388 + 6.771891) / 2 = 1.259028
# Each face 114.39 / cos 35 = 139.644405, the volume 0.2 x 139.644405 = 27.928881; records:
#   exterior 139.644405 - 5.818388 - 1.21 = 132.616017, interior 139.644405 - 6.771891 - 1.21
#   = 131.662514, volume 27.928881 - 1.259028 - 0.242 = 26.427853
# (Before, the modeler's section of this dormer's opening prism, 65535 long with its front
# notched by the front wall, failed: the dormer cut nothing, exterior and interior 138.434.)
# The roofs' bodies (LIST) lose the same openings: 16.78, 21.37, 26.43 (before, they listed the
# whole roofs, 18.48, 22.63, 27.93).
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/roof-openings.scene" "$WORK/c/Samples/roof-openings.dwg" > /dev/null \
  || fail "the two roofs were not built"
"$PRODUCT/Bin/kvmksample" "$HERE/roof-openings-eave.scene" "$WORK/c/Samples/roof-openings-eave.dwg" > /dev/null \
  || fail "the third roof was not built"
korvex --script "$HERE/roof-openings.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
# What the derivation takes from the plug-in's standard values.
[ "$(grep -c '^Roof window h:[0-9A-F]*: style "Standard", 1.1000 x 1.1000,.* opening sides 0/0' "$t")" -eq 3 ] \
  || fail "not three 1.1 x 1.1 roof windows: $(grep '^Roof window' "$t")"
grep -q '^Dormer 1: base line from (3.0000, 0.1196, 2.8000), length 2.0000$' "$t" \
  || fail "the 30 degree dormer: $(grep '^Dormer 1' "$t")"
grep -q '^Dormer 2: base line from (23.0000, 0.0172, 2.8000), length 2.0000$' "$t" \
  || fail "the 45 degree dormer: $(grep '^Dormer 2' "$t")"
grep -q '^Dormer 1: base line from (3.0000, -0.0702, 3.1000), length 2.0000$' "$t" \
  || fail "the 35 degree dormer: $(grep '^Dormer 1' "$t" | tail -1)"
grep -qx '  dormer bodies: 1 (cut)' "$t" || fail "the 35 degree dormer cuts no opening: $(grep 'dormer bodies' "$t")"
roof() { roof_record "$t" "$1" 'angle|interiorArea|exteriorArea|volume'; } # the n-th roof's records
[ "$(roof 1)" = "angle 30.000 interiorArea 83.404 exteriorArea 84.439 volume 16.784" ] \
  || fail "the 30 degree roof: $(roof 1)"
[ "$(roof 2)" = "angle 45.000 interiorArea 106.421 exteriorArea 107.317 volume 21.374" ] \
  || fail "the 45 degree roof: $(roof 2)"
[ "$(roof 3)" = "angle 35.000 interiorArea 131.663 exteriorArea 132.616 volume 26.428" ] \
  || fail "the 35 degree roof: $(roof 3)"
# The roofs' bodies (LIST) have the same openings cut: their volumes are the records' volumes.
listed="$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "16.78 21.37 26.43" ] || fail "the roofs' bodies (LIST) with their openings: $listed"
echo "roof openings: ok"
