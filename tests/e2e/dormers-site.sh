#!/usr/bin/env bash
# End to end: gable, hipped, barrel and shed dormers placed with the dormer command on a hip roof at the
# origin and in site coordinates, on its south and its north face, on the roof turned in plan and
# on a composite roof it is joined into: where each stands, what the roof loses and what its
# take-off lines are, which do not depend on where the roof stands.
#
# The roof: a hip roof over (x0, y0) .. (x0 + 16, y0 + 12), plate 2.63, 22 degrees, t = 0.2
# (cos 22 = 0.927184, tan 22 = 0.404026, t / cos = 0.215707): every face of the plan 192 is
# 192 / cos 22 = 207.078671, the volume 41.415734. Each dormer has the base line 2.0 and
# insertion height h = 0.3: its front stands where the roof's top, plate + t / cos + d tan 22,
# reaches plate + h, d = (0.3 - 0.215707) / 0.404026 = 0.208633 in from the eave: on the south
# face at (x0 + 5, y0 + 0.2086), on the north face (the base line from x0 + 11 to x0 + 9) at
# (x0 + 11, y0 + 12 - 0.2086) = (x0 + 11, y0 + 11.7914), both at z = 2.63 + 0.3 = 2.93.
# The east and west rows stand on the same roof turned a quarter: over (x0, y0) .. (x0 + 12,
# y0 + 16), its east face the south face turned, the base line from y0 + 5 to y0 + 7 at
# (x0 + 12 - 0.2086, y0 + 5) = (x0 + 11.7914, y0 + 5), its west face's from y0 + 11 to y0 + 9 at
# (x0 + 0.2086, y0 + 11): a turn moves no figure, so each of these rows takes off what the same
# dormer takes off the south face.
# The gable dormer (walls 0.12, height 1.0, its roof at 45 degrees), with its dormer roof's
# underside at H = 2.93 + 0.88 = 3.81 over the outer wall faces and H + 1.12 over the middle,
# opens the face (base b at the eave) by, in plan,
#   middle ((H + 1.12 - b)^2 - (H + 0.12 - b)^2) / tan 22
#   walls  ((H + 0.12 - b)^2 - (H - b)^2) / tan 22 - 0.24 d,   front - 2.0 (d - 0.12)
# on the face A / cos 22: top (b 2.845707) 8.869482, underside (b 2.63) 10.159324, so exterior
# 207.078671 - 8.869482 = 198.209189, interior 196.919347, and the volume loses
# 0.2 x (8.869482 + 10.159324) / 2 = 1.902881: 39.512854. The hipped dormer has the gable's
# walls and its two side faces up to the same ridge; its third face is hipped back from the front
# wall's top, its underside at about H = 3.81 over the front wall's outer face (d - 0.12 =
# 0.088633 from the eave) rising 1 in 1 inwards, where the roof's top stands at 2.845707 +
# 0.088633 x 0.404026 = 2.881517 and rises 0.404026 in 1: behind the front wall the hip face
# stays about 0.93 and more above the roof and bounds no hole (its cut is smaller than the
# gable's only above the roof, by the hipped-off wedge 1.12^2 x 1.12 / 3 = 0.468), so the hole is
# the gable's and each hipped row takes off the gable's figures. The barrel dormer (a new user's settings: a half-round arch of rise 1.0 over the base
# line and no side walls) has its arch's underside on the circle of radius 1 about the base
# line's middle at 2.93, faceted as that circle in 2 x 30 chords (30 segments to the half turn):
# its half round is 30 chords, 15 sin 6 = 1.567927 (pi / 2 less 0.002869). Its cut starts 0.12 in
# front of the base line (d - 0.12 from the eave) and runs between the base line's ends under the
# arch, so a plane of height b at the eave loses, in plan,
#   (2.0 (2.93 - b) + 1.567927) / tan 22 - 2.0 (d - 0.12)
# (the plane lies below 2.93 where the cut starts, so the whole width opens): on the face, / cos
# 22, the top (b 2.845707) 4.444378 and the underside (b 2.63) 5.596023, within the roof 0.2 x
# (4.444378 + 5.596023) / 2 = 1.004040: exterior 207.078671 - 4.444378 = 202.634293, interior
# 201.482648, volume 40.411694, on every face alike.
# The shed dormer (its slab's underside 1.0 over the base
# line, here at 10 degrees in the settings: at its built-in 20 it meets this roof 24.97 behind
# the base line, past the ridge) stands 2.0 further along its eave, where its slab, reaching
# 0.1 past the base line's ends and r = (1.0 + 0.1 / cos 10 - d tan 10 + 0.3 - 0.215707) /
# (tan 22 - tan 10) = 5.046 up the face, keeps off the hips: its hole runs from the front wall's
# outer face (d - 0.12, between the side walls) or from d (under them) to where the slab meets
# the plane: rho = (1.0 - c) / (tan 22 - tan 10) behind the base line, c the plane's level over
# the top plane (0 or -t / cos 22), so in plan 2.24 rho + 0.24: top 2.24 x 4.391758 + 0.24 =
# 10.077538 -> 10.868975 on the face, underside 2.24 x 5.339091 + 0.24 = 12.199563 -> 13.157653
# (linear in c: the volume loses 0.2 x (10.868975 + 13.157653) / 2 = 2.402663): exterior
# 196.209696, interior 193.921018, volume 39.013071; the underside's hole reaches 5.55 up the
# face, short of the ridge and, 0.12 past the base line's ends, of the hips.
# In site coordinates each row takes the same off the roof and its own take-off lines (walls,
# dormer roof, the roof's net area) are those of the same dormer on the same face at the origin,
# to the take-off's last digit.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
header() { printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords; }
placed() { grep -E '^Dormer 1: base line from ' "$1" | paste -sd'|' -; }
takeoff() { grep -E '^  net area ' "$1" | paste -sd'|' -; }
plain_record() { roof_record "$1" 1 'interiorArea|exteriorArea|volume'; }
# Each row runs as a new user: the dormer command keeps its last values in the settings.
new_user() {
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
}
# The offset along the eave of the base line of the dormer form $1: the shed's lies 2.0 further
# along (s 2), at 10 degrees in the new user's settings (see above); the others' 0.
along() {
  s=0
  if [ "$1" = Schleppgaube ]; then
    s=2
    printf '%s\n"Angle"="10"\n' '[HKEY_CURRENT_USER\SOFTWARE\Veltrane\Trelvo Extensions\R22\Deu2020\Dormer\Roof\Sheded\UNIT_MM]' \
      > "$WORK/registry/HKCU.reg"
  fi
}
# Builds $WORK/$1.scene into the drawing C:\Samples\$1.dwg.
build() {
  rm -f "$WORK/c/Samples/$1.dwg"
  "$PRODUCT/Bin/kvmksample" "$WORK/$1.scene" "$WORK/c/Samples/$1.dwg" > /dev/null || fail "$row: not built"
}
# The script of a row: in the drawing $2, after the lines $4, the dormer of the form $1 on the
# roof $3 picked at $pick, its base line from $first to $second; then the take-off.
place() {
  header
  printf '@open C:\\Samples\\%s.dwg\n' "$2"
  [ -z "${4:-}" ] || printf '%s\n' "$4"
  printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.3\n@pick %s @ %s\n%s\n%s\n\n' "$1" "$3" "$pick" "$first" "$second"
  printf 'ROOFPLACEDSHOW\nPARTRECORDS\nPARTTAKEOFF\n@close\n'
}
# Runs the row's script ($WORK/run.kvs) into the transcript $1 and checks it: the dormer stands
# at (x0, y0) + $2 ("dx,dy") at 2.93, the roof's record as the function $3 reads it is $4, and
# the take-off lines are those of the transcript $5 (the same dormer at the origin).
run_row() {
  local t="$1" where
  korvex --script "$WORK/run.kvs" --transcript "$t" > /dev/null 2> "$WORK/err.txt" \
    || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  # The site's coordinates are whole metres and the offsets have four decimals: exact in awk.
  where="$(awk -v x0="$x0" -v y0="$y0" -v at="$2" 'BEGIN { split(at, a, ","); printf "%.4f, %.4f", x0 + a[1], y0 + a[2] }')"
  [ "$(placed "$t")" = "Dormer 1: base line from ($where, 2.9300), length 2.0000" ] \
    || fail "$row: the dormer stands elsewhere: $(placed "$t")"
  [ "$("$3" "$t")" = "$4" ] || fail "$row: the roof's take-off: $("$3" "$t")"
  [ "$(takeoff "$t")" = "$(takeoff "$5")" ] \
    || fail "$row: the take-off lines differ from the same dormer's at the origin: $(takeoff "$t")"
}
while read -r shape face x0 y0 at interior exterior volume; do
  row="$shape on the $face face at ($x0, $y0)"
  new_user
  case "$face" in south | north) w=16 d=12 ;; *) w=12 d=16 ;; esac
  printf 'units metres\nroof 2.63 22 22 22 22   %s %s  %s %s  %s %s  %s %s\n' "$x0" "$y0" $((x0 + w)) "$y0" \
    $((x0 + w)) $((y0 + d)) "$x0" $((y0 + d)) > "$WORK/site.scene"
  build site
  # The base line runs along the eave with the roof on its left.
  along "$shape"
  case "$face" in
    south) pick="$((x0 + 6 + s)),$((y0 + 2))" first="$((x0 + 5 + s)),$((y0 + 2))" second="$((x0 + 7 + s)),$((y0 + 2))" ;;
    north) pick="$((x0 + 10 - s)),$((y0 + 10))" first="$((x0 + 11 - s)),$((y0 + 10))" second="$((x0 + 9 - s)),$((y0 + 10))" ;;
    east) pick="$((x0 + 10)),$((y0 + 6 + s))" first="$((x0 + 10)),$((y0 + 5 + s))" second="$((x0 + 10)),$((y0 + 7 + s))" ;;
    west) pick="$((x0 + 2)),$((y0 + 10 - s))" first="$((x0 + 2)),$((y0 + 11 - s))" second="$((x0 + 2)),$((y0 + 9 - s))" ;;
  esac
  place "$shape" site 'class:QelDbRoof#1' > "$WORK/run.kvs"
  run_row "$WORK/$shape-$face-$x0.txt" "$at" plain_record "interiorArea $interior exteriorArea $exterior volume $volume" \
    "$WORK/$shape-$face-0.txt"
done << 'ROWS'
Satteldachgaube south 0 0 5,0.2086 196.919 198.209 39.513
Satteldachgaube south 500000 800000 5,0.2086 196.919 198.209 39.513
Satteldachgaube south 500000 3000000 5,0.2086 196.919 198.209 39.513
Satteldachgaube south 3500000 5800000 5,0.2086 196.919 198.209 39.513
Satteldachgaube north 0 0 11,11.7914 196.919 198.209 39.513
Satteldachgaube north 500000 800000 11,11.7914 196.919 198.209 39.513
Satteldachgaube north 500000 3000000 11,11.7914 196.919 198.209 39.513
Satteldachgaube north 3500000 5800000 11,11.7914 196.919 198.209 39.513
Walmdachgaube south 0 0 5,0.2086 196.919 198.209 39.513
Walmdachgaube south 500000 800000 5,0.2086 196.919 198.209 39.513
Walmdachgaube south 500000 3000000 5,0.2086 196.919 198.209 39.513
Walmdachgaube south 3500000 5800000 5,0.2086 196.919 198.209 39.513
Walmdachgaube north 0 0 11,11.7914 196.919 198.209 39.513
Walmdachgaube north 500000 800000 11,11.7914 196.919 198.209 39.513
Walmdachgaube north 500000 3000000 11,11.7914 196.919 198.209 39.513
Walmdachgaube north 3500000 5800000 11,11.7914 196.919 198.209 39.513
Tonnengaube south 0 0 5,0.2086 201.483 202.634 40.412
Tonnengaube south 500000 800000 5,0.2086 201.483 202.634 40.412
Tonnengaube south 500000 3000000 5,0.2086 201.483 202.634 40.412
Tonnengaube south 3500000 5800000 5,0.2086 201.483 202.634 40.412
Tonnengaube north 0 0 11,11.7914 201.483 202.634 40.412
Tonnengaube north 500000 800000 11,11.7914 201.483 202.634 40.412
Tonnengaube north 500000 3000000 11,11.7914 201.483 202.634 40.412
Tonnengaube north 3500000 5800000 11,11.7914 201.483 202.634 40.412
Schleppgaube south 0 0 7,0.2086 193.921 196.210 39.013
Schleppgaube south 500000 800000 7,0.2086 193.921 196.210 39.013
Schleppgaube south 500000 3000000 7,0.2086 193.921 196.210 39.013
Schleppgaube south 3500000 5800000 7,0.2086 193.921 196.210 39.013
Schleppgaube north 0 0 9,11.7914 193.921 196.210 39.013
Schleppgaube north 500000 800000 9,11.7914 193.921 196.210 39.013
Schleppgaube north 500000 3000000 9,11.7914 193.921 196.210 39.013
Schleppgaube north 3500000 5800000 9,11.7914 193.921 196.210 39.013
Satteldachgaube east 0 0 11.7914,5 196.919 198.209 39.513
Satteldachgaube east 500000 800000 11.7914,5 196.919 198.209 39.513
Satteldachgaube east 500000 3000000 11.7914,5 196.919 198.209 39.513
Satteldachgaube east 3500000 5800000 11.7914,5 196.919 198.209 39.513
Satteldachgaube west 0 0 0.2086,11 196.919 198.209 39.513
Satteldachgaube west 500000 800000 0.2086,11 196.919 198.209 39.513
Satteldachgaube west 500000 3000000 0.2086,11 196.919 198.209 39.513
Satteldachgaube west 3500000 5800000 0.2086,11 196.919 198.209 39.513
Walmdachgaube east 0 0 11.7914,5 196.919 198.209 39.513
Walmdachgaube east 500000 800000 11.7914,5 196.919 198.209 39.513
Walmdachgaube east 500000 3000000 11.7914,5 196.919 198.209 39.513
Walmdachgaube east 3500000 5800000 11.7914,5 196.919 198.209 39.513
Walmdachgaube west 0 0 0.2086,11 196.919 198.209 39.513
Walmdachgaube west 500000 800000 0.2086,11 196.919 198.209 39.513
Walmdachgaube west 500000 3000000 0.2086,11 196.919 198.209 39.513
Walmdachgaube west 3500000 5800000 0.2086,11 196.919 198.209 39.513
Tonnengaube east 0 0 11.7914,5 201.483 202.634 40.412
Tonnengaube east 500000 800000 11.7914,5 201.483 202.634 40.412
Tonnengaube east 500000 3000000 11.7914,5 201.483 202.634 40.412
Tonnengaube east 3500000 5800000 11.7914,5 201.483 202.634 40.412
Tonnengaube west 0 0 0.2086,11 201.483 202.634 40.412
Tonnengaube west 500000 800000 0.2086,11 201.483 202.634 40.412
Tonnengaube west 500000 3000000 0.2086,11 201.483 202.634 40.412
Tonnengaube west 3500000 5800000 0.2086,11 201.483 202.634 40.412
Schleppgaube east 0 0 11.7914,7 193.921 196.210 39.013
Schleppgaube east 500000 800000 11.7914,7 193.921 196.210 39.013
Schleppgaube east 500000 3000000 11.7914,7 193.921 196.210 39.013
Schleppgaube east 3500000 5800000 11.7914,7 193.921 196.210 39.013
Schleppgaube west 0 0 0.2086,9 193.921 196.210 39.013
Schleppgaube west 500000 800000 0.2086,9 193.921 196.210 39.013
Schleppgaube west 500000 3000000 0.2086,9 193.921 196.210 39.013
Schleppgaube west 3500000 5800000 0.2086,9 193.921 196.210 39.013
ROWS
# The same hip roof turned in plan about its first corner (x0, y0) by an angle off the axes: a
# point (s, r) of the roof's own plan (s along the south eave, r up the south face) stands at
# (x0 + s c - r n, y0 + s n + r c), c = cos, n = sin of the turn. Turned -36.869898 degrees
# (c 0.8, n -0.6: the corners (x0, y0), (x0 + 12.8, y0 - 9.6), (x0 + 20, y0), (x0 + 7.2, y0 + 9.6)
# exact to the digit) and 22 degrees (c 0.927184, n 0.374607, the corners to six decimals). The
# base lines are picked where the unturned rows pick theirs, (s, r) = (5, 2) to (7, 2) on the south
# face and (11, 10) to (9, 10) on the north face, and each dormer stands at (5, d) or (11, 12 - d),
# d = 0.208633 as above:
#   -36.87: south (5 x 0.8 + 0.6 d, -5 x 0.6 + 0.8 d) = (4.1252, -2.8331),
#           north (11 x 0.8 + 0.6 (12 - d), -11 x 0.6 + 0.8 (12 - d)) = (15.8748, 2.8331);
#   22:     south (4.635919 - 0.078155, 1.873033 + 0.193441) = (4.5578, 2.0665),
#           north (10.199022 - 4.417124, 4.120673 + 10.932765) = (5.7819, 15.0534).
# A turn in plan moves no figure of the roof or of the hole: each row takes off what the same
# dormer takes off the unturned south face, and its take-off lines are those of the same turn and
# face at the origin.
while read -r shape face turn x0 y0 at interior exterior volume; do
  row="$shape on the $face face turned $turn at ($x0, $y0)"
  new_user
  # The plan point of (s, r) on the turned roof: plan S R.
  plan() {
    awk -v x0="$x0" -v y0="$y0" -v t="$turn" -v s="$1" -v r="$2" 'BEGIN {
      if (t == "-36.87") { c = 0.8; n = -0.6 } else { a = t * atan2(0, -1) / 180; c = cos(a); n = sin(a) }
      printf "%.6f,%.6f", x0 + s * c - r * n, y0 + s * n + r * c }'
  }
  corners="$(for sr in 0,0 16,0 16,12 0,12; do plan "${sr%,*}" "${sr#*,}" && printf ' '; done)"
  printf 'units metres\nroof 2.63 22 22 22 22   %s\n' "${corners//,/ }" > "$WORK/site.scene"
  build site
  case "$face" in
    south) pick="$(plan 6 2)" first="$(plan 5 2)" second="$(plan 7 2)" ;;
    north) pick="$(plan 10 10)" first="$(plan 11 10)" second="$(plan 9 10)" ;;
  esac
  place "$shape" site 'class:QelDbRoof#1' > "$WORK/run.kvs"
  run_row "$WORK/$shape-$face-$turn-$x0.txt" "$at" plain_record \
    "interiorArea $interior exteriorArea $exterior volume $volume" "$WORK/$shape-$face-$turn-0.txt"
done << 'ROWS'
Satteldachgaube south -36.87 0 0 4.1252,-2.8331 196.919 198.209 39.513
Satteldachgaube south -36.87 500000 800000 4.1252,-2.8331 196.919 198.209 39.513
Satteldachgaube south -36.87 500000 3000000 4.1252,-2.8331 196.919 198.209 39.513
Satteldachgaube south -36.87 3500000 5800000 4.1252,-2.8331 196.919 198.209 39.513
Satteldachgaube north -36.87 0 0 15.8748,2.8331 196.919 198.209 39.513
Satteldachgaube north -36.87 500000 800000 15.8748,2.8331 196.919 198.209 39.513
Satteldachgaube north -36.87 500000 3000000 15.8748,2.8331 196.919 198.209 39.513
Satteldachgaube north -36.87 3500000 5800000 15.8748,2.8331 196.919 198.209 39.513
Walmdachgaube south -36.87 0 0 4.1252,-2.8331 196.919 198.209 39.513
Walmdachgaube south -36.87 500000 800000 4.1252,-2.8331 196.919 198.209 39.513
Walmdachgaube south -36.87 500000 3000000 4.1252,-2.8331 196.919 198.209 39.513
Walmdachgaube south -36.87 3500000 5800000 4.1252,-2.8331 196.919 198.209 39.513
Walmdachgaube north -36.87 0 0 15.8748,2.8331 196.919 198.209 39.513
Walmdachgaube north -36.87 500000 800000 15.8748,2.8331 196.919 198.209 39.513
Walmdachgaube north -36.87 500000 3000000 15.8748,2.8331 196.919 198.209 39.513
Walmdachgaube north -36.87 3500000 5800000 15.8748,2.8331 196.919 198.209 39.513
Satteldachgaube south 22 0 0 4.5578,2.0665 196.919 198.209 39.513
Satteldachgaube south 22 500000 800000 4.5578,2.0665 196.919 198.209 39.513
Satteldachgaube south 22 500000 3000000 4.5578,2.0665 196.919 198.209 39.513
Satteldachgaube south 22 3500000 5800000 4.5578,2.0665 196.919 198.209 39.513
Walmdachgaube north 22 0 0 5.7819,15.0534 196.919 198.209 39.513
Walmdachgaube north 22 500000 800000 5.7819,15.0534 196.919 198.209 39.513
Walmdachgaube north 22 500000 3000000 5.7819,15.0534 196.919 198.209 39.513
Walmdachgaube north 22 3500000 5800000 5.7819,15.0534 196.919 198.209 39.513
ROWS
# A composite roof (a mass element) as the master roof: the hip roof above joined by
# ZEVA_COMPROOF with a lean-to garage beside it that it does not touch, over (x0 + 20, y0) ..
# (x0 + 26, y0 + 4), rising north from its eave y0 at 22 degrees to gables, t = 0.2 (plan 24:
# 24 / cos 22 = 25.884834, volume 5.176967). The joined roof: 207.078671 + 25.884834 = 232.963505
# on top and underneath, volume 41.415734 + 5.176967 = 46.592701. Its plate is the hip roof's, so
# the gable dormer picked as on the hip roof stands where it stood there, (x0 + 5, y0 + 0.2086) on
# the south face and (x0 + 11, y0 + 11.7914) on the north face at 2.93, and opens the face by the
# hole above: exterior 232.963505 - 8.869482 = 224.094023, interior 232.963505 - 10.159324 =
# 222.804181, volume 46.592701 - 1.902881 = 44.689820. (At (500,000, 3,000,000) the underside kept
# 226.123 and at (3,500,000, 5,800,000) the hole took nothing off the composite roof: 232.964 /
# 46.593.) The shed dormer picked as on the hip roof stands where it stood there, (x0 + 7,
# y0 + 0.2086) and (x0 + 9, y0 + 11.7914), and opens the face by its hole above: exterior
# 232.963504 - 10.868975 = 222.094529, interior 232.963504 - 13.157653 = 219.805851, volume
# 46.592701 - 2.402663 = 44.190038. The take-off's line of the roof states its exterior and
# volume to the hand figures' digits (the cut made at the modeler's coarser tolerance left
# 44.689821 and 44.190039).
roof_line() { # the take-off line of the roof body ("Dach1_...") in a PARTTAKEOFF transcript
  awk '/^record [0-9]+: type 6 "Dach1_/ { on = 1; next } /^record / { on = 0 } on && /^  net area / { sub(/^  /, ""); print }' "$1"
}
composite_record() { # the composite roof's record fields in a PARTRECORDS transcript
  awk '/^[^ ]/ { on = 0 } /^Mass element h:/ { m = 1; next } m && /^  composite roof, shape 6$/ { on = 1 } { m = 0 }
    on && /^  (interiorArea|exteriorArea|volume) / { print $1, $2 }' "$1" | paste -sd' ' -
}
while read -r shape face x0 y0 at interior exterior volume line; do
  row="$shape on the composite roof's $face face at ($x0, $y0)"
  new_user
  {
    printf 'units metres\nroof 2.63 22 22 22 22   %s %s  %s %s  %s %s  %s %s\n' "$x0" "$y0" $((x0 + 16)) "$y0" \
      $((x0 + 16)) $((y0 + 12)) "$x0" $((y0 + 12))
    printf 'roof 2.63 22 gable gable gable   %s %s  %s %s  %s %s  %s %s\n' $((x0 + 20)) "$y0" $((x0 + 26)) "$y0" \
      $((x0 + 26)) $((y0 + 4)) $((x0 + 20)) $((y0 + 4))
  } > "$WORK/composite.scene"
  build composite
  along "$shape"
  case "$face" in
    south) pick="$((x0 + 6 + s)),$((y0 + 2))" first="$((x0 + 5 + s)),$((y0 + 2))" second="$((x0 + 7 + s)),$((y0 + 2))" ;;
    north) pick="$((x0 + 10 - s)),$((y0 + 10))" first="$((x0 + 11 - s)),$((y0 + 10))" second="$((x0 + 9 - s)),$((y0 + 10))" ;;
  esac
  place "$shape" composite 'class:QelDbMassElem#1' \
    "$(printf 'ZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2')" > "$WORK/run.kvs"
  run_row "$WORK/composite-$shape-$face-$x0.txt" "$at" composite_record \
    "interiorArea $interior exteriorArea $exterior volume $volume" "$WORK/composite-$shape-$face-0.txt"
  [ "$(roof_line "$WORK/composite-$shape-$face-$x0.txt")" = "net area ${line/|/, volume }" ] \
    || fail "$row: the roof's take-off line: $(roof_line "$WORK/composite-$shape-$face-$x0.txt")"
done << 'ROWS'
Satteldachgaube south 0 0 5,0.2086 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube south 500000 800000 5,0.2086 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube south 500000 3000000 5,0.2086 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube south 3500000 5800000 5,0.2086 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube north 0 0 11,11.7914 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube north 500000 800000 11,11.7914 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube north 500000 3000000 11,11.7914 222.804 224.094 44.690 224.0940|44.689820
Satteldachgaube north 3500000 5800000 11,11.7914 222.804 224.094 44.690 224.0940|44.689820
Schleppgaube south 0 0 7,0.2086 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube south 500000 800000 7,0.2086 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube south 500000 3000000 7,0.2086 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube south 3500000 5800000 7,0.2086 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube north 0 0 9,11.7914 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube north 500000 800000 9,11.7914 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube north 500000 3000000 9,11.7914 219.806 222.095 44.190 222.0945|44.190038
Schleppgaube north 3500000 5800000 9,11.7914 219.806 222.095 44.190 222.0945|44.190038
ROWS
# A roof slab as the master roof, moved to the site by MOVE: the rectangle 16 x 6 on its slope
# (x 22 .. 38 along the eave), rising at 30 degrees about the x axis through (0, 0, 2), t = 0.2,
# as in curved-roof-slab-dormer.sh, whose opening figures hold here (the opening ends short of
# the slab's edges: x 25.88 .. 28.12 and at most s = 4.6 up the slope): the gable dormer picked
# from x 26 to 28 stands at (x0 + 26, y0 + 0.1196, 2.30), and the slab keeps 96 - 7.245634 =
# 88.754366 on its slope and 0.2 x 96 - 1.449127 = 17.750873 of its volume (at (3,500,000,
# 5,800,000) the opening used to take nothing off: 96.0000 and 19.200000).
printf 'units metres\nmaterial C\nroofslabstyle D Beton=C:0.2\narcroofslab 2 0.2 30  22 0 0  38 0 0  38 6 0  22 6 0\n' \
  > "$WORK/slab.scene"
rm -f "$WORK/c/Samples/slab.dwg"
"$PRODUCT/Bin/kvmksample" "$WORK/slab.scene" "$WORK/c/Samples/slab.dwg" > /dev/null || fail "the slab: not built"
while read -r x0 y0; do
  new_user
  {
    header
    printf '@open C:\\Samples\\slab.dwg\nMOVE\n@select class:QelDbRoofSlab#1\n\n0,0\n%s,%s\n' "$x0" "$y0"
    printf 'ZEVA_DORMER\nForm\nSatteldachgaube\nEinfügehöhe\n0.3\n@pick class:QelDbRoofSlab#1 @ %s,%s\n%s,%s\n%s,%s\n\n' \
      $((x0 + 27)) $((y0 + 2)) $((x0 + 26)) $((y0 + 2)) $((x0 + 28)) $((y0 + 2))
    printf 'ROOFPLACEDSHOW\nPARTRECORDS\nPARTTAKEOFF\n@close\n'
  } > "$WORK/slab.kvs"
  t="$WORK/slab-$x0.txt"
  korvex --script "$WORK/slab.kvs" --transcript "$t" > /dev/null 2> "$WORK/err.txt" \
    || fail "the slab at ($x0, $y0): korvex failed: $(cat "$WORK/err.txt")"
  [ "$(placed "$t")" = "Dormer 1: base line from ($((x0 + 26)).0000, $y0.1196, 2.3000), length 2.0000" ] \
    || fail "the slab at ($x0, $y0): the dormer stands elsewhere: $(placed "$t")"
  slab="$(awk '/^record [0-9]+: type 21 "Dachplatte1_D"/ { on = 1; next } /^record / { on = 0 } on' "$t")"
  awk '/^  net area / { gsub(",", ""); a = $3; v = $5 } END {
    exit !(a - 88.754366 < 1e-4 && 88.754366 - a < 1e-4 && v - 17.750873 < 1e-5 && 17.750873 - v < 1e-5) }' <<< "$slab" \
    || fail "the slab at ($x0, $y0): its net area and volume: $(grep 'net area' <<< "$slab")"
  [ "$(takeoff "$t")" = "$(takeoff "$WORK/slab-0.txt")" ] \
    || fail "the slab at ($x0, $y0): the take-off lines differ from the origin's: $(takeoff "$t")"
done << 'ROWS'
0 0
500000 800000
500000 3000000
3500000 5800000
ROWS
echo "dormers at the origin and in site coordinates: ok"
