#!/usr/bin/env bash
# End to end: a drawing opened before any module loads is set up like one opened later.
# A fresh registry (nothing registered to load at start), the drawing given with --open, the
# script loading the modules: the rooms are made at the points inside the walls. A script whose
# room command finds no room at a point fails at that point with the message, for either room command.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

cd "$WORK"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" my.dwg > /dev/null
loads='@load ZevaBaseDb
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
SAMPLESTORY'
rooms() {  # rooms NAME POINT...: ZEVA_AREA_ROOM at the points, then ROOMLIST, on a new registry
  local name="$1"; shift
  { echo "$loads"; echo AREASSTART; echo R1.01; echo ZEVA_AREA_ROOM; printf '%s\n' "$@"; echo; echo ROOMLIST; } > "$name.kvs"
  rm -rf "$WORK/registry"
  korvex --open my.dwg --script "$name.kvs" --transcript "$name.txt" > "$name.out" 2> "$name.err"
}

rooms inside 3,4 8,4 || fail "the rooms of the open drawing failed: $(cat inside.err)"
grep -q '^Room R1.01 STANDARD: area 44.66, .*perimeter 27.00$' inside.txt || fail "no room R1.01 in the drawing opened first: $(cat inside.txt)"
grep -q '^Room R1.02 STANDARD: area 29.26, .*perimeter 23.00$' inside.txt || fail "no room R1.02 in the drawing opened first"

# Two points in one room make that room twice: the listing warns once, naming both, and the
# run that made them single does not warn.
rooms twice 3,4 3.5,4 8,4 || fail "two points in one room failed: $(cat twice.err)"
[ "$(grep -c '^  Warning: ' twice.txt)" = 1 ] || fail "not one warning: $(grep -A1 '^Room ' twice.txt)"
grep -qx '  Warning: room R1.02 has the outline of room R1.01: its area is counted twice' twice.txt ||
  fail "the room made twice is not named: $(grep -A1 '^Room ' twice.txt)"
! grep -q 'Warning: room' inside.txt || fail "a warning for rooms made once: $(grep Warning inside.txt)"

# Outside the house: no room anywhere, the run fails and says why.
if rooms outside 30,30 40,40; then fail "a room command that made no room ended the run with status 0"; fi
# The first point the room command refuses ends the run at its line (line 9 of the script).
grep -q 'outside.kvs:9: command ZEVA_AREA_ROOM refused the answer "30,30" to .*: An dieser Stelle wurde keine geschlossene Begrenzung gefunden' outside.err ||
  fail "the refused room point is not named: $(cat outside.err)"
grep -q '^Room ' outside.txt && fail "a room was listed after the failed command"

{ echo "$loads"; echo ROOMCREATE; echo 30,30; echo "0.01 Aussen"; echo ROOMLIST; } > create.kvs
rm -rf "$WORK/registry"
if korvex --open my.dwg --script create.kvs > create.out 2> create.err; then fail "ROOMCREATE without a room ended with status 0"; fi
grep -q 'command ROOMCREATE failed: Room at (30.00, 30.00): not created' create.err || fail "ROOMCREATE's failure is not named: $(cat create.err)"
echo "open before load: ok"
