#!/usr/bin/env bash
# End to end: COPY, SCALE, MOVE and MIRROR of a dormer alone on each of the four faces of a roof
# off the origin: it stands where the command puts it and stays there through its roof's changes;
# an edit it does not fit says so once and leaves it, its size and its opening as they were.
#
# Roof 14 x 11 at 40 degrees at (-25, 60) .. (-11, 71), plate 3.0, t = 0.2: the top at d from
# the eave is z = 3.0 + t / cos 40 + d tan 40 = 3.261081 + 0.839100 d. The gable dormer
# (insertion height 0.3, base line 2.0 picked on the face, height 1.0) stands where the top is
# 3.3: d0 = 0.038919 / 0.839100 = 0.046382 in from its eave.
# SCALE by 1.2 about B (1.0 outside the eave, 1.0 before the start along it): in plan the start
# goes to B + 1.2 (start - B), so d = 1.2 x 1.046382 - 1 = 0.255658 in from the eave and 1.2 along
# from B; z = 3.261081 + 0.255658 x 0.839100 = 3.475603 (insertion height 0.4756 over the plate),
# length 2.4, height 1.2; the roof moved 1 east and back leaves it there.
# MOVE 1 out past its eave, or MIRROR about a line beyond its eave: no face of the roof under it,
# "Die Gaube passt an dieser Stelle nicht auf das Hauptdach." once each, and it stays where it was
# scaled to, with its size and opening.
# MIRROR about the roof's middle (y = 65.5 or x = -18) takes its end to the face across, at the
# same d = 0.255658 from that eave (14 - 2 x 0.255658 wide from x = -25 there, or 11 - ... from
# y = 60), running the other way: its start is the old end mirrored, z 3.4756; the roof moved
# and back leaves it there.
# The copy (by 4 or 3 along the eave) stays where COPY put it through all of that.
#   face   start                  copy                   scaled (B)                     mirrored
#   south  (-20, 60.046382)       (-16, 60.046382)       (-19.8, 60.255658) (-21, 59)   (-17.4, 70.744342)
#   north  (-16, 70.953618)       (-20, 70.953618)       (-15.8, 70.744342) (-17, 72)   (-18.2, 60.255658)
#   east   (-11.046382, 63)       (-11.046382, 66)       (-11.255658, 63.2) (-10, 62)   (-24.744342, 65.6)
#   west   (-24.953618, 68)       (-24.953618, 65)       (-24.744342, 67.8) (-26, 69)   (-11.255658, 65.4)
# (Before, a dormer moved past its eave was built there in the air without a word, and the roof's
# next change moved it again and left the roof without its opening; one mirrored off the roof
# across its eave said nothing, or the host's bare "nothing there".)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/dormer-edits-faces.scene" "$WORK/c/Samples/dormer-edits-faces.dwg" > /dev/null \
  || fail "the roof was not built"
# Each part runs with the gable dormer and with the hipped dormer (Walmdachgaube), this one with the
# shed dormer (Schleppgaube, its slab's underside at the settings' 20 degrees from 1.0 over the
# base line, which meets this roof of 40 degrees 1.0 / (tan 40 - tan 20) = 2.10 behind it) too: each stands on the same
# base line at the same insertion height, so every place is the same. (Before, a shed dormer
# placed as the run's first dormer was refused, "Das Gaubendach lässt sich aus diesen Werten
# nicht bilden.": its side angle, which a slab without side slopes leaves at 0 unless an earlier
# dormer of the run set one, made its sides' runs infinite.) The barrel dormer (Tonnengaube) and the
# arched dormer with its low sides (Fledermausgaube) stand on the same base line at the same
# insertion height too, and are refused, scaled and mirrored where the others are.
plain_fail="$(declare -f fail)"
# The triangle dormer (Dreiecksgaube) runs at insertion height 0.5: its roof reaches 0.1 past its
# front on every side, which at 0.3 (d0 = 0.046 in from the eave) hangs over the eave and is
# refused, "Der Gaubendachkörper liegt außerhalb der Dachflächen.". At 0.5 it stands where the top
# is 3.5: d0 = (0.5 - 0.261081) / 0.839100 = 0.284733; SCALE by 1.2 about B takes it to
# d = 1.2 x 1.284733 - 1 = 0.541680, z = 3.261081 + 0.541680 x 0.839100 = 3.715603 (insertion
# height 0.7156); the places along the eaves and the mirror as above (second table).
# The double-hip dormer (Doppelwalmgaube) and the trapezoid dormer (Trapezgaube) run at a new
# user's settings, their side elevation 0.6 under a front elevation of 1.0 and the trapezoid's
# slab at 20 degrees, as the shed's, which meets this roof 2.10 behind its base line. Both stand
# where the others stand; the double hip's height is its side elevation, 0.6, scaled 0.72.
# (Before, a new user's double hip and trapezoid had their sides at 1.0 too: the double hip's
# lower hips had no rise, so its two side planes at the knee were parallel, "Die Gaube ist für
# ihre Höhe zu breit.", and the trapezoid's slab rose at 45 degrees, which a roof of 40 degrees
# never meets, "Der Gaubendachkörper liegt außerhalb der Dachflächen.", on every face.)
for form in Satteldachgaube Walmdachgaube Schleppgaube Tonnengaube Fledermausgaube Dreiecksgaube Doppelwalmgaube Trapezgaube; do
fail() { echo "FAIL: $form: $*" >&2; exit 1; }
# Each form runs as a new user: the dormer command keeps its last values in the settings.
rm -rf "$WORK/registry" "$KORVEX_HOME"
mkdir -p "$WORK/registry"
h=0.3 z0=3.3000 z1=3.4756 h1=0.4756 hc=1.0000 hs=1.2000
[ "$form" = Doppelwalmgaube ] && hc=0.6000 hs=0.7200
# A triangle's height is its ridge's rise over its base line, (length / 2) tan 45: 1.0, scaled 1.2.
[ "$form" = Dreiecksgaube ] && h=0.5 z0=3.5000 z1=3.7156 h1=0.7156
sed "s/^Satteldachgaube\$/$form/; /^Einfügehöhe\$/{n;s/^0\.3\$/$h/}" "$HERE/dormer-edits-faces.kvs" > "$WORK/edits.kvs"
korvex --script "$WORK/edits.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
line() { printf 'Dormer %s: base line from (%s, %s, %s), length %s' "$@"; }
# Eight listings per face: after COPY, the roof's move and back, SCALE, the roof's move and back,
# the MOVE past the eave, the MIRROR beyond it, the MIRROR about the middle, the roof's move and back.
expected=""
while read -r at face ox oy cx cy sx sy mx my; do
  [ "$at" = "$h" ] || continue
  o="$(line 1 "$ox" "$oy" "$z0" 2.0000)"
  s="$(line 1 "$sx" "$sy" "$z1" 2.4000)"
  m="$(line 1 "$mx" "$my" "$z1" 2.4000)"
  c="$(line 2 "$cx" "$cy" "$z0" 2.0000)"
  for d1 in "$o" "$o" "$s" "$s" "$s" "$s" "$m" "$m"; do expected+="$d1|$c|"; done
done <<'TABLE'
0.3 south -20.0000 60.0464 -16.0000 60.0464 -19.8000 60.2557 -17.4000 70.7443
0.3 north -16.0000 70.9536 -20.0000 70.9536 -15.8000 70.7443 -18.2000 60.2557
0.3 east -11.0464 63.0000 -11.0464 66.0000 -11.2557 63.2000 -24.7443 65.6000
0.3 west -24.9536 68.0000 -24.9536 65.0000 -24.7443 67.8000 -11.2557 65.4000
0.5 south -20.0000 60.2847 -16.0000 60.2847 -19.8000 60.5417 -17.4000 70.4583
0.5 north -16.0000 70.7153 -20.0000 70.7153 -15.8000 70.4583 -18.2000 60.5417
0.5 east -11.2847 63.0000 -11.2847 66.0000 -11.5417 63.2000 -24.4583 65.6000
0.5 west -24.7153 68.0000 -24.7153 65.0000 -24.4583 67.8000 -11.5417 65.4000
TABLE
places="$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
[ "$places|" = "$expected" ] || fail "the dormers' places: $places"
[ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 8 ] \
  || fail "the refused edits are not said once each: $(grep -c 'passt an dieser Stelle' "$t")"
[ "$(grep -c "^  length 2.4000, width [0-9.]*, height $hs, insertion height $h1" "$t")" -eq 4 ] \
  || fail "the scaled dormers' sizes: $(grep '^  length' "$t")"
[ "$(grep -c "^  length 2.0000, width [0-9.]*, height $hc, insertion height ${z0/3./0.}" "$t")" -eq 4 ] \
  || fail "the copies' sizes: $(grep '^  length' "$t")"
[ "$(grep -c '^  dormer bodies: 2 (cut)$' "$t")" -eq 4 ] || fail "a dormer lost its opening: $(grep 'dormer bodies' "$t")"
done

# SCALE by 3 about its start, which no face takes (a base line 6.0 long, the dormer 3.0 high), and
# COPY along its eave, the roof then moved 1 east and back, on the four faces of three plans: the roof above; the L house of
# roof-conversion-l.scene (40 degrees, plate 3.0, wings 8 wide: south eave y = 20, the long
# wing's north face at y = 28 beside the valley, the short wing's east face at x = -24, the west
# eave x = -32); the T house of dormer-edits-t.scene (35 degrees: the bar's south eave y = 30 west
# of the stem, its north eave y = 40, the stem's east and west faces at x = -19 and -29). The
# dormer stands where the top is 3.3: d0 = 0.046382 in at 40 degrees as above, at 35 degrees
# (0.3 - 0.2 / cos 35) / tan 35 = 0.055845 / 0.700208 = 0.079755. The refused SCALE says
# "Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche." once and leaves the start, length 2.0, height 1.0,
# insertion height 0.3 and the opening; the copy stands at start + the displacement, on the same
# face, and is built with the original's values, also when both are built anew after the roof's move: its three walls (0.24 thick, the front 2.0
# long), its window (wholly in the front wall: its share of the wall is its own area) and its
# roof (0.1 thick) the same as the original's records. The gable dormer's window follows its
# front face 0.1 in, its top under the gable: 1.80 wide, its sides 1.758579 - 0.90 = 0.858579
# high, 1.80 x 0.858579 + 1.80 x 0.90 / 2 = 2.355442, and is cut so (before, it was cut with an
# arched top, 2.8178, while it stated the gable's outline); its record keeps the rise of its top,
# 1.80 / 2 tan 45 = 0.90 (the windows of the other two are rectangles: 0).
# The hipped dormer refuses the same SCALE through its own roof, "Der First der Gaube liegt über
# dem First des Hauptdachs.", and its window, a plain rectangle, is sized to its front wall, which its roof
# meets 0.88 over the base at the wall's outer faces, less 0.1 all round: (2.0 - 0.2) x (0.88 -
# 0.2) = 1.8 x 0.68 = 1.2240, all of it in the wall.
# The shed dormer, its slab 1.0 over the base line (the walls' middle) rising at 20 degrees,
# which meets these roofs 2.10 (40 degrees) and 1.0 / (tan 35 - tan 20) = 2.97 (35 degrees)
# behind it, refuses the SCALE as the gable does, but on the L house for its slab's top over the
# base line, 3.3 + 3 x 1.0 + 3 x 0.1 / cos 20 = 6.619253, above the roof's top, 3.0 + 0.261081 +
# 4 tan 40 = 6.617481 ("Die Gaube reicht vorn höher als der First des Hauptdachs."; the hip
# roof's top is 7.876, the T house's 3.0 + 0.2 / cos 35 + 5 tan 35 = 6.745); its window is sized
# to its front wall, which
# its slab meets 1.0 - 0.12 tan 20 = 0.956324 over the base at the wall's outer face, less 0.1
# all round: 1.8 x 0.756324 = 1.3614, all of it in the wall. Its slab reaches 0.1 past the base
# line's ends and, its top 1.0 + 0.1 / cos 20 over the base line, meets the roof's top plane
# r = (1.106418 - 0.046382 x tan 20 + 0.3 - 0.261081) / (tan 40 - tan 20) = 2.375 up a face of
# 40 degrees, (1.106418 - 0.079755 x tan 20 + 0.3 - 0.244155) / (tan 35 - tan 20) = 3.370 up one
# of 35; it has rows of its own where that fits, the copy too: on the L house's north face (a
# parallelogram, x from -24 - r to -16 - r at r up the face) at x = -20.6 .. -18.6, the copy
# 3 west; on the T stem's east and west faces (y from 20 + r to 30 + r, so 23.37 .. 30 for the
# whole slab) at y = 24 .. 26 and 27 .. 29. Where the T's bar meets its stem the south face is
# 7 - 2 r wide, 0.26 at r = 3.370: there it is refused where it is placed, "Der Gaubendachkörper
# liegt außerhalb der Dachflächen.", the run ending 1 at that line.
# (Before, the first dormer's window stayed where it was first anchored, at the settings'
# parapet height and from the wall's middle, half of it beside and above its wall: 1.2432 of it
# in the wall, while the copy's, made from the recorded values, took 1.5802.)
mkdir -p "$WORK/plans"
for scene in roof-conversion-l dormer-edits-t; do
  "$PRODUCT/Bin/kvmksample" "$HERE/$scene.scene" "$WORK/c/Samples/$scene.dwg" > /dev/null || fail "$scene was not built"
done
rows="$(cat << 'ROWS'
dormer-edits-faces south -19,62 -20,62 -18,62 -20.0000 60.0464 4 0 -16.0000 60.0464
dormer-edits-faces north -17,69 -16,69 -18,69 -16.0000 70.9536 -4 0 -20.0000 70.9536
dormer-edits-faces east -13,64 -13,63 -13,65 -11.0464 63.0000 0 3 -11.0464 66.0000
dormer-edits-faces west -23,67 -23,68 -23,66 -24.9536 68.0000 0 -3 -24.9536 65.0000
roof-conversion-l south -28.5,22 -29.5,22 -27.5,22 -29.5000 20.0464 6 0 -23.5000 20.0464
roof-conversion-l north -19,27 -18,27 -20,27 -18.0000 27.9536 -3 0 -21.0000 27.9536
roof-conversion-l east -25,32.5 -25,31.5 -25,33.5 -24.0464 31.5000 0 -3 -24.0464 28.5000
roof-conversion-l west -31,29 -31,30 -31,28 -31.9536 30.0000 0 -4 -31.9536 26.0000
dormer-edits-t south -32,31 -33,31 -31,31 -33.0000 30.0798 15 0 -18.0000 30.0798
dormer-edits-t north -21,39 -20,39 -22,39 -20.0000 39.9202 -6 0 -26.0000 39.9202
dormer-edits-t east -20,24 -20,23 -20,25 -19.0798 23.0000 0 3 -19.0798 26.0000
dormer-edits-t west -28,27 -28,28 -28,26 -28.9202 28.0000 0 -3 -28.9202 25.0000
ROWS
)"
# The shed's own rows where the table's do not fit it (its slab reaches further up the face).
shed_moved="$(cat << 'ROWS'
roof-conversion-l north -19.6,27 -18.6,27 -20.6,27 -18.6000 27.9536 -3 0 -21.6000 27.9536
dormer-edits-t south -32,31 -33,31 -31,31 refused - - - - -
dormer-edits-t east -20,25 -20,24 -20,26 -19.0798 24.0000 0 3 -19.0798 27.0000
dormer-edits-t west -28,28 -28,29 -28,27 -28.9202 29.0000 0 -3 -28.9202 26.0000
ROWS
)"
shed_rows="$(awk 'NR == FNR { own[$1 " " $2] = $0; next } ($1 " " $2) in own { $0 = own[$1 " " $2] } 1' \
  <(printf '%s\n' "$shed_moved") <(printf '%s\n' "$rows"))"
for form in Satteldachgaube Walmdachgaube Schleppgaube; do
fail() { echo "FAIL: $form: $*" >&2; exit 1; }
form_rows="$rows"
[ "$form" = Schleppgaube ] && form_rows="$shed_rows"
case "$form" in
Satteldachgaube) refused='Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche.' window_area=2.3554 window_rise=0.90 ;;
Walmdachgaube) refused='Der First der Gaube liegt über dem First des Hauptdachs.' window_area=1.2240 window_rise=0 ;;
Schleppgaube) refused='Das Gaubendach trifft unterhalb des Firsts auf keine Dachfläche.' window_area=1.3614 window_rise=0 ;;
esac
while read -r scene face pick first second sx sy dx dy cx cy; do
  {
    printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
    printf '@open C:\\Samples\\%s.dwg\n' "$scene"
    # The roof-window command loads the window styles a dormer's window is made of.
    printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ -100,-100\n\n'
    printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$form" "$pick" "$first" "$second"
    printf 'SCALE\n@select class:ZevaDbDormer#1\n\n%s,%s,3.3\n3\nROOFPLACEDSHOW\nROOFDORMERSHOW\nROOFSERVICE\n' "$sx" "$sy"
    printf 'COPY\n@select class:ZevaDbDormer#1\n\n0,0\n%s,%s\n\n' "$dx" "$dy"
    # The roof moved 1 east and back: both dormers are built anew where they stood.
    printf 'MOVE\n@select class:QelDbRoof#1\n\n0,0\n1,0\nMOVE\n@select class:QelDbRoof#1\n\n1,0\n0,0\n'
    printf 'ROOFPLACEDSHOW\nROOFSERVICE\nPARTRECORDS\n@close\n'
  } > "$WORK/plans/$scene-$face.kvs"
  p="$WORK/plans/$scene-$face.txt"
  if [ "$sx" = refused ]; then
    rc=0
    korvex --script "$WORK/plans/$scene-$face.kvs" --transcript "$p" > /dev/null 2> "$WORK/err.txt" || rc=$?
    [ "$rc" = 1 ] && grep -qF "$scene-$face.kvs:18: command ZEVA_DORMER failed: Die Gaube konnte nicht erzeugt werden. Der Gaubendachkörper liegt außerhalb der Dachflächen." "$WORK/err.txt" \
      || fail "$scene $face: not refused as outside the faces (korvex ended $rc): $(cat "$WORK/err.txt")"
    continue
  fi
  reason="$refused"
  [ "$form$scene" = Schleppgaube"roof-conversion-l" ] && reason='Die Gaube reicht vorn höher als der First des Hauptdachs.'

  korvex --script "$WORK/plans/$scene-$face.kvs" --transcript "$p" > /dev/null 2> "$WORK/err.txt" \
    || fail "$scene $face: korvex failed: $(cat "$WORK/err.txt")"
  row="$scene $face"
  [ "$(grep -cxF "$reason" "$p")" -eq 1 ] || fail "$row: the refused SCALE is not said once: $reason"
  places="$(grep -E '^Dormer [12]: base line' "$p" | paste -sd'|' -)"
  expected="$(line 1 "$sx" "$sy" 3.3000 2.0000)|$(line 1 "$sx" "$sy" 3.3000 2.0000)|$(line 2 "$cx" "$cy" 3.3000 2.0000)"
  [ "$places" = "$expected" ] || fail "$row: the dormers' places: $places"
  grep -q '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height 0.3000' "$p" || fail "$row: the refused SCALE changed the size"
  [ "$(grep -E '^  dormer bodies: ' "$p" | paste -sd'|' -)" = "  dormer bodies: 1 (cut)|  dormer bodies: 2 (cut)" ] \
    || fail "$row: an opening is missing: $(grep 'dormer bodies' "$p")"
  # The records of one class, handles left out, one block a line.
  records() {
    awk -v cls="$1" '/^[^ ]/ { if (on) print block; on = $1 == cls; block = ""; next }
      on { block = block $0 ";" } END { if (on) print block }' "$p"
  }
  mapfile -t walls < <(records Wall)
  [ "${#walls[@]}" -eq 6 ] || fail "$row: ${#walls[@]} dormer walls, not 6"
  [ "${walls[*]:0:3}" = "${walls[*]:3:3}" ] || fail "$row: the copy's walls are not the original's: ${walls[*]}"
  [ "$(printf '%s\n' "${walls[@]}" | grep -c ';  width 0.240;')" -eq 6 ] || fail "$row: the walls are not 0.24 thick"
  [ "$(printf '%s\n' "${walls[@]}" | grep -c ';  length 2.000;')" -eq 2 ] || fail "$row: the front walls are not 2.0 long"
  mapfile -t panes < <(records Window)
  [ "${#panes[@]}" -eq 2 ] && [ "${panes[0]}" = "${panes[1]}" ] || fail "$row: the copy's window is not the original's: ${panes[*]}"
  awk -v w="${panes[0]}" -v want="$window_area" 'BEGIN { a = w; sub(/.*;  area /, "", a); sub(/;.*/, "", a); f = w; sub(/.*plyFaceAreasA \[/, "", f); sub(/\].*/, "", f)
    d = a - f; exit !(a + 0 == want + 0 && d >= 0 && d <= 0.01) }' || fail "$row: the window is not wholly in its wall: ${panes[0]}"
  # The wall loses the window's own outline: its volume is the area through the wall's 0.24.
  awk -v w="${panes[0]}" -v want="$window_area" 'BEGIN { v = w; sub(/.*;  volume /, "", v); sub(/;.*/, "", v)
    d = v - 0.24 * want; exit !(d > -0.0001 && d < 0.0001) }' || fail "$row: the window's volume is not its area x 0.24: ${panes[0]}"
  awk -v w="${panes[0]}" -v want="$window_rise" 'BEGIN { r = w; if (sub(/.*;  rise /, "", r) == 0) exit 1; sub(/;.*/, "", r)
    d = r - want; exit !(d > -0.0001 && d < 0.0001) }' || fail "$row: the window's rise is not $window_rise: ${panes[0]}"
  mapfile -t tops < <(records Mass)
  [ "${#tops[@]}" -eq 2 ] && [ "${tops[0]}" = "${tops[1]}" ] && [[ "${tops[0]}" == *"thickness 0.100;"* ]] \
    || fail "$row: the copy's roof is not the original's: ${tops[*]}"
done <<< "$form_rows"
done
eval "$plain_fail"

# Triangle dormers placed by two ZEVA_DORMER commands of one run, the first with a base line 2.0
# long, the second 3.0 on the north face: each records its ridge's rise, (length / 2) tan 45 =
# 1.0 and 1.5. (Before, the first recorded the 1.0 a shed's settings had left, the second 0.0: a
# triangle's settings hold no elevation.)
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
  printf '@open C:\\Samples\\dormer-edits-faces.dwg\n'
  printf 'ZEVA_DORMER\nForm\nDreiecksgaube\nEinfügehöhe\n0.5\n@pick class:QelDbRoof#1 @ -19,62\n-20,62\n-18,62\n\n'
  printf 'ZEVA_DORMER\nForm\nDreiecksgaube\n@pick class:QelDbRoof#1 @ -17,69\n-15.5,69\n-18.5,69\n\n'
  printf 'ROOFDORMERSHOW\n@close\n'
} > "$WORK/triangles.kvs"
korvex --script "$WORK/triangles.kvs" --transcript "$WORK/triangles.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "triangles: korvex failed: $(cat "$WORK/err.txt")"
[ "$(grep -oE '^  length [0-9.]+, width [0-9.]+, height [0-9.]+' "$WORK/triangles.txt" | sed 's/, width [0-9.]*//' | paste -sd'|' -)" \
  = "  length 2.0000, height 1.0000|  length 3.0000, height 1.5000" ] \
  || fail "the triangles' heights: $(grep '^  length' "$WORK/triangles.txt")"

# Side and front elevations a shape cannot be built from, set in the settings as the dialog leaves
# them: the double hip's lower hips and the trapezoid's side slopes rise by front - side, so
# equal elevations (or the sides higher) give them nothing to build; the hip takes its sides up to
# its front, not above. The dormer command refuses the second point with the values to change,
# "Die Höhe seitlich der Gaube muss unter ihrer Höhe vorn liegen.", the script ends 1 at that
# line (13) and nothing is placed; the same shapes at values that work stand. (Before: the double
# hip said "Die Gaube ist für ihre Höhe zu breit." at equal elevations and "Der Gaubendachkörper
# liegt außerhalb der Dachflächen." with its sides higher; the trapezoid and the hip gave no
# reason at all.) The arched dormer rises by front - side over its sides: a rise of 0 (or less) is
# refused with "Der Stich der Gaube muss über null liegen.", naming the value its sheet shows
# as "Stich" (its side elevation row there reads "Höhe vorn"); before, it got the general "Das
# Gaubendach lässt sich aus diesen Werten nicht bilden."
key='[HKEY_CURRENT_USER\SOFTWARE\Veltrane\Trelvo Extensions\R22\Deu2020\Dormer\Roof'
while read -r form word front side face outcome; do
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
  # The arched dormer keeps its rise and its sides' elevation (the table's front and side columns).
  case "$word" in
  Compass) keys='"Rise"="%s"\n"Elevation"="%s"' ;;
  *) keys='"FrontElevation"="%s"\n"SideElevation"="%s"' ;;
  esac
  printf "%s\\\\%s\\\\UNIT_MM]\\n$keys\\n" "$key" "$word" "$front" "$side" > "$WORK/registry/HKCU.reg"
  case "$face" in
  south) pick='-19,62' first='-20,62' second='-18,62' ;;
  north) pick='-17,69' first='-16,69' second='-18,69' ;;
  esac
  {
    printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof
    printf '@open C:\\Samples\\dormer-edits-faces.dwg\n'
    printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$form" "$pick" "$first" "$second"
    printf 'ROOFPLACEDSHOW\n@close\n'
  } > "$WORK/elevations.kvs"
  row="$form $front / $side on the $face face"
  rc=0
  korvex --script "$WORK/elevations.kvs" --transcript "$WORK/elevations.txt" > /dev/null 2> "$WORK/err.txt" || rc=$?
  case "$word" in
  Compass) reason='Der Stich der Gaube muss über null liegen.' ;;
  *) reason='Die Höhe seitlich der Gaube muss unter ihrer Höhe vorn liegen.' ;;
  esac
  if [ "$outcome" = refused ]; then
    [ "$rc" = 1 ] && grep -qF "elevations.kvs:13: command ZEVA_DORMER refused the answer \"$second\"" "$WORK/err.txt" \
      && grep -qF ": Die Gaube konnte nicht erzeugt werden. $reason" "$WORK/err.txt" \
      || fail "$row: not refused for its elevations at its second point (korvex ended $rc): $(cat "$WORK/err.txt")"
    ! grep -q '^Dormer 1:' "$WORK/elevations.txt" || fail "$row: a dormer was placed"
  else
    [ "$rc" = 0 ] || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
    [ "$(grep -c '^Dormer 1: base line' "$WORK/elevations.txt")" -eq 1 ] || fail "$row: no dormer stands"
  fi
done <<'TABLE'
Doppelwalmgaube DoubleHip 1000 1000 south refused
Doppelwalmgaube DoubleHip 1000 1200 north refused
Doppelwalmgaube DoubleHip 1000 600 north placed
Trapezgaube Trapezoid 1000 1000 north refused
Trapezgaube Trapezoid 800 1000 south refused
Walmdachgaube Hip 1000 1200 south refused
Walmdachgaube Hip 1000 1000 north placed
Fledermausgaube Compass 0 1000 south refused
Fledermausgaube Compass -200 1000 north refused
Fledermausgaube Compass 300 1000 north placed
TABLE

# The first part's edits on the roof turned 35 degrees about its south-west corner, which goes to
# (3,500,000, 5,800,000), and turned 25 degrees with that corner at (250, -130): every point the
# script gives, p, becomes O + R (p - (-25, 60)), O that corner's new place and R the turn, heights
# kept; displacements are given by two points, so
# they turn with them. A turn and a shift keep every distance from the eaves, length and height:
# each dormer stands where the first part's table puts it, turned, by the figures derived there
# (d0 = (0.3 - 0.2 / cos 40) / tan 40 = 0.046382 in from its eave, scaled 1.2 x (1 + d0) - 1 =
# 0.255658 in, z 3.3 and 3.4756), the refused edits are said once each and no opening is lost.
while read -r deg ox oy; do
turn="BEGIN { C = cos($deg * atan2(1, 1) / 45); S = sin($deg * atan2(1, 1) / 45) }
function tx(x, y, f) { return sprintf(f, $ox + C * (x + 25) - S * (y - 60), $oy + S * (x + 25) + C * (y - 60)) }"
awk "$turn"' BEGIN { printf "units metres\nroof 3.0 40 40 40 40  %s  %s  %s  %s\n", tx(-25, 60, "%.6f %.6f"),
  tx(-11, 60, "%.6f %.6f"), tx(-11, 71, "%.6f %.6f"), tx(-25, 71, "%.6f %.6f") }' > "$WORK/turned.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/turned.scene" "$WORK/c/Samples/dormer-edits-turned.dwg" > /dev/null \
  || fail "the turned roof was not built"
# Every point line of the script and every pick's point turned; the rest as it stands.
awk "$turn"' /^#/ { print; next }
  /^(@pick .* @ )?-?[0-9.]+,-?[0-9.]+(,-?[0-9.]+)?$/ {
    head = ""; p = $0
    if (match(p, /@ /)) { head = substr(p, 1, RSTART + 1); p = substr(p, RSTART + 2) }
    n = split(p, a, ","); print head tx(a[1], a[2], "%.6f,%.6f") (n == 3 ? "," a[3] : ""); next }
  { sub(/dormer-edits-faces\.dwg/, "dormer-edits-turned.dwg"); print }' "$HERE/dormer-edits-faces.kvs" > "$WORK/turned.kvs"
# The places of the first part's table by its own figures, turned: per face the start, the copy,
# the scaled start and the mirrored one, in the order the script lists them.
expected="$(awk "$turn"' BEGIN { r = atan2(1, 1) / 45; d = (0.3 - 0.2 / cos(40 * r)) / (sin(40 * r) / cos(40 * r)); s = 1.2 * (1 + d) - 1
  split("-20 60 0 1 -16 60 0 1 -19.8 60 0 2 -17.4 71 0 -2|-16 71 0 -1 -20 71 0 -1 -15.8 71 0 -2 -18.2 60 0 2|" \
    "-11 63 -1 0 -11 66 -1 0 -11 63.2 -2 0 -25 65.6 2 0|-25 68 1 0 -25 65 1 0 -25 67.8 2 0 -11 65.4 -2 0", faces, "|")
  for (f = 1; f <= 4; f++) {
    # x y and the signs of d (1) or s (2) added to x and to y, for each of the four places
    split(faces[f], v, " ")
    for (k = 0; k < 4; k++) {
      dx = v[4 * k + 3]; dy = v[4 * k + 4]
      ox = v[4 * k + 1] + (dx == 1 || dx == -1 ? dx * d : dx / 2 * s); oy = v[4 * k + 2] + (dy == 1 || dy == -1 ? dy * d : dy / 2 * s)
      p[k] = tx(ox, oy, "%.4f, %.4f")
    }
    o = "Dormer 1: base line from (" p[0] ", 3.3000), length 2.0000"; c = "Dormer 2: base line from (" p[1] ", 3.3000), length 2.0000"
    sc = "Dormer 1: base line from (" p[2] ", 3.4756), length 2.4000"; m = "Dormer 1: base line from (" p[3] ", 3.4756), length 2.4000"
    printf "%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|", o, c, o, c, sc, c, sc, c, sc, c, sc, c, m, c, m, c
  } }')"
for form in Satteldachgaube Walmdachgaube; do
  fail() { echo "FAIL: turned $deg about ($ox, $oy): $form: $*" >&2; exit 1; }
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
  sed "s/^Satteldachgaube\$/$form/" "$WORK/turned.kvs" > "$WORK/edits.kvs"
  korvex --script "$WORK/edits.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "korvex failed: $(cat "$WORK/err.txt")"
  t="$WORK/t.txt"
  places="$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
  [ "$places|" = "$expected" ] || fail "the dormers' places: $places"
  [ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 8 ] \
    || fail "the refused edits are not said once each: $(grep -c 'passt an dieser Stelle' "$t")"
  [ "$(grep -c '^  length 2.4000, width [0-9.]*, height 1.2000, insertion height 0.4756' "$t")" -eq 4 ] \
    || fail "the scaled dormers' sizes: $(grep '^  length' "$t")"
  [ "$(grep -c '^  dormer bodies: 2 (cut)$' "$t")" -eq 4 ] || fail "a dormer lost its opening: $(grep 'dormer bodies' "$t")"
done
done <<'PLACES'
35 3500000 5800000
25 250 -130
PLACES
fail() { echo "FAIL: $*" >&2; exit 1; }
echo "dormer edits on every face: ok"
