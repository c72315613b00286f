#!/usr/bin/env bash
# End to end: a house (12 x 9 on the walls' centre lines, walls of three plies 0.30 thick, an
# inner wall, a window, a door, a hip roof of 30 degrees), an L house with a valley (also on a slab,
# its whole roof above the cut), the box on a slab with a dormer, a house of two curved walls
# meeting at a mitre and the T house (also on a slab, the cut through its walls), drawn in the
# 1:50 plan after German drawing rules and converted through the 2D conversion dialog into a DXF
# of plain 2D objects (the sample house among them), without and with the roof's German representation (given through the roof
# plug-in's command), at the origin and moved off it. Read back with python3-ezdxf: every line of the walls, the
# openings and the roof lies over another only where two objects each draw it, and every hatched
# region is hatched once.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted plan is not checked"

# The box: 12 x 9 with an inner wall, a window and a door, a hip roof of 30 degrees.
cat > "$WORK/box.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Daemmung
material  Putz
wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025
wall    0 0   12 0   0.3 2.5
wall    12 0  12 9   0.3 2.5
wall    12 9  0 9    0.3 2.5
wall    0 9   0 0    0.3 2.5
wall    7 0   7 9    0.1 2.5
window  1  2.0 0.9  1.26 1.51
door    5  3.0 0.0  1.01 2.01
roof    2.5  30 30 30 30   -0.15 -0.15  12.15 -0.15  12.15 9.15  -0.15 9.15
SCENE

# The L house: six walls of the same style round an L of 12 x 5 and 6 x 5 more, its hip roof of 30
# degrees with a valley at the inner corner, no openings.
cat > "$WORK/L.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Daemmung
material  Putz
wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025
wall    0 0   12 0   0.3 2.5
wall    12 0  12 5   0.3 2.5
wall    12 5  6 5    0.3 2.5
wall    6 5   6 10   0.3 2.5
wall    6 10  0 10   0.3 2.5
wall    0 10  0 0    0.3 2.5
roof    2.5  30 30 30 30 30 30   -0.15 -0.15  12.15 -0.15  12.15 5.15  6.15 5.15  6.15 10.15  -0.15 10.15
SCENE

# The L house again on its floor slab: the cut (1.00 above the slab) lies below the roof's plate
# at 2.50, so the whole roof, valley included, is above the cut.
{ cat "$WORK/L.scene"; echo "slab -0.2 0.2   -0.15 -0.15  12.15 -0.15  12.15 5.15  6.15 5.15  6.15 10.15  -0.15 10.15"; } \
  > "$WORK/Lslab.scene"

# The box on its floor slab (the whole roof above the cut) with a gable dormer on the south face,
# placed through the dormer command before the plan is drawn (see convert).
{ cat "$WORK/box.scene"; echo "slab -0.2 0.2   -0.15 -0.15  12.15 -0.15  12.15 9.15  -0.15 9.15"; } > "$WORK/dormer.scene"

# Curved walls: the south wall an arc from (0, 0) to (10, 0) bulging 1.0 to the south (bulge 0.2),
# the east wall an arc from (10, 0) to (10, 8) bulging 1.0 to the east (bulge 0.25), so the two
# arcs meet at a mitre at (10, 0); the north and west walls straight, each meeting an arc; an inner
# wall from the south arc's middle to the north wall's. The roof's outline lies clear of the walls,
# (-1, -2)-(12, 9).
cat > "$WORK/curved.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Daemmung
material  Putz
wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025
wall    0 0   10 0   0.3 2.5 0.2
wall    10 0  10 8   0.3 2.5 0.25
wall    10 8  0 8    0.3 2.5
wall    0 8   0 0    0.3 2.5
wall    5 -1  5 8    0.3 2.5
roof    2.5  30 30 30 30   -1 -2  12 -2  12 9  -1 9
SCENE

# The sample house: 10 x 8 with an inner wall, an opening, two windows, a door, the floor slab under
# the walls and a hip roof of 30 degrees both on the outline 0.15 outside the centre lines, a curtain
# wall and a mass element beside it. The German record's cut (1.00 above the slab) lies below the
# roof's plate at 2.50: the whole roof is above the cut.
cp "$SAMPLES/scenes/house.scene" "$WORK/house.scene"

# The T house turned 30 degrees (see the scene's comment).
cp "$(dirname "$0")/tee-turned.scene" "$WORK/tee.scene"
# The hip-roof house with its balcony slab reaching 1.85 past the south eave (see the scene's comment).
cp "$(dirname "$0")/balcony-house.scene" "$WORK/balcony.scene"
# The T house on a floor slab under its walls' outer faces (the frame's (3.85, -0.15) (8.15, -0.15)
# (8.15, 5.88) (12.12, 5.88) (12.12, 10.12) (-0.12, 10.12) (-0.12, 5.85) (3.85, 5.85), turned): the
# record's cut, 1.00 above the slab, runs through the walls (2.5 high), the whole roof above it.
{ cat "$WORK/tee.scene"; echo "slab -0.2 0.2   3.409198 1.795096  7.133107 3.945096  4.118107 9.167229" \
  " 7.556228 11.152229  5.436228 14.824177  -5.163923 8.704177  -3.028923 5.006249  0.409198 6.991249"; } > "$WORK/teeslab.scene"

# convert NAME DX DY GERMAN HOUSE: the house (box, L or house) moved by (DX, DY) into C:\out\NAME.dxf, the
# roof given the German representation when GERMAN is not 0: cut 1.0 above the slab when it is 1, else
# at GERMAN.
convert() {
  local name="$1" dx="$2" dy="$3" german="$4" house="$5"
  mkdir -p "$WORK/$name/c/out"
  # A roof line holds the plate height, a slope per edge and the outline's points: 2 + 3n fields.
  # (to ten digits: awk would print six, a millimetre off at 250 m)
  awk -v dx="$dx" -v dy="$dy" -v CONVFMT=%.10g '
    $1 == "wall" { printf "wall %s %s %s %s %s %s %s\n", $2 + dx, $3 + dy, $4 + dx, $5 + dy, $6, $7, $8; next }
    $1 == "slab" { printf "slab %s %s", $2, $3; for (i = 4; i <= NF; i += 2) printf " %s %s", $i + dx, $(i + 1) + dy
                   printf "\n"; next }
    $1 == "curtainwall" { printf "curtainwall %s %s %s %s %s\n", $2 + dx, $3 + dy, $4 + dx, $5 + dy, $6; next }
    $1 == "mass" { printf "mass %s %s %s %s %s %s %s\n", $2, $3 + dx, $4 + dy, $5, $6, $7, $8; next }
    $1 == "roof" { n = (NF - 2) / 3; printf "roof"; for (i = 2; i <= 2 + n; ++i) printf " %s", $i
                   for (i = 3 + n; i <= NF; i += 2) printf " %s %s", $i + dx, $(i + 1) + dy; printf "\n"; next }
    { print }' "$WORK/$house.scene" > "$WORK/$name/plan.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name/plan.scene" "$WORK/$name/c/out/plan.dwg" > /dev/null ||
    fail "$name: the scene was not built"
  {
    cat <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@load ZevaPrioritiesDb
@load ZevaPrioritiesUi
@load KvDemoPrioritiesUi
@load ZevaRoofDb
@load ZevaRoofUi
@open C:\out\plan.dwg
KVS
    if [ "$house" = dormer ]; then
      # A gable dormer, base line (4, 1)-(6, 1) on the south face, 0.3 above the plate.
      printf '%s\n' ZEVA_DORMER Form Satteldachgaube "Einfügehöhe" 0.3 \
        "@pick class:QelDbRoof#1 @ $(awk -v d="$dx" 'BEGIN { print 5 + d }'),$(awk -v d="$dy" 'BEGIN { print 1.5 + d }')" \
        "$(awk -v d="$dx" 'BEGIN { print 4 + d }'),$(awk -v d="$dy" 'BEGIN { print 1 + d }')" \
        "$(awk -v d="$dx" 'BEGIN { print 6 + d }'),$(awk -v d="$dy" 'BEGIN { print 1 + d }')" ''
    fi
    cat <<'KVS'
PRIOUICONFIG
TRELVO DIN 1-50
KVS
    if [ "$german" != 0 ]; then
      local cut="$german"
      [ "$german" = 1 ] && cut=1.0
      printf '%s\n' "@dialog ZevaRoofUi:1018 { set 1022 \"$cut\"; click 1078; ok }" ZEVA_ROOFREP \
        '@select all' '' '@select all' ''
    fi
    cat <<'KVS'
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\plan-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
  } > "$WORK/$name/plan.kvs"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/$name/registry" --drive "C=$WORK/$name/c" \
    --script "$WORK/$name/plan.kvs" --transcript "$WORK/$name/plan.txt" > "$WORK/$name/plan.out" \
    2> "$WORK/$name/plan.err" ||
    fail "$name: the conversion failed: $(cat "$WORK/$name/plan.err")"
  [ -s "$WORK/$name/c/out/plan-2d.dxf" ] || fail "$name: no DXF written: $(cat "$WORK/$name/plan.txt")"
  # The T house's fifteen objects (eight walls, three windows, a door, two curtain walls, the
  # roof) each draw in plan: all fifteen converted, none named apart.
  if [ "$house" = tee ]; then
    grep -q '^15 Objekte umgewandelt\.$' "$WORK/$name/plan.out" && ! grep -q 'nicht umgewandelt' "$WORK/$name/plan.out" ||
      fail "$name: not the 15 objects converted: $(grep umgewandelt "$WORK/$name/plan.out")"
  fi
}

check() {
  local name="$1" dx="$2" dy="$3" german="$4" house="$5"
  "$py" - "$WORK/$name/c/out/plan-2d.dxf" "$dx" "$dy" "$german" "$house" > "$WORK/$name/check.txt" 2>&1 <<'PY' ||
import math, sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
dx, dy, german, house = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4] != "0", sys.argv[5]
cut = {"0": 0.0, "1": 1.0}.get(sys.argv[4], float(sys.argv[4]))
msp = list(doc.modelspace())
problems = []
segments, hatches, arcs, faces, loops = [], [], [], [], []
linetypes = []  # each segment's linetype
styled = []  # linetype, linetype scale (group 48) and segments of each line and polyline
for e in msp:
    t = e.dxftype()
    if t == "3DFACE":
        faces.append([(v.x - dx, v.y - dy) for v in e.wcs_vertices()])
    elif t == "ARC":
        # In the world's coordinates (an arc may be written upside down, its extrusion -z):
        # centre, radius and the angles counter-clockwise from start to end.
        c, p0, p1 = e.ocs().to_wcs(e.dxf.center), e.start_point, e.end_point
        a0, a1 = (math.degrees(math.atan2(q.y - c.y, q.x - c.x)) for q in (p0, p1))
        if e.dxf.extrusion.z < 0: a0, a1 = a1, a0
        arcs.append(((round(c.x - dx, 3), round(c.y - dy, 3), round(e.dxf.radius, 4)), a0 % 360, (a1 - a0) % 360))
    elif t == "LINE":
        segments.append(((e.dxf.start.x - dx, e.dxf.start.y - dy), (e.dxf.end.x - dx, e.dxf.end.y - dy)))
        linetypes.append(e.dxf.linetype)
        styled.append((e.dxf.linetype.upper(), e.dxf.ltscale, [segments[-1]]))
    elif t == "LWPOLYLINE":
        pts = [(p[0] - dx, p[1] - dy) for p in e.get_points("xy")]
        segments += list(zip(pts, pts[1:] + (pts[:1] if e.closed else [])))
        linetypes += [e.dxf.linetype] * (len(segments) - len(linetypes))
        styled.append((e.dxf.linetype.upper(), e.dxf.ltscale, list(zip(pts, pts[1:] + (pts[:1] if e.closed else [])))))
        if e.closed: loops.append(pts)
    elif t == "HATCH":
        hatches.append([[(v[0] - dx, v[1] - dy) for v in p.vertices] for p in e.paths])

# Lines over each other: the segments on one carrier line, the stretches that two or more cover
# (each stretch counted once for every segment beyond the first).
def carrier(a, b):
    length = math.dist(a, b)
    if length < 1e-9: return None
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    if ux < -1e-9 or (abs(ux) <= 1e-9 and uy < 0): ux, uy = -ux, -uy
    return (round(math.degrees(math.atan2(uy, ux)) % 180, 4), round(-uy * a[0] + ux * a[1], 4)), (ux, uy)
lines = collections.defaultdict(list)
for a, b in segments:
    c = carrier(a, b)
    if c is None: continue
    (key, (ux, uy)) = c
    s0, s1 = a[0] * ux + a[1] * uy, b[0] * ux + b[1] * uy
    lines[key].append((min(s0, s1), max(s0, s1)))
# An arc is a span of angles on its circle, cut at 0 degrees: spans in degrees times the radius.
for (cx, cy, r), a0, sweep in arcs:
    for lo, hi in ((a0, min(a0 + sweep, 360.0)), (0.0, a0 + sweep - 360.0)):
        if hi > lo: lines[("arc", cx, cy, r)].append((math.radians(lo) * r, math.radians(hi) * r))
over, length = 0, 0.0
for spans in lines.values():
    ends = sorted(set(x for s in spans for x in s))
    covered = set()
    for x0, x1 in zip(ends, ends[1:]):
        if x1 - x0 < 1e-6: continue
        on = [i for i, s in enumerate(spans) if s[0] < (x0 + x1) / 2 < s[1]]
        if len(on) > 1:
            length += (len(on) - 1) * (x1 - x0)
            covered.update(on)
    over += len(covered)
# Only lines two objects each draw lie over each other (the register's rule). The box: the walls'
# outer faces and the window's sill under the roof's four eaves, 12.3 + 9.3 + 12.3 + 9.3 = 43.2
# (the south eave over the wall's two pieces either side of the window and its sill: 3 + 1 + 3 + 1
# + 3 + 1 + 1 + 1 segments: 20 in all with the jambs), and each jamb of the window and of the door
# under its frame's edge across the wall: the frame 0.10 deep over the ply lines, 4 x 0.10 = 0.4;
# 43.2 + 0.4 = 43.6 m. The L: each of its six walls' outer faces under its eave, 12 segments of
# 12.3 + 5.3 + 6.0 + 5.0 + 6.3 + 10.3 = 45.2 m.
def covering(p):
    # how many segments run through the point p
    return sum(1 for a, b in segments if math.dist(a, b) > 1e-9 and
               abs(math.dist(a, p) + math.dist(p, b) - math.dist(a, b)) < 1e-6)
if house == "house":
    # The sample house's roof: 10.3 x 8.3 on (-0.15, -0.15), 30 degrees all round, so the hips run at
    # 45 degrees in plan to the ridge at y = -0.15 + 8.3 / 2 = 4.0, from x = -0.15 + 4.15 = 4.0 to
    # 10.15 - 4.15 = 6.0. Each hip and the ridge drawn once (their middles); each eave, away from the
    # corners and the openings, under exactly three lines: the wall's outer face, the slab's edge and
    # the roof's eave (a fourth was the roof's eave drawn a second time above the cut).
    for name, p, want in (("south eave", (2.0, -0.15), 3), ("east eave", (10.15, 4.0), 3),
                          ("north eave", (3.0, 8.15), 3), ("west eave", (-0.15, 4.0), 3),
                          ("south-west hip", (1.925, 1.925), 1), ("south-east hip", (8.075, 1.925), 1),
                          ("north-east hip", (8.075, 6.075), 1), ("north-west hip", (1.925, 6.075), 1),
                          ("ridge", (5.0, 4.0), 1)):
        if covering(p) != want:
            problems.append("the %s at %s lies under %d lines, not %d" % (name, p, covering(p), want))
# The sample house: each eave under the wall's outer face and the slab's edge, 2 x (10.3 + 8.3) x 2
# = 74.4 m, in 7 segments on the south (the wall's three pieces, the opening's edge, the window's
# sill, slab, roof), 5 on the north (two pieces, the sill, slab, roof), 3 each east and west: 18;
# the opening's jambs across the wall (0.3 each, its edge over the three plies' pieces: 2 x 4
# segments) 0.6, each window's frame edges over the jambs (0.10, over two ply pieces: 2 x 2 x 3
# segments) 0.4, the door's frame edges over the inner wall's jambs (0.10, 2 x 2 segments) 0.2:
# 42 segments, 75.60 m, the figure of the house without the German record. The same with the
# record's cut at 3.00, 0.50 above the plate (the main job's record): the strips' outer edges are
# the eaves, drawn once by the face pass, the cut lines are drawn once, and the inner wall's lines
# split at the cut line meet end to end. Read entity by entity, every stretch counted here is
# drawn by two or three objects (wall, slab, roof; opening, window or door over its wall), none by
# one object twice.
# The L on its slab: each of the six eaves under the wall's outer face and the slab's edge, 2 x
# (12.3 + 5.3 + 6.0 + 5.0 + 6.3 + 10.3) = 90.4 m in 3 x 6 segments. The curved walls lie clear of
# the roof's outline and draw each of their lines once, arcs and the cleaned-up corners (the
# mitre at the two arcs, the arcs meeting straight walls) included: nothing over each other.
# The box on its slab with a dormer: each eave under the wall's outer face, the slab's edge and
# the roof's eave, 2 x (12.3 + 9.3) x 2 = 86.4 m in 5 segments on the south (the wall's two pieces
# and the window's sill, slab, roof) and 3 on each other side: 14; the window's and the door's
# jambs under their frames' edges as in the box, 0.4 m in 6 + 4 segments: 24 segments, 86.80 m.
# The dormer above the cut adds no line of its roof part over another (it drew each of its lines
# there and back, as the outline of a section without area). The dormer's outline, the record's
# rectangle from x 4 to 6 along its base line and up the 30 degree roof from y -0.55 + 0.3 sqrt 3
# = -0.0304 to -0.55 + 1.54 sqrt 3 = 2.1174 (1.24 of rise, 1.24 sqrt 3 = 2.1477 deep), lies on its
# three walls' inner faces: 2 + 2 x 2.1477 = 6.2955 m in 3 + 3 segments more, 30 and 93.10 m.
# The dormer is the drawing's first, and it gets its window all the same (the drawing's standard
# window style stands in for the settings' one): the opening 0.1 in from each side of the front
# wall's face (x 4.1 to 5.9) leaves of the front wall two jambs, x 4 to 4.1 and 5.9 to 6, whose
# inner faces lie on the outline (0.1 + 0.1 over it instead of the whole 2.0); the window's line
# over its opening on that face, x 4.15 to 5.85 (a frame of 0.05), lies on the outline too (1.7);
# its frame, 0.1 deep from y -0.0804 to 0.0196, has its sides on the jambs' ends (x 4.1, 5.9, from
# -0.2704 to -0.0304), 0.05 over each: 2 + 4 segments more, 1.9 + 0.1 m as the 2.0 m before: 36
# and 93.10 m.
# With the cut 3.5 above the slab (1.0 above the plate, 1.732 inside the eaves, at y 1.5821) the
# dormer's walls cross it and the south strip's edge runs round them, each stretch also a wall's
# face: the side walls' outer faces (x 3.76, 6.24) from -0.0304 to 1.5821, 2 x 1.6125, their front
# ends, 2 x 0.24, and the front wall's ends (x 4, 6) from the eave at -0.15 to -0.0304, 2 x 0.1196:
# 3.944 m in 12 segments more; with the window's 6 segments as at the cut 1.0, 48 and 97.04 m.
# The T house: its eaves lie clear of the walls, so only each opening's frame edges lie over its
# jambs, 0.10 across each jamb: the two windows in the three-ply walls over two ply pieces each
# (2 x 2 x 3 segments), the door and the window in the one-ply walls (2 x 2 segments each): 20
# segments, 4 x 0.2 = 0.80 m, with and without the roof's German record.
# The balcony house under its German record: its walls' outer faces over the slab's edges, the
# south one either side of the balcony (2.15 + 2.15, the wall's two pieces and the slab's two), the
# east and the west one 6.30 each (2 segments each), the north one either side of the door (4.14 +
# 3.15, the wall's two pieces over the slab's one edge); the window's and the door's frame edges
# 0.10 over their jambs, each over two ply pieces (4 x 3 segments): 23 segments, 4.30 + 12.60 + 7.29
# + 0.40 = 24.59 m. The slab's edges under the strip are drawn once, hidden, and nowhere a second
# time seen; the same with the L on its slab under the strips, 18 segments and 90.40 m as with its
# whole roof above the cut (each eave over the wall's outer face and the slab's edge).
want_over = {"tee": (20, 0.8), "teeslab": (41, 40.54), "box": (20, 43.6), "L": (12, 45.2), "house": (42, 75.6), "Lslab": (18, 90.4), "balcony": (23, 24.59), "curved": (0, 0.0),
             "dormer": (36, 93.1) if cut < 3 else (48, 97.04)}[house]
if (over, round(length, 2)) != want_over:
    problems.append("lines over each other: %d segments of %.2f m, not %d of %.2f" % ((over, length) + want_over))

def area(loop):
    return abs(sum(loop[i][0] * loop[i - 1][1] - loop[i - 1][0] * loop[i][1] for i in range(len(loop)))) / 2
def near(p, q):
    return math.dist(p, q) <= 1e-3
def same_loop(loop, want):
    return len(loop) == len(want) and all(any(near(p, q) for q in loop) for p in want)
if house == "curved":
    # Each face of a curved wall drawn once: the south wall's centre line an arc of 4 atan 0.2 =
    # 45.24 degrees on a circle of 5 / sin 22.62 = 13.0 about (5, 12), its faces at 13.15 (outside),
    # 13.125, 13.025 and 12.85 (0.025 plaster, 0.1 insulation, 0.175 masonry); the east wall's
    # 4 atan 0.25 = 56.14 degrees on 4 / sin 28.07 = 8.5 about (2.5, 4), faces at 8.65, 8.625, 8.525
    # and 8.35. The corners are cleaned up: each joint cut on the line through the point where the
    # inner faces meet and the point where the outer faces meet, on the faces' circles.
    # South-west, circle (5, 12) with the west wall's faces x = 0.15 and -0.15: y = 12 - sqrt(r^2 -
    # (x - 5)^2): (0.15, 0.10042) and (-0.15, -0.09959). South-east, the two circles: 12.85 with 8.35
    # at (9.89269, 0.11791), 13.15 with 8.65 at (10.10698, -0.11781). North-east, circle (2.5, 4)
    # with y = 7.85 and 8.15: x = 2.5 + sqrt(r^2 - (y - 4)^2): (9.90945, 7.85), (10.08947, 8.15).
    # Each face arc runs between the two cut lines it meets, its sweep the angle between those
    # points about its centre: south 45.909 / 45.799 / 45.354 / 44.555, east 57.098 / 56.942 /
    # 56.310 / 55.162 degrees (outside to inside), each drawn once.
    for (cx, cy), rs, sweeps in (((5.0, 12.0), (13.15, 13.125, 13.025, 12.85), (45.909, 45.799, 45.354, 44.555)),
                                 ((2.5, 4.0), (8.65, 8.625, 8.525, 8.35), (57.098, 56.942, 56.310, 55.162))):
        for r, sweep in zip(rs, sweeps):
            got = sum(a[2] for a in arcs if a[0] == (cx, cy, r))
            if abs(got - sweep) > 1e-2:
                problems.append("the arcs of radius %.3f about (%.1f, %.1f) sweep %.3f degrees, not %.3f" % (r, cx, cy, got, sweep))
    # The corner points by hand, each the end of a face arc drawn (a mitre inside a ply of the
    # same style is drawn by neither wall).
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for (cx, cy, r), a0, sw in arcs for a in (a0, a0 + sw)]
    for p in ((0.15, 0.10042), (-0.15, -0.09959), (9.89269, 0.11791), (10.10698, -0.11781), (9.90945, 7.85),
              (10.08947, 8.15)):
        if not any(math.dist(p, q) < 2e-3 for q in ends):
            problems.append("no line ends at the corner (%.5f, %.5f)" % p)
    if len(arcs) < 8 or any(a[0][:2] not in ((5.0, 12.0), (2.5, 4.0)) for a in arcs):
        problems.append("arcs off the walls' circles: %s" % sorted(set(a[0] for a in arcs)))
if house == "tee":
    # No line without length (the roof's faces meeting at (6, 8) once gave one there, turned).
    if any(math.dist(a, b) < 1e-6 for a, b in segments):
        problems.append("%d lines without length" % sum(1 for a, b in segments if math.dist(a, b) < 1e-6))
    # Without the record the roof is hatched whole once over the walls' plies: four walls
    # of three plies (12: the stem's three, the bar's inner west wall), the bar's other four of
    # one (4): 17, the roof 12.6 x 4.6 + 4.6 x 6.0 =
    # 85.56. With it (cut 1.0 above the plate, 1.0 / tan 30 = sqrt 3 inside each eave, the walls
    # under the roof hatch nothing) the eight strips and the region above the cut, each once:
    # three ends of 4.6 (the stem's south, the bar's east and west), (4.6 + 4.6 - 2 sqrt 3) / 2 x
    # sqrt 3 = 4.967436; the stem's sides 6.0 sqrt 3 = 10.392305; the bar's south pieces 4.0 sqrt
    # 3 = 6.928203; its north (12.6 + 12.6 - 2 sqrt 3) / 2 x sqrt 3 = 18.823836; above the cut
    # (12.6 - 2 sqrt 3 + 6.0) (4.6 - 2 sqrt 3) = 17.192752: 85.56 in all.
    got = sorted(round(sum(area(l) for l in h), 3) for h in hatches)
    if german:
        want = sorted([4.967, 4.967, 4.967, 10.392, 10.392, 6.928, 6.928, 18.824, 17.193])
        if len(got) != 9 or any(abs(g - w) > 2e-3 for g, w in zip(got, want)):
            problems.append("hatches %s, not %s" % (got, want))
    elif len(got) != 17 or abs(got[-1] - 85.56) > 2e-3:
        problems.append("%d hatches, the largest %.3f, not 17 with the roof's 85.56" % (len(got), got[-1]))
elif house == "teeslab":
    # The arc wall (0, 10)-(0, 6) of bulge -0.1 in the house's frame: its faces on radii 9.98 and
    # 10.22 about (-9.9, 8), in the world (-12.573651, 1.978203). Each face runs between the corners
    # where its circle meets the neighbours' faces (see shadow-tee-ground.sh): the outer one from
    # (-0.147769, 10.12) to (-0.154339, 5.85), 12.264 + 12.441 = 24.705 degrees, the inner one from
    # (0.145596, 9.88) to (0.151164, 6.15), 10.600 + 10.429 = 21.029 degrees. The cut through the
    # walls gives the wall regions of its own: the arcs drawn in them, end to end, sweep each face
    # once (the inner face lies outside the facets of the wall's body, cut there).
    for r, sweep in ((9.98, 24.705), (10.22, 21.029)):
        got = sum(a[2] for a in arcs if a[0] == (-12.574, 1.978, r))
        if abs(got - sweep) > 1e-2:
            problems.append("the arcs of radius %.2f sweep %.3f degrees, not %.3f" % (r, got, sweep))
    # The roof's and the slab's whole hatches, each once, over the walls' 16 ply hatches, with and
    # without the record (the whole roof above the cut draws its standard hatch).
    roof = [(3.354294, 1.590192), (7.338011, 3.890192), (4.338011, 9.086345), (7.802112, 11.086345),
            (5.502112, 15.070062), (-5.409808, 8.770062), (-3.109808, 4.786345), (0.354294, 6.786345)]
    if sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], roof)) != 1 or len(hatches) != 18:
        problems.append("%d hatches, not 18 with the roof's once" % len(hatches))
elif house == "dormer":
    # No line without length and no hatched loop without area (the dormer's roof part hatched
    # the section it has none of). With the cut 1.0 above the slab, 18 hatches: the walls' 12
    # plies, the inner wall's, the slab's, the roof's and the dormer's three walls' (above the cut
    # in the record's style, which hatches them; they were not drawn at all). With the cut 3.5, 10:
    # the south strip either side of the dormer, the three other strips, the roof above the cut,
    # the slab and the dormer's walls crossing the cut, drawn and hatched as walls are (the box's
    # walls, below the cut, draw no hatch under the German roof).
    if any(math.dist(a, b) < 1e-9 for a, b in segments):
        problems.append("%d lines without length" % sum(1 for a, b in segments if math.dist(a, b) < 1e-9))
    want_hatches = 18 if cut < 3 else 10
    if any(area(l) < 1e-6 for h in hatches for l in h) or len(hatches) != want_hatches:
        problems.append("%d hatches (not %d), %d loops without area" %
                        (len(hatches), want_hatches, sum(1 for h in hatches for l in h if area(l) < 1e-6)))
    # The dormer's walls, 0.24 thick outside its outline (see above): the sides from its front
    # to its back, the front wall between them, its window's opening (x 4.1 to 5.9) leaving two
    # jambs of 0.1 (one hatch of two loops, the wall's). Each drawn as its closed outline once and
    # hatched once, at every cut.
    f, b = -0.55 + 0.3 * math.sqrt(3), -0.55 + 1.54 * math.sqrt(3)
    for name, want in (("west", [(3.76, f), (4, f), (4, b), (3.76, b)]), ("east", [(6, f), (6.24, f), (6.24, b), (6, b)]),
                       ("front west", [(4, f - 0.24), (4.1, f - 0.24), (4.1, f), (4, f)]),
                       ("front east", [(5.9, f - 0.24), (6, f - 0.24), (6, f), (5.9, f)])):
        drawn = sum(1 for l in loops if same_loop(l, want))
        hatched = sum(1 for h in hatches if len(h) == (2 if name.startswith("front") else 1) and
                      any(same_loop(l, want) for l in h))
        if (drawn, hatched) != (1, 1):
            problems.append("the dormer's %s wall drawn %d times and hatched %d times, not once each" % (name, drawn, hatched))
    # The window of the drawing's first dormer: its frame's sides, x 4.1 and 5.9 from y -0.0804 to
    # 0.0196, each drawn.
    for x in (4.1, 5.9):
        if not any(near(p, (x, f - 0.05)) and near(q, (x, f + 0.05)) for a, c in segments for p, q in ((a, c), (c, a))):
            problems.append("the first dormer has no window: no frame side at x %.1f" % x)
    # The dormer's marker, a cube of 0.2, seen from above: its top face once, 0.2 x 0.2 = 0.04
    # (its bottom under it and its four sides on edge gave five faces more).
    if len(faces) != 1 or abs(area(faces[0]) - 0.04) > 1e-6:
        problems.append("the marker's faces: %s" % [round(area(f), 4) for f in faces])
elif house == "curved" and german:
    # The roof's strips and the region above the cut, each hatched once, tile the roof's 13 x 11 =
    # 143 (the cut 1.732 inside each eave, the roof above the cut 9.536 x 7.536 = 71.863); the
    # walls under the roof draw no hatch.
    total = sum(area(l) for h in hatches for l in h)
    if len(hatches) != 5 or abs(total - 143.0) > 1e-2:
        problems.append("%d hatches covering %.3f, not 5 covering 143" % (len(hatches), total))
elif house == "curved":
    # The roof's whole hatch, (-1,-2)-(12,9), once over the fifteen ply hatches of the five walls.
    whole = [(-1, -2), (12, -2), (12, 9), (-1, 9)]
    if sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], whole)) != 1 or len(hatches) != 16:
        problems.append("%d hatches, not 16 with the roof's once" % len(hatches))
    # The inner wall from the south arc's middle (5, -1) to the north wall's middle (5, 8), 0.30
    # thick, stops at the arc's inner face (12.85 about (5, 12)) and at the north wall's face y
    # 7.85: its plies' hatches, side by side between x 4.85 and 5.15, hold int(4.85..5.15) (7.85 -
    # 12 + sqrt(12.85^2 - (x - 5)^2)) dx = 2.609912, their corners on the arc at y 12 -
    # sqrt(12.85^2 - 0.15^2) = -0.849125 (the arc's face itself is the arc's line).
    stem = [l for h in hatches for l in h if all(4.85 - 1e-6 <= p[0] <= 5.15 + 1e-6 for p in l)]
    got = sum(area(l) for l in stem)
    if abs(got - 2.609912) > 1e-3 or not all(any(near(p, q) for l in stem for q in l) for p in ((4.85, -0.849125), (5.15, -0.849125))):
        problems.append("the inner wall's plies hatch %.6f, not 2.609912 from the arc's face" % got)
elif house in ("balcony", "Lslab") and cut > 2.5:
    # A slab under a German roof's strip (the roof below its cut, drawn as seen from above) is
    # hidden there: its edges under the strip take the roof's line for what lies under it
    # ("VERDECKT", as the walls' there do) and its hatch leaves the strip out; outside the strips
    # it keeps its own lines and hatch. The cut 3.00 above the slab's top 0.00 meets the 30 degree
    # faces (3.00 - plate) / tan 30 inside the eaves.
    hidden = [t.upper() == "VERDECKT" for t in linetypes]
    def lines_at(p):  # (hidden, seen): the segments through the point p
        on = [i for i, (a, b) in enumerate(segments) if math.dist(a, b) > 1e-9 and
              abs(math.dist(a, p) + math.dist(p, b) - math.dist(a, b)) < 1e-6]
        return sum(1 for i in on if hidden[i]), sum(1 for i in on if not hidden[i])
    def inside(p, loop):
        crossings = 0
        for (x0, y0), (x1, y1) in zip(loop, loop[1:] + loop[:1]):
            if (y0 > p[1]) != (y1 > p[1]) and p[0] < x0 + (p[1] - y0) * (x1 - x0) / (y1 - y0):
                crossings += 1
        return crossings % 2 == 1
    def hatched(p):  # how many hatches cover the point p
        return sum(1 for h in hatches if sum(inside(p, l) for l in h) % 2 == 1)
    if house == "balcony":
        # Plate 2.80: 0.20 / tan 30 = 0.34641 inside the eaves, so the south strip runs from the
        # eave y 24.35 to the cut y 24.69641. The balcony's west and east edges x 42 and 46 cross it:
        # hidden from 24.35 to 24.69641, seen below the eave (from 22.5) and above the cut (to the
        # wall's outer face 24.85, where the window's jamb goes on at x 42); its south edge y 22.5
        # seen. Each of those lines is the slab's alone.
        stretches = [((x, 22.5), (x, 24.35), (0, 1)) for x in (42, 46)] + \
                    [((x, 24.35), (x, 24.69641), (1, 0)) for x in (42, 46)] + \
                    [((x, 24.69641), (x, 24.85), (0, 1)) for x in (42, 46)] + [((42, 22.5), (46, 22.5), (0, 1))]
        # Hatches: the roof's four strips, (9.30 + 8.60718) / 2 x 0.34641 = 3.10153 south and north,
        # (7.30 + 6.60718) / 2 x 0.34641 = 2.40873 east and west, and the roof above the cut,
        # 8.60718 x 6.60718 = 56.86949: 67.89 = 9.30 x 7.30; the slab, 8.30 x 6.30 + 4.00 x 2.35 =
        # 61.69, less its part under the south strip, 4.00 x 0.34641 = 1.38564: 60.30436 (the
        # balcony below the eave 4.00 x 1.85 = 7.40, above the cut 52.29 + 4.00 x 0.15359 =
        # 52.90436). Points: in the strip over the balcony and beside it only the strip's hatch;
        # the balcony below the eave only the slab's; above the cut the roof's and the slab's;
        # the west strip only its own.
        points = [((44.0, 24.52), 1), ((42.5, 24.4), 1), ((41.0, 24.5), 1), ((44.0, 23.4), 1), ((44.0, 28.0), 2),
                  ((44.0, 24.8), 2), ((39.5, 28.0), 1)]
        want_area = 67.89 + 60.30436
    else:
        # The L on its slab, plate 2.50: 0.50 / tan 30 = 0.866 inside the eaves. The slab lies on
        # the roof's outline, under the walls' outer faces: each eave line holds the wall's outer
        # face and the slab's edge, both under the strip and hidden, and the eave, seen.
        corners = [(-0.15, -0.15), (12.15, -0.15), (12.15, 5.15), (6.15, 5.15), (6.15, 10.15), (-0.15, 10.15)]
        stretches = [(a, b, (2, 1)) for a, b in zip(corners, corners[1:] + corners[:1])]
        # Hatches: the roof's six strips and its part above the cut tile it, 12.3 x 5.3 + 6.3 x 5.0
        # = 96.69; the slab's hatch is its part above the cut, the L 0.866 inside the eaves,
        # (0.716, 0.716) (11.284, 0.716) (11.284, 4.284) (5.284, 4.284) (5.284, 9.284) (0.716,
        # 9.284): 10.568 x 3.568 + 4.568 x 5.0 = 60.546624. Points: in a strip only the strip's
        # hatch, above the cut the roof's and the slab's; by the valley from (6.15, 5.15) to
        # (5.284, 4.284), (5.9, 5.0) and (5.5, 4.4) in the strips, (5.0, 4.5) above the cut.
        points = [((3.0, 0.4), 1), ((3.0, 2.0), 2), ((5.9, 5.0), 1), ((5.5, 4.4), 1), ((5.0, 4.5), 2), ((3.0, 9.8), 1)]
        want_area = 96.69 + 60.546624
    for a, b, want in stretches:
        for t in (0.25, 0.5, 0.75):
            p = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
            if lines_at(p) != want:
                problems.append("at (%.5f, %.5f) %d hidden and %d seen lines, not %d and %d" % (p + lines_at(p) + want))
    for p, want in points:
        if hatched(p) != want:
            problems.append("(%.2f, %.2f) is hatched %d times, not %d" % (p + (hatched(p), want)))
    total = sum(area(l) for h in hatches for l in h)
    if abs(total - want_area) > 1e-2:
        problems.append("the hatches cover %.3f, not %.3f" % (total, want_area))
elif house == "Lslab":
    # The whole roof above the cut: the slab's and the roof's whole hatches over the L, each once,
    # over the 18 ply hatches of the six walls (the valley's region hatched again would give more).
    whole = [(-0.15, -0.15), (12.15, -0.15), (12.15, 5.15), (6.15, 5.15), (6.15, 10.15), (-0.15, 10.15)]
    if sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], whole)) != 2 or len(hatches) != 20:
        problems.append("%d hatches, not 20 with the slab's and the roof's once each" % len(hatches))
elif house == "house" and cut > 2.5:
    # The cut 0.50 above the plate at 2.50 meets the 30 degree faces 0.50 / tan 30 = 0.866 inside
    # the eaves, at -0.15 + 0.866 = 0.716, 10.15 - 0.866 = 9.284 and 8.15 - 0.866 = 7.284. Each
    # strip hatched once (south and north (10.3 + 8.568) / 2 x 0.866 = 8.170, east and west (8.3 +
    # 6.568) / 2 x 0.866 = 6.438) and the roof above the cut once, 8.568 x 6.568 = 56.275: 85.49 =
    # 10.3 x 8.3 in all. The slab, whose edges lie under the eaves, is hidden under the strips and
    # hatched only where the roof above the cut leaves it seen: its hatch is the region above the
    # cut, 10.3 x 8.3 - (85.49 - 56.275) = 56.275, so that region holds two hatches (the roof's and
    # the slab's) and the slab's whole outline none. Besides them the opening's fill and the mass
    # element's: 8 hatches (the walls below the cut draw none under the German roof).
    a, b, c, d = (-0.15, -0.15), (10.15, -0.15), (10.15, 8.15), (-0.15, 8.15)
    p, q, r, s = (0.716, 0.716), (9.284, 0.716), (9.284, 7.284), (0.716, 7.284)
    want = [[a, b, q, p], [b, c, r, q], [c, d, s, r], [d, a, p, s], [p, q, r, s], [a, b, c, d]]
    found = [sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], w)) for w in want]
    if found != [1, 1, 1, 1, 2, 0] or len(hatches) != 8:
        problems.append("the roof's regions and the slab are hatched %s times (%d hatches), not [1, 1, 1, 1, 2, 0] of 8" %
                        (found, len(hatches)))
    roof = sum(area(h[0]) for h in hatches if len(h) == 1 and any(same_loop(h[0], w) for w in want[:5]))
    if abs(roof - (85.49 + 56.275)) > 1e-2:
        problems.append("the roof's hatches and the slab's cover %.3f, not 85.49 + 56.275" % roof)
    for u, v in ((p, q), (q, r), (r, s), (s, p)):
        if sum(1 for e, f in segments if (near(e, u) and near(f, v)) or (near(e, v) and near(f, u))) != 1:
            problems.append("the cut line %s-%s is not drawn once" % (u, v))
elif house == "house":
    # The slab's and the roof's whole hatches, (-0.15,-0.15)-(10.15,8.15), each once over the walls'
    # ply hatches (three plies of each outer wall, one hatch each with its pieces between openings:
    # 12), the inner wall's, the opening's fill and the mass element's: 17 hatches, as without the
    # German record (a wall corner hatched again in a second region would give more).
    whole = [(-0.15, -0.15), (10.15, -0.15), (10.15, 8.15), (-0.15, 8.15)]
    if sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], whole)) != 2 or len(hatches) != 17:
        problems.append("%d hatches, not 17 with the slab's and the roof's once each" % len(hatches))
elif german and house == "L":
    # Six strips below the cut, one per face, and the roof above the cut, each hatched once: the
    # hatches tile the roof, 12.3 x 5.3 + 6.3 x 5.0 = 96.69 in all (a region hatched twice, or two
    # overlapping, would give more).
    total = sum(area(l) for h in hatches for l in h)
    if len(hatches) != 7 or abs(total - 96.69) > 1e-2:
        problems.append("%d hatches covering %.3f, not 7 covering 96.69" % (len(hatches), total))
elif german:
    # The German representation cuts 1.00 above the roof's plate: the 30 degree faces reach it
    # 1.00 / tan 30 = 1.732 inside the eaves, at -0.15 + 1.732 = 1.582 and 12.15 - 1.732 = 10.418
    # (9.15 - 1.732 = 7.418). Each strip between an eave and the cut is hatched once (south and
    # north (12.3 + 8.836) / 2 x 1.732 = 18.304, east and west (9.3 + 5.836) / 2 x 1.732 = 13.108),
    # and the roof above the cut once, 8.836 x 5.836 = 51.567: 114.39 = 12.3 x 9.3 in all, each
    # region hatched once and no region twice. The walls under the roof draw no hatch.
    a, b, c, d = (-0.15, -0.15), (12.15, -0.15), (12.15, 9.15), (-0.15, 9.15)
    p, q, r, s = (1.582, 1.582), (10.418, 1.582), (10.418, 7.418), (1.582, 7.418)
    want = [[a, b, q, p], [b, c, r, q], [c, d, s, r], [d, a, p, s], [p, q, r, s]]
    found = [sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], w)) for w in want]
    if found != [1] * 5 or len(hatches) != 5:
        problems.append("the roof's regions are hatched %s times (%d hatches), not once each" % (found, len(hatches)))
    if abs(sum(area(l) for h in hatches for l in h) - 114.39) > 1e-2:
        problems.append("the hatches cover %.3f, not 114.39" % sum(area(l) for h in hatches for l in h))
    # The cut lines, each once, where the strips meet the roof above the cut.
    for u, v in ((p, q), (q, r), (r, s), (s, p)):
        if sum(1 for e, f in segments if (near(e, u) and near(f, v)) or (near(e, v) and near(f, u))) != 1:
            problems.append("the cut line %s-%s is not drawn once" % (u, v))
    # Above the cut the ridge (4.5, 4.5)-(7.5, 4.5) (the hips meet 9.3 / 2 = 4.65 inside the eaves)
    # and the hips from its ends to the cut's corners are the representation's lines above the
    # cut: dotted ("PUNKT") at that component's own linetype scale 1.5 times the roof's own 1, so
    # each carries group 48 1.5 (a reader multiplies it by the header's $LTSCALE, as the
    # pictures do). Each is written once, and nothing else is dotted.
    dotted = [(scale, seg) for ltype, scale, segs in styled if ltype == "PUNKT" for seg in segs]
    ends = lambda e, f, u, v: (near(e, u) and near(f, v)) or (near(e, v) and near(f, u))
    for u, v in (((4.5, 4.5), (7.5, 4.5)), ((4.5, 4.5), p), ((4.5, 4.5), s), ((7.5, 4.5), q), ((7.5, 4.5), r)):
        scales = [scale for scale, (e, f) in dotted if ends(e, f, u, v)]
        if scales != [1.5]:
            problems.append("the line above the cut %s-%s is dotted at the scales %s, not once at 1.5" % (u, v, scales))
    if len(dotted) != 5:
        problems.append("%d dotted lines, not the ridge and the four hips above the cut" % len(dotted))
else:
    # Without the German record the roof is hatched whole once, (-0.15,-0.15)-(12.15,9.15), over
    # the hatches of the walls' plies (one per ply and piece between openings and corners: 13).
    whole = [(-0.15, -0.15), (12.15, -0.15), (12.15, 9.15), (-0.15, 9.15)]
    if sum(1 for h in hatches if len(h) == 1 and same_loop(h[0], whole)) != 1 or len(hatches) != 14:
        problems.append("%d hatches, the roof's not once" % len(hatches))
print("\n".join(problems) if problems else "%d segments, %d over each other (%.2f m), %d hatches" %
      (len(segments), over, length, len(hatches)))
sys.exit(1 if problems else 0)
PY
    fail "$name: $(cat "$WORK/$name/check.txt")"
  echo "$name: $(cat "$WORK/$name/check.txt")"
}

# name, offset, German record, house
while read -r name dx dy german house; do
  convert "$name" "$dx" "$dy" "$german" "$house"
  check "$name" "$dx" "$dy" "$german" "$house"
done <<'CASES'
plain-at-origin 0 0 0 box
german-at-origin 0 0 1 box
german-off-origin 37.5 -14.25 1 box
german-l-off-origin -8 21.5 1 L
plain-house-off-origin 37.5 -14.25 0 house
german-house-off-origin 37.5 -14.25 1 house
german-house-strips 0 0 3.0 house
german-house-strips-off-origin 37.5 -14.25 3.0 house
german-l-above-cut 0 0 1 Lslab
german-l-strips 0 0 3.0 Lslab
german-l-strips-off-origin -8 21.5 3.0 Lslab
german-balcony 0 0 3.0 balcony
german-balcony-far 3500000 5800000 3.0 balcony
german-l-above-cut-off-origin -8 21.5 1 Lslab
plain-curved-off-origin 37.5 -14.25 0 curved
german-curved 0 0 1 curved
german-curved-off-origin 37.5 -14.25 1 curved
german-dormer 0 0 1 dormer
german-dormer-off-origin -8 21.5 1 dormer
german-dormer-walls-cut 0 0 3.5 dormer
german-dormer-walls-cut-off-origin 37.5 -14.25 3.5 dormer
plain-tee-off-origin 250 -130 0 tee
german-tee 0 0 1 tee
german-tee-off-origin 250 -130 1 tee
plain-tee-slab 0 0 0 teeslab
german-tee-slab 0 0 1 teeslab
german-tee-slab-off-origin 250 -130 1 teeslab
CASES
