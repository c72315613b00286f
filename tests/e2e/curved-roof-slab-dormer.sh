#!/usr/bin/env bash
# End to end: a dormer placed by the roof plug-in's command on a leaning roof slab bounded by an
# arc, moved, copied, mirrored and carried along with its slab, and the slab's take-off less both
# openings; and a dormer mirrored on a host roof, on its face and over the ridge.
# The slab: a half round of radius 8 about (30, 0) on its diameter, the eave x 22 .. 38, in the
# slab's plane, which rises at 30 degrees about the x axis through (0, 0, 2); t = 0.20 thick, its
# edges square to it. In the slab's axes (x along the eave, s up the slope, n across it, 0 .. t)
# a point lies at plan y = s cos 30 - n sin 30 and height 2 + s sin 30 + n cos 30; the top's eave
# is plan y -0.1 at 2.173205.
# The plug-in's gable dormer at insertion height 0.3 stands where the top reaches the eave
# elevation 2.00 + 0.30: plan y = -0.1 + 0.126795 / tan 30 = 0.119615. Picked from x 26 to 28:
# (26, 0.1196, 2.30); moved 1 east alone: 27; copied 5 east: 32; the slab moved 1 east and back:
# both where they were; the slab moved 5 north: both 5 further north, y 5.1196. MIRROR of the
# first about the plumb plane x = 27 keeps it on the slab, running the same way along the eave:
# its start is its old end mirrored, 2 x 27 - 29 = 25, at the same 5.1196 and 2.30. MIRROR of the
# second about y = -2, beyond the eave: no slab under it, "Die Gaube passt an dieser Stelle nicht
# auf das Hauptdach." once, and it stays at 32.
# Its opening (roof-openings.sh's dormer: side walls 0.12 outside the base line, the dormer
# roof's underside rising from H = 2.30 + 0.88 = 3.18 over their outer faces, z_d = 3.18 + min(u,
# 2.24 - u), u from x0 = base start - 0.12): it reaches up the slab to s_b = (z_d - 2 - n cos 30)
# / sin 30; it starts between the side walls at the front wall's outer face, plumb at plan y
# 0.119615 - 0.12 = -0.000385, s = (n sin 30 - 0.000385) / cos 30, and on the side walls at their
# front, y 0.119615, s = (0.119615 + n sin 30) / cos 30. Every boundary is linear in n, so the
# opening holds t times its section at mid-depth n = 0.1:
#   integral of s_b over u = 2 (2.24 (3.18 - 2.086603) + 1.12^2) = 7.407220, less 2.00 x 0.057290
#   and 0.24 x 0.195855: 7.245634; volume 0.2 x 7.245634 = 1.449127.
# It ends short of the arc: at its deepest, on the underside over the dormer's middle, s = 4.6,
# where the arc stands at s = sqrt(64 - 3^2) = 7.42 for the copy's middle x 33 and sqrt(64 - 4^2)
# = 6.93 for the mirrored one's middle x 26.
# The slab: 32 pi = 100.530965 on the slope, volume 20.106193; less two openings: 86.039697 and
# 17.207939. (Before, the dormer stood at the slab's first corner (22, -0.1, 2.1732) without
# walls, cut nothing, and a dormer moved alone on the slab did not move.)
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/slab.scene" << 'SCENE'
units metres
material C
roofslabstyle D Beton=C:0.2
arcroofslab 2 0.2 30  22 0 0  38 0 1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/slab.scene" "$WORK/c/road/slab.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/d.kvs" << 'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load ZevaQuantitiesDb
@load KvDemoRoof
@load KvDemoPartRecords
@open C:\road\slab.dwg
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoofSlab#1 @ 27,2
26,2
28,2

ROOFPLACEDSHOW
MOVE
@select class:ZevaDbDormer#1

0,0
1,0
ROOFPLACEDSHOW
COPY
@select class:ZevaDbDormer#1

0,0
5,0

MOVE
@select class:QelDbRoofSlab#1

0,0
1,0
MOVE
@select class:QelDbRoofSlab#1

1,0
0,0
ROOFPLACEDSHOW
MOVE
@select class:QelDbRoofSlab#1

0,0
0,5
ROOFPLACEDSHOW
MIRROR
@select class:ZevaDbDormer#1

27,0
27,10
Yes
ROOFPLACEDSHOW
MIRROR
@select class:ZevaDbDormer#2

0,-2
10,-2
Yes
ROOFPLACEDSHOW
ROOFDORMERSHOW
PARTTAKEOFF
@close
KVS
korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" > /dev/null 2> "$WORK/d.err" \
  || fail "the dormer run failed: $(cat "$WORK/d.err")"
t="$WORK/d.txt"
[ "$(grep '^Dormer [12]: base line' "$t" | paste -sd'|' -)" = "$(printf '%s|' \
  'Dormer 1: base line from (26.0000, 0.1196, 2.3000), length 2.0000' \
  'Dormer 1: base line from (27.0000, 0.1196, 2.3000), length 2.0000' \
  'Dormer 1: base line from (27.0000, 0.1196, 2.3000), length 2.0000' \
  'Dormer 2: base line from (32.0000, 0.1196, 2.3000), length 2.0000' \
  'Dormer 1: base line from (27.0000, 5.1196, 2.3000), length 2.0000' \
  'Dormer 2: base line from (32.0000, 5.1196, 2.3000), length 2.0000' \
  'Dormer 1: base line from (25.0000, 5.1196, 2.3000), length 2.0000' \
  'Dormer 2: base line from (32.0000, 5.1196, 2.3000), length 2.0000' \
  'Dormer 1: base line from (25.0000, 5.1196, 2.3000), length 2.0000' \
  'Dormer 2: base line from (32.0000, 5.1196, 2.3000), length 2.0000' | sed 's/|$//')" ] \
  || fail "the dormers stand elsewhere: $(grep '^Dormer [12]:' "$t")"
[ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 1 ] \
  || fail "the mirror off the slab is not refused once: $(grep -c 'passt an dieser Stelle' "$t")"
grep -q '^Dormer h:[0-9A-F]*: shape 3, start point (25.0000, 5.1196, 2.3000), end point (27.0000, 5.1196, 2.3000)' "$t" \
  || fail "the mirrored dormer does not run along the eave: $(grep '^Dormer h:' "$t")"
# Both are built whole: walls and a window each.
[ "$(grep -cE '^  roof h:[0-9A-F]+, walls h:[0-9A-F]+ h:[0-9A-F]+ h:[0-9A-F]+, window h:[0-9A-F]+$' "$t")" -eq 2 ] \
  || fail "the dormers are not built whole: $(grep '^  roof h:' "$t")"
slab="$(awk '/^record [0-9]+: type 21 "Dachplatte1_D"/ { on = 1; next } /^record / { on = 0 } on' "$t")"
grep -q '^  sub 1 "Gaube1" kind 2 entity 15 subtracted, 2 piece(s)' <<< "$slab" \
  || fail "the slab does not take off the two openings: $slab"
awk '/^  net area / { gsub(",", ""); a = $3; v = $5 } END {
  exit !(a - 86.039697 < 1e-4 && 86.039697 - a < 1e-4 && v - 17.207939 < 1e-5 && 17.207939 - v < 1e-5) }' <<< "$slab" \
  || fail "the slab's net area and volume: $(grep 'net area' <<< "$slab")"
# MIRROR on a host roof: the saddle 10 x 6 at 40 degrees on (60, 30) .. (70, 36), plate 2.8, t
# = 0.2. Its south top at d from the eave is z = 2.8 + 0.2 / cos 40 + d tan 40 = 3.061081 +
# 0.839100 d, so the dormer at insertion height 0.3 stands where z = 3.10: d = 0.046382, y
# 30.046382. Picked from x 62 to 64; mirrored about x = 65 (same face, start the old end
# mirrored): 66; then about the ridge y = 33: on the north face at 36 - 0.046382 = 35.953618,
# its start the old end (68) mirrored, running west to 66. The roof's body keeps the one
# opening, now on the north face: 15.664887 - 1.118829 (list.sh's dormer at 40 degrees) =
# 14.546058, LIST 14.55.
printf 'units metres\nroof 2.8 40 gable 40 gable   60 30  70 30  70 36  60 36\n' > "$WORK/saddle.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/saddle.scene" "$WORK/c/road/saddle.dwg" > /dev/null || fail "the saddle was not built"
cat > "$WORK/s.kvs" << 'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load KvDemoRoof
@open C:\road\saddle.dwg
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoof#1 @ 63,31
62,31
64,31

MIRROR
@select class:ZevaDbDormer#1

65,0
65,10
Yes
ROOFPLACEDSHOW
MIRROR
@select class:ZevaDbDormer#1

0,33
10,33
Yes
ROOFDORMERSHOW
LIST
@select class:QelDbRoof

@close
KVS
korvex --script "$WORK/s.kvs" --transcript "$WORK/s.txt" > /dev/null 2> "$WORK/s.err" \
  || fail "the saddle run failed: $(cat "$WORK/s.err")"
s="$WORK/s.txt"
grep -q '^Dormer 1: base line from (66.0000, 30.0464, 3.1000), length 2.0000$' "$s" \
  || fail "the dormer mirrored on its face: $(grep '^Dormer 1:' "$s")"
grep -qE '^Dormer h:[0-9A-F]+: shape 3, start point \(68.0000, 35.9536, 3.1000\), end point \(66.0000, 35.9536, 3.1000\)' "$s" \
  || fail "the dormer mirrored over the ridge: $(grep '^Dormer h:' "$s")"
grep -qE '^  roof h:[0-9A-F]+, walls h:[0-9A-F]+ h:[0-9A-F]+ h:[0-9A-F]+, window h:[0-9A-F]+$' "$s" \
  || fail "the mirrored dormer is not built whole: $(grep '^  roof h:' "$s")"
[ "$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$s")" = "14.55" ] \
  || fail "the saddle's body with the mirrored dormer's opening: $(grep '^  volume' "$s")"
echo "a dormer on a leaning roof slab bounded by an arc: placed, moved, copied, mirrored, carried and taken off"
