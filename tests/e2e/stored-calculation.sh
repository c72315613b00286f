#!/usr/bin/env bash
# End to end: a stored building-part calculation of the take-off house with the user's
# edits (a named east wall, a free deduction on the north wall) is saved by one korvex
# process and run again by a second one; the edits carry over and the north wall keeps
# its net 23.80 m2 and 6.606345 m3.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/out" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house-takeoff.scene" "$WORK/c/Samples/house-takeoff.dwg" > /dev/null \
  || fail "the take-off house was not built"
korvex --script "$SAMPLES/stored-calculation.kvs" --transcript "$WORK/store.txt" > /dev/null 2> "$WORK/store.err" \
  || fail "the first process failed: $(cat "$WORK/store.err")"
korvex --script "$SAMPLES/stored-calculation-reopen.kvs" --transcript "$WORK/run.txt" > /dev/null 2> "$WORK/run.err" \
  || fail "the second process failed: $(cat "$WORK/run.err")"
for t in store run; do
  f="$WORK/$t.txt"
  grep -q '^record 1: type 1 "Giebelwand Ost"' "$f" || fail "$t: the east wall lost its name"
  grep -q '^  sub 2 "Abzug" kind 3 entity [0-9]* subtracted, 1 piece(s)' "$f" || fail "$t: the free deduction is missing"
  # The four walls come first; the slab and the roof follow with net values of their own.
  [ "$(grep -c '^record [0-3]: type 1 ' "$f")" -eq 4 ] || fail "$t: not four walls first"
  [ "$(grep -c '^  net area' "$f")" -eq 6 ] || fail "$t: not four walls, a slab and a roof"
  [ "$(grep '^  net area' "$f" | sed -n 3p)" = "  net area 23.8000, volume 6.606345" ] \
    || fail "$t: the north wall's net values differ: $(grep '^  net area' "$f" | sed -n 3p)"
done
grep -q '^PARTCALCRUN: 11 record(s), net area 265.0853, volume 60.571415$' "$WORK/run.txt" \
  || fail "the totals of the re-run differ: $(grep '^PARTCALCRUN' "$WORK/run.txt")"
# The room range stored by the first process reads back in the second with its six switches.
line='  room range "Wohnräume": value 0x25, description "Wohnen", groups on off on off off on'
grep -qF "$line" "$WORK/store.txt" || fail "the room range was not stored: $(grep -A2 '^ROOMRANGE' "$WORK/store.txt")"
grep -qF "$line" "$WORK/run.txt" || fail "the room range did not read back: $(grep -A2 '^ROOMRANGE' "$WORK/run.txt")"
echo "stored calculation: ok"
