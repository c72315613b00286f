#!/usr/bin/env bash
# End to end: a roof slab's body (LIST, the shadow it throws) has the openings of the dormers and
# roof windows placed on it by the roof plug-in's commands cut out, as its take-off takes them
# off; the body follows when one of them is erased and the erase undone.
# The slabs (kvmksample's arcroofslab: tilted about the world x axis through (0, 0, z), x along
# the eave, s up the slope in the slab's plane, t = 0.20 thick, edges square to it), all off the
# origin:
# 1. S: 10 x 7 at 25 degrees, eave z 2, x 20 .. 30;
# 2. N: 10 x 7 at -45 (rising to the south), eave z 3 on plan y 0, x 40 .. 50;
# 3. E: 10 x 7 at 25, eave z 2, x 60 .. 70, turned 90 degrees about (60, 0);
# 4. W: 10 x 7 at 45, eave z 2.5, x 80 .. 90, turned -90 degrees about (80, 0);
# 5. a half round of radius 8 about (130, 0) at 30 degrees, eave z 2.
# Each whole: 0.2 x 70 = 14 (the half round's body, its arc in facets, LIST 20.08).
# The gable dormer (curved-roof-slab-dormer.sh derives its opening): at insertion height h it
# stands where the top reaches the eave elevation + h, s_top = (h - t cos p) / sin p, plan
# distance y_b = s_top cos p - t sin p from the underside eave; every boundary of the opening is
# linear across the slab, so it holds t times its section at n = t / 2:
#   V = t [(2.24 (h + 0.88 - 0.1 cos p) + 1.12^2) / sin p - 2.00 (y_b - 0.12 + 0.1 sin p) / cos p
#          - 0.24 (y_b + 0.1 sin p) / cos p]
#   25 degrees, h 0.3: y_b 0.170112, V = 1.696411; 45 degrees, h 0.5: y_b 0.217157, V = 1.069820;
#   30 degrees, h 0.3 (the half round): 1.449127.
# The roof window (1.1 x 1.1, square to the face) takes 1.1 x 1.1 x 0.2 = 0.242.
# Slab 1, dormer and window: 14 - 1.696411 - 0.242 = 12.061589 (LIST 12.06); slab 2, dormer:
# 12.930180 (12.93); slab 3, dormer: 12.303589 (12.30); slab 4, dormer and window: 12.688180
# (12.69); slab 5, dormer and window: the take-off 20.106193 - 1.691127 = 18.415066 on the arc,
# LIST 20.08 - 1.69 = 18.39 on its facets. Before, LIST gave the whole slabs.
# Slab 1 without its window: 12.303589 (12.30); the erase undone: 12.06; without its dormer:
# 14 - 0.242 = 13.758 (13.76).
# Shadow: a slab 10 x 6 at 25 degrees (x 60 .. 70, eave z 2) with a window, a sun straight
# overhead. The slab covers 10 x (6 cos 25 + 0.2 sin 25) = 55.223710 in plan; the window's hole,
# square to the face, is seen through over 1.1 x (1.1 cos 25 - 0.2 sin 25) = 1.003656: 54.22
# (before, 55.22), the slab alone throwing it (the window's frame and glass, built from its
# style, throw their own). Its LIST: 12 - 0.242 = 11.758 (11.76).
# SCALE: slab 1 again with its dormer, which SCALE 1.2 about B = (23, y_b - 1, 2.3) puts at plan
# B + 1.2 (start - B) = (24.2, 0.370112), length 2.4, height 1.2, on the top there: s = (0.370112
# + 0.2 sin 25) / cos 25 = 0.501636, z = 2 + s sin 25 + 0.2 cos 25 = 2.393263 (insertion height
# 0.3933); the slab moved 1 east and back leaves it there. The slab's body follows the larger
# opening: LIST gives the take-off's net volume (before the scale 12.30), not a kept cut.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/slabs.scene" << 'SCENE'
units metres
material C
roofslabstyle D Beton=C:0.2
arcroofslab 2 0.2 25   20 0 0  30 0 0  30 7 0  20 7 0
arcroofslab 3 0.2 -45   40 -7 0  50 -7 0  50 0 0  40 0 0
arcroofslab 2 0.2 25   60 0 0  70 0 0  70 7 0  60 7 0
arcroofslab 2.5 0.2 45   80 0 0  90 0 0  90 7 0  80 7 0
arcroofslab 2 0.2 30   122 0 0  138 0 1
SCENE
printf 'units metres\nmaterial C\nroofslabstyle D Beton=C:0.2\narcroofslab 2 0.2 25   60 0 0  70 0 0  70 6 0  60 6 0\n' \
  > "$WORK/one.scene"
printf 'units metres\nmaterial C\nroofslabstyle D Beton=C:0.2\narcroofslab 2 0.2 25   20 0 0  30 0 0  30 7 0  20 7 0\n' \
  > "$WORK/scaled.scene"
for scene in slabs one scaled; do
  "$PRODUCT/Bin/kvmksample" "$WORK/$scene.scene" "$WORK/c/road/$scene.dwg" > /dev/null || fail "$scene was not built"
done
cat > "$WORK/d.kvs" << 'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load ZevaQuantitiesDb
@load KvDemoRoof
@load KvDemoPartRecords
@load ZevaShadowUi
@open C:\road\slabs.dwg
LIST
@select class:QelDbRoofSlab#5

ROTATE
@select class:QelDbRoofSlab#3

60,0
90
ROTATE
@select class:QelDbRoofSlab#4

80,0
-90
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoofSlab#1 @ 25,2
24,2
26,2

ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.5
@pick class:QelDbRoofSlab#2 @ 45,-1
46,-1
44,-1

ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoofSlab#3 @ 59,5
59,4
59,6

ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.5
@pick class:QelDbRoofSlab#4 @ 81,-5
81,-4
81,-6

ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoofSlab#5 @ 127,2
126,2
128,2

ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#1 @ 28,2
28,2

ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#4 @ 81.5,-8
81.5,-8

ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#5 @ 134,2
134,2

ROOFPLACEDSHOW
LIST
@select class:QelDbRoofSlab

PARTTAKEOFF
ERASE
@select class:ZevaDbRoofWindow#1

LIST
@select class:QelDbRoofSlab#1

U
LIST
@select class:QelDbRoofSlab#1

ERASE
@select class:ZevaDbDormer#1

LIST
@select class:QelDbRoofSlab#1

@close
@open C:\road\one.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#1 @ 65,1.5
65,1.5

LIST
@select class:QelDbRoofSlab

@msgbox yes if "Der Stil wurde geändert. Änderungen speichern?"
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "0"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select class:QelDbRoofSlab

LIST
@select class:KvDbBlockReference

@close
@open C:\road\scaled.dwg
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoofSlab#1 @ 25,2
24,2
26,2

LIST
@select class:QelDbRoofSlab

SCALE
@select class:ZevaDbDormer#1

23,-0.829888,2.3
1.2
MOVE
@select class:QelDbRoofSlab#1

0,0
1,0
MOVE
@select class:QelDbRoofSlab#1

1,0
0,0
ROOFDORMERSHOW
LIST
@select class:QelDbRoofSlab

PARTTAKEOFF
KVS
korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" > /dev/null 2> "$WORK/d.err" \
  || fail "korvex failed: $(cat "$WORK/d.err")"
t="$WORK/d.txt"
# The dormers stand where the hand figures put them: y_b off each underside eave.
[ "$(grep '^Dormer [0-9]: base line' "$t" | paste -sd'|' -)" = "$(printf '%s|' \
  'Dormer 1: base line from (24.0000, 0.1701, 2.3000), length 2.0000' \
  'Dormer 2: base line from (46.0000, -0.2172, 3.5000), length 2.0000' \
  'Dormer 3: base line from (59.8299, 4.0000, 2.3000), length 2.0000' \
  'Dormer 4: base line from (80.2172, -4.0000, 3.0000), length 2.0000' \
  'Dormer 5: base line from (126.0000, 0.1196, 2.3000), length 2.0000' | sed 's/|$//')" ] \
  || fail "the dormers stand elsewhere: $(grep '^Dormer [0-9]:' "$t")"
[ "$(grep -c '^Roof window h:[0-9A-F]*: .*1.1000 x 1.1000,.* opening sides 0/0' "$t")" -eq 3 ] \
  || fail "not three 1.1 x 1.1 roof windows: $(grep '^Roof window' "$t")"
listed="$(awk '/^[^ ]/ { slab = /^QelDbRoofSlab h:/ } slab && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "20.08 12.06 12.93 12.30 12.69 18.39 12.30 12.06 13.76 11.76 12.30 11.62" ] \
  || fail "the roof slabs' bodies (LIST) with their openings: $listed"
# The take-off's net volumes, the same openings off.
takeoff="$(awk '/^record [0-9]+: type 21 "Dachplatte[0-9]_D"/ { on = 1; next } /^record / { on = 0 }
  on && /^  net area / { print $5 }' "$t" | paste -sd' ')"
[ "$takeoff" = "12.061589 12.930180 12.303589 12.688180 18.415067 11.624718" ] \
  || fail "the roof slabs' take-off volumes: $takeoff"
grep -qE '^Dormer h:[0-9A-F]+: shape 3, start point \(24.2000, 0.3701, 2.3933\), end point \(26.6000, 0.3701, 2.3933\)' "$t" \
  || fail "the scaled dormer: $(grep '^Dormer h:' "$t" | tail -1)"
grep -q '^  length 2.4000, width [0-9.]*, height 1.2000, insertion height 0.3933' "$t" \
  || fail "the scaled dormer's sizes: $(grep '^  length' "$t" | tail -1)"
shadow="$(sed -n '/^KvDbBlockReference h:/,$p' "$t" | grep -m1 '^  hatches ' || true)"
[ "$shadow" = "  hatches 1, area 54.22" ] || fail "the slab's shadow under a sun overhead: $shadow"
echo "roof slab bodies with their openings: ok"
