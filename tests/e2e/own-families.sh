#!/usr/bin/env bash
# End to end: every own-*.kvs of the README's table (the first script, the workbooks and bills,
# roofs, windows and members, priorities, planes, 2D, shadows, DIN 277 gross areas) as a new user
# runs them on a drawing of their own: a house
# of other sizes than the sample one (12 x 9 centre-line walls 2.8 high, a third room, a hip roof
# of 35 degrees), each script run with a new registry through the README's
# command line. Each must end with status 0, write the files the README names, answer no prompt
# with a failure message of a plug-in or of the host, and give one figure that the hand
# derivation from the scene below agrees with. A copy whose room point misses the rooms ends with
# status 1 at that point's line.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/own/c/out"
cd "$WORK/own"
cat > my-house.scene <<'SCENE'
units     metres
material  Mauerwerk
material  Dämmung
material  Putz
wallstyle Aussenwand Mauerwerk=Mauerwerk:0.175 Dämmung=Dämmung:0.1 Putz=Putz:0.025
wall    0 0   12 0   0.3 2.8
wall    12 0  12 9   0.3 2.8
wall    12 9  0 9    0.3 2.8
wall    0 9   0 0    0.3 2.8
wall    7 0   7 9    0.1 2.8
wall    7 5   12 5   0.1 2.8
opening 1  4.0 0.9  1.2 1.3
window  1  9.0 0.9  1.26 1.51
window  3  2.0 0.9  1.26 1.51
door    5  3.0 0.0  1.01 2.01
material  Estrich
material  Beton
slabstyle Bodenplatte Estrich=Estrich:0.05 Beton=Beton:0.15
slab    -0.2 0.2   -0.15 -0.15  12.15 -0.15  12.15 9.15  -0.15 9.15
roof    2.8  35 35 35 35   -0.15 -0.15  12.15 -0.15  12.15 9.15  -0.15 9.15
mass box 16 3 0  2 1.5 2.5
displayset Modell from Model
displayset Grundriss from Plan
displayset Ansicht from Model
SCENE
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null

# What a plug-in or the host answers a script line with when it could not do what was asked:
# a point that misses the rooms, a dormer or roof window that cannot be placed, a pick of the
# wrong kind, an empty selection, a value refused, a sample command that found nothing.
FAILURES='keine geschlossene Begrenzung|keine Raumkontur|nicht geschlossen|fehlgeschlagen'
FAILURES+='|konnte nicht erzeugt werden|nicht eingefügt werden|lässt sich .* nicht|weder ein Dach'
FAILURES+='|kein Dach|Nichts gewählt|ungültig|existiert nicht|Invalid|Requires|not of an allowed type|keinen zulässigen Typ'
FAILURES+='|has no display configuration|nothing to draw|Not written|no drawing'
failures() { grep -nE "$FAILURES" "$1" || true; }

# picture_box BMP: "width height minx maxx miny maxy" of the pixels other than the corner's colour
# (rows counted from the bottom, as filed).
picture_box() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
step = bits // 8
stride = (width * step + 3) // 4 * 4
pixel = lambda x, y: data[offset + y * stride + x * step: offset + y * stride + x * step + step]
ground = pixel(0, 0)
drawn = [(x, y) for y in range(abs(height)) for x in range(width) if pixel(x, y) != ground]
xs, ys = [p[0] for p in drawn] or [-1], [p[1] for p in drawn] or [-1]
print(width, abs(height), min(xs), max(xs), min(ys), max(ys))
PY
}

run() {  # run SCRIPT [OPTIONS]: the README's run(), each script with a registry of its own
  local script="$1"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "registry-${script%.kvs}" --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script "$SAMPLES/$script" \
    --transcript "$script.txt" "${@:2}" > "$script.out" 2> "$script.err" ||
    fail "$script ended with status $?: $(cat "$script.err")"
  local found
  found="$(failures "$script.txt")"
  [ -z "$found" ] || fail "$script: a step was answered with a failure message: $found"
}
need() {  # need FILE...: files the README names for the script
  for f in "$@"; do [ -s "$f" ] || fail "no $f was written"; done
}
reopen() {  # reopen DRAWING MODULE COMMAND: prints what a sample command lists of a saved drawing
  printf '@load %s\n%s\n' "$2" "$3" > reopen.kvs
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-reopen --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$1" --script reopen.kvs 2> reopen.err ||
    fail "$1 does not open again: $(cat reopen.err)"
}

# The first script, the workbooks and the bills. The room at 3,4 is the west one: 7 - 0.15 - 0.05
# = 6.80 by 9 - 0.30 = 8.70, 59.16; the one at 8,4 the south-east one: 12 - 7 - 0.05 - 0.15 = 4.80
# by 5 - 0.15 - 0.05 = 4.80, 23.04. The south wall is 12.00 long and 2.80 high: 33.60.
mkdir -p c/out/Gaeb
run own-drawing.kvs
need c/out/my-house.dwg c/out/my-house-preview.bmp
# The host's LIST of what is in the drawing: the scene's six walls, the opening, two windows, the
# door, the slab, the roof and the box, each on its own line.
for kind in "QelDbWall 6" "QelDbOpening 1" "QelDbWindow 2" "QelDbDoor 1" "QelDbSlab 1" "QelDbRoof 1" "QelDbMassElem 1"; do
  [ "$(grep -c "^${kind% *} h:" own-drawing.kvs.out)" = "${kind#* }" ] ||
    fail "LIST does not name ${kind#* } of ${kind% *}: $(grep -c "^${kind% *} h:" own-drawing.kvs.out)"
done
# The room's LIST: 59.16, perimeter 2 (6.80 + 8.70) = 31.00, its walls 2.80 high. No slab closes
# it: the hip roof is its ceiling, its underside 2.80 + s tan 35 above the floor, s the distance
# to the nearest eave line (the outer faces, 12.30 x 9.30; the room x 0.30..7.10, y 0.30..9.00
# from their corner). Its volume is 59.16 x 2.80 + tan 35 x the integral of s over the room, that
# integral the sum over s of the room's part farther than s from every eave: 59.16 for s < 0.30,
# then (7.10 - s)(9.30 - 2s) up to 4.65: 0.30 x 59.16 + [66.03 s - 11.75 s^2 + 2/3 s^3] from 0.30
# to 4.65 = 17.748 + 120.004875 - 18.7695 = 118.983375; volume 165.648 + 0.700208 x 118.983375 =
# 248.961057 -> 248.96.
[ "$(listed_rooms own-drawing.kvs.out)" = '"01" "STANDARD" "Erdgeschoss" 59.16 31.00 2.80 248.96' ] ||
  fail "own-drawing.kvs made no room of 59.16: $(listed_rooms own-drawing.kvs.out)"
run own-din277.kvs --xl-save xl
need xl/DIN277_NGF1.xlsx
for figure in 59.16 23.04; do
  grep -qE "![A-Z]+[0-9]+ = $figure " xl/DIN277_NGF1.txt || fail "the DIN 277 workbook does not hold $figure"
done
run own-living-area.kvs --xl-save xl
need xl/Wohnflaeche_WoFlV1.xlsx
grep -qE '![A-Z]+[0-9]+ = 59.16 ' xl/Wohnflaeche_WoFlV1.txt || fail "the living-area workbook does not hold 59.16"
run own-takeoff.kvs --xl-save xl
need xl/Trelvo_Massen_Bauteile1.xlsx
# The columns found by their heads: the south wall's 33.60 and its 0.175 Mauerwerk, 0.175 x 33.60 = 5.88.
area="$(sed -nE 's/^Wände!([A-Z]+)9 = "Fläche" .*/\1/p' xl/Trelvo_Massen_Bauteile1.txt)"
volume="$(sed -nE 's/^Wände!([A-Z]+)9 = "Volumen" .*/\1/p' xl/Trelvo_Massen_Bauteile1.txt)"
[ -n "$area" ] && [ -n "$volume" ] || fail "the take-off workbook's walls have no area or volume column"
grep -q "^Wände!$area[0-9]* = 33.60 " xl/Trelvo_Massen_Bauteile1.txt && grep -qE "^Wände!$volume[0-9]+ = 5\.880? " xl/Trelvo_Massen_Bauteile1.txt ||
  fail "the take-off workbook does not hold the south wall's 33.60 and its masonry's 5.88"
run own-gaeb-bill.kvs
need c/out/Gaeb/my-house_rmm.p81 c/out/Gaeb/my-house_btm.p81 c/out/Gaeb/my-house_rmm.x81 c/out/Gaeb/my-house_btm.x81
grep -q '\[Menge\]59.160\[end\]' c/out/Gaeb/my-house_rmm.p81 || fail "the room bill does not hold 59.16"

# Roofs. The dormer's base line from (3, 2) to (5, 2) is 2.0 long and stands at the plate height
# plus the insertion height, 2.8 + 0.3 = 3.1, with the gable dormer's standard height 1.00; the roof window (the standard style's 1.10 x 1.10)
# sits in the house roof. The porch roof the script adds runs through the house roof's eave: at
# y = -0.15 it stands 2.4 + (1.5 - 0.85) tan 35 = 2.86 above the eave's 2.80, so both join, and
# converted they leave no roof, only roof slabs.
run own-roofs.kvs
need c/out/my-house-roofs.dwg c/out/my-house-roofs.bmp
read -r w h x0 x1 y0 y1 <<< "$(picture_box c/out/my-house-roofs.bmp)"
[ "$w x $h" = "400 x 300" ] && [ "$x0" -ge 0 ] || fail "the roofs' plan picture is empty or not 400 x 300"
# Where the roofs' picture shows the house, the dormer and the roof window. The picture is fitted
# to what the plan draws (the roof slabs' bodies, which LIST gives, reach higher, not wider).
# Across, the plan runs from the west wall's face x -0.15 to the mass box's east side x 18:
# 18.15 m, the porch and the house well inside 290 / (390 / 18.15) = 13.5 m from south to north,
# so 390 / 18.15 = 21.4876 pixels a metre about x 8.925, column 200 + 21.4876 (x - 8.925), cut to
# a whole pixel: the two faces at 200 -+ 195 = 5 and 395, the margin's 5 pixels from each side.
# Down, the porch slab's south edge y -2.5 to the north face y 9.15: 11.65 x 21.4876 = 250.33
# rows about the middle row 150, 24.835 … 275.165, so rows 24 … 275 (the same two counted from
# the bottom). The picture's top row is the north wall's face y 9.15, each y lying
# 21.4876 (9.15 - y) rows below it. Columns: the house's faces x -0.15 and 12.15 at 5 and 269; the dormer's side walls, 0.24
# thick outside its base line 3…5, at x 2.76, 3.00, 5.00 and 5.24: 67, 72, 115, 120, crossed at
# y 0.5 (up the south face from the base line at y -0.07); the roof window, 1.10 wide, its
# sides at x 3.90 and 5.00 (the picked point): 92 and 115, crossed at y 7.6. The roof slabs'
# height lines start at the floor slab they cover (its top at 0.0), so on this storey, 2.8 high
# at the eaves, both lie on the slabs' own outlines and are not probed apart here.
top=$((299 - y1))
col() { awk -v x="$1" 'BEGIN { printf "%.2f", 200 + 21.4876 * (x - 8.925) }'; }
row() { awk -v t="$top" -v y="$1" 'BEGIN { printf "%.2f", t + 21.4876 * (9.15 - y) }'; }
[ "$x0 $x1 $y0 $y1" = "5 395 24 275" ] || fail "the roofs' picture spans columns $x0…$x1, rows $y0…$y1, not 5…395, 24…275"
points=()
for p in "house's west face:-0.15:4.0" "house's east face:12.15:4.0" "dormer's west wall outside:2.76:0.5" \
  "dormer's west wall inside:3.0:0.5" "dormer's east wall inside:5.0:0.5" "dormer's east wall outside:5.24:0.5" \
  "roof window's west side:3.9:7.6" "roof window's east side:5.0:7.6"; do
  IFS=: read -r what x y <<< "$p"
  points+=("$what:$(col "$x"):$(row "$y"):dark")
done
python3 "$(dirname "$0")/bmp_pixels.py" c/out/my-house-roofs.bmp "${points[@]}" ||
  fail "the roofs' picture does not show the house, its roof slabs, the dormer and the roof window where they are"
# The host's LIST of them: the dormer's base line starts where the roof's top face (0.20 thick,
# so 0.20 / cos 35 = 0.2441 above the plate at the eave y = -0.15) reaches 3.10, at
# y = -0.15 + (3.10 - 3.0441) / tan 35 = -0.07; both stand in the house roof.
roof="$(sed -n 's/^QelDbRoof h:\([0-9A-F]*\) .*/\1/p' own-roofs.kvs.out | head -1)"
listed="$(awk '/^[^ ]/ { on = /^ZevaDb(Dormer|RoofWindow) h:/ } on' own-roofs.kvs.out |
  grep -E '^  (type|roof|base|width|height|style) ' | sed "s/h:$roof\$/h:R/" | paste -sd'|')"
[ "$listed" = '  type "Satteldachgaube"|  roof h:R|  base (3.00, -0.07, 3.10)|  width 2.00|  height 1.00|  style "Standard"|  roof h:R|  width 1.10|  height 1.10' ] ||
  fail "the dormer and roof window listed: $listed"
"$PRODUCT/Bin/kvdump" c/out/my-house-roofs.dwg > roofs.dump
! grep -qE '^object [0-9A-F]+ QelDbRoof owner' roofs.dump || fail "a roof is left after the conversion"
grep -qE '^object [0-9A-F]+ QelDbRoofSlab owner' roofs.dump || fail "the conversion left no roof slab"

# Windows and members. The scene's two windows are listed, the new assembly has the style made in
# the dialog and is anchored in the south wall, at whose opening it was added; the column read back from the saved drawing has the new style and stands between
# the standard planes 0.00 and 3.00: 3.0 high.
run own-windows.kvs
need c/out/my-house-windows.dwg
# The host's LIST: the two windows, and the assembly with the new style's name.
[ "$(grep -c '^QelDbWindow h:[0-9A-F]* ' own-windows.kvs.out)" = 2 ] || fail "not the scene's two windows listed"
sed -n '/^QelDbWindowAssembly h:/,/^[A-Za-z]/p' own-windows.kvs.out | grep -qxF '  style "Dreiteilig"' ||
  fail "no assembly of the style Dreiteilig: $(grep -A3 '^QelDbWindowAssembly' own-windows.kvs.out)"
"$PRODUCT/Bin/kvdump" c/out/my-house-windows.dwg > windows.dump
assembly="$(sed -n 's/^object \([0-9A-F]*\) QelDbWindowAssembly owner=.*/\1/p' windows.dump)"
[ -n "$assembly" ] && grep -qE "^object [0-9A-F]+ QelDbAnchorOpeningToWall owner=$assembly\$" windows.dump ||
  fail "the assembly read back is not anchored in the wall"
reopen c/out/my-house-windows.dwg KvDemoPartRecords PARTRECORDS > members.txt
python3 - members.txt <<'PY' || fail "the column read back is not the new style's, 3.0 high: $(cat members.txt)"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
member = re.search(r"^Member h:\w+\n((?:  .*\n)+)", text, re.M).group(1)
assert "  kind column\n" in member and "  styleName Stuetze 24\n" in member, member
assert "  height 3.000\n" in member, member
PY

# Priorities. The six walls of the style "Aussenwand" take the priority 300; the plan is drawn
# in the 1:50 plan set. The walls and the slab span the slab's 12.30 x 9.30; the host's picture of
# 400 x 300 pixels keeps 5 pixels free on each side: min(390 / 12.30, 290 / 9.30) = 290 / 9.30 =
# 31.18 pixels a metre, so the plan is 12.30 x 31.18 = 383.5 pixels wide, centred on column 200:
# from 200 - 191.8 = 8.2 to 391.8, the whole pixels 8 to 391: read back from the picture's pixels.
run own-priorities.kvs
need c/out/my-house-priorities.bmp c/out/my-house-priorities.dwg
grep -q '^Display configuration TRELVO DIN 1-50, plan set Grundriss 1-50$' own-priorities.kvs.out ||
  fail "the drawing is not switched to the 1:50 plan"
[ "$(grep -c '^Wall h:[0-9A-F]*: priority 300$' own-priorities.kvs.out)" = 6 ] || fail "not six walls of priority 300"
python3 - c/out/my-house-priorities.bmp <<'PY' || fail "the plan picture is not 384 pixels wide from 8"
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
step = bits // 8
stride = (width * step + 3) // 4 * 4
rows = abs(height)
pixel = lambda x, y: data[offset + y * stride + x * step: offset + y * stride + x * step + step]
ground = pixel(0, 0)
xs = [x for y in range(rows) for x in range(width) if pixel(x, y) != ground]
assert xs, "the picture is empty"
assert (width, rows) == (400, 300), (width, rows)
assert (min(xs), max(xs)) == (8, 391), (min(xs), max(xs))
PY
# The whole plan as the 1:50 plan set draws it, in a picture of its own: every object, the mass
# box (16…18, 3…4.5) beside the house included, spans x -0.15…18 and y -0.15…9.15, 18.15 x 9.30.
# In 400 x 300 pixels with 5 free on each side: min(390 / 18.15, 290 / 9.30) = 21.49 pixels a
# metre, 18.15 x 21.49 = 390 pixels wide from 5 to 395 and 9.30 x 21.49 = 200 high, centred from
# (300 - 200) / 2 = 50 to 250; the roof's hips cross the house's inside, which the walls alone
# leave empty.
need c/out/my-house-plan-1-50.bmp
cmp -s c/out/my-house-plan-1-50.bmp c/out/my-house-priorities.bmp && fail "the 1:50 plan picture is the plain preview"
python3 - c/out/my-house-plan-1-50.bmp <<'PY' || fail "the 1:50 plan picture does not show the whole plan"
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
step = bits // 8
stride = (width * step + 3) // 4 * 4
rows = abs(height)
pixel = lambda x, y: data[offset + y * stride + x * step: offset + y * stride + x * step + step]
ground = pixel(0, 0)
drawn = [(x, y) for y in range(rows) for x in range(width) if pixel(x, y) != ground]
xs, ys = [p[0] for p in drawn], [p[1] for p in drawn]
assert (width, rows) == (400, 300), (width, rows)
assert abs(min(xs) - 5) <= 1 and abs(max(xs) - 395) <= 1, (min(xs), max(xs))
assert abs(min(ys) - 50) <= 1 and abs(max(ys) - 250) <= 1, (min(ys), max(ys))
# A hip from the south-west corner (0, 0) towards the ridge: (3, 3) is 4.5 m left of the middle
# wall at x 7; in pixels x = 5 + (3 + 0.15) * 21.49 = 73, y (rows from the bottom) = 50 +
# (3 + 0.15) * 21.49 = 118.
assert any(pixel(x, y) != ground for x in range(71, 76) for y in range(116, 121)), "no hip at (3, 3)"
# What the plan draws besides lines, at column 200 + 21.4876 (x - 8.925) and row 150 + 21.4876
# (y - 4.5) about the plan's middle (8.925, 4.5), to a pixel:
at = lambda x, y: (round(200 + 21.4876 * (x - 8.925)), round(150 + 21.4876 * (y - 4.5)))
near = lambda p: any(pixel(p[0] + dx, p[1] + dy) != ground for dx in (-1, 0, 1) for dy in (-1, 0, 1))
# - the door in the inner wall (7,0)-(7,9) at 3.0, 1.01 wide, frames 0.05: the leaf of 0.91 hinges
#   at (6.95, 3.05) and swings west; its arc's middle at 45 degrees is (6.95 - 0.91 sin 45, 3.05 +
#   0.91 cos 45) = (6.3065, 3.6935), column 144, row 133;
assert near(at(6.3065, 3.6935)), "no door swing at %s" % (at(6.3065, 3.6935),)
# - the opening of the south wall, 4.0 to 5.2 along it across the wall's 0.3, filled (its hatch
#   is SOLID): (4.6, 0) at column 107, row 53 and the pixels two around it;
x, y = at(4.6, 0.0)
assert all(pixel(x + dx, y + dy) != ground for dx in (-2, 0, 2) for dy in (-2, 0, 2)), "the opening is not filled"
# - the roof's hatch over the house, ANSI31 at scale 1: lines at 45 degrees through the origin
#   3.175 apart, x - y = k 3.175 sqrt 2 = 4.490 k; k = 1 passes (6.0, 1.51), column 137, row 86,
#   and halfway to the next, on x - y = 2.245, (5.0, 2.755) at column 116, row 99 lies no line.
assert near(at(6.0, 1.51)), "no hatch line at %s" % (at(6.0, 1.51),)
assert not near(at(5.0, 2.755)), "a line between the hatch's lines at %s" % (at(5.0, 2.755),)
PY

# Planes. Beside the standard planes 0.00 and 3.00 a third one at 2.50 becomes the upper
# standard plane and the scene's six walls are connected: each stands on the lower plane 0.00 and
# is 2.50 high, read back from the saved drawing.
run own-planes.kvs
need c/out/my-house-planes.dwg
# The script's own LIST of the walls, before the dialog and after: 2.80 high as the scene makes
# them, then 2.50, each still on 0.00.
[ "$(grep -c '^  height 2.80$' own-planes.kvs.out) $(grep -c '^  height 2.50$' own-planes.kvs.out)" = "6 6" ] ||
  fail "the walls are not listed 2.80 and then 2.50 high: $(grep '^  height' own-planes.kvs.out | tr '\n' ' ')"
[ "$(grep -cE '^  start \([0-9.-]+, [0-9.-]+, 0\.00\)$' own-planes.kvs.out)" = 12 ] ||
  fail "not every wall listed on 0.00: $(grep '^  start' own-planes.kvs.out | tr '\n' ' ')"
reopen c/out/my-house-planes.dwg KvDemoPlanesUi PLANESSHOW > planes.txt
grep -q '^plane 3: 2.50 "" top$' planes.txt && grep -q '^plane 2: 3.00 ""$' planes.txt ||
  fail "the saved drawing has no new upper plane at 2.50: $(cat planes.txt)"
[ "$(grep -c '^wall h:[0-9A-F]*: z 0.00, height 2.50, connected$' planes.txt)" = 6 ] ||
  fail "not six walls connected 2.50 high: $(cat planes.txt)"

# 2D. The conversion takes the scene's thirteen building objects (six walls, an opening, two
# windows, a door, the slab, the roof, the box): twelve draw in plan and are converted, the
# opening (its wall draws the gap) draws nothing and is named apart; the DXF holds plain 2D
# objects only. The detail
# becomes a drawing of its own beside my-house.dwg, and the plan keeps its marker.
run own-2d.kvs
need c/out/my-house-2d.dxf "Detail 01.dwg" c/out/my-house-detail.dwg
# The detail as saved in its own drawing: the block "Detail 01" placed once at the origin, its
# entities in detail coordinates, world + (1, 1) (the window (-1, -1)-(3, 3) goes to (0, 0)-(4, 4)),
# each once. By hand: the south wall (0,0)-(12,0) and the west wall (0,9)-(0,0), 0.30 on their
# centre lines with the outside on their right, have the plies masonry 0.175, insulation 0.1,
# plaster 0.025 from inside out: faces at world 0.15, -0.025, -0.125, -0.15, in the detail 1.15,
# 0.975, 0.875, 0.85 (y for the south wall, x for the west wall), each running from the mitre
# x = y to the window's edge at 4: eight face lines, and one hatch per ply and wall. The hip roof
# of equal slopes starts at the eave corner, world (-0.15, -0.15), and runs on x = y: the line
# (0.85, 0.85)-(4, 4). The slab and the roof share the outline (-0.15, -0.15)-(12.15, 9.15):
# their whole-area hatches are the window's part, (0.85, 0.85)-(4, 4), once each. The detail's
# frame (0, 0)-(4, 4) and its label make 8 + 9 + 2 = 19 entities. The openings, the inner walls
# and the box lie outside the window. A line or hatch left in world coordinates would have a
# corner at -0.15 or 3; one written twice would repeat its row.
"$PRODUCT/Bin/kvdump" "Detail 01.dwg" > detail01.dump || fail "Detail 01.dwg does not read"
python3 - detail01.dump <<'PY' || fail "the detail in Detail 01.dwg is not the window's entities moved by (1, 1) once each"
import re, sys
dump = open(sys.argv[1], encoding="utf-8").read().splitlines()
objects = []  # (handle, class, owner, fields)
for i, line in enumerate(dump):
    m = re.match(r"^object ([0-9A-F]+) (\w+) owner=([0-9A-F]+)$", line)
    if m and i + 1 < len(dump):
        objects.append((m.group(1), m.group(2), m.group(3), dump[i + 1]))
block = [h for h, cls, _, f in objects if cls == "KvDbBlockTableRecord" and f.startswith('  fields s:"Detail 01" ')]
model = [h for h, cls, _, f in objects if cls == "KvDbBlockTableRecord" and f.startswith('  fields s:"*Model_Space" ')]
assert len(block) == 1 and len(model) == 1, (block, model)
refs = [f for _, cls, owner, f in objects if cls == "KvDbBlockReference" and owner == model[0]]
assert len(refs) == 1 and (" hp:%s p3:0,0,0 " % block[0]) in refs[0], refs
inside = [(cls, f) for _, cls, owner, f in objects if owner == block[0]]
kinds = sorted(cls for cls, _ in inside)
assert kinds == ["KvDbHatch"] * 8 + ["KvDbLine"] * 9 + ["KvDbPolyline", "KvDbText"], kinds
def rounded(text):
    x, y = text.split(",")[:2]
    return "%.3f,%.3f" % (float(x) + 0.0, float(y) + 0.0)
lines = sorted(" ".join(sorted(rounded(p) for p in re.findall(r" p3:(\S+)", f))) for cls, f in inside if cls == "KvDbLine")
hatches = sorted(" ".join(sorted(set(rounded(p) for p in re.findall(r" p2:(\S+)", f)))) for cls, f in inside
                 if cls == "KvDbHatch")
want_lines = sorted([
    "0.850,0.850 4.000,0.850", "0.875,0.875 4.000,0.875", "0.975,0.975 4.000,0.975", "1.150,1.150 4.000,1.150",
    "0.850,0.850 0.850,4.000", "0.875,0.875 0.875,4.000", "0.975,0.975 0.975,4.000", "1.150,1.150 1.150,4.000",
    "0.850,0.850 4.000,4.000"])
want_hatches = sorted([
    "0.850,0.850 0.850,4.000 0.875,0.875 0.875,4.000", "0.875,0.875 0.875,4.000 0.975,0.975 0.975,4.000",
    "0.975,0.975 0.975,4.000 1.150,1.150 1.150,4.000", "0.850,0.850 0.875,0.875 4.000,0.850 4.000,0.875",
    "0.875,0.875 0.975,0.975 4.000,0.875 4.000,0.975", "0.975,0.975 1.150,1.150 4.000,0.975 4.000,1.150",
    "0.850,0.850 0.850,4.000 4.000,0.850 4.000,4.000", "0.850,0.850 0.850,4.000 4.000,0.850 4.000,4.000"])
assert lines == want_lines, lines
assert hatches == want_hatches, hatches
PY
# The 2D conversion's DXF drawing, opened and drawn: the same plan as the 1:50 picture, 18.15 x
# 9.30 m with the mass box, 21.49 pixels a metre, 5…395 x 50…250.
need c/out/my-house-2d.bmp
read -r w h x0 x1 y0 y1 <<< "$(picture_box c/out/my-house-2d.bmp)"
[ "$w x $h" = "400 x 300" ] && [ $((x0 - 5)) -ge -1 ] && [ $((x0 - 5)) -le 1 ] && [ $((x1 - 395)) -ge -1 ] &&
  [ $((x1 - 395)) -le 1 ] && [ $((y0 - 50)) -ge -1 ] && [ $((y0 - 50)) -le 1 ] && [ $((y1 - 250)) -ge -1 ] &&
  [ $((y1 - 250)) -le 1 ] || fail "the 2D drawing's picture spans $x0…$x1 x $y0…$y1, not 5…395 x 50…250"
grep -q '^12 Objekte umgewandelt\.$' own-2d.kvs.out &&
  grep -q '^1 Objekte ohne Darstellung in dieser Ansicht nicht umgewandelt: QelDbOpening 1\.$' own-2d.kvs.out ||
  fail "not the 12 drawn building objects converted and the opening named: $(grep umgewandelt own-2d.kvs.out)"
python3 - c/out/my-house-2d.dxf <<'PY' || fail "the DXF drawing holds other objects than plain 2D ones"
import sys
lines = [line.rstrip("\r\n") for line in open(sys.argv[1], encoding="utf-8", errors="replace")]
pairs = list(zip(lines[0::2], lines[1::2]))
start = pairs.index(("  2", "ENTITIES"))
kinds = set()
for code, value in pairs[start + 1:]:
    if (code, value) == ("  0", "ENDSEC"):
        break
    if code == "  0":
        kinds.add(value)
assert kinds and kinds <= {"LINE", "LWPOLYLINE", "ARC", "CIRCLE", "HATCH", "TEXT", "MTEXT", "INSERT", "SOLID"}, kinds
PY
# The same script again on the same folder and registry: the stored format is known now (no
# warning), the DXF of the first run is replaced after the question, which the script answers
# Yes; the detail, whose name is taken, becomes "Detail 01_1.dwg" beside the first.
touch -d '2001-01-01' c/out/my-house-2d.dxf
run own-2d.kvs
grep -qxF '[ui] message box "Die Zieldatei besteht bereits. Ersetzen?" answered Ja' own-2d.kvs.out ||
  fail "the second run did not replace the DXF: $(grep -F '[ui]' own-2d.kvs.out)"
! grep -qF 'Ausgabeformat ist unbekannt' own-2d.kvs.out || fail "the second run warned of the stored format"
[ "$(stat -c %Y c/out/my-house-2d.dxf)" -gt "$(date -d '2001-01-02' +%s)" ] || fail "the DXF was not written again"
grep -q '^12 Objekte umgewandelt\.$' own-2d.kvs.out || fail "the second run converted $(grep umgewandelt own-2d.kvs.out)"
need "Detail 01.dwg" "Detail 01_1.dwg"

# Shadows. The sun at 45 degrees north at noon of 22 March, day 81 (declination 23.45 sin(2 pi
# (284 + 81) / 365) = 0), stands 90 - 45 = 45 degrees above the south: towards it (0, -0.7071,
# 0.7071). The box 2.0 x 1.5 x 2.5 at (16, 3) throws its footprint plus its height northwards onto
# the ground, x 16 to 18 and y 3 to 4.5 + 2.5 = 7.0, an area of 2.0 x 4.0 = 8.0, read back from the
# hatch of the saved drawing.
run own-shadows.kvs
need c/out/my-house-shadows.dwg c/out/my-house-shadows.bmp
# The plan with its shadows: the sun 45 degrees above the south throws each point its height to
# the north. The farthest is the top of the roof's north eave (y 9.15), the face 0.2 thick across
# its slope standing 0.2 / cos 35 = 0.244155 over the plate: 2.8 + 0.244155 = 3.044155 high, its
# shadow at 9.15 + 3.044155 = 12.194155; a point d inside the north face's top is 3.044155 +
# d tan 35 high, its shadow at 12.194155 - 0.3 d. So the plan spans x -0.15…18 (the mass box) and
# y -0.15…12.194155, 18.15 x 12.344155 m: min(390 / 18.15, 290 / 12.344155) = 21.4876 pixels a
# metre, 390 wide from 5 to 395, 12.344155 x 21.4876 = 265.25 high from (300 - 265.25) / 2 =
# 17.4 to 282.6.
read -r w h x0 x1 y0 y1 <<< "$(picture_box c/out/my-house-shadows.bmp)"
[ "$w x $h" = "400 x 300" ] && [ $((x0 - 5)) -ge -1 ] && [ $((x0 - 5)) -le 1 ] && [ $((x1 - 395)) -ge -1 ] &&
  [ $((x1 - 395)) -le 1 ] && [ $((y0 - 17)) -ge -1 ] && [ $((y0 - 17)) -le 1 ] && [ $((y1 - 282)) -ge -1 ] &&
  [ $((y1 - 282)) -le 1 ] || fail "the plan picture with shadows spans $x0…$x1 x $y0…$y1, not 5…395 x 17…282"
# Inside the box's shadow north of the box, (17, 6.0), the shadow is filled in its hatch's tone
# (by layer: black three quarters of the way to white, 191); north of it, (17, 8.0), the ground is
# lit and white. column = 5 + (x + 0.15) 21.4876, row = 20 + (11.95 - y) 21.4876.
python3 "$(dirname "$0")/bmp_pixels.py" c/out/my-house-shadows.bmp "the box's shadow:373.51:147.85:191,191,191" \
  "north of the box's shadow:373.51:104.88:255,255,255" || fail "the box's shadow is not filled in the picture"
grep -q 'towards the sun (-0.0000, -0.7071, 0.7071)$' own-shadows.kvs.out || fail "the sun is not 45 degrees above the south"
# The host's LIST of the shadow: its block, the light it was cast in (the sun above) and its hatches.
sed -n '/^KvDbBlockReference h:/,$p' own-shadows.kvs.out | grep -qxF '  block "Schatten1" at (0.00, 0.00, 0.00)' &&
  grep -qxF '  description "Fernlicht aus der Richtung (0.00, -0.71, 0.71)"' own-shadows.kvs.out &&
  grep -qE '^  hatches [0-9]+, area [0-9.]+$' own-shadows.kvs.out || fail "no shadow block listed"
"$PRODUCT/Bin/kvdump" c/out/my-house-shadows.dwg > shadows.dump
python3 - shadows.dump <<'PY' || fail "the box's shadow on the ground is not 2.0 x 4.0 = 8.0"
import sys
found = []
for line in open(sys.argv[1], encoding="utf-8"):
    if "KvDbHatch" in line or "v3:0,0,1 " not in line or 's:"ANSI37"' not in line:
        continue
    words = line.split()
    for i, word in enumerate(words):
        if word != "i32:3" or not words[i + 1].startswith("u32:"):
            continue
        count, points = int(words[i + 1][4:]), []
        for item in words[i + 2:]:
            if len(points) == count:
                break
            if item.startswith("p2:"):
                points.append(tuple(map(float, item[3:].split(","))))
        area = abs(sum(points[k][0] * points[k - 1][1] - points[k - 1][0] * points[k][1] for k in range(count))) / 2
        found.append((min(p[0] for p in points), max(p[0] for p in points), min(p[1] for p in points),
                      max(p[1] for p in points), round(area, 4)))
assert (16.0, 18.0, 3.0, 7.0, 8.0) in found, found
PY

# DIN 277 gross areas and volume. BGF: the outer faces of the outer walls, 12.30 x 9.30 = 114.39;
# KGF: the walls, 114.39 - 11.70 x 8.70 = 12.60 outer walls, 0.10 x 8.70 = 0.87 and 0.10 x 4.80 =
# 0.48 inner walls, 13.95; NGF 114.39 - 13.95 = 100.44; BRI 114.39 x 3.00 = 343.17.
run own-din277-gross.kvs --xl-save xl
need xl/DIN277_2016_BGF1.xlsx xl/DIN277_2016_BRI1.xlsx
# The host's LIST of the floor area and of the gross volume: BGF the outer faces' 12.30 x 9.30 =
# 114.39, KGF the walls' 13.95, NRF by difference 100.44; the gross volume 114.39 x 3.00 = 343.17.
listed="$(awk '/^[^ ]/ { on = /^(ZevaDbFloorArea|QelDbMassGroup) h:/ } on && /^  [a-z]/ && !/^  extents /' \
  own-din277-gross.kvs.out | paste -sd'|')"
[ "$listed" = '  gross floor area 114.39|  construction floor area 13.95|  net floor area 100.44|  volume 343.17' ] ||
  fail "the floor area and gross volume listed: $listed"
for figure in 114.39 13.95 100.44; do
  grep -qE "^Brutto-Grundfläche![A-Z]+[0-9]+ = $figure " xl/DIN277_2016_BGF1.txt || fail "the BGF form does not hold $figure"
done
grep -qE '^Brutto-Rauminhalt![A-Z]+[0-9]+ = 343.17 ' xl/DIN277_2016_BRI1.txt || fail "the gross-volume form does not hold 343.17"
# The same without rooms: the floor area drawn on the Erdgeschoss is that story's. Both forms,
# read back from the .xlsx: the story's rows add up to its totals row, column by column (NRF
# derived 100.44, KGF 13.95, BGF 114.39), and the KGF rows list every wall the total takes: the
# outer walls 12.00 x 0.30 = 3.60 and 9.00 x 0.30 = 2.70 twice (12.60), the inner ones 0.87, 0.48.
python3 - "$SAMPLES/own-din277-gross.kvs" no-rooms.kvs <<'PY'
import sys
script = open(sys.argv[1], encoding="utf-8").read()
assert "ZEVA_AREA_ROOM\n3,4\n8,4\n\n" in script, "own-din277-gross.kvs makes its rooms otherwise"
open(sys.argv[2], "w", encoding="utf-8").write(script.replace("ZEVA_AREA_ROOM\n3,4\n8,4\n\n", ""))
PY
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-no-rooms --drive C=c \
  --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script no-rooms.kvs \
  --transcript no-rooms.txt --xl-save xl-no-rooms > no-rooms.out 2> no-rooms.err ||
  fail "the DIN 277 gross areas without rooms ended with status $?: $(cat no-rooms.err)"
! grep -q '^ZEVA_AREA_ROOM' no-rooms.kvs || fail "no-rooms.kvs still makes rooms"
python3 - xl/DIN277_2016_BGF1.xlsx xl-no-rooms/DIN277_2016_BGF1.xlsx <<'PY' || fail "the BGF form's rows do not add up to its totals"
import re, sys, zipfile
from xml.etree import ElementTree as ET
m = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
for path in sys.argv[1:]:
    book = zipfile.ZipFile(path)
    shared = ["".join(t.text or "" for t in si.iter(m + "t")) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall(m + "si")]
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))}
    sheet = next(s for s in ET.fromstring(book.read("xl/workbook.xml")).iter(m + "sheet") if s.get("name") == "Brutto-Grundfläche")
    target = rels[sheet.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")]
    cells = {}
    for c in ET.fromstring(book.read("xl/" + target.lstrip("/").replace("xl/", "", 1))).iter(m + "c"):
        v = c.find(m + "v")
        col, row = re.match(r"([A-Z]+)(\d+)", c.get("r")).groups()
        if v is not None: cells[(col, int(row))] = shared[int(v.text)] if c.get("t") == "s" else float(v.text)
    head = next(r for (col, r), v in cells.items() if col == "A" and v == "Erdgeschoss")
    end = next(r for (col, r), v in cells.items() if col == "A" and v == "Erdgeschoss Summe")
    for col, total in (("F", 100.44), ("I", 13.95), ("L", 114.39)):
        rows = [cells.get((col, r), 0.0) for r in range(head + 1, end)]
        assert abs(sum(rows) - cells[(col, end + 1)]) < 1e-9 and abs(cells[(col, end + 1)] - total) < 1e-9, (path, col, rows, cells[(col, end + 1)])
    walls = sorted(round(cells[("I", r)], 2) for r in range(head + 1, end) if str(cells.get(("B", r), "")).startswith("KGF-"))
    assert walls == [0.48, 0.87, 2.7, 2.7, 3.6, 3.6], (path, walls)
PY

# A room point that misses the rooms: the plug-in answers with its own message and asks again;
# the run ends there with status 1, naming the line of that point and the refusal, and the
# drawing given stays as it was.
sed 's/^3,4$/30,4/' "$SAMPLES/own-din277-gross.kvs" > missed.kvs
line="$(grep -n '^30,4$' missed.kvs | cut -d: -f1)"
[ -n "$line" ] || fail "own-din277-gross.kvs has no room point 3,4 to move"
cp my-house.dwg my-house.before
rc=0
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry-missed --drive C=c \
  --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script missed.kvs \
  --transcript missed.txt > missed.out 2> missed.err || rc=$?
[ "$rc" = 1 ] || fail "the missed room point ended the run with status $rc: $(cat missed.err)"
grep -qx 'An dieser Stelle wurde keine geschlossene Begrenzung gefunden.' missed.txt ||
  fail "the missed room point is not answered with the plug-in's message"
grep -qF "missed.kvs:$line: command ZEVA_AREA_ROOM refused the answer \"30,4\" to " missed.err ||
  fail "the error does not name line $line and its answer: $(cat missed.err)"
grep -qF ': An dieser Stelle wurde keine geschlossene Begrenzung gefunden.' missed.err ||
  fail "the error does not name the refusal: $(cat missed.err)"
cmp -s my-house.dwg my-house.before || fail "the missed room point changed the drawing"
echo "own families: ok"
