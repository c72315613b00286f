#!/usr/bin/env bash
# End to end: a roof standing on an upper storey takes dormers and roof windows exactly as a roof
# on the ground does. The same house off the origin, outer walls 0.30 on the centre lines
# (20, 10)-(31, 19), 2.50 high per storey, with one, two and three storeys (storeys at 0, 2.75,
# 5.50); its hip roof of 30 degrees, 0.20 thick, over the outer faces 19.85 .. 31.15 x 9.85 ..
# 19.15 stands on the top storey with its plate on the walls' top: 2.50, 5.25, 8.00. On each of
# its four faces in turn ZEVA_DORMER places the standard gable dormer (insertion height 0.30,
# base line 2.00 long, picked left to right as seen from outside) and ZEVA_ROOFWINDOW a 1.1 x 1.1
# roof window on the opposite face.
#
# Dormer base (LIST): the base line goes where the roof's top face reaches plate + 0.30; the top
# face stands 0.20 / cos 30 = 0.230940 above the plate at the eave, so it reaches it
# (0.30 - 0.230940) / tan 30 = 0.119615 inside the eave: south y = 9.85 + 0.12 = 9.97, north
# 19.15 - 0.12 = 19.03, west x = 19.97, east 31.03; z = plate + 0.30 (2.80, 5.55, 8.30). The
# base point is the first point's end: south (23, 9.97), north (27, 19.03), west (19.97, 15.50),
# east (31.03, 13.50). Width 2.00, the standard height 1.00.
#
# Take-off (PARTRECORDS): each face measures its plan / cos 30 on top and underside, together
# 11.30 x 9.30 / cos 30 = 105.09 / 0.866025 = 121.347480, the volume 0.20 x that = 24.269496.
# The dormer's hole is the one roof-openings.sh derives for this dormer on a 30 degree roof of
# this thickness (it depends only on heights above the plate): 6.727440 on top, 7.762051 on the
# underside, 1.448949 within the roof; it ends short of the hips on every face (its deepest
# point 3.98 up the slope, 4.15 or more from the hips there). The roof window 1.21 off each face,
# 0.242 off the volume. Records:
#   exterior 121.347480 - 6.727440 - 1.21 = 113.410040, interior 121.347480 - 7.762051 - 1.21
#   = 112.375429, volume 24.269496 - 1.448949 - 0.242 = 22.578547,
# the same at every storey and for every face.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c"

house() {  # house STOREYS: the scene of the house with that many storeys
  local n="$1" k z
  echo "units metres"
  for ((k = 0; k < n; k++)); do
    z="$(awk -v k="$k" 'BEGIN { printf "%.2f", 2.75 * k }')"
    [ "$k" = 0 ] || echo "storey $z"
    printf 'wall 20 10 31 10 0.3 2.5\nwall 31 10 31 19 0.3 2.5\nwall 31 19 20 19 0.3 2.5\nwall 20 19 20 10 0.3 2.5\n'
  done
  echo "roof $(awk -v n="$n" 'BEGIN { printf "%.2f", 2.75 * (n - 1) + 2.5 }') 30 30 30 30  19.85 9.85  31.15 9.85  31.15 19.15  19.85 19.15"
}

for storeys in 1 2 3; do
  house "$storeys" > "$WORK/h$storeys.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/h$storeys.scene" "$WORK/c/h$storeys.dwg" > /dev/null ||
    fail "the house of $storeys storeys was not built"
  plate="$(awk -v n="$storeys" 'BEGIN { printf "%.2f", 2.75 * (n - 1) + 2.8 }')"
  while IFS='|' read -r face first second window base; do
    name="h$storeys-$face"
    printf '@load ZevaRoofUi\n@load KvDemoPartRecords\n@open C:\\h%s.dwg\nZEVA_DORMER\nForm\nSatteldachgaube\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\nZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\nLIST\n@select class:ZevaDbDormer\n\nPARTRECORDS\n' \
      "$storeys" "$first" "$first" "$second" "$window" "$window" > "$WORK/$name.kvs"
    korvex --load ZevaBaseDb --load ZevaQuantitiesDb --load ZevaRoofDb --script "$WORK/$name.kvs" \
      --transcript "$WORK/$name.txt" > /dev/null 2> "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
    dormer="$(awk '/^ZevaDbDormer h:/ { d = 1; next } /^[^ ]/ { d = 0 } d && /^  (base|width|height) / { sub(/^  /, ""); printf "%s%s", s, $0; s = "; " }' "$WORK/$name.txt")"
    want="base ($base, $plate); width 2.00; height 1.00"
    [ "$dormer" = "$want" ] || fail "$name: the dormer lists $dormer, not $want"
    records="$(roof_record "$WORK/$name.txt" 1 'interiorArea|exteriorArea|volume')"
    [ "$records" = "interiorArea 112.375 exteriorArea 113.410 volume 22.579" ] || fail "$name: the roof's records are $records"
  done <<'TABLE'
south|23,12|25,12|25.5,18|23.00, 9.97
north|27,17|25,17|25.5,11|27.00, 19.03
west|22,15.5|22,13.5|30,14.5|19.97, 15.50
east|29,13.5|29,15.5|21,14.5|31.03, 13.50
TABLE
done
echo "storey roof openings: ok"
