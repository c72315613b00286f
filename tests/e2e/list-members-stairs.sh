#!/usr/bin/env bash
# End to end: LIST gives members, stairs and railings the box they take in the world, not the box
# of what their plan display draws (a member's plan is its cut at one height; stairs and railings
# gave none at all).
#   column (20, 3), 0.24 x 0.30, from z 0 to 2.50: x 20 ± 0.12, y 3 ± 0.15, z 0 .. 2.50.
#   beam (20, 10) to (25, 10), 0.20 wide, 0.40 deep, its axis at z 2.60: y 10 ± 0.10, z 2.40 .. 2.80.
#   beam (100, 50) to (103, 54), turned: 5.00 long along (0.6, 0.8); its sides lie 0.10 across,
#     ±0.10 (-0.8, 0.6) = (∓0.08, ±0.06): x 99.92 .. 103.08, y 49.94 .. 54.06, z 2.80 .. 3.20.
#   stair (30, 0) to (34, 0), 1.20 wide, 16 risers of 0.175: y ± 0.60, z 0 .. 16 x 0.175 = 2.80.
#   stair (50, 50) to (53, 54), 1.00 wide, 10 risers of 0.18: its first and last edge across the
#     path end ±0.50 (-0.8, 0.6) = (∓0.40, ±0.30) beside each end: x 49.60 .. 53.40,
#     y 49.70 .. 54.30, z 0 .. 1.80.
#   railing (30, -2) to (35, -2), 1.10 high: z 0 .. 1.10.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c"
cat > "$WORK/members.scene" <<'SCENE'
units metres
column 20 3 0 2.5 0.24 0.3
beam 20 10 25 10 2.6 0.2 0.4
beam 100 50 103 54 3 0.2 0.4
stair 30 0 34 0 1.2 16 0.175
stair 50 50 53 54 1 10 0.18
railing 30 -2 35 -2 1.1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/members.scene" "$WORK/c/members.dwg" > /dev/null
printf '@open C:\\members.dwg\nLIST\n@select all\n\n' > "$WORK/list.kvs"
korvex --script "$WORK/list.kvs" > "$WORK/list.out" 2> "$WORK/list.err" || fail "LIST: $(cat "$WORK/list.err")"
grep -A1 -E '^(QelsDbMember|QelDbStair|QelDbRailing) ' "$WORK/list.out" | grep -E '^[A-Za-z]|extents' |
  sed -E 's/ h:[0-9A-F]+ / h:H /' > "$WORK/listed.txt"
cat > "$WORK/want.txt" <<'LISTED'
QelsDbMember h:H layer "0"
  extents (19.88, 2.85, 0.00) to (20.12, 3.15, 2.50)
QelsDbMember h:H layer "0"
  extents (20.00, 9.90, 2.40) to (25.00, 10.10, 2.80)
QelsDbMember h:H layer "0"
  extents (99.92, 49.94, 2.80) to (103.08, 54.06, 3.20)
QelDbStair h:H layer "0"
  extents (30.00, -0.60, 0.00) to (34.00, 0.60, 2.80)
QelDbStair h:H layer "0"
  extents (49.60, 49.70, 0.00) to (53.40, 54.30, 1.80)
QelDbRailing h:H layer "0"
  extents (30.00, -2.00, 0.00) to (35.00, -2.00, 1.10)
LISTED
diff "$WORK/want.txt" "$WORK/listed.txt" > "$WORK/list.diff" || fail "LIST: $(cat "$WORK/list.diff")"
echo "members, stairs and railings: LIST gives their boxes by hand"
