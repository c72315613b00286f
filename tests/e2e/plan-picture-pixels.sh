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
#
# Two rows more of the same house with a balcony: its floor slab reaches 2.35 beyond the south
# wall's outer face between x 42 and 46, (39.85, 24.85) (42, 24.85) (42, 22.5) (46, 22.5) (46,
# 24.85) (48.15, 24.85) (48.15, 31.15) (39.85, 31.15), so 1.85 beyond the south eave: the picture
# then fits the eaves' width and the slab's reach, 9.30 x (31.65 - 22.5) = 9.30 x 9.15, s = 290 /
# 9.15 = 31.693989 about (44, 27.075). Every point above holds there too. Below the eave the
# slab stands apart from the walls and the roof:
# - its west and east edges x 42 and 46 at y 23.0 and 23.8, its south edge y 22.5 (row 295, the
#   lower margin) at x 42.6, 44.0 and 45.4, each read over 13 pixels along it (the slab's hatch
#   lines end on it);
# - its hatch (ANSI31 at scale 1, the same lines through the origin as the roof's): the line
#   x - y = 5 x 4.490128 = 22.45064 at x 45.2 and 45.6;
# - white pixels (and two about each) inside it between its hatch lines, (43.3, 23.4), and outside
#   it on its hatch's own lines, where a hatch over the slab's box instead of its outline would
#   draw: x - y = 17.960512 at (41.2, 23.239488) and x - y = 22.45064 at (46.6, 24.14936), 0.2
#   below the eave.
# Each of those points is at least 0.15 m (4.8 pixels) off every other line. In the same view
# (a slab of 0.1 x 0.1 at (44, 22.5) for the balcony) the house with its slab under the walls
# fails at the nine points on the balcony's lines, and a slab over the balcony's box, (39.85,
# 22.5)-(48.15, 31.15), at its four points on x 42 and 46 and the two white ones outside it.
#
# And the T house (tee-turned.scene, a bar of 12 x 4 on a stem of 4 x 6, turned 30 degrees, its
# roof without a German record), see the row's own comment below.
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
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/balcony-house.scene" "$WORK/balcony.dwg" > /dev/null
"$PRODUCT/Bin/kvmksample" "$(dirname "$0")/tee-turned.scene" "$WORK/tee.dwg" > /dev/null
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
@dialog ZevaRoofUi:1018 { set 1022 "CUT"; click 1078; ok }
ZEVA_ROOFREP
@select class:QelDbRoof

@select all

@saveas C:\german.dwg
KVS

# Each run takes a registry of its own, as the README runs a script: what a module loaded in an
# earlier run left in the registry is not there for the next.
picture() {  # picture DRAWING ROW N: own-priorities.kvs on DRAWING of N objects, its 1:50 picture kept as ROW.bmp
  rm -f "$WORK/c/out/my-house-plan-1-50.bmp"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry-$2" --drive "C=$WORK/c" \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open "$1" --script "$SAMPLES/own-priorities.kvs" \
    > "$WORK/$2.out" 2> "$WORK/$2.err" || fail "$2: own-priorities.kvs ended with status $?: $(cat "$WORK/$2.err")"
  grep -qxF "Bitmap of $3 object(s), 400 x 300 pixels, written: C:\\out\\my-house-plan-1-50.bmp" "$WORK/$2.out" ||
    fail "$2: the 1:50 plan picture was not written of the $3 objects: $(grep 'my-house-plan-1-50' "$WORK/$2.out")"
  mv "$WORK/c/out/my-house-plan-1-50.bmp" "$WORK/$2.bmp"
}
german() {  # german DRAWING ROW CUT: DRAWING's roof given its German representation, saved as ROW.dwg
  sed "s/\"CUT\"/\"$3\"/" "$WORK/german.kvs" > "$WORK/$2.kvs"
  korvex --load ZevaBaseDb --open "$1" --script "$WORK/$2.kvs" > "$WORK/$2.out" 2> "$WORK/$2.err" ||
    fail "$2: the roof's German representation was not given: $(cat "$WORK/$2.err")"
  mv "$WORK/c/german.dwg" "$WORK/$2.dwg"
}
picture "$WORK/my-house.dwg" standard 8
german "$WORK/my-house.dwg" german-record 3.0
picture "$WORK/german-record.dwg" german 8
picture "$WORK/balcony.dwg" balcony 8
german "$WORK/balcony.dwg" balcony-record 3.0
picture "$WORK/balcony-record.dwg" balcony-german 8
# The T house (tee-turned.scene), its roof without a German record: the figures in its own frame
# (u, v), a point of which lies at (u cos 30 - v sin 30, u sin 30 + v cos 30) in the world. Its
# fifteen objects: eight walls, three windows, a door, two curtain walls, the roof. The picture
# fits the roof's corners and the curtain walls' corner member: x from the corner (-0.3, 10.3) at
# -5.409808 to the member's corner (18.05, -0.05) at 15.656754, y from the corner (3.7, -0.3) at
# 1.590192 to (12.3, 10.3) at 15.070062, 21.066562 x 13.47987: s = 390 / 21.066562 = 18.512750
# pixels a metre about (5.123473, 8.330127). Checked, each point in the frame:
# - the eight eaves 0.3 outside the centre lines at three points each, the bar's ridge (2, 8)-(10,
#   8), the stem's (6, 2)-(6, 8), the six hips and the two valleys, each from its eave corner to
#   the ridge's end 2.3 in (the roof 4.6 wide, 30 degrees on every side);
# - the walls' inner faces 0.15 (three plies) or 0.12 (one ply) inside the centre lines, the
#   one-ply walls' outer faces (a three-ply wall's outer face lies 0.025 off its plaster ply's
#   line: one line in the picture), the arc wall (0, 10)-(0, 6) of bulge -0.1 at its middle, its
#   faces on radii 9.98 and 10.22 about (-9.9, 8): u 0.08 and 0.32;
# - the glass on the centre line of the window 1.26 wide at 0.35 in the stem's south wall, its
#   middle (4.98, 0), and of the one 1.01 wide at 4.4 in the stem's east wall, (8, 4.905) (the
#   frames 0.05 at each jamb; the opening's other lines are the sills on the wall's faces, 0.15 m
#   or 2.8 pixels off);
# - the door 1.01 wide at 0.2 in the bar's south wall (8, 6)-(12, 6): its leaf of 0.91 hinges at
#   (8.2 + 0.05, 6 + 0.05) and swings into the bar, the arc about the hinge at 20, 45 and 70
#   degrees, the open leaf at its middle (8.25, 6.505).
# Each point lies at least 0.15 m (2.8 pixels) off every other line, hatch lines included (see
# the row's check): the pixels within one of it hold no other line. Where nothing is drawn: the
# stem's room (5, 3.5), the bar's either side of the stem (2.8, 6.9) and (9, 7.35), and outside
# either side of the stem (1.5, 2.5) and (10.5, 2.2).
picture "$WORK/tee.dwg" tee 15
# The T house once more with its roof given the German representation, the cut 1.00 above the
# plate (the house has no slab), 1.00 / tan 30 = sqrt 3 = 1.732051 inside each eave: the walls and
# the openings lie under the strips, and above the cut the roof is a band 4.6 - 2 sqrt 3 =
# 1.135898 wide about each ridge, (1.432051, 7.432051)-(10.567949, 8.567949) along the bar and
# (5.432051, 1.432051)-(6.567949, 7.432051) along the stem. Checked there: the ridges dotted at the
# period of their linetype (see the row's check), and the hips and valleys from the band's corners
# to the ridges' ends, e.g. the west valley from (5.432051, 7.432051) to (6, 8), not drawn solid
# (off the roof's hatch above the cut); nothing drawn half way between the ridges and
# the band's sides, 0.284 m (5.3 pixels) from each, at (2.5, 7.716), (3.0, 8.284), (8.5, 7.716),
# (9.0, 8.284) along the bar and (5.716, 3.0), (6.284, 3.5), (5.716, 6.0), (6.284, 5.5) along the
# stem; and each of five strips hatched 1.1 inside its eave (between the walls' inner faces, 0.45
# or 0.42 in, and the cut), its lines across it 0.15875 m = 2.94 pixels apart: a dark pixel in
# every run of 7 along it.
german "$WORK/tee.dwg" tee-record 1.0
picture "$WORK/tee-record.dwg" tee-german 15

for row in standard german balcony balcony-german tee tee-german; do
  python3 - "$WORK/$row.bmp" "$(dirname "$0")" "$row" <<'PY' || fail "$row: the 1:50 plan picture differs"
import math, sys
sys.path.insert(0, sys.argv[2])
import bmp_pixels

width, height, pixel = bmp_pixels.reader(sys.argv[1])
assert (width, height) == (400, 300), (width, height)
row = sys.argv[3]
luma = lambda p: (299 * p[0] + 587 * p[1] + 114 * p[2]) // 1000
dark = lambda c, r: luma(pixel(c, r)) < 128
inked = lambda c, r: any(dark(c + dx, r + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
# The pixel and the pixels two about it that are not white.
painted = lambda c, r: [(c + dx, r + dy) for dx in (-2, 0, 2) for dy in (-2, 0, 2) if pixel(c + dx, r + dy) != (255, 255, 255)]
bad = []

if row.startswith("tee"):
    # The figures are derived in the T house's comments above.
    s, centre = 390 / 21.066562, (5.123473, 8.330127)
    turn = lambda u, v: (u * math.sqrt(3) / 2 - v / 2, u / 2 + v * math.sqrt(3) / 2)
    at = lambda u, v: (lambda x, y: (int(200 + s * (x - centre[0])), int(150 - s * (y - centre[1]))))(*turn(u, v))
    # The roof's and the plies' hatch lines (ANSI31 at scale 1) lie on x - y = 4.490128 k of the
    # world: no point checked lies within 0.15 m of one, so none can stand in for the line looked for.
    gap = lambda u, v: (lambda d: abs(d - round(d)) * 3.175)((turn(u, v)[0] - turn(u, v)[1]) / 4.490128)
if row == "tee-german":
    whites = ((2.5, 7.716), (3.0, 8.284), (8.5, 7.716), (9.0, 8.284), (5.716, 3.0), (6.284, 3.5), (5.716, 6.0), (6.284, 5.5))
    assert all(gap(*p) >= 0.3 for p in whites), [(p, gap(*p)) for p in whites]
    # The roof's lines above the cut are drawn dotted ("PUNKT": a dot, then 6.35 free) at their
    # component's linetype scale 1.5 and the drawing's 0.05: a dot every 0.47625 m, 8.82 pixels.
    # Along each ridge, off the junction (6, 8) and the ridges' ends, the dots read through the
    # pixels about each point of it lie a whole number of periods apart (to 0.08 m; a stretch
    # within 0.12 m of a hatch line is skipped); each is a dot, not a dash (0.2 m at most). The
    # hips and valleys above the cut, 0.80 m long, each show a gap in their middle 60 %.
    period = 6.35 * 0.05 * 1.5
    def dots(a, b):  # the middles of the inked stretches along a-b, metres from a, and their lengths
        length, n = math.dist(a, b), int(math.dist(a, b) / 0.005)
        found, run = [], []
        for i in range(n + 1):
            p = (a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
            ink = gap(*p) >= 0.12 and inked(*at(*p))
            if ink:
                run.append(length * i / n)
            if run and (not ink or i == n):
                found.append(((run[0] + run[-1]) / 2, run[-1] - run[0]))
                run = []
        return found
    for name, a, b in (("the bar's ridge west of the stem", (2.3, 8.0), (5.7, 8.0)),
                       ("the bar's ridge east of the stem", (6.3, 8.0), (9.7, 8.0)),
                       ("the stem's ridge", (6.0, 2.3), (6.0, 7.2))):
        found = dots(a, b)
        if len(found) < 5:
            bad.append(f"{name}: {len(found)} dots, not a dot every {period} m")
        bad += [f"{name}: a dash of {w:.3f} m at {d:.3f}" for d, w in found if w > 0.2]
        for (d0, _), (d1, _) in zip(found, found[1:]):
            k = round((d1 - d0) / period)
            if k < 1 or abs(d1 - d0 - k * period) > 0.08:
                bad.append(f"{name}: dots at {d0:.3f} and {d1:.3f}, not a whole number of {period} m apart")
    for name, a, b in (("a valley", (5.432051, 7.432051), (6, 8)), ("a valley", (6.567949, 7.432051), (6, 8)),
                       ("a bar's hip", (1.432051, 7.432051), (2, 8)), ("a bar's hip", (1.432051, 8.567949), (2, 8)),
                       ("a bar's hip", (10.567949, 7.432051), (10, 8)), ("a bar's hip", (10.567949, 8.567949), (10, 8)),
                       ("a stem's hip", (5.432051, 1.432051), (6, 2)), ("a stem's hip", (6.567949, 1.432051), (6, 2))):
        middle = [(a[0] + (b[0] - a[0]) * t / 50, a[1] + (b[1] - a[1]) * t / 50) for t in range(10, 41)]
        if all(inked(*at(*p)) for p in middle if gap(*p) >= 0.12):
            bad.append(f"{name} from {a} to {b} above the cut is drawn solid")
    bad += [f"above the cut, painted about {p} {at(*p)}: {painted(*at(*p))}" for p in whites if painted(*at(*p))]
    def path(a, b):  # the pixels of the stretch a-b, one a pixel's length apart
        n = int(math.dist(a, b) * s)
        return [at(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n + 1)]
    for name, a, b in (("the bar's north strip", (3, 9.2), (5, 9.2)), ("the bar's east strip", (11.2, 7.2), (11.2, 8.8)),
                       ("the bar's south strip", (1.0, 6.8), (3.0, 6.8)), ("the stem's west strip", (4.8, 2), (4.8, 4)),
                       ("the stem's south strip", (5.2, 0.8), (6.8, 0.8))):
        run = path(a, b)
        if not all(any(dark(*q) for q in run[i:i + 7]) for i in range(len(run) - 6)):
            bad.append(f"{name} is not hatched from {a} to {b}")
    # The walls under the strips are drawn hidden ("VERDECKT": a dash of 6.35 and a gap of 3.175
    # at the drawing's linetype scale 1, 117.6 and 58.8 pixels): a face longer than a dash, such
    # as the bar's north faces (0.5 to 11.5 along them here), shows a gap, pixels of its path with
    # nothing dark across it (the strip's hatch lines, 2.94 pixels apart, ink some of the gap's
    # pixels; a solid face leaves none); so does the stem's east inner face.
    for name, a, b in (("the bar's north inner face", (0.5, 9.88), (11.5, 9.88)),
                       ("the bar's north outer face", (0.5, 10.12), (11.5, 10.12)),
                       ("the stem's east inner face", (7.85, 0.5), (7.85, 5.5))):
        across = ((0, -1), (0, 0), (0, 1)) if a[1] == b[1] else ((-1, 0), (0, 0), (1, 0))
        gaps = [q for q in path(a, b) if not any(dark(q[0] + dx, q[1] + dy) for dx, dy in across)]
        if len(gaps) < 5:
            bad.append(f"{name} under the strip is drawn solid ({len(gaps)} pixels free), not hidden")
    if bad:
        print("\n".join(bad), file=sys.stderr)
    sys.exit(1 if bad else 0)
if row == "tee":
    lines = {}
    def on(name, a, b, ts):
        lines[name] = [(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])) for t in ts]
    eaves = [(3.7, -0.3), (8.3, -0.3), (8.3, 5.7), (12.3, 5.7), (12.3, 10.3), (-0.3, 10.3), (-0.3, 5.7), (3.7, 5.7)]
    for i, ts in enumerate(((0.25, 0.5, 0.75), (0.25, 0.5, 0.75), (0.5, 0.75, 0.9), (0.25, 0.5, 0.75),
                            (0.25, 0.5, 0.75), (0.25, 0.5, 0.75), (0.25, 0.5, 0.75), (0.35, 0.5, 0.65))):
        on(f"eave {eaves[i]}-{eaves[(i + 1) % 8]}", eaves[i], eaves[(i + 1) % 8], ts)
    on("the bar's ridge", (2, 8), (10, 8), (0.1, 0.3, 0.7, 0.9))
    on("the stem's ridge", (6, 2), (6, 8), (0.2, 0.45, 0.8))
    for a, b, ts in (((3.7, -0.3), (6, 2), (0.3, 0.5, 0.9)), ((8.3, -0.3), (6, 2), (0.35, 0.55, 0.8)),
                     ((-0.3, 5.7), (2, 8), (0.3, 0.6, 0.8)), ((-0.3, 10.3), (2, 8), (0.35, 0.55, 0.8)),
                     ((12.3, 5.7), (10, 8), (0.5, 0.7, 0.85)), ((12.3, 10.3), (10, 8), (0.35, 0.55, 0.8)),
                     ((3.7, 5.7), (6, 8), (0.35, 0.55, 0.8)), ((8.3, 5.7), (6, 8), (0.35, 0.55, 0.8))):
        on(f"hip or valley {a}-{b}", a, b, ts)
    on("the stem's south inner face", (4.15, 0.15), (7.85, 0.15), (0.8,))
    on("the stem's east inner face", (7.85, 0.15), (7.85, 5.85), (0.25, 0.6))
    on("the stem's west inner face", (4.15, 0.15), (4.15, 5.85), (0.3, 0.7))
    on("the bar's inner south face", (0.15, 5.85), (4.15, 5.85), (0.4,))
    on("the bar's north inner face", (0, 9.88), (12, 9.88), (0.3, 0.6))
    on("the bar's north outer face", (0, 10.12), (12, 10.12), (0.3, 0.6))
    on("the bar's east inner face", (11.88, 6), (11.88, 10), (0.45,))
    on("the bar's east outer face", (12.12, 6), (12.12, 10), (0.45,))
    on("the bar's south inner face", (8, 6.12), (12, 6.12), (0.35, 0.85))
    on("the bar's south outer face", (8, 5.88), (12, 5.88), (0.6, 0.75))
    lines["the arc wall's faces"] = [(-9.9 + 9.98, 8.0), (-9.9 + 10.22, 8.0)]
    lines["the window glass"] = [(4.98, 0.0), (8.0, 4.905)]
    lines["the door swing"] = [(8.25 + 0.91 * math.cos(math.radians(a)), 6.05 + 0.91 * math.sin(math.radians(a))) for a in (20, 45, 70)]
    lines["the door leaf"] = [(8.25, 6.505)]
    near = [(name, p) for name, points in lines.items() for p in points if gap(*p) < 0.15]
    assert not near, near
    bad += [f"{name}: no line at {p} {at(*p)}" for name, points in lines.items() for p in points if not inked(*at(*p))]
    # White in the stem, in the bar either side of it and outside the house either side of the
    # stem, each at least 0.66 m off every line of the house and 0.3 m off the hatch lines.
    whites = ((5.0, 3.5), (2.8, 6.9), (9.0, 7.35), (1.5, 2.5), (10.5, 2.2))
    assert all(gap(*p) >= 0.3 for p in whites), [(p, gap(*p)) for p in whites]
    for p in whites:
        if painted(*at(*p)):
            bad.append(f"painted about {p} {at(*p)}: {painted(*at(*p))}")
    if bad:
        print("\n".join(bad), file=sys.stderr)
    sys.exit(1 if bad else 0)

balcony = row.startswith("balcony")
german = row.endswith("german")
s, y0 = (290 / 9.15, 27.075) if balcony else (290 / 7.30, 28.0)
at = lambda x, y: (int(200 + s * (x - 44)), int(150 - s * (y - y0)))
lines = {
    "south eave": [(40.5, 24.35), (44.5, 24.35), (47.5, 24.35)],
    "north eave": [(41.0, 31.65), (44.0, 31.65), (47.5, 31.65)],
    "west eave": [(39.35, 25.5), (39.35, 28.0), (39.35, 30.8)],
    "east eave": [(48.65, 25.5), (48.65, 28.0), (48.65, 31.2)],
    "ridge": [(43.5, 28.0), (44.0, 28.0), (44.5, 28.0)],
    "door swing": [(44.3065, 30.3065)],
    "window glass": [(42.63, 25.0)],
}
if balcony:
    lines.update({"the balcony's west edge": [(42.0, 23.0), (42.0, 23.8)], "the balcony's east edge": [(46.0, 23.0), (46.0, 23.8)],
                  "the balcony's south edge": [(42.6, 22.5), (44.0, 22.5), (45.4, 22.5)],
                  "the balcony's hatch": [(45.2, 45.2 - 22.45064), (45.6, 45.6 - 22.45064)]})
for name, (x0, y1) in {"south-west": (39.35, 24.35), "south-east": (48.65, 24.35),
                       "north-east": (48.65, 31.65), "north-west": (39.35, 31.65)}.items():
    x1 = 43.0 if x0 < 44 else 45.0
    lines[name + " hip"] = [(x0 + t * (x1 - x0), y1 + t * (28.0 - y1)) for t in (0.3, 0.5, 0.75)]
# An eave or a slab's edge is read over 13 pixels along it about each point: the strip's or the
# slab's hatch lines, which end on it, would ink only two or three of them.
across = ("south eave", "north eave", "the balcony's south edge")
along = lambda name, c, r: [(c + i, r) if name in across else (c, r + i) for i in range(-6, 7)]
run = lambda name, p: along(name, *at(*p)) if name.endswith(("eave", "edge")) else [at(*p)]
# With the German record the ridge and the hips lie above the cut, drawn in the representation's
# lines above the cut: dotted ("PUNKT": a dot, then 6.35 free) at that component's own linetype
# scale 1.5 and the drawing's 0.05 (own-priorities.kvs, the figure for 1:50 in metres; the roof's
# own scale is 1): a dot every 6.35 x 0.05 x 1.5 = 0.47625 m, 18.92 pixels at 39.726 a metre, 15.09
# at the balcony's 31.694. Each line above the cut is drawn once, by the first face that has it in
# the roof's order (the south face, then the east, north and west ones), along that face's outline
# counter-clockwise; its pattern begins at the line's start with a dot and keeps its phase where
# the region above the cut clips it. So the ridge runs from (45, 28) to (43, 28) (the south face's
# third edge): dots at 45 - 0.47625 k, k = 0 ... 4 (the fifth beyond 43); the south-west hip from
# (43, 28) towards its eave corner (39.35, 24.35) (the south face's fourth edge): dots 0.47625 k
# along it; the north-east hip from its eave corner (48.65, 31.65) to (45, 28) (the east face's
# second edge): dots 0.47625 k from that corner, the first ones below the cut and not drawn. Read
# over the room, 0.15 m inside the walls' inner faces (40.15, 25.15)-(47.85, 30.85), where only
# the roof's lines and hatch are drawn: a dark pixel at every dot (one pixel or its neighbours)
# and none about the middle between two dots. The three lines lie off the roof's own hatch lines (the hips parallel to
# them, 0.68 m or more off; the ridge crosses none between 43 and 45). With the linetype scale 1
# the ridge has one dot, at 45; without the component's scale a dot every 12.6 pixels.
dotted = lambda name: german and (name == "ridge" or name.endswith(" hip"))
bad += [f"{name}: no line at {p} {at(*p)}" for name, points in lines.items() for p in points
        if not dotted(name) and not all(inked(*q) for q in run(name, p))]
if german:
    period = 6.35 * 0.05 * 1.5
    above = lambda x, y: 40.3 <= x <= 47.7 and 25.3 <= y <= 30.7
    for name, a, b in (("the ridge", (45.0, 28.0), (43.0, 28.0)), ("the south-west hip", (43.0, 28.0), (39.35, 24.35)),
                       ("the north-east hip", (48.65, 31.65), (45.0, 28.0))):
        length = math.dist(a, b)
        point = lambda d: (a[0] + (b[0] - a[0]) * d / length, a[1] + (b[1] - a[1]) * d / length)
        dots = [k * period for k in range(int(length / period + 1e-9) + 1)]
        read = [d for d in dots if above(*point(d))]
        if len(read) < 3:
            bad.append(f"{name}: only {len(read)} dots to read")
        bad += [f"{name}: no dot {d:.5f} along it at {at(*point(d))}" for d in read if not inked(*at(*point(d)))]
        bad += [f"{name}: drawn between its dots {d:.5f} and {d + period:.5f} at {at(*point(d + period / 2))}"
                for d in read if d + period <= length and above(*point(d + period / 2)) and inked(*at(*point(d + period / 2)))]
blank = {"the roof face over the room": [(43.1, 26.9), (44.0, 29.6)]}
if balcony:
    blank.update({"the balcony between its hatch lines": [(43.3, 23.4)],
                  "outside the balcony on its hatch's lines": [(41.2, 41.2 - 17.960512), (46.6, 46.6 - 22.45064)]})
for name, points in blank.items():
    for p in points:
        if painted(*at(*p)):
            bad.append(f"{name} is painted about {p}: {painted(*at(*p))}")

# Each side's cut line over 13 pixels (two hatch spacings) about the side's middle: every pixel
# of the run inked (the strip's hatch lines meeting it alone ink two or three of them); and the
# strip's middle, 0.17321 inside the eave, over 40 pixels about the side's middle: a dark pixel
# in every 7 on end (a hatch line every 6.31 pixels, 5.03 on the balcony's picture).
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
# The balcony under the German record: the south strip between the eave y 24.35 and the cut y
# 24.69641 lies over it, so the slab is hidden there and its hatch leaves the strip out. Its
# hatch line x - y = 17.960512 would cross the strip from x 42.3105 to 42.6569; along its middle
# (y 24.45 to 24.60, rows 228.5 to 233.3) no pixel of that line may be dark with white two rows
# above and below it: the strip's own hatch lines run across the strip (straight down the
# picture here), so every pixel they ink has dark ones above and below.
if balcony and german:
    n = int((24.60 - 24.45) * s * math.sqrt(2)) + 1
    path = [at(42.4105 + 0.15 * i / n, 24.45 + 0.15 * i / n) for i in range(n + 1)]
    across = [q for q in path if dark(*q) and not dark(q[0], q[1] - 2) and not dark(q[0], q[1] + 2)]
    if across:
        bad.append(f"the slab's hatch runs on under the strip at {across}")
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
