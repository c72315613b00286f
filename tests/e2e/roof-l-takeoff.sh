#!/usr/bin/env bash
# End to end: the take-off (PARTRECORDS) and the bodies (LIST) of the L, T and U roofs the scene
# tool writes (roof-l-takeoff.scene): two L roofs with every edge at one pitch p (u = tan p), roofed with
# hips and valleys, then an L with a gable, an L of two pitches and a T with gables, then that L
# and T reaching out over their eaves and verges, and a U hipped all round.
#
# The L: 10 x 8 less the 4 x 4 notch at its north-east corner, corners (0,0) (10,0) (10,4) (6,4)
# (6,8) (0,8) from its own corner (the first roof at (20, 10); the second turned half round, at
# (50, 40)), plate 2.5, thickness t = 0.2. Its faces: the 4 wide wing's ridge y = 2 from (8,2)
# (hips from (10,0) and (10,4)) to (4,2), where the valley from the notch's corner (6,4) comes
# in; a hip (4,2)-(3,3) up to the 6 wide wing's ridge x = 3 from (3,3) (hip from (0,0)) to (3,5)
# (hips from (6,8) and (0,8)). A line running l in plan at 45 degrees to the eaves rises
# l u / sqrt 2: it is l sqrt(1 + u^2 / 2) long (30: 1.080123 l, 45: 1.224745 l).
#   eaves 10 + 4 + 4 + 4 + 6 + 8 = 36; ridges 4 + 2 = 6
#   plan 80 - 16 = 64, each face's top and underside 64 / cos p (30: 73.900834, 45: 90.509668),
#   volume t x 64 / cos p (14.780167, 18.101934)
#   ridge height: the 6 wide wing's ridge 2.5 + 3u plus the top t / cos p
#   (30: 2.5 + 1.732051 + 0.230940 = 4.462991; 45: 2.5 + 3 + 0.282843 = 5.782843)
#   hips in plan (2 + 2 + 3 + 1 + 3 + 3) sqrt 2 = 14 sqrt 2 = 19.798990 (30: 21.385164,
#   45: 24.248711), the valley (6,4)-(4,2) 2 sqrt 2 = 2.828427 (30: 3.055050, 45: 3.464102).
#   The valley ends below the highest ridge, at the narrow wing's ridge end (4,2); the line
#   above it, (4,2)-(3,3), has the south face on one side and the notch's west face on the
#   other, each below the other's plane carried over (an outward fold): a hip, not more valley.
#
# Then three concave roofs with gables and mixed slopes, thickness t = 0.2 as well.
# Each edge's line moves in by cot(pitch) per unit of height (a gable's not at all); each face is
# where its edge's line passed. Areas: plan / cos(pitch), top and underside alike; volume
# t x area; ridge height: the highest underside corner plus t / cos(pitch) of its face; angle:
# the first face's pitch. Coordinates from each roof's own first corner.
#
# 3. L (0,0) (10,0) (10,8) (6,8) (6,4) (0,4) at (20, -20), both wings 4 wide, 30 degrees
#    (u = tan 30 = 0.577350, 1 / cos 30 = 1.154701), the long wing's west end a gable. Ridge
#    y = 2 from the gable to (8,2), ridge x = 8 from there to (8,6); valley (6,4)-(8,2); hips
#    (10,0)-(8,2), (10,8)-(8,6), (6,8)-(8,6), each 2 sqrt 2 in plan rising 2u: 2 sqrt 2 x
#    sqrt(1 + u^2 / 2) = 2.828427 x 1.080123 = 3.055050. Plan 40 + 16 = 56 (no face over the
#    gable): area 64.663, volume 12.933; top 2.5 + 2u + t / cos 30 = 2.5 + 1.154701 + 0.230940
#    = 3.886; eaves 10 + 8 + 4 + 4 + 6 = 32; the gable's two verges, 2 in plan rising 2u:
#    2 x 2 / cos 30 = 4.619; ridges 8 + 4 = 12; hips 3 x 3.055050 = 9.165; valley 3.055.
# 4. The same L at (60, 10), plate 3.0, hipped all round: the long wing's edges (south, west
#    end, the notch's south face) at 45, the short wing's (east, north end, the notch's west
#    face) at 30 (cot 30 = sqrt 3; c = 2 / sqrt 3 = 1.154701). The short wing closes at height
#    c: its ridge x = 8 from (8,6) down to (8, 4 - c), where the valley from (6,4) meets the
#    notch's south face (4 - y = c); a hip (east face against that face) from there to
#    (10 - 2 sqrt 3, 2) on the long wing's ridge y = 2, which runs back to (2,2).
#    Plan by face: south 18 - 2 sqrt 3, west end 4, the notch's south face 18 - 10 / sqrt 3
#    (45 degree faces 30.762395, x sqrt 2 = 43.504596); east 6 + 14 / sqrt 3, north end 4, the
#    notch's west face 6 + c (30 degree faces 25.237604, / cos 30 = 29.141875): area 72.646,
#    volume 14.529; top 3 + 2 + t sqrt 2 = 5.283; eaves 36; no gable; ridges (2 + c) +
#    (8 - 2 sqrt 3) = 3.154701 + 4.535898 = 7.691; hips (0,0)-(2,2) and (0,4)-(2,2) sqrt 12 each
#    (6.928203), (10,0)-(10 - 2 sqrt 3, 2) sqrt(12 + 4 + 4) = 4.472136, (10,8)-(8,6) and
#    (6,8)-(8,6) sqrt(8 + c^2) each (6.110101), (10 - 2 sqrt 3, 2)-(8, 4 - c) (2 - c) sqrt 5 =
#    1.890147: 19.401; valley (6,4)-(8, 4 - c) sqrt(4 + c^2 + c^2) = 2.582. The valley ends
#    below the top; the line above its upper end is that hip, where the faces fold outwards.
# 5. T at (100, 50), 40 degrees (u = 0.839100, 1 / cos 40 = 1.305407): bar (0,4)..(12,8) with
#    gable ends, stem (4,0)..(8,4) hipped; corners (4,0) (8,0) (8,4) (12,4) (12,8) (0,8) (0,4)
#    (4,4). Ridges y = 6 (12) and x = 6 from (6,2) to (6,6) (4): 16; valleys (8,4)/(4,4)-(6,6)
#    and hips (4,0)/(8,0)-(6,2), each 2 sqrt 2 x sqrt(1 + u^2 / 2) = 2.828427 x 1.162774 =
#    3.288806: 6.578 each; plan 64: area 83.546, volume 16.709; top 2.5 + 2u + t / cos 40 =
#    2.5 + 1.678199 + 0.261081 = 4.439; eaves 4 + 4 + 4 + 12 + 4 + 4 = 32; four verges of 2 in
#    plan rising 2u: 4 x 2 / cos 40 = 10.443.
#
# Then roofs 3 and 5 again with `overhang 0.5 verge 0.5`: each sloped edge's plane passes through
# its eave line on the wall, its face reaches out to the edge moved out by 0.5 (0.5 tan p below
# the plate); each gable stands moved out by 0.5, the faces beside it running out to it.
# 6. The L of 3 at (20, -40): the gable at x = -0.5, the long wing's ridge from (-0.5,2) to
#    (8,2). Faces over the plate 19 (south), 12, 4, 8, 15 (the notch's south face); the strips
#    out to the moved outline (inner + outer length) / 2 x 0.5 (the corners run at 45 degrees):
#    5.375, 4.25, 2.25, 2, 3.125: plan 75 (11 x 5 + 5 x 4): area 75 / cos 30 = 86.603, volume
#    0.2 x that = 17.321; the top as for 3, 3.886; eaves along the moved edges 11 + 9 + 5 + 4 +
#    6 = 35; verges (-0.5,-0.5)-(-0.5,2)-(-0.5,4.5), 2.5 in plan rising 2.5u each: 5 / cos 30
#    = 5.774; ridges 8.5 + 4 = 12.5; hips from the moved corners (10.5,-0.5), (10.5,8.5),
#    (5.5,8.5) 3 x 2.5 sqrt 2 x 1.080123 = 11.456; valley from (5.5,4.5) 3.819.
# 7. The T of 5 at (140, 50): the gables at x = -0.5 and 12.5. Faces over the plate: north 13 x
#    2 = 26, the bar's south faces (8,4)(12.5,4)(12.5,6)(6,6) 11 each, stem end 4, stem sides 8;
#    strips: stem end (4 + 5) / 4, stem sides (4 + 4) / 4, the bar's south faces (4.5 + 4) / 4,
#    north 13 x 0.5: plan 85 (13 x 5 + 5 x 4): area 85 x 1.305407 = 110.960, volume 22.192;
#    top 4.439; eaves 5 + 4 + 4 + 13 + 4 + 4 = 34; verges four of 2.5 rising 2.5u: 10 / cos 40 =
#    13.054; ridges 13 + 4 = 17; hips (3.5,-0.5)/(8.5,-0.5)-(6,2) and valleys (8.5,3.5)/
#    (3.5,3.5)-(6,6), each 2.5 sqrt 2 x 1.162774: 8.222 each.
#
# 8. A U at (200, 50), plate 2.5, 40 degrees all round: a bar 24 x 8 and wings 8 x 8 north of its
#    ends, corners (0,0) (24,0) (24,16) (16,16) (16,8) (8,8) (8,16) (0,16). Every part 8 wide:
#    the bar's ridge y = 4 from (4,4) to (20,4), the wings' x = 4 and x = 20 from there up to
#    y = 12; hips from the four outer corners of the bar and the wings' four north corners, at 45
#    degrees in plan, 4 sqrt 2 long rising 4u (u = 0.839100): 4 sqrt(2 + u^2) = 6.577645 each,
#    six of them 39.466; valleys from the yard's corners (8,8) and (16,8) to (4,4) and (20,4),
#    13.155. Eaves 24 + 16 + 8 + 8 + 8 + 8 + 8 + 16 = 96; ridges 16 + 8 + 8 = 32; plan
#    24 x 8 + 2 x 8 x 8 = 320: area 320 / cos 40 = 417.730, volume 83.546; top 2.5 + 4u +
#    0.2 / cos 40 = 2.5 + 3.356400 + 0.261081 = 6.117.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
out="$("$PRODUCT/Bin/kvmksample" "$HERE/roof-l-takeoff.scene" "$WORK/c/Samples/roof-l.dwg")" \
  || fail "the L roofs were not built: $out"
[[ "$out" == *": 0 walls, 0 openings, 0 slabs, 8 roofs,"* ]] || fail "not eight roofs: $out"
korvex --script "$HERE/roof-l-takeoff.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
roof() { # the n-th roof's records
  roof_record "$t" "$1" 'angle|ridgeHeight|interiorArea|exteriorArea|volume|eaveLength|gableLength|ridgeLength|hipRafterLength|valleyLength'
}
[ "$(roof 1)" = "angle 30.000 ridgeHeight 4.463 interiorArea 73.901 exteriorArea 73.901 volume 14.780 eaveLength 36.000 gableLength 0.000 ridgeLength 6.000 hipRafterLength 21.385 valleyLength 3.055" ] \
  || fail "the 30 degree L roof: $(roof 1)"
[ "$(roof 2)" = "angle 45.000 ridgeHeight 5.783 interiorArea 90.510 exteriorArea 90.510 volume 18.102 eaveLength 36.000 gableLength 0.000 ridgeLength 6.000 hipRafterLength 24.249 valleyLength 3.464" ] \
  || fail "the 45 degree L roof: $(roof 2)"
[ "$(roof 3)" = "angle 30.000 ridgeHeight 3.886 interiorArea 64.663 exteriorArea 64.663 volume 12.933 eaveLength 32.000 gableLength 4.619 ridgeLength 12.000 hipRafterLength 9.165 valleyLength 3.055" ] \
  || fail "the L with a gable: $(roof 3)"
[ "$(roof 4)" = "angle 45.000 ridgeHeight 5.283 interiorArea 72.646 exteriorArea 72.646 volume 14.529 eaveLength 36.000 gableLength 0.000 ridgeLength 7.691 hipRafterLength 19.401 valleyLength 2.582" ] \
  || fail "the L at 45 and 30 degrees: $(roof 4)"
[ "$(roof 5)" = "angle 40.000 ridgeHeight 4.439 interiorArea 83.546 exteriorArea 83.546 volume 16.709 eaveLength 32.000 gableLength 10.443 ridgeLength 16.000 hipRafterLength 6.578 valleyLength 6.578" ] \
  || fail "the T with gables: $(roof 5)"
[ "$(roof 6)" = "angle 30.000 ridgeHeight 3.886 interiorArea 86.603 exteriorArea 86.603 volume 17.321 eaveLength 35.000 gableLength 5.774 ridgeLength 12.500 hipRafterLength 11.456 valleyLength 3.819" ] \
  || fail "the L with a gable reaching out: $(roof 6)"
[ "$(roof 7)" = "angle 40.000 ridgeHeight 4.439 interiorArea 110.960 exteriorArea 110.960 volume 22.192 eaveLength 34.000 gableLength 13.054 ridgeLength 17.000 hipRafterLength 8.222 valleyLength 8.222" ] \
  || fail "the T reaching out: $(roof 7)"
[ "$(roof 8)" = "angle 40.000 ridgeHeight 6.117 interiorArea 417.730 exteriorArea 417.730 volume 83.546 eaveLength 96.000 gableLength 0.000 ridgeLength 32.000 hipRafterLength 39.466 valleyLength 13.155" ] \
  || fail "the U: $(roof 8)"
# Each roof's body (LIST) is its faces with their thickness, eaves and verges included: its
# volume the take-off's above, with two decimals.
listed="$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "14.78 18.10 12.93 14.53 16.71 17.32 22.19 83.55" ] || fail "the roofs' bodies (LIST): $listed"
echo "L roof take-off: ok"
