#!/usr/bin/env bash
# End to end: the take-off (PARTRECORDS) of a composite roof that carries the plug-in's gable
# dormer and a roof window placed after it, on the faces of a shallow L, and the style each roof
# window records.
# The roof (roof-conversion-l30.scene): an L at 30 degrees, 18 x 9 over (-34, 20) .. (-16, 29)
# and a wing 9 x 9 north of its west end up to y = 38, plate 3.0, t = 0.2, joined by
# ZEVA_COMPROOF with a porch roof (-24, 17) .. (-21, 21) at 35 degrees; the composite roof
# without openings is the first run's (its figures are not at stake here).
# tan 30 = 0.577350, cos 30 = 0.866025, the plumb thickness T = t / cos 30 = 0.230940.
# The gable dormer (insertion height 0.3, base line 2.0, walls 0.12, height 1.0, roof 45
# degrees) stands at d = (0.3 - T) / tan 30 = 0.119615 from the eave, z 3.3; its walls' tops
# outside 1.18 over the plate, its ridge 1.12 higher. At the plumb height s above the underside
# its hole's plan is 2.24 ((1.18 - s) / tan 30 - d) + 2.24 x 1.12 / tan 30 / 2 + 2.0 d (as in
# roof-conversion-faces.sh):
#   underside, s = 0: 4.310219 + 2.172685 + 0.239230 = 6.722134, true / cos 30 = 7.762051;
#   top, s = T: 3.414219 + 2.172685 + 0.239230 = 5.826134, true 6.727440;
#   volume, the plan linear in s: T x 6.274134 (its middle) = 1.448949.
# So each dormer takes 7.762 off the interior area, 6.727 off the exterior area and 1.449 off the
# volume, on every face. At insertion height 0.5 (d = (0.5 - T) / tan 30 = 0.466025, z 3.5) its
# front wall's outer face stands 0.12 inside the eave, so that strip is 2.0 x 0.12 = 0.24 at every
# s, and the walls' tops 1.38 over the plate reach as far up the face as before: 4.310219 +
# 2.172685 + 0.24 = 6.722903, true 7.762940; top 3.414219 + 2.172685 + 0.24 = 5.826903, true
# 6.728328; volume T x 6.274903 = 1.449127. A roof window placed after a dormer, on the roof
# before the join or on the composite roof after it, takes 1.1 x 1.1 = 1.21 more off each area
# and 1.21 x 0.2 = 0.242 off the volume. (Before, on the west face and on the wing's east face the
# modeler left a sheet of no thickness over part of the hole: the underside lost 5.793, 1.743,
# 4.688 or, at 0.5, 1.112, and a roof window placed after it was not taken off at all.)
# Every roof window records the standard style, "Standard", the first of a drawing as every
# later one, also in a drawing opened after another in the same run (before, the first window of
# a drawing recorded none).
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/roof-conversion-l30.scene" "$WORK/c/Samples/roof.dwg" > /dev/null \
  || fail "the L roof was not built"
# One drawing's lines: a dormer from $1 to $2 at insertion height $4 (none when $1 is empty), a
# roof window picked at $3 (none when empty; "+" before the pick: on the composite roof after
# the join, the dormer's own mass element being the first), the porch, the join, the placed
# objects, the windows' records and the take-off.
drawing() {
  printf '@open C:\\Samples\\roof.dwg\n'
  [ -z "$1" ] || printf 'ZEVA_DORMER\nForm\nSatteldachgaube\nEinfügehöhe\n%s\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$4" "$1" "$1" "$2"
  [ -z "$3" ] || [ "${3:0:1}" = "+" ] || printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' "$3" "$3"
  printf 'QELROOFADD\n2.4\n35\n-24,17\n-21,21\nZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2\n'
  [ "${3:0:1}" != "+" ] || printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbMassElem#2 @ %s\n%s\n\n' "${3:1}" "${3:1}"
  printf 'ROOFPLACEDSHOW\nLIST\n@select class:ZevaDbRoofWindow\n\nPARTRECORDS\n@close\n'
}
# Runs the drawings of the rows given (dormer from, to, window at, insertion height; "-" for
# none) in one korvex run into $WORK/$1.txt.
run() {
  local name="$1" from to at
  shift
  {
    printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
    while [ "$#" -gt 0 ]; do
      from="$1" to="$2" at="$3"
      [ "$from" != "-" ] || from="" to=""
      [ "$at" != "-" ] || at=""
      drawing "$from" "$to" "$at" "$4"
      shift 4
    done
  } > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "$name: korvex failed: $(cat "$WORK/err.txt")"
}
# The composite roof's interior area, exterior area and volume, one line per drawing.
composite() {
  awk '/^  composite roof, shape 6$/ { on = 1; next } /^[^ ]/ { on = 0 }
    on && /^  interiorArea / { i = $2 } on && /^  exteriorArea / { e = $2 }
    on && /^  volume / { print i, e, $2 }' "$1"
}
run plain - - - -
read -r i0 e0 v0 < <(composite "$WORK/plain.txt")
[ -n "$v0" ] || fail "the plain composite roof has no take-off"
# Whether the reported figures (three decimals) are the plain ones less the openings' hand figures,
# to the rounding of both: falls i e v di de dv
falls() {
  awk -v i="$1" -v e="$2" -v v="$3" -v di="$4" -v de="$5" -v dv="$6" -v i0="$i0" -v e0="$e0" -v v0="$v0" \
    'function off(x) { return x < 0 ? -x : x }
    BEGIN { exit !(off(i0 - di - i) <= 0.0011 && off(e0 - de - e) <= 0.0011 && off(v0 - dv - v) <= 0.0011) }'
}
# Rows: name, the dormer's base line from and to, its start, the roof window's pick ("-": none),
# the insertion height and the dormer's hole in the interior area, the exterior area and the
# volume.
rows=(
  "west -33,31 -33,29 (-33.8804,_31.0000,_3.3000) - 0.3 7.762051 6.727440 1.448949"
  "wing-east -26,30.5 -26,32.5 (-25.1196,_30.5000,_3.3000) - 0.3 7.762051 6.727440 1.448949"
  "wing-east-north -26,32.5 -26,34.5 (-25.1196,_32.5000,_3.3000) - 0.3 7.762051 6.727440 1.448949"
  "south -29,22 -27,22 (-29.0000,_20.1196,_3.3000) - 0.3 7.762051 6.727440 1.448949"
  "west-0.5 -33,31 -33,29 (-33.5340,_31.0000,_3.5000) - 0.5 7.762940 6.728328 1.449127"
  "west-window -33,31 -33,29 (-33.8804,_31.0000,_3.3000) -20,28 0.3 7.762051 6.727440 1.448949"
  "wing-east-window -26,30.5 -26,32.5 (-25.1196,_30.5000,_3.3000) -29.5,37 0.3 7.762051 6.727440 1.448949"
  "south-window -29,22 -27,22 (-29.0000,_20.1196,_3.3000) -20,28 0.3 7.762051 6.727440 1.448949"
  "west-joined-window -33,31 -33,29 (-33.8804,_31.0000,_3.3000) +-20,28 0.3 7.762051 6.727440 1.448949"
)
args=()
for row in "${rows[@]}"; do
  read -r _ from to _ at ins _ <<< "$row"
  args+=("$from" "$to" "$at" "$ins")
done
# All rows in one run: the first drawing's first roof window and those of the drawings opened after.
run rows "${args[@]}"
t="$WORK/rows.txt"
mapfile -t figures < <(composite "$t")
[ "${#figures[@]}" -eq "${#rows[@]}" ] || fail "${#figures[@]} composite roofs taken off, not ${#rows[@]}"
mapfile -t starts < <(grep '^Dormer 1: ' "$t")
for k in "${!rows[@]}"; do
  read -r name _ _ start at _ di de dv <<< "${rows[$k]}"
  start="${start//_/ }"
  [ "${starts[$k]:-}" = "Dormer 1: base line from $start, length 2.0000" ] \
    || fail "$name: the dormer is not at $start: ${starts[$k]:-none}"
  read -r i e v <<< "${figures[$k]}"
  if [ "$at" != "-" ]; then # the window's opening as well
    di="$(awk -v x="$di" 'BEGIN { printf "%.6f", x + 1.21 }')"
    de="$(awk -v x="$de" 'BEGIN { printf "%.6f", x + 1.21 }')"
    dv="$(awk -v x="$dv" 'BEGIN { printf "%.6f", x + 0.242 }')"
  fi
  falls "$i" "$e" "$v" "$di" "$de" "$dv" \
    || fail "$name: the openings take $i0 / $e0 / $v0 to $i / $e / $v, not $di / $de / $dv off"
done
# Every roof window placed, in every drawing, records the standard style and lists it.
placed="$(grep -c '^Roof window h:[0-9A-F]*: style "Standard", 1.1000 x 1.1000,' "$t")"
[ "$placed" -eq 4 ] || fail "not every roof window records the standard style: $(grep '^Roof window h:' "$t")"
listed="$(awk '/^[^ ]/ { w = /^ZevaDbRoofWindow h:/ } w && /^  style / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = '"Standard" "Standard" "Standard" "Standard"' ] || fail "the roof windows list the styles $listed"
# Two windows in the plain drawing: the first and the second record the same style.
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof
  printf '@open C:\\Samples\\roof.dwg\n'
  printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' -20,28 -20,28 -29.5,37 -29.5,37
  printf 'ROOFPLACEDSHOW\nLIST\n@select class:ZevaDbRoofWindow\n\n@close\n'
} > "$WORK/two.kvs"
korvex --script "$WORK/two.kvs" --transcript "$WORK/two.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "two windows: korvex failed: $(cat "$WORK/err.txt")"
styles="$(grep '^Roof window h:' "$WORK/two.txt" | sed -E 's/^Roof window h:[0-9A-F]+: (style "[^"]*").*/\1/' | paste -sd' ')"
[ "$styles" = 'style "Standard" style "Standard"' ] || fail "two windows record $styles"
listed="$(awk '/^[^ ]/ { w = /^ZevaDbRoofWindow h:/ } w && /^  style / { print $2 }' "$WORK/two.txt" | paste -sd' ')"
[ "$listed" = '"Standard" "Standard"' ] || fail "two windows list the styles $listed"
echo "composite roof with dormers: ok"
