#!/usr/bin/env bash
# End to end: the 1:50 plan picture own-priorities.kvs writes (c/out/my-house-plan-1-50.bmp), read
# back pixel by pixel on a house of known figures off the origin, run as the README runs the
# script: the drawing opened with korvex --open, a registry of its own.
#
# The house: walls 0.30 on the centre lines (40, 25)-(48, 31), 2.80 high, a window 1.26 wide at
# 2.0 in the south wall, a door 1.01 wide at 3.0 in the north wall (which runs west from (48, 31)),
# a slab under the walls' outer faces, and a hip roof of 30 degrees on every side, plate 2.80,
# eaves 0.50 outside the walls' outer faces: (39.35, 24.35)-(48.65, 31.65), 9.30 x 7.30. Two rows:
# "standard", the roof without a German record, drawn with its standard plan (the eaves, its
# hatch and the faces' edges), and "german", the roof given its German representation (below).
# Its hips run at 45 degrees from the eave corners to the ridge (43, 28)-(45, 28), 7.30 / 2
# = 3.65 in from each eave.
#
# The picture's view: BMPOUT fits what it draws, here the roof's eaves, into 400 x 300 pixels with
# 5 free on each side: s = min(390 / 9.30, 290 / 7.30) = 290 / 7.30 = 39.72603 pixels a metre about
# the middle (44, 28), so a point (x, y) lies at column 200 + s (x - 44) and row 150 - s (y - 28)
# counted from the top, cut to whole pixels: the eaves on columns 15.27 and 384.73, rows 5 and 295.
#
# The roof's hatch (ANSI31 at scale 1) lays lines at 45 degrees through the world's origin, 3.175
# apart: x - y = 4.490 k (k = 2, 3, 4, 5: 8.98, 13.47, 17.96, 22.45). Every point sampled on a line
# lies at least 0.15 m (6 pixels) off those and off every other line, so a hatch line crossing
# there cannot stand in for the line looked for:
# - each eave at three points, over 13 pixels along it about each;
# - the ridge at 43.5, 44.0 and 44.5;
# - each hip at 0.3, 0.5 and 0.75 of its way from its eave corner to the ridge's end, e.g. the
#   south-west one (39.35, 24.35) + t (3.65, 3.65);
# - the door's swing: the leaf of 1.01 - 2 x 0.05 (the frames) = 0.91 hinges at the inner edge of
#   the east jamb, x 45 - 0.05 = 44.95, on the frame's face towards the room, the frame 0.10 deep
#   about the wall's middle 31.0: y 30.95; the arc's middle at 45 degrees is (44.95 - 0.91 sin 45,
#   30.95 - 0.91 cos 45) = (44.3065, 30.3065), column 212, row 58;
# - the window's glass line on the south wall's middle y 25.0, at (42.63, 25.0);
# - no pixel painted in the middle of the south and the north roof faces over the room, where
#   nothing stands: (43.1, 26.9) and (44.0, 29.6) and the pixels two about each, each at least
#   0.5 m (20 pixels) off every line.
# The walls and slabs alone (the plain preview, the first picture of the script) have no ridge, no
# hips and no swing, so each of those points fails there; the standard row has neither cut lines
# nor hatched strips, so the german row fails where its roof is drawn with the standard plan.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/out"
cat > "$WORK/house.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Dämmung
material  Putz
wallstyle Aussenwand Mauerwerk=Mauerwerk:0.175 Dämmung=Dämmung:0.1 Putz=Putz:0.025
wall    40 25   48 25   0.3 2.8
wall    48 25   48 31   0.3 2.8
wall    48 31   40 31   0.3 2.8
wall    40 31   40 25   0.3 2.8
window  1  2.0 0.9  1.26 1.51
door    3  3.0 0.0  1.01 2.01
material  Estrich
material  Beton
slabstyle Bodenplatte Estrich=Estrich:0.05 Beton=Beton:0.15
slab    -0.2 0.2   39.85 24.85  48.15 24.85  48.15 31.15  39.85 31.15
roof    2.8  30 30 30 30   39.35 24.35  48.65 24.35  48.65 31.65  39.35 31.65
displayset Modell from Model
displayset Grundriss from Plan
displayset Ansicht from Model
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/house.scene" "$WORK/my-house.dwg" > /dev/null
# The same house once more with the roof given its German representation by the roof module's
# command ("Dachdarstellung", cut 3.00 above the slab's top 0.00, the objects under the roof
# chosen), saved, and own-priorities.kvs run on it as before (the script loads the roof module,
# without which such a roof keeps its standard plan). The cut lies 3.00 - 2.80 = 0.20 above the plate, 0.20 / tan 30 =
# 0.34641 inside each eave: x 39.69641 and 48.30359, y 24.69641 and 31.30359 (rows 281 and 18,
# columns 29 and 370). The strip between eave and cut is hatched, ANSI31 at scale 0.05 turned
# to its eave: lines across the strip 3.175 x 0.05 = 0.15875 apart, 6.31 pixels; above the cut
# the roof keeps the hatch and the faces' lines of its standard plan.
cat > "$WORK/german.kvs" <<'KVS'
@load ZevaPrioritiesDb
@load ZevaPrioritiesUi
@load KvDemoPrioritiesUi
@load ZevaRoofDb
@load ZevaRoofUi
DISPLAYCONFIG
TRELVO DIN 1-50
@dialog ZevaRoofUi:1018 { set 1022 "3.0"; click 1078; ok }
ZEVA_ROOFREP
@select class:QelDbRoof

@select all

@saveas C:\german.dwg
KVS

# Each run takes a registry of its own, as the README runs a script: what a module loaded in an
# earlier run left in the registry is not there for the next.
picture() {  # picture DRAWING ROW: own-priorities.kvs on DRAWING, its 1:50 picture kept as ROW.bmp
  rm -f "$WORK/c/out/my-house-plan-1-50.bmp"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry-$2" --drive "C=$WORK/c" \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$1" --script "$SAMPLES/own-priorities.kvs" \
    > "$WORK/$2.out" 2> "$WORK/$2.err" || fail "$2: own-priorities.kvs ended with status $?: $(cat "$WORK/$2.err")"
  grep -qxF 'Bitmap of 8 object(s), 400 x 300 pixels, written: C:\out\my-house-plan-1-50.bmp' "$WORK/$2.out" ||
    fail "$2: the 1:50 plan picture was not written of the 8 objects: $(grep 'my-house-plan-1-50' "$WORK/$2.out")"
  mv "$WORK/c/out/my-house-plan-1-50.bmp" "$WORK/$2.bmp"
}
picture "$WORK/my-house.dwg" standard
korvex --load ZevaBaseDb --open "$WORK/my-house.dwg" --script "$WORK/german.kvs" > "$WORK/german.out" 2> "$WORK/german.err" ||
  fail "the roof's German representation was not given: $(cat "$WORK/german.err")"
picture "$WORK/c/german.dwg" german

for row in standard german; do
  python3 - "$WORK/$row.bmp" "$(dirname "$0")" "$row" <<'PY' || fail "$row: the 1:50 plan picture differs"
import sys
sys.path.insert(0, sys.argv[2])
import bmp_pixels

width, height, pixel = bmp_pixels.reader(sys.argv[1])
assert (width, height) == (400, 300), (width, height)
s = 290 / 7.30
at = lambda x, y: (int(200 + s * (x - 44)), int(150 - s * (y - 28)))
luma = lambda p: (299 * p[0] + 587 * p[1] + 114 * p[2]) // 1000
dark = lambda c, r: luma(pixel(c, r)) < 128
inked = lambda c, r: any(dark(c + dx, r + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))

lines = {
    "south eave": [(40.5, 24.35), (44.5, 24.35), (47.5, 24.35)],
    "north eave": [(41.0, 31.65), (44.0, 31.65), (47.5, 31.65)],
    "west eave": [(39.35, 25.5), (39.35, 28.0), (39.35, 30.8)],
    "east eave": [(48.65, 25.5), (48.65, 28.0), (48.65, 31.2)],
    "ridge": [(43.5, 28.0), (44.0, 28.0), (44.5, 28.0)],
    "door swing": [(44.3065, 30.3065)],
    "window glass": [(42.63, 25.0)],
}
for name, (x0, y0) in {"south-west": (39.35, 24.35), "south-east": (48.65, 24.35),
                       "north-east": (48.65, 31.65), "north-west": (39.35, 31.65)}.items():
    x1, y1 = (43.0 if x0 < 44 else 45.0), 28.0
    lines[name + " hip"] = [(x0 + t * (x1 - x0), y0 + t * (y1 - y0)) for t in (0.3, 0.5, 0.75)]
# An eave is read over 13 pixels along it about each point: the strip's hatch lines, which end on
# it, would ink only two or three of them.
along = lambda name, c, r: [(c + i, r) if name in ("south eave", "north eave") else (c, r + i) for i in range(-6, 7)]
run = lambda name, p: along(name, *at(*p)) if name.endswith("eave") else [at(*p)]
bad = [f"{name}: no line at {p} {at(*p)}" for name, points in lines.items() for p in points
       if not all(inked(*q) for q in run(name, p))]
for p in ((43.1, 26.9), (44.0, 29.6)):
    c, r = at(*p)
    painted = [(c + dx, r + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2) if pixel(c + dx, r + dy) != (255, 255, 255)]
    if painted:
        bad.append(f"the roof face over the room is painted about {p}: {painted}")

# Each side's cut line over 13 pixels (two hatch spacings) about the side's middle: every pixel
# of the run inked (the strip's hatch lines meeting it alone ink two or three of them); and the
# strip's middle, 0.17321 inside the eave, over 40 pixels about the side's middle: a dark pixel
# in every 7 on end (a hatch line every 6.31 pixels).
c0, r0 = at(44.0, 24.69641)
_, r1 = at(44.0, 31.30359)
c2, r2 = at(39.69641, 28.0)
c3, _ = at(48.30359, 28.0)
cuts = {"south": [(c0 + i, r0) for i in range(-6, 7)], "north": [(c0 + i, r1) for i in range(-6, 7)],
        "west": [(c2, r2 + i) for i in range(-6, 7)], "east": [(c3, r2 + i) for i in range(-6, 7)]}
_, r4 = at(44.0, 24.52321)
_, r5 = at(44.0, 31.47679)
c6, _ = at(39.52321, 28.0)
c7, _ = at(48.47679, 28.0)
strips = {"south": [(c0 + i, r4) for i in range(-20, 20)], "north": [(c0 + i, r5) for i in range(-20, 20)],
          "west": [(c6, r2 + i) for i in range(-20, 20)], "east": [(c7, r2 + i) for i in range(-20, 20)]}
cut = {side: all(inked(*p) for p in run) for side, run in cuts.items()}
hatched = {side: all(any(dark(*p) for p in run[i:i + 7]) for i in range(len(run) - 6)) for side, run in strips.items()}
german = sys.argv[3] == "german"
for side in cuts:
    if cut[side] != german:
        bad.append(f"the {side} cut line is {'missing' if german else 'drawn'}")
    if hatched[side] != german:
        bad.append(f"the {side} strip below the cut is {'not ' if german else ''}hatched")
if bad:
    print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
echo "plan picture pixels: ok"
