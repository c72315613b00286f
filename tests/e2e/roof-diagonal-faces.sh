#!/usr/bin/env bash
# End to end: dormers and roof windows on faces that look along the diagonals, on a shallow and a
# steep roof far off the origin, at plate heights of 2.63 and 3.4, near hips and valleys: where they
# stand, what the take-off (PARTRECORDS) takes off, COPY / SCALE / MOVE / MIRROR / U, and the slabs a
# joined roof is converted into.
#
# Roof 1 (roof-diagonal-faces.scene): a hip roof over 16 x 12 turned 45 degrees, plate 2.63, 22
# degrees, t = 0.2. A point (s, r) of the plan is (4100, 3000) + s u + r v, u = (c, c),
# v = (-c, c), c = sqrt(1/2): the south-east eave is r = 0, the north-west r = 12, the north-east
# s = 16, the south-west s = 0; the ridge r = 6 from s = 6 to 10. cos 22 = 0.927184,
# tan 22 = 0.404026, t / cos = 0.215707. Plan 192: every face 192 / cos 22 = 207.078671, volume
# 41.415734.
# Roof 2 (roof-steep-l.scene): an L of 16 x 8 over (-2532, 1720) .. (-2516, 1728) and a wing
# 8 x 8 north of its west end, plate 3.4, 48 degrees, t = 0.2; the valley from (-2524, 1728) to
# (-2528, 1724), the long wing's east hip from (-2516, 1728) to (-2520, 1724). cos 48 = 0.669131,
# tan 48 = 1.110613, t / cos = 0.298895. Plan 192: 286.939498, volume 57.387900.
#
# The gable dormer (base line 2.0, walls 0.12, height 1.0, its roof at 45 degrees) at insertion
# height h stands where the top, b_t = plate + t / cos a + d tan a, reaches plate + h:
# d = (h - t / cos a) / tan a, 0.208633 on roof 1 (h 0.3), 0.181075 on roof 2 (h 0.5). Both are
# more than the front wall's 0.12: the front wall stands on the roof, 0.088633 (0.061075) inside
# the eave, and the roof in front of it stays. With the dormer roof's underside at
# H = plate + h + 0.88 over the outer wall faces and H + 1.12 over the middle, the hole in a plane
# of base b (the plane's height at the eave) is, in plan,
#   middle ((H + 1.12 - b)^2 - (H + 0.12 - b)^2) / tan a
#   walls  ((H + 0.12 - b)^2 - (H - b)^2) / tan a - 0.24 d
#   front  - 2.0 (d - 0.12)   (between the side walls it starts at the front wall's outer face)
# and on the face A / cos a:
#   roof 1 (H 3.81): top (b 2.845707) 8.223640 -> 8.869482, underside (b 2.63) 9.419561 ->
#     10.159324, within the roof 0.2 x (8.869482 + 10.159324) / 2 = 1.902881: exterior
#     207.078671 - 8.869482 = 198.209189, interior 196.919346, volume 39.512854 on every face
#   roof 2 (H 4.78): top (b 3.698895) 3.144343 -> 4.699147, underside (b 3.4) 3.747187 ->
#     5.600083, within 1.029923: exterior 282.240350, interior 281.339415, volume 56.357977
# (d leaves the area alone once the front wall stands inside the eave: moved up the face the
# whole hole moves with it, so the dormer at d = 0.3 takes off as much). Each hole ends short of
# the hips, the valley and the ridge: roof 1's reaches 5.69 deep in the middle, its outer corners
# 2.92, with the hips 5.9 and more beside it; roof 2's 2.25 and 1.24.
# The plug-in's 1.1 x 1.1 roof window (its sill 1.0 above the plate, d = (1.0 - t / cos a) / tan a
# = 1.941196 on roof 1, 0.631279 on roof 2; the pick is its left side) 0.3 from a hip or a valley
# at the corner of its hole nearest to it takes 1.21 off top and underside and 0.242 off the
# volume: roof 1 205.868671 / 41.173734, roof 2 285.729498 / 57.145900.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
for scene in roof-diagonal-faces roof-steep-l; do
  "$PRODUCT/Bin/kvmksample" "$HERE/$scene.scene" "$WORK/c/Samples/$scene.dwg" > /dev/null || fail "$scene was not built"
done
header() { printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords; }
form=Satteldachgaube
dormer() { # insertion height, the roof's pick, the base line's first and second point (of the form $form)
  printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n%s\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$form" "$@"
}
window() { printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ %s\n%s\n\n' "$1" "$1"; }
# Runs the script on stdin into $WORK/$1.txt.
run() {
  cat > "$WORK/$1.kvs"
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > /dev/null 2> "$WORK/err.txt" \
    || fail "$1: korvex failed: $(cat "$WORK/err.txt")"
}
placed() { grep -E '^(Dormer [12]: base line from|  at) ' "$1" | paste -sd'|' -; }

# Sections 1 to 3 run with the gable dormer and with the hipped dormer (Walmdachgaube): the
# hipped one has the gable's walls and its two side faces at 45 degrees up to the same ridge
# (underside H + 1.12 over the middle); its third face, hipped back from the front wall's top at
# H, rises at 45 degrees over a roof of 22 or 48 degrees: with the main roof's top at plate + h
# (2.93, 3.9) below H (3.81, 4.78) at the front wall it stays above the roof everywhere behind the
# front wall and bounds no hole. Its hole, its places through the edits and its slabs after the
# conversion are the gable's, figure for figure.
plain_fail="$(declare -f fail)"
for form in Satteldachgaube Walmdachgaube; do
fail() { echo "FAIL: $form: $*" >&2; exit 1; }

# 1. One dormer or window in each drawing as it was read. Roof 1's dormers stand at (s, r) =
# (7, d), (9, 12 - d), (16 - d, 5), (d, 7): the middle of each face, the base line running
# leftwards as seen from the eave. Its window at s = 16 - 1.941196, r = 3.336: on the north-east
# triangle, whose underside spans r = D .. 12 - D at the depth D = 1.941196 + 1.1 cos 22 +
# t sin 22 = 3.036 of the hole's top corner, 0.3 from the hip there. Roof 2's dormers: the south
# face with its outer wall face 0.3 west of the east hip where the hole's corner is 1.24 deep,
# (-2516 - 1.24 - 0.3 - 2.12 = -2519.66); the same dormer at h 0.632080 (d 0.3); the long wing's
# north face beside the valley; the short wing's east face. Its window on the short wing's east
# face, its left side 0.3 from the valley (y = 1728 - 0.631279 + 0.3).
rows="$(cat << 'ROWS'
d1 se roof-diagonal-faces 0.3 4104.242641,3007.071068 4104.242641,3005.656854 4105.656854,3007.071068 (4104.8022,_3005.0973,_2.9300) 196.919 198.209 39.513
d1 nw roof-diagonal-faces 0.3 4098.585786,3012.727922 4098.585786,3014.142136 4097.171573,3012.727922 (4098.0262,_3014.7017,_2.9300) 196.919 198.209 39.513
d1 ne roof-diagonal-faces 0.3 4105.656854,3014.142136 4107.071068,3014.142136 4105.656854,3015.556349 (4107.6306,_3014.7017,_2.9300) 196.919 198.209 39.513
d1 sw roof-diagonal-faces 0.3 4097.171573,3005.656854 4095.757359,3005.656854 4097.171573,3004.242641 (4095.1978,_3005.0973,_2.9300) 196.919 198.209 39.513
w1 ne roof-diagonal-faces - 4108.247693,3012.965510 - - (4107.5822,_3012.3000,_3.6300) 205.869 205.869 41.174
d2 south-hip roof-steep-l 0.5 -2518.6,1721 -2519.6626,1721 -2517.6626,1721 (-2519.6626,_1720.1811,_3.9000) 281.339 282.240 56.358
d2 south-0.3 roof-steep-l 0.632080 -2524,1722 -2525,1721 -2523,1721 (-2525.0000,_1720.3000,_4.0321) 281.339 282.240 56.358
d2 north-valley roof-steep-l 0.5 -2522,1727 -2521,1727 -2523,1727 (-2521.0000,_1727.8189,_3.9000) 281.339 282.240 56.358
d2 wing-east roof-steep-l 0.5 -2525.5,1730.6 -2524.5,1729.62 -2524.5,1731.62 (-2524.1811,_1729.6200,_3.9000) 281.339 282.240 56.358
w2 wing-east roof-steep-l - -2524.8,1727.669 - - (-2524.6313,_1727.6690,_4.4000) 285.729 285.729 57.146
ROWS
)"
# The front wall (0.24 thick, the style's, between the side walls' inner faces x = -1 .. 1 about
# the middle, y = 0 at its outer face) is measured as it stands, cut by the dormer's planes, not
# as the host's blank, which is as high as the side walls: its record takes the larger of its two
# sides, its ply also the middle surface. Gable: below the roof's underside, base + 1.0 at
# x = +-1 rising at 45 degrees to base + 2.0 in the middle, cut square across the thickness:
# each side and the middle 2 x 1 + 2 x 1 / 2 = 3.0, height 2.0, volume 0.72. Hipped: its third
# face has its eave where the side faces have theirs, base + 1.0 over the base line, which is the
# front wall's inner face (y = 0.24; the wall stands in front of it), and rises at 45 degrees
# backwards: base + 0.76 + y over the wall, under the side faces z = base + 2 - |x| everywhere
# (they meet it at the inner face's top corners only). The inner face 2 x 1.00 = 2.00 (the
# record's area), the middle 2 x 0.88 = 1.76, the outer face 2 x 0.76 = 1.52; height (the middle's)
# 0.88, volume 2 x 0.24 x 0.88 = 0.4224. Before, every front wall's record was 2 x the side
# walls' height; and then the wall's plies were cut 0.12 behind where it stands (the third face
# taken through base + 1.0 at the wall's middle: 2.246, 0.479).
declare -A front=(
  [Satteldachgaube]="area 3.000 volume 0.720 length 2.000 height 2.000 ply 3.000 / 3.000 / 3.000"
  [Walmdachgaube]="area 2.000 volume 0.422 length 2.000 height 0.880 ply 2.000 / 1.760 / 1.520"
)
front_wall() {
  awk '/^Wall h:/ { w = 1; line = ""; next } /^[^ ]/ { w = 0 }
    w && /^  (area|volume|length|height) / { line = line (line == "" ? "" : " ") $1 " " $2 }
    w && /^    areas left / { gsub(/,/, ""); print line " ply " $3 " / " $5 " / " $7 }' "$1" | grep ' length 2.000 '
}
while read -r kind face scene h pick first second at interior exterior volume; do
  row="$scene $kind $face"
  {
    header
    printf '@open C:\\Samples\\%s.dwg\n' "$scene"
    if [ "$h" = - ]; then window "$pick"; else dormer "$h" "$pick" "$first" "$second"; fi
    printf 'ROOFPLACEDSHOW\nROOFDORMERSHOW\nPARTRECORDS\n@close\n'
  } | run "$kind-$face"
  t="$WORK/$kind-$face.txt"
  if [ "$h" = - ]; then
    [ "$(placed "$t")" = "  at ${at//_/ }" ] || fail "$row: the window stands elsewhere: $(placed "$t")"
  else
    [ "$(placed "$t")" = "Dormer 1: base line from ${at//_/ }, length 2.0000" ] || fail "$row: the dormer stands elsewhere: $(placed "$t")"
    grep -q '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height' "$t" || fail "$row: the dormer's size"
  fi
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea $interior exteriorArea $exterior volume $volume" ] \
    || fail "$row: the take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  if [ "$h" != - ]; then
    got="$(front_wall "$t")"
    [ "$got" = "${front[$form]}" ] || fail "$row: the front wall's take-off: $got"
  fi
done <<< "$rows"

# 2. Edits on roof 1's south-east face: the dormer at s = 5 .. 7 (start (5, d)), a COPY by 3.5
# along the eave ((8.5, d), its walls 1.26 clear of the original's), the roof moved 1 east and
# back; SCALE 0.9 about (s, r) = (4, 0) on the eave: start (4 + 0.9 x 1, 0.9 x d) =
# (4.9, 0.187769), in plan (4103.332050, 3003.597596), z = 2.845707 + 0.187769 x 0.404026 =
# 2.921571 (insertion height 0.2916), length 1.8, height 0.9; MIRROR (the source erased) about the ridge's line r = 6: the start is
# the old end mirrored, (6.7, 12 - 0.187769), on the north-west face; the roof moved and back;
# four U take back the moves, the mirror and the scale: (5, d) again, the copy where COPY put it
# all along. Two dormers of the first table's size on the roof then take off twice its hole:
# exterior 207.078671 - 2 x 8.869482 = 189.339707, interior 186.760022, volume 37.609973.
move_roof() { printf 'MOVE\n@select class:QelDbRoof#1\n\n0,0\n1,0\nMOVE\n@select class:QelDbRoof#1\n\n1,0\n0,0\nROOFPLACEDSHOW\n'; }
{
  header
  printf '@open C:\\Samples\\roof-diagonal-faces.dwg\n'
  # The roof-window command loads the window styles a dormer's window is made of.
  printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ -100,-100\n\n'
  dormer 0.3 4102.828427,3005.656854 4102.828427,3004.242641 4104.242641,3005.656854
  printf 'COPY\n@select class:ZevaDbDormer#1\n\n0,0\n2.474874,2.474874\n\nROOFPLACEDSHOW\n'
  move_roof
  printf 'SCALE\n@select class:ZevaDbDormer#1\n\n4102.828427,3002.828427,2.93\n0.9\nROOFPLACEDSHOW\nROOFDORMERSHOW\n'
  printf 'MIRROR\n@select class:ZevaDbDormer#1\n\n4095.757359,3004.242641\n4107.071068,3015.556349\nYes\nROOFPLACEDSHOW\n'
  move_roof
  printf 'U\nU\nU\nU\nROOFPLACEDSHOW\n'
  move_roof
  printf 'ROOFDORMERSHOW\nPARTRECORDS\n@close\n'
} | run edits
t="$WORK/edits.txt"
o='Dormer 1: base line from (4103.3880, 3003.6831, 2.9300), length 2.0000'
c='Dormer 2: base line from (4105.8629, 3006.1579, 2.9300), length 2.0000'
s='Dormer 1: base line from (4103.3321, 3003.5976, 2.9216), length 1.8000'
m='Dormer 1: base line from (4096.3851, 3013.0901, 2.9216), length 1.8000'
# After COPY, the roof's move, SCALE, MIRROR, the roof's move, the four U, the roof's move.
expected="$o|$c|$o|$c|$s|$c|$m|$c|$m|$c|$o|$c|$o|$c"
[ "$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)" = "$expected" ] \
  || fail "the edited dormers: $(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
grep -q '^  length 1.8000, width [0-9.]*, height 0.9000, insertion height 0.2916' "$t" || fail "the scaled dormer's size"
! grep -q 'passt an dieser Stelle\|Grundlinie' "$t" || fail "an edit that fits was refused: $(grep 'passt\|Grundlinie' "$t")"
# The copy beside the scaled dormer, then both after the U.
[ "$(grep -c '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height 0.3000' "$t")" -eq 3 ] \
  || fail "the dormers' sizes after U: $(grep '^  length' "$t")"
[ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea 186.760 exteriorArea 189.340 volume 37.610" ] \
  || fail "the take-off after the edits: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"

# On roof 2, the dormer of the first table's north face beside the valley ((-2521, 1727.818925)
# .. (-2523, ...)) mirrored about the valley's line y = x + 4252, which maps (x, y) to
# (y - 4252, x + 4252): its start is the old end mirrored, (-2524.181075, 1729), running north on
# the short wing's east face (d from its eave x = -2524 as before), where it takes off as much;
# the roof moved and back leaves it there; mirrored back with the source kept, the mirror stands
# where the dormer first stood, and the two take off twice the hole: exterior 286.939498 -
# 2 x 4.699147 = 277.541203, interior 275.739332, volume 55.328054.
# The take-off of one dormer ($1) and of the two ($2), each "interiorArea .. exteriorArea .. volume ..".
valley_mirror() {
  {
    header
    printf '@open C:\\Samples\\roof-steep-l.dwg\n'
    printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#1 @ -100,-100\n\n'
    dormer 0.5 -2522,1727 -2521,1727 -2523,1727
    printf 'MIRROR\n@select class:ZevaDbDormer#1\n\n-2524,1728\n-2528,1724\nYes\nROOFPLACEDSHOW\n'
    move_roof
    printf 'PARTRECORDS\nMIRROR\n@select class:ZevaDbDormer#1\n\n-2524,1728\n-2528,1724\nNo\nROOFPLACEDSHOW\n'
    move_roof
    printf 'ROOFDORMERSHOW\nPARTRECORDS\n@close\n'
  } | run valley
  t="$WORK/valley.txt"
  w='Dormer 1: base line from (-2524.1811, 1729.0000, 3.9000), length 2.0000'
  n='Dormer 2: base line from (-2521.0000, 1727.8189, 3.9000), length 2.0000'
  [ "$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)" = "$w|$w|$w|$n|$w|$n" ] \
    || fail "the dormer mirrored about the valley: $(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
  [ "$(grep -c '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height 0.5000' "$t")" -eq 2 ] \
    || fail "the mirrored dormers' sizes: $(grep '^  length' "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "$1" ] \
    || fail "the take-off of the dormer mirrored about the valley: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  [ "$(roof_record "$t" 2 'interiorArea|exteriorArea|volume')" = "$2" ] \
    || fail "the take-off of the two: $(roof_record "$t" 2 'interiorArea|exteriorArea|volume')"
}
valley_mirror "interiorArea 281.339 exteriorArea 282.240 volume 56.358" "interiorArea 275.739 exteriorArea 277.541 volume 55.328"

# 3. Each roof joined with a porch and converted into slabs, with a window and a dormer on it; the
# window and the dormer stay where they stood, anchored to the slab under them, which takes their
# opening off:
#   roof 1: the window of the first table on the north-east triangle (plan 12 x 6 / 2 = 36:
#     38.827251 / 7.765450 -> 37.617251 / 7.523450); the dormer on the north-west trapezoid
#     (plan (16 + 4) / 2 x 6 = 60: 64.712085 / 12.942417) at (9, 12 - d): a slab's net area is
#     its middle plane's (b = 2.63 + 0.215707 / 2), where the hole is 8.821601 -> 9.514403, and
#     its volume 0.215707 x 8.821601 = 1.902881 off: 55.197682 / 11.039536.
#   roof 2: the window 1 m further north on the short wing's east face, the dormer on the long
#     wing's north face beside the valley; both faces parallelograms of plan 8 x 4 = 32: 47.823250
#     / 9.564650; the hole in the middle plane (b = 3.4 + 0.149448) 3.445765 -> 5.149615 and
#     1.029923 off: 42.673635 / 8.534727; the window's slab 46.613250 / 9.322650.
# The porch (plate 2.4, 35 degrees) crosses the first roof's south-east eave and stands below the
# second's south eave; neither carries anything.
convert() { # scene, window pick, dormer insertion height, pick, first, second, porch corners
  header
  printf '@open C:\\Samples\\%s.dwg\n' "$1"
  window "$2"
  dormer "$3" "$4" "$5" "$6"
  printf 'QELROOFADD\n2.4\n35\n%s\n%s\nZEVA_COMPROOF\n@pick class:QelDbRoof#1\n@pick class:QelDbRoof#2\n' "$7" "$8"
  printf 'ZEVA_COMPROOF_CONVERT\n@select class:QelDbMassElem#2\n\n_ZEVA_ROO_YES_KW\nStandard\n'
  printf 'ROOFPLACEDSHOW\nROOFSERVICE\nPARTTAKEOFF\n@close\n'
}
# The net area and volume of the slab that ROOFSERVICE names as carrying $2 ("dormers h:" or
# "roof windows h:").
carrier() {
  local h
  h="$(grep -E "^Roof h:[0-9A-F]+: .*$2[0-9A-F]+ \(1" "$1" | sed -E 's/^Roof h:([0-9A-F]+):.*/\1/')"
  [ -n "$h" ] || return 0
  awk -v h="h:$h" '/^record [0-9]+: type 21 / { on = $6 == h } on && /^  net area / { gsub(",", ""); print $3, $5; exit }' "$1"
}
# Whether "area volume" $1 is the hand's $2 to the area's four decimals and the volume to $3
# (0.00001 unless given: the modeler's cut of the steep slab comes out 1e-6 off).
near() {
  awk -v got="$1" -v want="$2" -v tv="${3:-0.00001}" 'BEGIN { if (split(got, g, " ") != 2 || split(want, w, " ") != 2) exit 1
    da = g[1] - w[1]; dv = g[2] - w[2]; exit !(da <= 0.00006 && -da <= 0.00006 && dv <= tv && -dv <= tv) }'
}
convert roof-diagonal-faces 4108.247693,3012.965510 0.3 4098.585786,3012.727922 4098.585786,3014.142136 \
  4097.171573,3012.727922 4104.5,3003.5 4107,3006 | run convert-1
convert roof-steep-l -2524.8,1728.669 0.5 -2522,1727 -2521,1727 -2523,1727 -2530,1717 -2527,1721 | run convert-2
while read -r n window_at dormer_at window_slab dormer_slab; do
  t="$WORK/convert-$n.txt"
  [ "$(placed "$t")" = "  at ${window_at//_/ }|Dormer 1: base line from ${dormer_at//_/ }, length 2.0000" ] \
    || fail "roof $n: after the conversion the window and the dormer stand elsewhere: $(placed "$t")"
  near "$(carrier "$t" 'roof windows h:')" "${window_slab/_/ }" || fail "roof $n: the window's slab: $(carrier "$t" 'roof windows h:')"
  near "$(carrier "$t" 'dormers h:')" "${dormer_slab/_/ }" || fail "roof $n: the dormer's slab: $(carrier "$t" 'dormers h:')"
done << 'ROWS'
1 (4107.5822,_3012.3000,_3.6300) (4098.0262,_3014.7017,_2.9300) 37.617251_7.523450 55.197682_11.039536
2 (-2524.6313,_1728.6690,_4.4000) (-2521.0000,_1727.8189,_3.9000) 46.613250_9.322650 42.673635_8.534727
ROWS
done
form=Satteldachgaube
eval "$plain_fail"

# The shed dormer (Schleppgaube): one slab whose underside rises at the settings' 20 degrees from
# 1.0 over the base line (the front wall's inner face, d in from the eave) across its whole width.
# It meets a plane of base b at r = (plate + h + 1.0 - b - d tan 20) / (tan a - tan 20) from the
# eave; as for the gable the hole runs from the front wall's outer face (d - 0.12) between the side
# walls and from d under them: in plan 2.0 (r - d + 0.12) + 0.24 (r - d) = 2.24 (r - d) + 0.24,
# whatever d is. On roof 2 (tan 48 - tan 20 = 0.746642): top (b 3.698895) r - d = 1.339330 (the
# width the dormer lists), 3.240100 / cos 48 = 4.842253; underside (b 3.4) 1.739649, 4.136815 /
# cos 48 = 6.182373; within the roof 0.2 x (4.842253 + 6.182373) / 2 = 1.102463: exterior
# 282.097245, interior 280.757125, volume 56.285437. On roof 1 (22 degrees) the slab would meet the
# roof 1.0 / (tan 22 - tan 20) = 24.97 behind its base line, beyond the ridge 6 in, and beside roof
# 2's east hip (its side wall 0.3 from the hip where the gable's hole is 1.24 deep) the hole 1.92
# deep reaches over the hip: both refused, "Der Gaubendachkörper liegt außerhalb der Dachflächen.",
# the run ending 1 at that line. (Before, a shed dormer placed as the run's first dormer was
# refused wherever it stood: "Das Gaubendach lässt sich aus diesen Werten nicht bilden.")
form=Schleppgaube
while read -r kind face scene h pick first second at interior exterior volume; do
  row="shed $scene $kind $face"
  {
    header
    printf '@open C:\\Samples\\%s.dwg\n' "$scene"
    dormer "$h" "$pick" "$first" "$second"
    printf 'ROOFPLACEDSHOW\nROOFDORMERSHOW\nPARTRECORDS\n@close\n'
  } > "$WORK/shed.kvs"
  rc=0
  korvex --script "$WORK/shed.kvs" --transcript "$WORK/shed.txt" > /dev/null 2> "$WORK/err.txt" || rc=$?
  t="$WORK/shed.txt"
  if [ "$at" = refused ]; then
    [ "$rc" = 1 ] || fail "$row: korvex ended $rc, not 1"
    grep -qF "shed.kvs:15: command ZEVA_DORMER failed: Die Gaube konnte nicht erzeugt werden. Der Gaubendachkörper liegt außerhalb der Dachflächen." \
      "$WORK/err.txt" || fail "$row: not refused as outside the faces: $(cat "$WORK/err.txt")"
    continue
  fi
  [ "$rc" = 0 ] || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  [ "$(placed "$t")" = "Dormer 1: base line from ${at//_/ }, length 2.0000" ] || fail "$row: the dormer stands elsewhere: $(placed "$t")"
  grep -q '^  length 2.0000, width 1.3393, height 1.0000, insertion height' "$t" || fail "$row: the dormer's size: $(grep '^  length' "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea $interior exteriorArea $exterior volume $volume" ] \
    || fail "$row: the take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
done << 'ROWS'
d1 se roof-diagonal-faces 0.3 4104.242641,3007.071068 4104.242641,3005.656854 4105.656854,3007.071068 refused - - -
d1 nw roof-diagonal-faces 0.3 4098.585786,3012.727922 4098.585786,3014.142136 4097.171573,3012.727922 refused - - -
d2 south-hip roof-steep-l 0.5 -2518.6,1721 -2519.6626,1721 -2517.6626,1721 refused - - -
d2 south-0.3 roof-steep-l 0.632080 -2524,1722 -2525,1721 -2523,1721 (-2525.0000,_1720.3000,_4.0321) 280.757 282.097 56.285
d2 north-valley roof-steep-l 0.5 -2522,1727 -2521,1727 -2523,1727 (-2521.0000,_1727.8189,_3.9000) 280.757 282.097 56.285
d2 wing-east roof-steep-l 0.5 -2525.5,1730.6 -2524.5,1729.62 -2524.5,1731.62 (-2524.1811,_1729.6200,_3.9000) 280.757 282.097 56.285
ROWS
# Roof 2 joined with the porch of section 3 and converted, the shed dormer beside the valley and the
# window on the short wing: both stay where they stood, and the dormer's slab (47.823250 / 9.564650
# plain) loses the hole in its middle plane (b = 3.4 + 0.149448): r - d = (4.698895 - 3.549448) /
# 0.746642 = 1.539490, 2.24 x 1.539490 + 0.24 = 3.688458 / cos 48 = 5.512309, and 0.2 x that,
# 1.102462, off its volume: 42.310941 / 8.462188.
convert roof-steep-l -2524.8,1728.669 0.5 -2522,1727 -2521,1727 -2523,1727 -2530,1717 -2527,1721 | run convert-shed
t="$WORK/convert-shed.txt"
[ "$(placed "$t")" = "  at (-2524.6313, 1728.6690, 4.4000)|Dormer 1: base line from (-2521.0000, 1727.8189, 3.9000), length 2.0000" ] \
  || fail "shed: after the conversion the window and the dormer stand elsewhere: $(placed "$t")"
near "$(carrier "$t" 'roof windows h:')" "46.613250 9.322650" || fail "shed: the window's slab: $(carrier "$t" 'roof windows h:')"
near "$(carrier "$t" 'dormers h:')" "42.310941 8.462188" || fail "shed: the dormer's slab: $(carrier "$t" 'dormers h:')"
# Mirrored about the valley as in section 2, alone and with its source kept: the shed's hole once
# and twice, exterior 286.939498 - 2 x 4.842253 = 277.254992, interior 274.574752, volume 55.182974.
valley_mirror "interiorArea 280.757 exteriorArea 282.097 volume 56.285" "interiorArea 274.575 exteriorArea 277.255 volume 55.183"

# The shed dormer's edits on the four faces of roof 1, its slab at 5 degrees in the settings (a
# new user's for each face otherwise): its underside meets a plane c over the top plane at
# rho = (1.0 - c) / (tan 22 - tan 5) = (1.0 - c) / 0.316538 behind the base line, top (c 0)
# 3.159183 (the width it lists), underside (c -0.215707) 3.840640, so its hole reaches
# d + 3.840640 = 4.049273 up the face and is, as above, 2.24 rho + 0.24 in plan: top 7.316569 /
# cos 22 = 7.891174, underside 8.843034 / cos 22 = 9.537520; within the roof 0.2 x (7.891174 +
# 9.537520) / 2 = 1.742869. One shed: exterior 199.187497, interior 197.541151, volume 39.672865;
# two: 191.296323 / 188.003631 / 37.929995. At that depth a trapezoid (the se and nw faces, 16
# along the eave) is 16 - 2 x 4.049273 = 7.90 wide and a triangle (the ne and sw faces) 12 -
# 2 x 4.049273 = 3.90: a hole 2.24 wide 0.83 clear of each hip (on the se face s = 4.88 .. 7.12
# against the hip at s = 4.05, the copy's 8.38 .. 10.62 against 11.95), and on a triangle no room
# for a copy beside it. (At 10 degrees the hole reaches 5.55 up, 4.9 wide on a trapezoid and 0.9
# on a triangle; at the built-in 20 the slab misses the roof, section 1's refusal.)
# Each face: the shed at (s, r) = (5, d) .. (7, d) on the se face (the base line as section 2's),
# (11, 12 - d) .. (9, 12 - d) on nw, (16 - d, 5) .. (16 - d, 7) on ne, (d, 7) .. (d, 5) on sw; on
# the trapezoids a COPY by 3.5 along the eave; the take-off (one shed, or the two); the roof moved
# 1 east and back; SCALE 0.9 about B on the eave 1 before the start: start B + 0.9 (start - B),
# 0.9 d = 0.187769 from the eave, z 2.921571 (insertion height 0.2916), length 1.8, height 0.9;
# MOVE 1 out past the eave, refused once ("passt an dieser Stelle nicht"); MIRROR about the
# roof's middle (r = 6 for the trapezoids, s = 8 for the triangles, the source erased): its start
# is the old end mirrored, on the face across at 0.187769 from its eave; the roof moved and back.
# Then the take-off (PARTRECORDS) and the building-part workbook, read back. Scaled by 0.9 about a
# point of the eave, the shed is its own figure scaled: height 0.9, length 1.8, its slab 0.09
# thick reaching 0.09 past the base line's ends and in front of it (w 1.98), its walls still 0.24
# (the style's), so with the roof's slope the same its underside meets the top plane at rho_u =
# 0.9 / 0.316538 = 2.843261 and its top, 0.09 / cos 5 = 0.090344 higher, at rho_t = 0.990344 /
# 0.316538 = 3.128677 behind the base line, on the face across as on its own:
#   the roof's hole 2.04 rho + 0.216 in plan (the side walls' outer faces 1.8 + 0.24 apart, the
#   front wall's 0.12 between them): top 6.016261 / cos 22 = 6.488741, underside (rho
#   3.524723) 7.406435 -> 7.988094, within 0.2 x (6.488741 + 7.988094) / 2 = 1.447684: exterior
#   207.078671 - 6.488741 = 200.589930, interior 199.090577, volume 39.968050; with the copy's
#   unscaled hole too 192.698756 / 189.553057 / 38.225181;
#   the slab (square to itself in front, cut by the top plane behind; a prism 1.98 wide): its
#   underside from 0.09 in front of the base line to rho_u, 2.933261 / cos 5 = 2.944465, top
#   from 0.09 + 0.09 sin 5 = 0.097844 in front to rho_t, 3.226521 / cos 5 = 3.238845: interior
#   1.98 x 2.944465 = 5.830041, exterior 6.412913, volume 0.09 x 1.98 x (2.944465 + 3.238845)
#   / 2 = 0.550933 (the copy's, unscaled, 7.197589 / 7.917147 / 0.755737);
#   the side walls stand on the roof's top plane from the base line back, under the slab's
#   underside, which is level across them: 0.9 high at the base line, closing at rho_u, a
#   triangle 0.9 x 2.843261 / 2 = 1.279467 on every plane along the wall (its length rho_u, its
#   height rho_u tan 22 = 1.148752), volume 0.24 x 1.279467 = 0.307072 (unscaled 1.0 x 3.159183
#   / 2 = 1.579592, 1.276392 high, 0.379102); before, as the host's blank, rho_u long and as high
#   as the slab's top where it meets the roof, rho_t tan 22 = 1.264067: 3.594108, 0.862586;
#   the front wall stands in front of the base line, its inner face on it; its top follows the
#   slab's underside, 0.9 over the base line and falling 5 degrees to the front across its 0.24:
#   its inner face, the larger side its record takes, 1.8 x 0.9 = 1.62, the middle 1.8 x (0.9 -
#   0.12 tan 5) = 1.8 x 0.889501 = 1.601102 (the workbook's, height 0.889501), volume 0.24 x
#   1.601102 = 0.384264 (unscaled 2.0, 1.979002 in the middle, 0.989501 high, 0.474960); before,
#   its plies were cut 0.12 behind where it stands (1.638898, 1.62, 0.3888) and earlier 1.8 x the
#   side walls' 1.264067 = 2.275320 (the host's blank, not cut by the dormer);
#   the workbook to its two decimals.
#   face  start            copy             B         scaled           mirrored
#   se    (5, d)           (8.5, d)         (4, 0)    (4.9, 0.187769)  (6.7, 11.812231)
#   nw    (11, 12 - d)     (7.5, 12 - d)    (12, 12)  (11.1, 11.812231) (9.3, 0.187769)
#   ne    (15.791367, 5)   -                (16, 4)   (15.812231, 4.9) (0.187769, 6.7)
#   sw    (d, 7)           -                (0, 8)    (0.187769, 7.1)  (15.812231, 5.3)
# and (x, y) = (4100 + c (s - r), 3000 + c (s + r)) as in the table below.
# The plan point "x,y" of the roof's point "s,r".
sr() { awk -v p="$1" 'BEGIN { split(p, a, ","); c = sqrt(0.5); printf "%.6f,%.6f", 4100 + c * (a[1] - a[2]), 3000 + c * (a[1] + a[2]) }'; }
cp -r "$WORK/registry" "$WORK/registry.kept"
xlpy=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then xlpy="$p"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
while read -r face first second pick copy base out line_a line_b o c s m; do
  row="shed edits $face"
  rm -rf "$WORK/registry" "$KORVEX_HOME"
  mkdir -p "$WORK/registry"
  printf '%s\n"Angle"="5"\n' '[HKEY_CURRENT_USER\SOFTWARE\Veltrane\Trelvo Extensions\R22\Deu2020\Dormer\Roof\Sheded\UNIT_MM]' \
    > "$WORK/registry/HKCU.reg"
  {
    header
    printf '@open C:\\Samples\\roof-diagonal-faces.dwg\n'
    dormer 0.3 "$(sr "$pick")" "$(sr "$first")" "$(sr "$second")"
    [ "$copy" = - ] || printf 'COPY\n@select class:ZevaDbDormer#1\n\n0,0\n%s\n\n' "$copy"
    printf 'ROOFPLACEDSHOW\nROOFDORMERSHOW\nPARTRECORDS\n'
    move_roof
    printf 'SCALE\n@select class:ZevaDbDormer#1\n\n%s,2.93\n0.9\nROOFPLACEDSHOW\nROOFDORMERSHOW\n' "$(sr "$base")"
    printf 'MOVE\n@select class:ZevaDbDormer#1\n\n0,0\n%s\nROOFPLACEDSHOW\n' "$out"
    printf 'MIRROR\n@select class:ZevaDbDormer#1\n\n%s\n%s\nYes\nROOFPLACEDSHOW\n' "$(sr "$line_a")" "$(sr "$line_b")"
    move_roof
    printf 'ROOFSERVICE\nPARTRECORDS\n@load ZevaQuantitiesUi\n@load KvDemoQuantitiesUi\nQNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n@close\n'
  } > "$WORK/shed-edits-$face.kvs"
  korvex --script "$WORK/shed-edits-$face.kvs" --transcript "$WORK/shed-edits-$face.txt" --xl-save "$WORK/xl-$face" \
    > /dev/null 2> "$WORK/err.txt" || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  t="$WORK/shed-edits-$face.txt"
  o="Dormer 1: base line from (${o//,/, }, 2.9300), length 2.0000"
  s="Dormer 1: base line from (${s//,/, }, 2.9216), length 1.8000"
  m="Dormer 1: base line from (${m//,/, }, 2.9216), length 1.8000"
  # The sheds listed unscaled: after the COPY, then the copy after the SCALE.
  n=1 unscaled=1 takeoff="interiorArea 197.541 exteriorArea 199.187 volume 39.673" expected="$o|$o|$s|$s|$m|$m"
  if [ "$copy" != - ]; then
    c="Dormer 2: base line from (${c//,/, }, 2.9300), length 2.0000"
    n=2 unscaled=3 takeoff="interiorArea 188.004 exteriorArea 191.296 volume 37.930" expected="$o|$c|$o|$c|$s|$c|$s|$c|$m|$c|$m|$c"
  fi
  [ "$(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)" = "$expected" ] \
    || fail "$row: the dormers' places: $(grep -E '^Dormer [12]: base line' "$t" | paste -sd'|' -)"
  [ "$(grep -c '^Die Gaube passt an dieser Stelle nicht auf das Hauptdach\.$' "$t")" -eq 1 ] \
    || fail "$row: the MOVE past the eave is not refused once: $(grep -c 'passt an dieser Stelle' "$t")"
  [ "$(grep -c '^  length 2.0000, width 3.1592, height 1.0000, insertion height 0.3000' "$t")" -eq "$unscaled" ] \
    || fail "$row: the sheds' sizes: $(grep '^  length' "$t")"
  grep -q '^  length 1.8000, width 2.8433, height 0.9000, insertion height 0.2916' "$t" || fail "$row: the scaled shed's size: $(grep '^  length' "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "$takeoff" ] \
    || fail "$row: the take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  [ "$(grep -E '^  dormer bodies: ' "$t" | tail -1)" = "  dormer bodies: $n (cut)" ] \
    || fail "$row: an opening is missing after the mirror: $(grep 'dormer bodies' "$t")"
  # After the mirror: the roof, then each dormer roof and each wall, as the take-off lists them.
  after="$WORK/shed-after-$face.txt"
  awk '/^Command: PARTRECORDS$/ { k++ } k == 2' "$t" > "$after"
  mirrored="interiorArea 199.091 exteriorArea 200.590 volume 39.968"
  tops="thickness 0.090 interiorArea 5.830 exteriorArea 6.413 volume 0.551"
  walls="area 1.279 volume 0.307 length 2.843 height 1.149|area 1.279 volume 0.307 length 2.843 height 1.149|area 1.620 volume 0.384 length 1.800 height 0.890"
  book_roofs="Walmdach 22 0.2 39.97 200.59 199.09|Gaubendach 5 0.09 0.55 6.41 5.83"
  book_walls="2 0.24 2.84 1.15 2.56 0.61|1 0.24 1.8 0.89 1.6 0.38"
  if [ "$copy" != - ]; then
    mirrored="interiorArea 189.553 exteriorArea 192.699 volume 38.225"
    tops+="|thickness 0.100 interiorArea 7.198 exteriorArea 7.917 volume 0.756"
    walls+="|area 1.580 volume 0.379 length 3.159 height 1.276|area 1.580 volume 0.379 length 3.159 height 1.276|area 2.000 volume 0.475 length 2.000 height 0.990"
    book_roofs="Walmdach 22 0.2 38.23 192.70 189.55|Gaubendach 5 0.09 0.55 6.41 5.83|Gaubendach 5 0.1 0.76 7.92 7.20"
    book_walls="2 0.24 2.84 1.15 2.56 0.61|1 0.24 1.8 0.89 1.6 0.38|2 0.24 3.16 1.28 3.16 0.76|1 0.24 2 0.99 1.98 0.47"
  fi
  [ "$(roof_record "$after" 1 'interiorArea|exteriorArea|volume')" = "$mirrored" ] \
    || fail "$row: the take-off after the mirror: $(roof_record "$after" 1 'interiorArea|exteriorArea|volume')"
  got="$(awk '/^Mass element h:/ { if (line != "") print line; on = 1; line = ""; next } /^[^ ]/ { if (on) print line; on = 0; line = "" }
    on && /^  (thickness|interiorArea|exteriorArea|volume) / { line = line (line == "" ? "" : " ") $1 " " $2 }' "$after" | paste -sd'|' -)"
  [ "$got" = "$tops" ] || fail "$row: the dormer roofs' take-off after the mirror: $got"
  got="$(awk '/^Wall h:/ { if (line != "") print line; on = 1; line = ""; next } /^[^ ]/ { if (on) print line; on = 0; line = "" }
    on && /^  (area|length|height|volume) / { line = line (line == "" ? "" : " ") $1 " " $2 }' "$after" | paste -sd'|' -)"
  [ "$got" = "$walls" ] || fail "$row: the dormer walls' take-off after the mirror: $got"
  book="$(ls "$WORK/xl-$face"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)"
  [ -s "$book" ] || fail "$row: no building-part workbook was saved"
  got="$("$xlpy" - "$book" << 'PY'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], data_only=True)
def rows(sheet, first):
    ws = book[sheet]
    head = [c.value for c in next(r for r in ws.iter_rows() if r[0].value == first)]
    # The rows of single building parts: below the header, no sum, and (walls) added, not an opening.
    below = False
    for r in ws.iter_rows(values_only=True):
        if r[0] == first:
            below = True
        elif below and any(v is not None for v in r) and not any(str(v).startswith('Summe') for v in r if v is not None):
            yield dict(zip(head, r))
print('|'.join(' '.join(str(x) for x in (r['Dachform'], r['Neigung'], r['Dicke'], r['Volumen'], '%.2f' % r['Außenfläche'], '%.2f' % r['Innenfläche'])) for r in rows('Dächer', 'Dachform')))
print('|'.join(' '.join(str(x) for x in (r['Anzahl'], r['Breite'], r['Länge'], r['Höhe'], r['Fläche'], r['Volumen'])) for r in rows('Wände', 'Geschoss') if r['Operator'] == '+'))
PY
)"
  [ "$got" = "$book_roofs"$'\n'"$book_walls" ] || fail "$row: the workbook after the mirror: $got"
done << 'ROWS'
se 5,1 7,1 6,2 2.474874,2.474874 4,0 0.707107,-0.707107 0,6 16,6 4103.3880,3003.6831 4105.8629,3006.1579 4103.3321,3003.5976 4096.3851,3013.0901
nw 11,11 9,11 10,10 -2.474874,-2.474874 12,12 -0.707107,0.707107 0,6 16,6 4099.4404,3016.1159 4096.9655,3013.6411 4099.4964,3016.2014 4106.4433,3006.7089
ne 15,5 15,7 14,6 - 16,4 0.707107,0.707107 8,0 8,12 4107.6306,3014.7017 - 4107.7161,3014.6458 4095.3952,3004.8704
sw 1,7 1,5 2,6 - 0,8 -0.707107,-0.707107 8,0 8,12 4095.1978,3005.0973 - 4095.1123,3005.1532 4107.4333,3014.9286
ROWS
rm -rf "$WORK/registry" "$KORVEX_HOME"
mv "$WORK/registry.kept" "$WORK/registry"
form=Satteldachgaube

# The double-hip dormer (Doppelwalmgaube) on the four faces of roof 1, at a new user's settings:
# its side elevation 0.6, the knee 1.0 over the base line, lower planes at 45 degrees, upper ones
# at 30.
# Over the base line (x across from its middle, rho behind it, heights above it) its underside is
# the lowest of the side planes 0.6 + (1 - |x|) (up to the knee at |x| = 0.6) and
# 1.0 + (0.6 - |x|) tan 30, and the front planes 0.6 + rho and 1.0 + (rho - 0.4) tan 30, which
# rise faster than the roof (tan 22) from the front wall's outer face on: the hole at level c
# above the top plane (which is at rho tan 22 there) runs from that face (rho = -0.12, between
# the side walls) or from rho = 0 (under them) to rho = (S(x) - c) / tan 22, S the side planes:
#   int S over |x| <= 1.12 = 2 (0.6 + 0.18 tan 30 + 1.6 x 0.52 - (1.12^2 - 0.6^2) / 2)
#     = 2 (0.703923 + 0.3848) = 2.177446
#   plan area (2.177446 - 2.24 c) / tan 22 + 0.24: top (c 0) 5.629368 -> 6.071469 on the face,
#   underside (c -0.215707) 6.825289 -> 7.361312; linear in c, so the volume in the roof is
#   0.2 x (6.071469 + 7.361312) / 2 = 1.343278:
#   exterior 207.078671 - 6.071469 = 201.007202, interior 199.717359, volume 40.072456,
# on every face. It reaches 3.87 behind the base line in the middle, short of the ridge and the
# hips. The dormer's listed height is its side elevation, 0.6, and its roof's own take-off is
# the same on every face. (Before, on the north-east face its roof was built with a sheet of no
# thickness in the face's plane, listed as top and underside faces, so its hole there came out
# 196.789 / 198.078 / 39.487; and with that mended the opening was cut 46 km off the origin, the
# corner of a prism reaching up that face, where the modeler refused the cut and left no hole.)
form=Doppelwalmgaube
own_takeoff=""
while read -r face pick first second at; do
  row="double hip $face"
  {
    header
    printf '@open C:\\Samples\\roof-diagonal-faces.dwg\n'
    dormer 0.3 "$pick" "$first" "$second"
    printf 'ROOFPLACEDSHOW\nROOFDORMERSHOW\nPARTRECORDS\n@close\n'
  } | run "double-hip-$face"
  t="$WORK/double-hip-$face.txt"
  [ "$(placed "$t")" = "Dormer 1: base line from ${at//_/ }, length 2.0000" ] || fail "$row: the dormer stands elsewhere: $(placed "$t")"
  grep -q '^  length 2.0000, width [0-9.]*, height 0.6000, insertion height 0.3000' "$t" || fail "$row: the dormer's size: $(grep '^  length' "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea 199.717 exteriorArea 201.007 volume 40.072" ] \
    || fail "$row: the take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  own="$(awk '/^Mass element h:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  (interiorArea|exteriorArea|volume) / { print $1, $2 }' "$t" | paste -sd' ' -)"
  [ -n "$own" ] && [ "${own_takeoff:=$own}" = "$own" ] || fail "$row: the dormer roof's own take-off $own, not $own_takeoff as on the first face"
done << 'ROWS'
se 4104.242641,3007.071068 4104.242641,3005.656854 4105.656854,3007.071068 (4104.8022,_3005.0973,_2.9300)
nw 4098.585786,3012.727922 4098.585786,3014.142136 4097.171573,3012.727922 (4098.0262,_3014.7017,_2.9300)
ne 4105.656854,3014.142136 4107.071068,3014.142136 4105.656854,3015.556349 (4107.6306,_3014.7017,_2.9300)
sw 4097.171573,3005.656854 4095.757359,3005.656854 4097.171573,3004.242641 (4095.1978,_3005.0973,_2.9300)
ROWS
form=Satteldachgaube

# 4. Roof 1's plan unturned, placed in site coordinates: (x0, y0) .. (x0 + 16, y0 + 12). The
# figures do not depend on where it stands: the plain roof 207.078671 / 41.415734, with the
# window of the first table (here on the east triangle, its left side at y0 + 5.45)
# 205.868671 / 41.173734, with a dormer at x0 + 5 .. x0 + 7 on the south face and its COPY by 3
# along the eave twice the hole: exterior 189.339707, interior 186.760022, volume 37.609973.
# (Before, from y0 = 800,000 on the south and north faces were found on none of the roof's
# planes, so top and underside measured 77.655, the east and west triangles alone; and the
# volume kept one dormer's hole of two, 39.513; and at 5,800,000 the dormers cut nothing.)
while read -r x0 y0 what interior exterior volume; do
  row="the roof at ($x0, $y0), $what"
  printf 'units metres\nroof 2.63 22 22 22 22   %s %s  %s %s  %s %s  %s %s\n' "$x0" "$y0" $((x0 + 16)) "$y0" \
    $((x0 + 16)) $((y0 + 12)) "$x0" $((y0 + 12)) > "$WORK/site.scene"
  rm -f "$WORK/c/Samples/site.dwg"
  "$PRODUCT/Bin/kvmksample" "$WORK/site.scene" "$WORK/c/Samples/site.dwg" > /dev/null || fail "$row: not built"
  {
    header
    printf '@open C:\\Samples\\site.dwg\n'
    case "$what" in
    window) window "$((x0 + 15)),$((y0 + 5)).45" ;;
    dormers)
      dormer 0.3 "$((x0 + 6)),$((y0 + 2))" "$((x0 + 5)),$((y0 + 2))" "$((x0 + 7)),$((y0 + 2))"
      printf 'COPY\n@select class:ZevaDbDormer#1\n\n0,0\n3,0\n\nROOFPLACEDSHOW\n'
      ;;
    esac
    printf 'PARTRECORDS\n@close\n'
  } | run site
  t="$WORK/site.txt"
  if [ "$what" = dormers ]; then
    [ "$(grep -c '^Dormer [12]: base line from' "$t")" -eq 2 ] || fail "$row: not two dormers: $(grep '^Dormer' "$t")"
  fi
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea $interior exteriorArea $exterior volume $volume" ] \
    || fail "$row: the take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
done << 'ROWS'
500000 800000 plain 207.079 207.079 41.416
500000 800000 window 205.869 205.869 41.174
500000 800000 dormers 186.760 189.340 37.610
500000 1500000 dormers 186.760 189.340 37.610
3500000 5800000 plain 207.079 207.079 41.416
3500000 5800000 window 205.869 205.869 41.174
3500000 5800000 dormers 186.760 189.340 37.610
ROWS
# The same roof at (500000, 800000) joined with a porch and converted, carrying the window of the
# first row above and a dormer on its north face at x0 + 9 .. x0 + 7: they keep their places, and
# their slabs take off what roof 1's did in section 3 (before, the dormer's cut body was built in
# site coordinates and came out 5e-5 off, and the slabs' volumes were measured there too: the
# plain east slab listed 7.765397 for 7.765450).
printf 'units metres\nroof 2.63 22 22 22 22   500000 800000  500016 800000  500016 800012  500000 800012\n' > "$WORK/site.scene"
rm -f "$WORK/c/Samples/site.dwg"
"$PRODUCT/Bin/kvmksample" "$WORK/site.scene" "$WORK/c/Samples/site.dwg" > /dev/null || fail "site coordinates: not built"
convert site 500015,800005.45 0.3 500008,800010 500009,800010 500007,800010 500005,799997 500008,800001 | run convert-site
t="$WORK/convert-site.txt"
[ "$(placed "$t")" = "  at (500014.0588, 800005.4500, 3.6300)|Dormer 1: base line from (500009.0000, 800011.7914, 2.9300), length 2.0000" ] \
  || fail "site coordinates: after the conversion the window and the dormer stand elsewhere: $(placed "$t")"
near "$(carrier "$t" 'roof windows h:')" "37.617251 7.523450" || fail "site coordinates: the window's slab: $(carrier "$t" 'roof windows h:')"
near "$(carrier "$t" 'dormers h:')" "55.197682 11.039536" || fail "site coordinates: the dormer's slab: $(carrier "$t" 'dormers h:')"
# 5. One gable dormer at x0 + 5 .. x0 + 7 on the south face of section 4's roof, at the origin and
# in site coordinates: placed at (x0 + 5, y0 + 0.2086), it takes half of section 4's two holes off
# the roof: exterior 207.078671 - (207.078671 - 189.339707) / 2 = 198.209189, interior 207.078671
# - (207.078671 - 186.760022) / 2 = 196.919347, volume 41.415734 - (41.415734 - 37.609973) / 2 =
# 39.512854; its walls and its roof take off what they take off at the origin, each to the
# take-off's last digit (area 1e-4, volume 1e-6). (Before, at (3500000, 5800000) the dormer cut
# nothing from the roof, and its cut at 500,000 came out 5e-5 off: its opening was built and cut
# in site coordinates.)
takeoff() { grep -E '^  net area ' "$1" | paste -sd'|' -; }
while read -r x0 y0; do
  row="the gable dormer at ($x0, $y0)"
  printf 'units metres\nroof 2.63 22 22 22 22   %s %s  %s %s  %s %s  %s %s\n' "$x0" "$y0" $((x0 + 16)) "$y0" \
    $((x0 + 16)) $((y0 + 12)) "$x0" $((y0 + 12)) > "$WORK/site.scene"
  rm -f "$WORK/c/Samples/site.dwg"
  "$PRODUCT/Bin/kvmksample" "$WORK/site.scene" "$WORK/c/Samples/site.dwg" > /dev/null || fail "$row: not built"
  {
    header
    printf '@open C:\\Samples\\site.dwg\n'
    dormer 0.3 "$((x0 + 6)),$((y0 + 2))" "$((x0 + 5)),$((y0 + 2))" "$((x0 + 7)),$((y0 + 2))"
    printf 'ROOFPLACEDSHOW\nPARTRECORDS\nPARTTAKEOFF\n@close\n'
  } | run "gable-$x0"
  t="$WORK/gable-$x0.txt"
  [ "$(placed "$t")" = "Dormer 1: base line from ($((x0 + 5)).0000, $y0.2086, 2.9300), length 2.0000" ] \
    || fail "$row: the dormer stands elsewhere: $(placed "$t")"
  [ "$(roof_record "$t" 1 'interiorArea|exteriorArea|volume')" = "interiorArea 196.919 exteriorArea 198.209 volume 39.513" ] \
    || fail "$row: the roof's take-off: $(roof_record "$t" 1 'interiorArea|exteriorArea|volume')"
  grep -q '^  net area 198.2092, volume 39.512854$' "$t" || fail "$row: the roof's net area and volume: $(takeoff "$t")"
  [ "$(takeoff "$t")" = "$(takeoff "$WORK/gable-0.txt")" ] \
    || fail "$row: the take-off differs from the dormer's at the origin: $(takeoff "$t")"
done << 'ROWS'
0 0
500000 800000
3500000 5800000
ROWS
echo "dormers and windows on diagonal, shallow and steep faces: ok"
