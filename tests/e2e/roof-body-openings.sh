#!/usr/bin/env bash
# End to end: a roof's body (LIST, the shadow it throws) has the openings of the dormers and roof
# windows placed on it by the roof plug-in's commands cut out, as the take-off takes them off.
# The plug-in's roof window (1.1 x 1.1, square to the face) takes 1.1 x 1.1 x t = 0.242 off a
# roof t = 0.2 thick; its gable dormer (insertion height 0.3) on a face at 45 degrees of a roof
# with plate 2.5 takes 1.011643 (roof-openings.sh derives it). Roofs off the origin:
# 1. saddle 10 x 8 at 45, plate 2.5, gables east and west, the dormer in the middle of its north
#    face: 0.2 x 80 / cos 45 = 22.627417 - 1.011643 = 21.615774 (the hole, 2.24 wide and at most
#    2.3 deep, stays between the gables and short of the ridge);
# 2. hip 10 x 8 at 30, plate 2.5, a window on its east face: 0.2 x 80 / cos 30 = 18.475209 - 0.242
#    = 18.233209 (its foot 1.0 above the plate, its head 2.29 in from the eave, where the face is
#    8 - 2 x 2.29 = 3.43 wide);
# 3. roof-body.sh's hip 12 x 8 at 40 reaching out 0.5, turned 30 degrees about (80, 10), a window
#    on its south face: 30.546531 - 0.242 = 30.304531;
# 4. saddle 10 x 6 at 40, plate 2.8, gables east and west, a window on its south face:
#    0.2 x 60 / cos 40 = 15.664887 - 0.242 = 15.422887.
# LIST gives 21.62 18.23 30.30 15.42 (before, the whole roofs: 22.63 18.48 30.55 15.66).
# The saddle of row 4 alone under a sun straight overhead: the window's hole, square to the face,
# is seen through where a plumb line passes it on the top and on the underside. Along the slope
# it moves t tan 40 between them, so the hole seen from above is 1.1 x (1.1 cos 40 - 0.2 sin 40)
# = 1.1 x (0.842649 - 0.128558) = 0.785500: the shadow is 60 - 0.785500 = 59.21 (before, 60.00).
# The roof alone throws it: the window's frame and glass, built from its style, throw their own.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
cat > "$WORK/roofs.scene" << 'SCENE'
units metres
roof 2.5 45 gable 45 gable   0 0  10 0  10 8  0 8
roof 2.5 30 30 30 30   20 0  30 0  30 8  20 8
roof 2.8 40 40 40 40   80 10  90.392305 16  86.392305 22.928203  76 16.928203   overhang 0.5
SCENE
printf 'units metres\nroof 2.8 40 gable 40 gable   60 30  70 30  70 36  60 36\n' > "$WORK/saddle.scene"
for scene in roofs saddle; do
  "$PRODUCT/Bin/kvmksample" "$WORK/$scene.scene" "$WORK/c/Samples/$scene.dwg" > /dev/null || fail "$scene was not built"
done
cat > "$WORK/t.kvs" << 'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load KvDemoRoof
@load ZevaShadowUi
@open C:\Samples\roofs.dwg
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoof#1 @ 5,6
6,6
4,6

ZEVA_ROOFWINDOW
@pick class:QelDbRoof#2 @ 29,4
29,4

ZEVA_ROOFWINDOW
@pick class:QelDbRoof#3 @ 84.45,14.3
84.45,14.3

ROOFPLACEDSHOW
LIST
@select class:QelDbRoof

@close
@open C:\Samples\saddle.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoof#1 @ 65,31.5
65,31.5

LIST
@select class:QelDbRoof

@msgbox yes if "Der Stil wurde geändert. Änderungen speichern?"
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "0"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select class:QelDbRoof

LIST
@select class:KvDbBlockReference

KVS
korvex --script "$WORK/t.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
grep -q '^Dormer 1: base line from (6.0000, 7.9828, 2.8000), length 2.0000$' "$t" \
  || fail "the dormer on the north face: $(grep '^Dormer 1' "$t")"
[ "$(grep -c '^Roof window h:[0-9A-F]*: .*1.1000 x 1.1000,.* opening sides 0/0' "$t")" -eq 2 ] \
  || fail "not two 1.1 x 1.1 roof windows: $(grep '^Roof window' "$t")"
listed="$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "21.62 18.23 30.30 15.42" ] || fail "the roofs' bodies (LIST) with their openings: $listed"
shadow="$(sed -n '/^KvDbBlockReference h:/,$p' "$t" | grep -m1 '^  hatches ' || true)"
[ "$shadow" = "  hatches 1, area 59.21" ] || fail "the saddle's shadow under a sun overhead: $shadow"
echo "roof bodies with their openings: ok"
