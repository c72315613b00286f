#!/usr/bin/env bash
# End to end: the take-off (PARTRECORDS) of two L roofs the scene tool writes, every edge at one
# pitch p (u = tan p), roofed with hips and valleys (roof-l-takeoff.scene).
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
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
out="$("$PRODUCT/Bin/kvmksample" "$HERE/roof-l-takeoff.scene" "$WORK/c/Samples/roof-l.dwg")" \
  || fail "the L roofs were not built: $out"
[[ "$out" == *": 0 walls, 0 openings, 0 slabs, 2 roofs,"* ]] || fail "not two roofs: $out"
korvex --script "$HERE/roof-l-takeoff.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
roof() { # the record lines of the n-th roof
  awk -v n="$1" '/^[^ ]/ { in_roof = /^Roof h:[0-9A-F]+$/; if (in_roof) k++ }
    in_roof && k == n && /^  (angle|ridgeHeight|interiorArea|exteriorArea|volume|eaveLength|gableLength|ridgeLength|hipRafterLength|valleyLength) / { print $1, $2 }' "$t" |
    paste -sd' ' -
}
[ "$(roof 1)" = "angle 30.000 ridgeHeight 4.463 interiorArea 73.901 exteriorArea 73.901 volume 14.780 eaveLength 36.000 gableLength 0.000 ridgeLength 6.000 hipRafterLength 21.385 valleyLength 3.055" ] \
  || fail "the 30 degree L roof: $(roof 1)"
[ "$(roof 2)" = "angle 45.000 ridgeHeight 5.783 interiorArea 90.510 exteriorArea 90.510 volume 18.102 eaveLength 36.000 gableLength 0.000 ridgeLength 6.000 hipRafterLength 24.249 valleyLength 3.464" ] \
  || fail "the 45 degree L roof: $(roof 2)"
echo "L roof take-off: ok"
