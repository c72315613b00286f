#!/usr/bin/env bash
# End to end: the take-off (PARTRECORDS) of a roof with a dormer or a roof window does not hang
# on the face it stands on nor on the roof's size.
#
# Dormer: the 11 x 8 hip roof at 35 degrees (plate 2.8, t = 0.2) at (40, 20); the plug-in's gable
# dormer at insertion height 0.3, its 2.0 base line in the middle of the south, north, east or
# west face. Its base line stands where the top z = 2.8 + t / cos a + d tan a reaches 3.1 (d from
# the eave): d = (0.3 - t / cos a) / tan a = 0.079755, so its front wall stands on the eave. Its
# opening is that of roof-openings.sh's third roof (the same dormer, roof plate and pitch):
#   top 5.818388, underside 6.771891, within the roof 1.259028
# (it ends short of the hips on every face: at its deepest d = 3.28, where the hips leave the
# middle of the south face 11 - 2 x 3.28 wide and of the east face 8 - 2 x 3.28 = 1.44 > 0, and at
# its outer walls, 1.12 off the middle, d = 1.685 < 4 - 1.12 on the east face).
# Each face of the roof 88 / cos 35 = 107.428164, the volume 0.2 x 107.428164 = 21.485633:
#   exterior 107.428164 - 5.818388 = 101.609776, interior 107.428164 - 6.771891 = 100.656273,
#   volume 21.485633 - 1.259028 = 20.226605 on every face.
# The same dormer on the L of roof-takeoff-faces-l.scene (the same plate, pitch and thickness, so
# the same opening), in the middle of its south face (x 69 .. 71), its east triangle, its long
# wing's north face between the valley from (68, 28) and the hip from (80, 28) (x 72 .. 74: at
# its deepest, 3.28, that face spans x 64.72 .. 76.72, at its outer walls' 1.685 x 66.32 .. 78.32)
# and its west face: plan 160 + 96 = 256, each face at 35: 256 / cos 35 = 312.518295, volume
# 62.503659: exterior 312.518295 - 5.818388 = 306.699907, interior 305.746404, volume 61.244631.
# (Before, on the north face the opening ended on the underside as a sheet: interior 109.876.)
#
# Roof windows: the plug-in's 1.1 x 1.1 window square to the face takes 1.21 off the face's top
# and underside and 1.21 x 0.2 = 0.242 off the volume; the roofs (t = 0.2):
#   13 x 9 at 30, north face: 117 / cos 30 = 135.099963 -> 133.889963, volume 27.019993 - 0.242
#     = 26.777993
#   12 x 9 at 30, east face: 108 / cos 30 = 124.707658 -> 123.497658, volume 24.941532 - 0.242
#     = 24.699532
#   14.5 x 9.5 at 40, south face: 137.75 / cos 40 = 179.819854 -> 178.609854, volume 35.963971
#     - 0.242 = 35.721971
#   the L at 40 (16 x 8 over (60, 0) .. (76, 8), a wing 8 x 8 up to y = 16 over x 60 .. 68), a
#     window on its west face and one on the long wing's north face 1 m from the valley's foot
#     (68, 8): plan 128 + 64 = 192, every face at 40: 192 / cos 40 = 250.638200 -> 250.638200
#     - 2 x 1.21 = 248.218200, volume 50.127640 - 2 x 0.242 = 49.643640
# (Before, the 13 x 9 roof's top kept a sheet over the hole: exterior 136.156, the 12 x 9 one's
# 125.918.)
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
for scene in roof-takeoff-faces roof-takeoff-windows roof-takeoff-faces-l; do
  "$PRODUCT/Bin/kvmksample" "$HERE/$scene.scene" "$WORK/c/Samples/$scene.dwg" > /dev/null \
    || fail "$scene was not built"
done
korvex --script "$HERE/roof-takeoff-faces.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed: $(cat "$WORK/err.txt")"
t="$WORK/t.txt"
# Where the dormers stand: the base line's first point, 0.079755 in from the eave.
[ "$(grep '^Dormer 1: base line' "$t" | paste -sd'|' -)" = "$(printf '%s|' \
  'Dormer 1: base line from (44.5000, 20.0798, 3.1000), length 2.0000' \
  'Dormer 1: base line from (46.5000, 27.9202, 3.1000), length 2.0000' \
  'Dormer 1: base line from (50.9202, 23.0000, 3.1000), length 2.0000' \
  'Dormer 1: base line from (40.0798, 25.0000, 3.1000), length 2.0000' \
  'Dormer 1: base line from (69.0000, 20.0798, 3.1000), length 2.0000' \
  'Dormer 1: base line from (79.9202, 23.0000, 3.1000), length 2.0000' \
  'Dormer 1: base line from (74.0000, 27.9202, 3.1000), length 2.0000' \
  'Dormer 1: base line from (60.0798, 31.0000, 3.1000), length 2.0000' | sed 's/|$//')" ] \
  || fail "the dormers stand elsewhere: $(grep '^Dormer 1' "$t")"
# Each dormer records the height it is built with, the gable's side elevation of the settings
# (1.0), the first of the run and the three after it in drawings opened since alike (before,
# those recorded 0).
[ "$(grep -c '^  length 2.0000, width [0-9.]*, height 1.0000, insertion height 0.3000' "$t")" -eq 8 ] \
  || fail "the dormers' heights: $(grep '^  length' "$t")"
[ "$(grep -c '^Roof window h:[0-9A-F]*: .*1.1000 x 1.1000,.* opening sides 0/0' "$t")" -eq 5 ] \
  || fail "not five 1.1 x 1.1 roof windows: $(grep '^Roof window' "$t")"
roof() { # the record lines of the n-th roof record of the transcript
  awk -v n="$1" '/^[^ ]/ { in_roof = /^Roof h:[0-9A-F]+$/; if (in_roof) k++ }
    in_roof && k == n && /^  (interiorArea|exteriorArea|volume) / { print $1, $2 }' "$t" |
    paste -sd' ' -
}
for n in 1 2 3 4; do
  [ "$(roof "$n")" = "interiorArea 100.656 exteriorArea 101.610 volume 20.227" ] \
    || fail "the roof with the dormer on face $n: $(roof "$n")"
done
[ "$(roof 5)" = "interiorArea 133.890 exteriorArea 133.890 volume 26.778" ] || fail "13 x 9: $(roof 5)"
[ "$(roof 6)" = "interiorArea 123.498 exteriorArea 123.498 volume 24.700" ] || fail "12 x 9: $(roof 6)"
[ "$(roof 7)" = "interiorArea 178.610 exteriorArea 178.610 volume 35.722" ] || fail "14.5 x 9.5: $(roof 7)"
[ "$(roof 8)" = "interiorArea 248.218 exteriorArea 248.218 volume 49.644" ] || fail "the L: $(roof 8)"
for n in 9 10 11 12; do
  [ "$(roof "$n")" = "interiorArea 305.746 exteriorArea 306.700 volume 61.245" ] \
    || fail "the L with the dormer on face $((n - 8)): $(roof "$n")"
done
# The roofs' bodies (LIST, after each take-off) have the same openings cut, so they hold the
# records' volumes: 20.23 for the dormer on each face, the windows' roofs 26.78 24.70 35.72 49.64,
# the L with the dormer on each of four faces 61.24 (before, the whole roofs: 21.49, 27.02,
# 24.94, 35.96, 50.13, 62.50).
listed="$(awk '/^[^ ]/ { roof = /^QelDbRoof h:/ } roof && /^  volume / { print $2 }' "$t" | paste -sd' ')"
[ "$listed" = "20.23 20.23 20.23 20.23 26.78 24.70 35.72 49.64 61.24 61.24 61.24 61.24" ] \
  || fail "the roofs' bodies (LIST) with their openings: $listed"
# Heights of the settings other than the defaults: the gable's 1.4 and the shed's 1.2 (written into
# the hive the run above left). Five dormers in one run, three in the first drawing (gable south,
# shed north, gable east of the 11 x 8 roof at 35 degrees) and two in a second drawing opened after
# it (a shed on the south face and a gable on the north face of the 14.5 x 9.5 roof at 40), each
# recording the height of its form. That it is also built with it shows
# in its width (its depth up the roof, base line to its back): the gable's walls reach their
# height h 0.24 above the face where they meet it (1.7709 tan 35 = 1.24 with the default 1.0), so
# w = (h + 0.24) / tan a: 1.64 / 0.700208 = 2.3422 at 35, 1.64 / 0.839100 = 1.9545 at 40; the
# shed's roof rises at 20 degrees from h above its base line until it meets the face,
# w = h / (tan a - tan 20): 1.2 / 0.336238 = 3.5689 at 35, 1.2 / 0.475130 = 2.5256 at 40.
# (Before, every dormer after the first of a run recorded 0.)
hive="$WORK/registry/HKCU.reg"
python3 - "$hive" << 'PY' || fail "the dormer roof settings are not in the hive"
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
for form, value in (("Gable", "1400"), ("Sheded", "1200")):
    key = "\\Dormer\\Roof\\%s\\UNIT_MM]\n\"Elevation\"=\"1000\"" % form
    if key not in text:
        sys.exit(1)
    text = text.replace(key, key.replace('"1000"', '"%s"' % value))
open(path, "w", encoding="utf-8").write(text)
PY
dormer() { # form, roof, pick, first and second point
  printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.3\n@pick class:QelDbRoof#%s @ %s\n%s\n%s\n\n' "$@"
}
{
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof
  printf '@open C:\\Samples\\roof-takeoff-faces.dwg\n'
  dormer Satteldachgaube 1 45.5,22 44.5,22 46.5,22
  dormer Schleppgaube 1 45.5,26 46.5,26 44.5,26
  dormer Satteldachgaube 1 49.5,24 49.5,23 49.5,25
  printf 'ROOFDORMERSHOW\n@close\n@open C:\\Samples\\roof-takeoff-windows.dwg\n'
  dormer Schleppgaube 3 47,-3 46,-4 48,-4
  dormer Satteldachgaube 3 47,3.5 48,3.8 46,3.8
  printf 'ROOFDORMERSHOW\n@close\n'
} > "$WORK/heights.kvs"
korvex --script "$WORK/heights.kvs" --transcript "$WORK/h.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "korvex failed on the heights: $(cat "$WORK/err.txt")"
[ "$(grep -E '^Dormer h:|^  length ' "$WORK/h.txt" | sed -E 's/^Dormer h:[0-9A-F]+: (shape [0-9]).*/\1/; s/^  length 2.0000, (width [0-9.]+, height [0-9.]+), insertion height 0.3000, .*/\1/' | paste -sd' ' -)" \
  = "shape 3 width 2.3422, height 1.4000 shape 0 width 3.5689, height 1.2000 shape 3 width 2.3422, height 1.4000 shape 0 width 2.5256, height 1.2000 shape 3 width 1.9545, height 1.4000" ] \
  || fail "the dormers' heights: $(grep -E '^Dormer h:|^  length ' "$WORK/h.txt")"

# Other pitches and a roof turned far off the origin, the gable and the hipped dormer
# (Walmdachgaube, whose third face stays above the roof behind its front wall, so its opening is
# the gable's) and the roof window, each alone in the drawing as it was read.
# Pitches (pitches.scene, plate 2.8, t = 0.2): a hip roof 16 x 12 at 25 degrees (0, 0) .. (16,
# 12), a gable roof 12 x 8 at 45 degrees (30, 0) .. (42, 8) with its gables east and west, a shed
# roof 10 x 6 at 60 degrees (50, 0) .. (60, 6) rising to the north. Plan 192, 96 and 60: the faces
# 192 / cos 25 = 211.848560, 96 / cos 45 = 135.764502, 60 / cos 60 = 120, volume t times that.
# The dormer at insertion height h stands where the top reaches plate + h, d = (h - t / cos a) /
# tan a in from its eave: h 0.5 at 25 and 45 (d 0.599013, 0.217157), h 0.7 at 60 (0.173205), each
# more than the front wall's 0.12, so its front wall stands on the roof inside the eave. With the
# dormer roof's underside at H = plate + h + 0.88 over the walls' outer faces and H + 1.12 over
# the middle, the hole in a plane of base b (its height at the eave) is, in plan,
#   ((H + 1.12 - b)^2 - (H + 0.12 - b)^2) / tan a + ((H + 0.12 - b)^2 - (H - b)^2) / tan a
#   - 0.24 d - 2.0 (d - 0.12),
# on the face / cos a; top b = plate + t / cos a, underside b = plate; within the roof t times
# their mean (the plan is linear in b's offset):
#   25: top 7.897231, underside 9.066875, within 1.696411: 203.951330 / 202.781685 / 40.673301
#   45: top 4.901099, underside 5.797099, within 1.069820: 130.863403 / 129.967403 / 26.083081
#   60 (H 4.38): top 4.204602, underside 5.239214, within 0.944382: 115.795398 / 114.760786 /
#     23.055618
# (exterior / interior / volume), on each face: the hole reaches (H + 1.12 - plate) / tan a =
# 5.36, 2.5 and 1.56 up the face, short of the 25 degree roof's ridge 6 in and of its hips beside
# a base line in the middle of a face. The roof window (its sill 1.0 above the plate, d = (1.0 -
# t / cos a) / tan a = 1.671267, 0.717157, 0.346410) takes 1.21 off each side and 0.242 off the
# volume: 210.638560 / 42.127712, 134.554502 / 26.910900, 118.79 / 23.758.
# A hip roof 14.5 x 9.5 at 38 degrees (70, 0) .. (84.5, 9.5), the dormer and the window on each of
# its four faces: plan 137.75, the faces 137.75 / cos 38 = 174.807259, volume 34.961452; t / cos 38
# = 0.253803, tan 38 = 0.781286. The dormer at h 0.5: d = (0.5 - 0.253803) / 0.781286 = 0.315117,
# H = 4.18, the hole by the rule above: top 5.543807, underside 6.467237, within 1.201104, so
# 169.263452 / 168.340022 / 33.760347 on each face. It reaches (H + 1.12 - plate) / tan 38 = 3.20
# up the face at its ridge, where the end triangles (the hips 4.75 in) are still 2 x (4.75 - 3.20)
# = 3.10 wide, and 1.5 / tan 38 = 1.92 at its walls' outer faces, 1.12 off the middle, where they
# are 2 x 2.83 wide. The window: d = (1.0 - 0.253803) / 0.781286 = 0.955088, z 3.8, 173.597259 /
# 34.719452.
# Turned (turned.scene): the 11 x 8 roof of the rows above (35 degrees, plate 2.8) turned 35
# degrees about its south-west corner, which goes to (3,500,000, 5,800,000): its point (s, r)
# stands at (3500000, 5800000) + s (cos 35, sin 35) + r (-sin 35, cos 35). A turn and a shift
# change no length or pitch: the dormer at 0.3 takes off what it takes on the 11 x 8 roof above
# (101.609776 / 100.656273 / 20.226605), its base line's start at r = 0.079755; the window on the
# south face 107.428164 - 1.21 = 106.218164 and 21.485633 - 0.242 = 21.243633, at r = (1.0 -
# 0.2 / cos 35) / tan 35 = 1.079459, z 3.8. The L of roof-takeoff-faces-l.scene turned the same
# way about its south-west corner (its points (s, r) = (x - 60, y - 20)): the dormer on its south
# face, its east triangle, its long wing's north face beside the valley and its west face takes
# what it takes on the L above, 306.699907 / 305.746404 / 61.244631.
printf 'units metres\nroof 2.8 25 25 25 25   0 0  16 0  16 12  0 12\nroof 2.8 45 gable 45 gable   30 0  42 0  42 8  30 8\nroof 2.8 60 gable gable gable   50 0  60 0  60 6  50 6\nroof 2.8 38 38 38 38   70 0  84.5 0  84.5 9.5  70 9.5\n' \
  > "$WORK/pitches.scene"
turn='BEGIN { C = cos(35 * atan2(1, 1) / 45); S = sin(35 * atan2(1, 1) / 45) }
function sr(s, r, f) { return sprintf(f, 3500000 + C * s - S * r, 5800000 + S * s + C * r) }
function pt(p) { if (p == "-") return p; split(p, a, ","); return sr(a[1], a[2], "%.6f,%.6f") }
function at(p) { split(p, a, ","); return sr(a[1], a[2], "(%.4f,_%.4f,_") sprintf("%.4f)", a[3]) }'
awk "$turn"' BEGIN { printf "units metres\nroof 2.8 35 35 35 35  %s  %s  %s  %s\n", sr(0, 0, "%.6f %.6f"),
  sr(11, 0, "%.6f %.6f"), sr(11, 8, "%.6f %.6f"), sr(0, 8, "%.6f %.6f") }' > "$WORK/turned.scene"
awk "$turn"' BEGIN { printf "units metres\nroof 2.8 35 35 35 35 35 35  %s  %s  %s  %s  %s  %s\n", sr(0, 0, "%.6f %.6f"),
  sr(20, 0, "%.6f %.6f"), sr(20, 8, "%.6f %.6f"), sr(8, 8, "%.6f %.6f"), sr(8, 20, "%.6f %.6f"), sr(0, 20, "%.6f %.6f") }' \
  > "$WORK/turned-l.scene"
# A new user's settings (the heights above are set higher in the hive).
rm -rf "$WORK/registry" "$KORVEX_HOME"
mkdir -p "$WORK/registry"
for scene in pitches turned turned-l; do
  "$PRODUCT/Bin/kvmksample" "$WORK/$scene.scene" "$WORK/c/Samples/$scene.dwg" > /dev/null || fail "$scene was not built"
done
# Rows: drawing, roof, insertion height (- for the window), pick, first and second point, where it
# stands (the base line's start or the window's point), the roof's exterior / interior / volume.
turned_rows="$(awk "$turn"' { print $1, $2, $3, pt($4), pt($5), pt($6), at($7), $8, $9, $10 }' << 'ROWS'
turned 1 0.3 5.5,2 4.5,2 6.5,2 4.5,0.079755,3.1 101.610 100.656 20.227
turned 1 0.3 5.5,6 6.5,6 4.5,6 6.5,7.920245,3.1 101.610 100.656 20.227
turned 1 0.3 9.5,4 9.5,3 9.5,5 10.920245,3,3.1 101.610 100.656 20.227
turned 1 0.3 1.5,4 1.5,5 1.5,3 0.079755,5,3.1 101.610 100.656 20.227
turned 1 - 5.5,1.5 - - 5.5,1.079459,3.8 106.218 106.218 21.244
turned-l 1 0.3 10,2 9,2 11,2 9,0.079755,3.1 306.700 305.746 61.245
turned-l 1 0.3 19,4 19,3 19,5 19.920245,3,3.1 306.700 305.746 61.245
turned-l 1 0.3 13,6 14,6 12,6 14,7.920245,3.1 306.700 305.746 61.245
turned-l 1 0.3 2,10 2,11 2,9 0.079755,11,3.1 306.700 305.746 61.245
ROWS
)"
while read -r scene n h pick first second at exterior interior volume; do
  for form in Satteldachgaube Walmdachgaube; do
    [ "$h" != - ] || [ "$form" = Satteldachgaube ] || continue
    what="$form"
    [ "$h" != - ] || what="roof window"
    row="$scene roof $n $what at $pick"
    {
      printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords
      printf '@open C:\\Samples\\%s.dwg\n' "$scene"
      if [ "$h" = - ]; then
        printf 'ZEVA_ROOFWINDOW\n@pick class:QelDbRoof#%s @ %s\n%s\n\n' "$n" "$pick" "$pick"
      else
        printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n%s\n@pick class:QelDbRoof#%s @ %s\n%s\n%s\n\n' "$form" "$h" "$n" "$pick" "$first" "$second"
      fi
      printf 'ROOFPLACEDSHOW\nPARTRECORDS\n@close\n'
    } > "$WORK/other.kvs"
    korvex --script "$WORK/other.kvs" --transcript "$WORK/other.txt" > /dev/null 2> "$WORK/err.txt" \
      || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
    if [ "$h" = - ]; then
      grep -qxF "  at ${at//_/ }" "$WORK/other.txt" || fail "$row: the window stands elsewhere: $(grep '^  at ' "$WORK/other.txt")"
    else
      grep -qxF "Dormer 1: base line from ${at//_/ }, length 2.0000" "$WORK/other.txt" \
        || fail "$row: the dormer stands elsewhere: $(grep '^Dormer 1' "$WORK/other.txt")"
    fi
    [ "$(roof_record "$WORK/other.txt" "$n" 'interiorArea|exteriorArea|volume')" = "interiorArea $interior exteriorArea $exterior volume $volume" ] \
      || fail "$row: the take-off: $(roof_record "$WORK/other.txt" "$n" 'interiorArea|exteriorArea|volume')"
  done
done << ROWS
pitches 1 0.5 8,2 7,2 9,2 (7.0000,_0.5990,_3.3000) 203.951 202.782 40.673
pitches 1 0.5 8,10 9,10 7,10 (9.0000,_11.4010,_3.3000) 203.951 202.782 40.673
pitches 1 0.5 14,6 14,5 14,7 (15.4010,_5.0000,_3.3000) 203.951 202.782 40.673
pitches 1 - 14,6 - - (14.3287,_6.0000,_3.8000) 210.639 210.639 42.128
pitches 2 0.5 36,2 35,2 37,2 (35.0000,_0.2172,_3.3000) 130.863 129.967 26.083
pitches 2 0.5 36,6 37,6 35,6 (37.0000,_7.7828,_3.3000) 130.863 129.967 26.083
pitches 2 - 36,2 - - (36.0000,_0.7172,_3.8000) 134.555 134.555 26.911
pitches 3 0.7 55,1 54,1 56,1 (54.0000,_0.1732,_3.5000) 115.795 114.761 23.056
pitches 3 - 55,2 - - (55.0000,_0.3464,_3.8000) 118.790 118.790 23.758
pitches 4 0.5 77.25,1 76.25,1 78.25,1 (76.2500,_0.3151,_3.3000) 169.263 168.340 33.760
pitches 4 0.5 77.25,8.5 78.25,8.5 76.25,8.5 (78.2500,_9.1849,_3.3000) 169.263 168.340 33.760
pitches 4 0.5 83.5,4.75 83.5,3.75 83.5,5.75 (84.1849,_3.7500,_3.3000) 169.263 168.340 33.760
pitches 4 0.5 71,4.75 71,5.75 71,3.75 (70.3151,_5.7500,_3.3000) 169.263 168.340 33.760
pitches 4 - 77.25,2 - - (77.2500,_0.9551,_3.8000) 173.597 173.597 34.719
pitches 4 - 77.25,8 - - (77.2500,_8.5449,_3.8000) 173.597 173.597 34.719
pitches 4 - 84,4.75 - - (83.5449,_4.7500,_3.8000) 173.597 173.597 34.719
pitches 4 - 70.5,4.75 - - (70.9551,_4.7500,_3.8000) 173.597 173.597 34.719
$turned_rows
ROWS
echo "roof take-off on every face: ok"
