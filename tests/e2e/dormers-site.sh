#!/usr/bin/env bash
# End to end: gable, hipped, barrel and shed dormers placed with the dormer command on a hip roof at the
# origin and in site coordinates, on its south and its north face: where each stands, what the
# roof loses and what its take-off lines are, which do not depend on where the roof stands.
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
# 0.2 x (8.869482 + 10.159324) / 2 = 1.902881: 39.512854. The hipped dormer's front plane
# starts on the same front wall, so its opening in the roof is the gable's, and it takes as
# much off. The barrel dormer (a half-round arch of rise 1.0 over the base line, as a new user's
# settings give it) opens the roof under its arch: the figures of its rows are those of its run
# at the origin, the same on both faces. The shed dormer (its slab's underside 1.0 over the base
# line, here at 10 degrees in the settings: at its built-in 20 it meets this roof 24.97 behind
# the base line, past the ridge) stands 2.0 further along its eave, where its slab, reaching
# 0.1 past the base line's ends and r = (1.0 + 0.1 / cos 10 - d tan 10 + 0.3 - 0.215707) /
# (tan 22 - tan 10) = 5.046 up the face, keeps off the hips: its hole runs from the front wall's
# outer face (d - 0.12, between the side walls) or from d (under them) to where the slab meets
# the plane: rho = (1.0 - c) / (tan 22 - tan 10) behind the base line, c the plane's level over
# the top plane (0 or -t / cos 22), so in plan 2.24 rho + 0.24: top 2.24 x 4.391764 + 0.24 =
# 10.077551 -> 10.868974 on the face, underside 2.24 x 5.339100 + 0.24 = 12.199584 -> 13.157541
# (linear in c: the volume loses 0.2 x (10.868974 + 13.157541) / 2 = 2.402652): exterior
# 196.209697, interior 193.921130, volume 39.013082; the underside's hole reaches 5.55 up the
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
while read -r shape face x0 y0 at interior exterior volume; do
  row="$shape on the $face face at ($x0, $y0)"
  # Each row runs as a new user: the dormer command keeps its last values in the settings.
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
  case "$face" in south | north) w=16 d=12 ;; *) w=12 d=16 ;; esac
  printf 'units metres\nroof 2.63 22 22 22 22   %s %s  %s %s  %s %s  %s %s\n' "$x0" "$y0" $((x0 + w)) "$y0" \
    $((x0 + w)) $((y0 + d)) "$x0" $((y0 + d)) > "$WORK/site.scene"
  rm -f "$WORK/c/Samples/site.dwg"
  "$PRODUCT/Bin/kvmksample" "$WORK/site.scene" "$WORK/c/Samples/site.dwg" > /dev/null || fail "$row: not built"
  # The base line runs along the eave with the roof on its left.
  # The shed's base line lies 2.0 further along its eave (s 2 or -2).
  s=0
  if [ "$shape" = Schleppgaube ]; then
    s=2
    printf '%s\n"Angle"="10"\n' '[HKEY_CURRENT_USER\SOFTWARE\Veltrane\Trelvo Extensions\R22\Deu2020\Dormer\Roof\Sheded\UNIT_MM]' \
      > "$WORK/registry/HKCU.reg"
  fi
  case "$face" in
    south) pick="$((x0 + 6 + s)),$((y0 + 2))" first="$((x0 + 5 + s)),$((y0 + 2))" second="$((x0 + 7 + s)),$((y0 + 2))" ;;
    north) pick="$((x0 + 10 - s)),$((y0 + 10))" first="$((x0 + 11 - s)),$((y0 + 10))" second="$((x0 + 9 - s)),$((y0 + 10))" ;;
    east) pick="$((x0 + 10)),$((y0 + 6 + s))" first="$((x0 + 10)),$((y0 + 5 + s))" second="$((x0 + 10)),$((y0 + 7 + s))" ;;
    west) pick="$((x0 + 2)),$((y0 + 10 - s))" first="$((x0 + 2)),$((y0 + 11 - s))" second="$((x0 + 2)),$((y0 + 9 - s))" ;;
  esac
  place() { # shape; then the take-off
    header
    printf '@open C:\\Samples\\site.dwg\n'
    printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' \
      "$1" "$pick" "$first" "$second"
    printf 'ROOFPLACEDSHOW\nPARTRECORDS\nPARTTAKEOFF\n@close\n'
  }
  place "$shape" > "$WORK/run.kvs"
  t="$WORK/$shape-$face-$x0.txt"
  korvex --script "$WORK/run.kvs" --transcript "$t" > /dev/null 2> "$WORK/err.txt" \
    || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  # The site's coordinates are whole metres and the offsets have four decimals: exact in awk.
  where="$(awk -v x0="$x0" -v y0="$y0" -v at="$at" 'BEGIN { split(at, a, ","); printf "%.4f, %.4f", x0 + a[1], y0 + a[2] }')"
  [ "$(placed "$t")" = "Dormer 1: base line from ($where, 2.9300), length 2.0000" ] \
    || fail "$row: the dormer stands elsewhere: $(placed "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea $interior exteriorArea $exterior volume $volume" ] \
    || fail "$row: the roof's take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  [ "$(takeoff "$t")" = "$(takeoff "$WORK/$shape-$face-0.txt")" ] \
    || fail "$row: the take-off lines differ from the same dormer's at the origin: $(takeoff "$t")"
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
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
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
