#!/usr/bin/env bash
# End to end: a plain composite roof's own take-off (top, underside, volume) against figures by
# hand, for five pairs of roofs the scene tool writes and ZEVA_COMPROOF joins. Every roof 0.2
# thick across its slope, so each face's top and underside are its plan / cos(pitch) and its
# volume 0.2 x that; the composite roof counts what the two roofs cover once.
# 1. Two pitches: a gable roof 10 x 8 at (30, 20), 45 degrees, gables east and west (plan 80,
#    80 sqrt 2 = 113.137085), and against its east gable a lean-to 4 x 8 falling east at 20
#    degrees (plan 32, 32 / cos 20 = 34.053689), plate 2.8: the two touch along the gable's
#    plane only: 147.190774, volume 29.438155.
# 2. An L of two lean-tos in one plane, each rising north at 20 degrees from its eave y = 5 (plate
#    2.8): 10 x 4 from (-5, 5) and 4 x 8 from (1, 5), overlapping on 4 x 4: plan 40 + 32 - 16 =
#    56, 56 / cos 20 = 59.593955, volume 11.918791.
# 3. Two gable roofs 10 x 8 at 30 degrees, ridges in one line, the second 6 on from the first
#    (overlapping on 4 x 8, plate 2.5): one gable roof 16 x 8, plan 128, 128 / cos 30 =
#    147.801669, volume 29.560334 (counted twice, the overlap would give 160 / cos 30).
# 4. The pair of 3 reaching out 0.5 over their eaves and verges (`overhang 0.5 verge 0.5`): each
#    face runs out to the moved outline, each 11 x 9 (x -0.5..10.5 and 5.5..16.5), in one plane
#    where they overlap: one roof 17 x 9, plan 153, 153 / cos 30 = 176.669, volume 35.334.
# 5. A hip roof of two pitches, 14 x 10 at (-30, 20), long sides 40 and short sides 60 degrees
#    (plate 3.0): the hips meet the ridge 5 tan 40 / tan 60 = 2.422272 in from the short eaves;
#    north and south (14 + 9.155456) / 2 x 5 / cos 40 = 75.568253 each, east and west
#    10 x 2.422272 / 2 / cos 60 = 24.222720 each; against its east wall a lean-to 4 x 10 rising
#    west at 40 degrees from its eave x = -12 to a gable on that wall (40 / cos 40 = 52.216291),
#    touching it along the wall only: 251.798237, volume 50.359647. (Before, the steeper faces of
#    the hip roof were taken for stray pieces: their tops meet the 40 degree faces over the hips
#    in plan only, 0.14 higher, and the take-off lost them.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
scene() { # name, then the scene's lines
  local name="$1"
  shift
  printf '%s\n' "units metres" "$@" > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/Samples/$name.dwg" > /dev/null || fail "scene $name not built"
}
scene composite-pitches "roof 2.8 45 gable 45 gable   30 20  40 20  40 28  30 28" \
  "roof 2.8 gable 20 gable gable   40 20  44 20  44 28  40 28"
scene composite-l "roof 2.8 20 gable gable gable   -5 5  5 5  5 9  -5 9" \
  "roof 2.8 20 gable gable gable   1 5  5 5  5 13  1 13"
scene composite-overlap "roof 2.5 gable 30 gable 30   0 0  10 0  10 8  0 8" \
  "roof 2.5 gable 30 gable 30   6 0  16 0  16 8  6 8"
scene composite-overhang "roof 2.5 gable 30 gable 30   0 0  10 0  10 8  0 8   overhang 0.5 verge 0.5" \
  "roof 2.5 gable 30 gable 30   6 0  16 0  16 8  6 8   overhang 0.5 verge 0.5"
scene composite-hips "roof 3.0 40 60 40 60   -30 20  -16 20  -16 30  -30 30" \
  "roof 3.0 gable 40 gable gable   -16 20  -12 20  -12 30  -16 30"
korvex --script "$HERE/roof-composite-totals.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
composite() { # the n-th composite roof record's interior, exterior and volume
  awk -v n="$1" '/^  composite roof, shape 6$/ { k++; on = 1 } /^[^ ]/ { on = 0 }
    on && k == n && /^  (interiorArea|exteriorArea|volume) / { print $1, $2 }' "$t" | paste -sd' ' -
}
[ "$(composite 1)" = "interiorArea 147.191 exteriorArea 147.191 volume 29.438" ] || fail "two pitches: $(composite 1)"
[ "$(composite 2)" = "interiorArea 59.594 exteriorArea 59.594 volume 11.919" ] || fail "the L: $(composite 2)"
[ "$(composite 3)" = "interiorArea 147.802 exteriorArea 147.802 volume 29.560" ] || fail "the overlap: $(composite 3)"
[ "$(composite 4)" = "interiorArea 176.669 exteriorArea 176.669 volume 35.334" ] \
  || fail "the overlap reaching out: $(composite 4)"
[ "$(composite 5)" = "interiorArea 251.798 exteriorArea 251.798 volume 50.360" ] || fail "two pitches hipped: $(composite 5)"
echo "composite roof totals: ok"
