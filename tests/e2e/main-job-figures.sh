#!/usr/bin/env bash
# End to end: the figures the main job prints. The take-off house's walls (net values,
# deductions with their VOB flags and piece counts, the two west windows as one sub-area
# listing both quantity numbers ascending), the room take-off of the two rooms (kinds 1 to
# 4, one boundary length per wall), both room stamps and the floor-area table before and
# after reopening, and the volume room made from the left room's contour.
set -euo pipefail
PRODUCT="${1:?product folder}"
RUN="${2:?main-job-run.sh}"
WORK="$(mktemp -d)"
export KORVEX_HOME="$WORK/home"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$RUN" "$PRODUCT" "$WORK" > "$WORK/out.txt" 2> "$WORK/err.txt" || fail "the main job failed: $(tail -5 "$WORK/err.txt")"
OUT="$WORK/out.txt"
# The lines after the first header line containing $1, up to the next header.
section() { awk -v h="$1" 'index($0, "== ") == 1 { if (on) exit; if (index($0, h)) { on = 1; next } } on' "$OUT"; }

# Building-part take-off of the take-off house.
takeoff="$(section "the same for the take-off house")"
[ -n "$takeoff" ] || fail "no take-off of the take-off house"
nets="$(grep '^  net area' <<< "$takeoff" | head -4)"
expected_nets="  net area 25.0000, volume 7.500000
  net area 17.2000, volume 5.160000
  net area 25.0000, volume 6.966345
  net area 14.8800, volume 4.464000"
[ "$nets" = "$expected_nets" ] || fail "the wall nets differ: $nets"
[ "$(grep -c '^record [0-3]: type 1 "Wand" h:[0-9A-F]* story "(kein Geschoss)"$' <<< "$takeoff")" -eq 4 ] \
  || fail "not four walls first, each with the story text"
# Under both limits the opening deducts nothing; the door keeps its area, not its volume;
# each wall has one deduction; the two equal west windows are one sub-area.
grep -q '^  sub 1 "Öffnung" kind 2 entity 2 subtracted, 1 piece(s) \[[0-9]*\]; VOB area \[0\] VOB volume \[0\]$' \
  <<< "$takeoff" || fail "the opening's VOB flags differ"
grep -q '^  sub 1 "Tür" kind 2 entity 1 subtracted, 1 piece(s) \[[0-9]*\]; VOB area \[0\] VOB volume \[1\]$' \
  <<< "$takeoff" || fail "the door's VOB flags differ"
[ "$(grep -c '^  sub 2 ' <<< "$takeoff" || true)" -eq 0 ] || fail "a wall has more than one deduction"
west="$(grep '^  sub 1 "Fenster" kind 2 entity 3 subtracted, 2 piece(s) \[' <<< "$takeoff" || true)"
[ "$(wc -l <<< "$west")" -eq 1 ] && [ -n "$west" ] || fail "the west windows are not one sub-area of two pieces"
read -r first second < <(sed 's/.*piece(s) \[\([0-9]*\) \([0-9]*\)\].*/\1 \2/' <<< "$west")
[ "$first" -lt "$second" ] || fail "the west windows' quantity numbers are not ascending: $first $second"
grep -q '^PARTTAKEOFF: 11 record(s), ' <<< "$takeoff" || fail "the take-off house has not 11 records"

# Room take-off: per room the four kinds, and each wall's boundary length once.
rooms="$(section "room take-off of the two rooms")"
grep -q '^Room take-off: 2 room(s)$' <<< "$rooms" || fail "not two rooms in the room take-off"
for kind in "1 (walls): 4" "2 (floor side): 1" "3 (ceiling side): 1" "4 (room floor): 1"; do
  [ "$(grep -c "^  kind $kind object(s)$" <<< "$rooms")" -eq 2 ] || fail "kind $kind is not listed for both rooms"
done
lengths="$(grep '^      boundary length' <<< "$rooms" | sed 's/^ *boundary length \([0-9.]*\), several directions no$/\1/' | tr '\n' ' ')"
[ "$lengths" = "7.70 6.30 7.70 6.30 3.30 7.70 3.30 7.70 " ] || fail "the boundary lengths differ: $lengths"

# Both stamps as drawn, before and after reopening.
for stamp in "0.01:RBF 48.51 m²" "0.02:RBF 25.41 m²"; do
  n=$(awk -v room="Stamp of room ${stamp%%:*}:" -v text="  ${stamp#*:}" \
        '$0 == room { on = 1; next } /^Stamp of room / || /^==/ { on = 0 } on && $0 == text { c++ } END { print c + 0 }' "$OUT")
  [ "$n" -eq 2 ] || fail "room ${stamp%%:*}: \"${stamp#*:}\" drawn $n time(s) instead of before and after reopening"
done

# The floor-area table, the same after reopening.
tables="$(awk '/^Floor area table:$/ { n++; on = 1; print "--"; next } on && /^  / { print; next } { on = 0 }' "$OUT")"
[ "$(grep -c '^--$' <<< "$tables")" -eq 2 ] || fail "the floor-area table is not printed twice"
first_table="$(awk '/^--$/ { n++; next } n == 1' <<< "$tables")"
second_table="$(awk '/^--$/ { n++; next } n == 2' <<< "$tables")"
[ "$first_table" = "$second_table" ] || fail "the floor-area table changed after reopening"
for row in "BGF  m²:  | 85.49" "BGF %:  | 100.00%" "KGF  m²:  | 11.57" "KGF %:  | 13.53%" \
           "NRF  m²:  | 73.92" "NRF %:  | 86.47%" "BGF (R)  m²:  | 85.49" "NRF (S)  m²:  | 0.00"; do
  grep -qxF "  $row" <<< "$first_table" || fail "the floor-area table lacks \"$row\""
done

# The volume room of the left room: 6.30 x 7.70 x 2.50.
grep -q '^Volume room 0.01 Wohnen: 6.30 x 7.70 x 2.50 m, volume 121.275 m3$' "$OUT" \
  || fail "the volume room differs: $(grep '^Volume room' "$OUT" || echo none)"
echo "main job figures: ok"
