#!/usr/bin/env bash
# End to end: LIST gives roofs and roof slabs the box their body takes in the world, not the box
# of what their plan display draws (a roof slab's plan is its cut at one height), pitched, turned
# by ROTATE and off the origin. Figures by hand, two decimals:
#   hip roof over (0, 0)..(10, 8), plate 2.8, 35 degrees, 0.20 thick (the standard): its ridge
#     4 tan 35 = 2.8008 over the plate, its top face 0.20 / cos 35 = 0.2441 above that:
#     z 2.80 .. 2.80 + 2.8008 + 0.2441 = 5.8449; in plan its outline, eaves cut on it.
#   gable roof over (100, 50)..(106, 54), plate 3.0, 30 degrees on its long sides, 0.30 thick,
#     turned 30 degrees about (100, 50): the corners (6, 0), (6, 4), (0, 4) from there go to
#     (5.1962, 3), (3.1962, 6.4641), (-2, 3.4641): x 98.00 .. 105.20, y 50.00 .. 56.46;
#     z 3.00 .. 3.0 + 2 tan 30 + 0.30 / cos 30 = 3.0 + 1.1547 + 0.3464 = 4.5011.
#   roof slab 0.20 thick, x 20 .. 24 and 0 .. 3 up a 40 degree slope from its eave at z 2.6 (its
#     thickness above): in the world y = v cos 40 - w sin 40, z = 2.6 + v sin 40 + w cos 40 for
#     v 0 .. 3 up the slope and w 0 .. 0.2 across it, so y -0.1286 .. 2.2981 and
#     z 2.60 .. 2.6 + 1.9284 + 0.1532 = 4.6816. Turned 30 degrees about (22, 0), the plan corners
#     (+-2, -0.1286), (+-2, 2.2981) go to x' = x cos 30 - y sin 30, y' = x sin 30 + y cos 30:
#     (-2, 2.2981) to (-2.8811, 0.9902), (2, -0.1286) to (1.7963, 0.8887), (-2, -0.1286) to
#     (-1.6678, -1.1113), (2, 2.2981) to (0.5830, 2.9902): x 19.12 .. 23.80, y -1.11 .. 2.99.
#   roof slab 0.25 thick, x 50 .. 56 and 10 .. 14 up a 25 degree slope from z 1.0:
#     y 10 cos 25 - 0.25 sin 25 = 9.0631 - 0.1057 = 8.9574 .. 14 cos 25 = 12.6883,
#     z 1.0 + 10 sin 25 = 5.2262 .. 1.0 + 14 sin 25 + 0.25 cos 25 = 1.0 + 5.9167 + 0.2266 = 7.1432.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c"
cat > "$WORK/roofs.scene" <<'SCENE'
units metres
roof 2.8 35 35 35 35 0 0 10 0 10 8 0 8
roof 3.0 30 gable 30 gable 100 50 106 50 106 54 100 54 thickness 0.3
arcroofslab 2.6 0.2 40 20 0 0 24 0 0 24 3 0 20 3 0
arcroofslab 1.0 0.25 25 50 10 0 56 10 0 56 14 0 50 14 0
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/roofs.scene" "$WORK/c/roofs.dwg" > /dev/null
cat > "$WORK/list.kvs" <<'KVS'
@open C:\roofs.dwg
ROTATE
@select class:QelDbRoof#2

100,50
30
ROTATE
@select class:QelDbRoofSlab#1

22,0
30
LIST
@select class:QelDbRoof,class:QelDbRoofSlab

KVS
korvex --script "$WORK/list.kvs" > "$WORK/list.out" 2> "$WORK/list.err" || fail "LIST: $(cat "$WORK/list.err")"
grep -A1 -E '^(QelDbRoof|QelDbRoofSlab) ' "$WORK/list.out" | grep -E '^[A-Za-z]|extents' |
  sed -E 's/ h:[0-9A-F]+ / h:H /' > "$WORK/listed.txt"
cat > "$WORK/want.txt" <<'LISTED'
QelDbRoof h:H layer "0"
  extents (0.00, 0.00, 2.80) to (10.00, 8.00, 5.84)
QelDbRoof h:H layer "0"
  extents (98.00, 50.00, 3.00) to (105.20, 56.46, 4.50)
QelDbRoofSlab h:H layer "0"
  extents (19.12, -1.11, 2.60) to (23.80, 2.99, 4.68)
QelDbRoofSlab h:H layer "0"
  extents (50.00, 8.96, 5.23) to (56.00, 12.69, 7.14)
LISTED
diff "$WORK/want.txt" "$WORK/listed.txt" > "$WORK/list.diff" || fail "LIST: $(cat "$WORK/list.diff")"
echo "roofs and roof slabs: LIST gives their boxes by hand"
