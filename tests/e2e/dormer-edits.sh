#!/usr/bin/env bash
# End to end: SCALE of a dormer alone puts its base line where the scaling takes it and keeps it
# there through its roof's changes; a SCALE it does not fit says so once and keeps its old size,
# place and opening.
#
# Roof 11 x 8 at 35 degrees at (30, 10), plate 2.8, t = 0.2: top z = 2.8 + 0.244155 + d x 0.700208
# (d = y - 10 from the south eave). The dormer (insertion height 0.3) starts at d = 0.079755:
# (34.5, 10.0798, 3.1), 2.0 long, its height 1.0.
# SCALE about B = (32, 10, 3.1) by 1.2: in plan the start goes to B + 1.2 x (start - B)
# = (32 + 1.2 x 2.5, 10 + 1.2 x 0.079755) = (35.0, 10.095706), where it stands on the roof's top
# at z = 3.044155 + 0.095706 x 0.700208 = 3.111168 (its insertion height 0.311168 there); its
# sizes 1.2 times: length 2.4, height 1.2. Its gable then reaches 3.111 + 1.2 + 2.4 / 2 = 5.51
# (its roof at 45 degrees), under the roof's ridge 3.044155 + 4 x 0.700208 = 5.844987.
# The roof moved 1 east and back: the dormer with it, and back at (35.0, 10.0957, 3.1112).
# SCALE by 1.5 more: length 3.6, height 1.8, the gable up to about 3.1 + 1.8 + 1.8 = 6.7, over
# the ridge: "Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche." once (before, the
# misleading "Die Grundlinie der Gaube ist zu kurz."), and the dormer keeps its length 2.4, its
# height 1.2 and its place, through the roof's next move and back, and its opening.
# COPY of a dormer at x = 32.5 alone by 4 east: the copy at x = 36.5, and there after its roof's
# move by 1 east and back; its walls made with the original's values: 0.24 thick, each as large
# as the original's (the same shape on the same face).
# MOVE of the dormer at x = 34.5 alone 4.5 north: its base line would stand at y = 14.58, over the
# ridge (y = 14) on the north face, where the dormer does not fit: "Die Gaube reicht vorn höher als
# der First des Hauptdachs." once (its walls' top, seen from that face, over the roof's top), and it stays at (34.5, 10.0798, 3.1), facing as before, through its
# roof's move and back, with its opening.
# (Before, the dormer came back turned round, 180 degrees, at x = 37.5 after the roof's move; the
# copy ended at 39.5 after the roof's move and back, its walls 0.10 thick; SCALE moved it by the scaling's translation, 1 - 1.2 = -0.2 x B: to x = 34.1; the roof's
# next change moved it again; a SCALE it did not fit kept the new size.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/dormer-edits.scene" "$WORK/c/Samples/dormer-edits.dwg" > /dev/null \
  || fail "the roof was not built"
korvex --script "$HERE/dormer-edits.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
places="$(grep '^Dormer 1: base line' "$t" | head -5 | paste -sd'|' -)"
moved="$(grep '^Dormer 1: base line' "$t" | tail -2 | paste -sd'|' -)"
[ "$moved" = "Dormer 1: base line from (34.5000, 10.0798, 3.1000), length 2.0000|Dormer 1: base line from (34.5000, 10.0798, 3.1000), length 2.0000" ] \
  || fail "the dormer moved where it does not fit: $moved"
[ "$(grep -c '^Die Gaube reicht vorn höher als der First des Hauptdachs\.$' "$t")" -eq 1 ] \
  || fail "the refused MOVE is not said once: $(grep -c 'First des Hauptdachs' "$t")"
[ "$(grep -c '^  dormer bodies: 1 (cut)$' "$t")" -eq 2 ] || fail "a dormer lost its opening: $(grep 'dormer bodies' "$t")"
expected="$(printf '%s|' \
  'Dormer 1: base line from (34.5000, 10.0798, 3.1000), length 2.0000' \
  'Dormer 1: base line from (35.0000, 10.0957, 3.1112), length 2.4000' \
  'Dormer 1: base line from (35.0000, 10.0957, 3.1112), length 2.4000' \
  'Dormer 1: base line from (35.0000, 10.0957, 3.1112), length 2.4000' \
  'Dormer 1: base line from (35.0000, 10.0957, 3.1112), length 2.4000' | sed 's/|$//')"
[ "$places" = "$expected" ] || fail "the dormer's places: $places"
[ "$(grep -c '^  length 2.4000, width [0-9.]*, height 1.2000, insertion height 0.3112' "$t")" -eq 2 ] \
  || fail "the dormer's sizes: $(grep '^  length' "$t")"
[ "$(grep -c '^Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche\.$' "$t")" -eq 1 ] \
  || fail "the refused SCALE is not said once: $(grep -c 'unterhalb des Firsts' "$t")"
copies="$(grep -E '^Dormer [12]: base line' "$t" | sed -n 6,9p | paste -sd'|' -)"
expected="$(printf '%s|' \
  'Dormer 1: base line from (32.5000, 10.0798, 3.1000), length 2.0000' \
  'Dormer 2: base line from (36.5000, 10.0798, 3.1000), length 2.0000' \
  'Dormer 1: base line from (32.5000, 10.0798, 3.1000), length 2.0000' \
  'Dormer 2: base line from (36.5000, 10.0798, 3.1000), length 2.0000' | sed 's/|$//')"
[ "$copies" = "$expected" ] || fail "the copy's places: $copies"
walls="$(awk '/^Wall h:/ { w = 1; next } /^[^ ]/ { w = 0 } w && /^  ply 0 / { print $6, $8 }' "$t")"
[ "$(wc -l <<< "$walls")" -eq 6 ] || fail "not six dormer walls: $walls"
[ "$(head -3 <<< "$walls")" = "$(tail -3 <<< "$walls")" ] || fail "the copy's walls differ: $walls"
[ "$(grep -c '^0.240,' <<< "$walls")" -eq 6 ] || fail "the walls are not 0.24 thick: $walls"

# A gable roof 11 x 7 at 45 degrees (plate 2.8, t = 0.2) over (0, 0) .. (11, 7), its gables east
# and west: the top at d from an eave is z = 2.8 + 0.2 / cos 45 + d = 3.082843 + d, the ridge
# 3.5 in at 6.582843. The dormer (insertion height 0.3) from 4.5 to 6.5 on the south face stands
# where the top is 3.1: d = 0.017157, (4.5, 0.0172, 3.1).
# MOVE by 6 east: from 10.5 to 12.5, past the gable at x = 11: "Die Gaube passt an dieser Stelle
# nicht auf das Hauptdach." and it stays, also through the roof's move 1 east and back.
# SCALE by 2.5 about (4.5, 0, 3.1): its ridge would reach 3.1 + 2.5 + 2.5 = 8.1, over the roof's
# 6.58: "Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche.", and it keeps its
# length 2.0, height 1.0 and place.
# SCALE by 1.2 about B = (5.5, -1, 3.1): the start to B + 1.2 (start - B) = (5.5 - 1.2,
# -1 + 1.2 x 1.017157) = (4.3, 0.220589), z 3.082843 + 0.220589 = 3.303432 (insertion height
# 0.5034), length 2.4, height 1.2 (its ridge 5.70, under the roof's), there after the roof's move.
# MIRROR about the ridge y = 3.5, the source erased: its end (6.7, 0.220589) becomes its start,
# (6.7, 6.779411), on the north face, the same d from that eave, z 3.3034; the roof's move and
# back leave it there. COPY by 4 west: (2.7, 6.7794), its walls' outer faces from 2.82 to 0.18,
# inside the west gable; the roof moved 2 east and back leaves both where they were.
mkdir -p "$WORK/saddle"
printf 'units metres\nroof 2.8 45 gable 45 gable   0 0  11 0  11 7  0 7\n' > "$WORK/saddle/roof.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/saddle/roof.scene" "$WORK/c/Samples/dormer-edits-saddle.dwg" > /dev/null \
  || fail "the gable roof was not built"
cat > "$WORK/saddle/edits.kvs" <<'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load KvDemoRoof
@open C:\Samples\dormer-edits-saddle.dwg
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoof#1 @ 5.5,2
4.5,2
6.5,2

ROOFPLACEDSHOW
MOVE
@select class:ZevaDbDormer#1

0,0
6,0
ROOFPLACEDSHOW
MOVE
@select class:QelDbRoof#1

0,0
1,0
MOVE
@select class:QelDbRoof#1

1,0
0,0
ROOFPLACEDSHOW
ROOFSERVICE
SCALE
@select class:ZevaDbDormer#1

4.5,0,3.1
2.5
ROOFPLACEDSHOW
ROOFDORMERSHOW
ROOFSERVICE
SCALE
@select class:ZevaDbDormer#1

5.5,-1,3.1
1.2
ROOFPLACEDSHOW
MOVE
@select class:QelDbRoof#1

0,0
1,0
MOVE
@select class:QelDbRoof#1

1,0
0,0
ROOFPLACEDSHOW
MIRROR
@select class:ZevaDbDormer#1

0,3.5
10,3.5
Yes
ROOFPLACEDSHOW
MOVE
@select class:QelDbRoof#1

0,0
1,0
MOVE
@select class:QelDbRoof#1

1,0
0,0
ROOFPLACEDSHOW
COPY
@select class:ZevaDbDormer#1

0,0
-4,0

MOVE
@select class:QelDbRoof#1

0,0
2,0
MOVE
@select class:QelDbRoof#1

2,0
0,0
ROOFPLACEDSHOW
ROOFDORMERSHOW
ROOFSERVICE
@close
KVS
korvex --script "$WORK/saddle/edits.kvs" --transcript "$WORK/saddle/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "gable roof: korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/saddle/t.txt"
places="$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
expected="$(printf '%s|' \
  'Dormer 1: base line from (4.5000, 0.0172, 3.1000), length 2.0000' \
  'Dormer 1: base line from (4.5000, 0.0172, 3.1000), length 2.0000' \
  'Dormer 1: base line from (4.5000, 0.0172, 3.1000), length 2.0000' \
  'Dormer 1: base line from (4.5000, 0.0172, 3.1000), length 2.0000' \
  'Dormer 1: base line from (4.3000, 0.2206, 3.3034), length 2.4000' \
  'Dormer 1: base line from (4.3000, 0.2206, 3.3034), length 2.4000' \
  'Dormer 1: base line from (6.7000, 6.7794, 3.3034), length 2.4000' \
  'Dormer 1: base line from (6.7000, 6.7794, 3.3034), length 2.4000' \
  'Dormer 1: base line from (6.7000, 6.7794, 3.3034), length 2.4000' \
  'Dormer 2: base line from (2.7000, 6.7794, 3.3034), length 2.4000' | sed 's/|$//')"
[ "$places" = "$expected" ] || fail "gable roof: the dormer's places: $places"
[ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 1 ] \
  || fail "gable roof: the refused MOVE is not said once: $(grep -c 'passt an dieser Stelle' "$t")"
[ "$(grep -c '^Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche\.$' "$t")" -eq 1 ] \
  || fail "gable roof: the refused SCALE is not said once: $(grep -c 'unterhalb des Firsts' "$t")"
[ "$(grep '^  length ' "$t" | sed -E 's/, width [0-9.]+//; s/, master roof.*//' | paste -sd'|' -)" = \
  "  length 2.0000, height 1.0000, insertion height 0.3000|  length 2.4000, height 1.2000, insertion height 0.5034|  length 2.4000, height 1.2000, insertion height 0.5034" ] \
  || fail "gable roof: the dormer's sizes: $(grep '^  length ' "$t")"
[ "$(grep '^  dormer bodies: ' "$t" | paste -sd'|' -)" = "  dormer bodies: 1 (cut)|  dormer bodies: 1 (cut)|  dormer bodies: 2 (cut)" ] \
  || fail "gable roof: a dormer lost its opening: $(grep 'dormer bodies' "$t")"
echo "dormer edits: ok"
