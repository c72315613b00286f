#!/usr/bin/env bash
# End to end: window assemblies far from the origin. Four walls on the centre lines (0, 0)-(6, 0)-
# (6, 4)-(0, 4), 0.30 thick (masonry 0.25, plaster 0.05) and 2.50 high; a three-part assembly
# style made in the parametric assembly dialog (a door 1.10 and two windows 1.10 and 0.80 wide,
# 3.00 x 2.01) and an assembly of it added by the command's add keyword at the first wall's
# middle, (3, 0); the second wall carries an assembly without a style 1.50 x 1.20 on a 0.90 sill,
# 1.00 along it; two rows add a fifth wall of the same style, curved (0, -3)-(6, -3) with bulge
# 0.4, and in it an assembly 2.00 x 1.40 on a 0.90 sill, 2.00 along it (on the arc). The drawing is turned about the origin (30, 120 and 0 degrees) and built there
# and moved by a site coordinate; each is taken off into the building-part workbook, a room drawn
# inside the walls is taken off into the room workbook, and the whole is drawn in the 1:50 plan
# by the 2D conversion. Far out the plan must be the near plan moved by the offset (every point of
# every line, polyline, hatch and text to 1e-6, the texts' attachment alike), and the workbooks
# must state the same in every cell (texts byte for byte, figures equal with the same number
# format), the assemblies' bodies cut with the plies among them. Near the origin the assemblies'
# bands and the workbooks' figures are checked by hand. (LIST gives an assembly no box.)
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"

need_ezdxf "the plans of the assemblies are not compared"
mkdir -p "$WORK/c/out"
# drawing NAME ANGLE DX DY: the scene turned ANGLE degrees and moved by DX, DY, then the user's
# commands.
drawing() {
  "$py" - "$2" "$3" "$4" "${curved:-}" > "$WORK/$1.scene" <<'PY'
import math, sys
a, dx, dy = math.radians(float(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
c, s = math.cos(a), math.sin(a)
at = lambda x, y: "%r %r" % (x * c - y * s + dx, x * s + y * c + dy)
print("units metres")
print("material Mauerwerk")
print("material Putz")
print("wallstyle Aussen Mauerwerk=Mauerwerk:0.25 Putz=Putz:0.05")
print("wall %s %s 0.3 2.5" % (at(0, 0), at(6, 0)))
print("wall %s %s 0.3 2.5" % (at(6, 0), at(6, 4)))
print("wall %s %s 0.3 2.5" % (at(6, 4), at(0, 4)))
print("wall %s %s 0.3 2.5" % (at(0, 4), at(0, 0)))
print("assembly 2 1.0 0.9 1.5 1.2")
if sys.argv[4]:
    print("wall %s %s 0.3 2.5 0.4" % (at(0, -3), at(6, -3)))
    print("assembly 5 2.0 0.9 2.0 1.4")
PY
  "$PRODUCT/Bin/kvmksample" "$WORK/$1.scene" "$WORK/c/out/$1.dwg" > /dev/null || fail "the $1 scene was not built"
  local pick inside
  pick=$("$py" -c 'import math, sys
a, dx, dy = math.radians(float(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
print("%r,%r" % (3 * math.cos(a) + dx, 3 * math.sin(a) + dy))' "$2" "$3" "$4")
  inside=$("$py" -c 'import math, sys
a, dx, dy = math.radians(float(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
print("%r,%r" % (3 * math.cos(a) - 2 * math.sin(a) + dx, 3 * math.sin(a) + 2 * math.cos(a) + dy))' "$2" "$3" "$4")
  cat > "$WORK/$1.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@load ZevaPrioritiesDb
@load ZevaPrioritiesUi
@load KvDemoPrioritiesUi
@load ZevaWindowUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\\out\\$1.dwg
@dialog ZevaBaseUi:10005 { set 12109 "Dreiteilig"; ok }
@dialog ZevaWindowUi:1051 { select 1084 "Fenster"; set 1086 "0.8"; click 1186; ok }
ZEVA_PARAMETRICALWDA
Einstellungen
Hinzufügen
$pick
@echo == assemblies ==
LIST
@select class:QelDbWindowAssembly
@echo == end ==
QNTUIBPWORKBOOK
ZEVA_BPQUANTITIES
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
AREASSTART
R1
ZEVA_AREA_ROOM
$inside

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
PRIOUICONFIG
TRELVO DIN 1-50
$notice
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\\out\\$1.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" --xl-save "$WORK/$1" > "$WORK/$1.out" 2> "$WORK/$1.err" \
    || fail "the $1 run failed: $(cat "$WORK/$1.err")"
  [ -s "$WORK/c/out/$1.dxf" ] || fail "no $1 plan written: $(tail -20 "$WORK/$1.txt")"
  local assemblies=2
  [ -z "${curved:-}" ] || assemblies=3
  [ "$(grep -c '^QelDbWindowAssembly h:' "$WORK/$1.txt")" = "$assemblies" ] ||
    fail "$1: not $assemblies assemblies listed: $(cat "$WORK/$1.txt")"
}
# pair ANGLE DX DY: the drawing turned ANGLE degrees beside the origin (nearANGLE) and moved by
# DX, DY (farANGLE), compared.
pair() {
  local k="$1${curved:+c}"
  drawing "near$k" "$1" 0 0
  notice=""
  drawing "far$k" "$@"
  # The plan: each object of the far plan is one of the near plan moved by the offset, point for
  # point to 1e-6 (what it is, its layer, its closing, bulges and texts alike), and none is left over.
  "$py" - "$WORK/c/out/near$k.dxf" "$WORK/c/out/far$k.dxf" "$@" "${curved:-}" > "$WORK/plan.txt" 2>&1 <<'PY' ||
import math, sys, ezdxf
ANGLE, OFFSET = math.radians(float(sys.argv[3])), (float(sys.argv[4]), float(sys.argv[5]))
def shapes(path, dx, dy):
    out = []
    for e in ezdxf.readfile(path).modelspace():
        t, points, words, figures = e.dxftype(), [], [], []
        if t == "LINE":
            points = [e.dxf.start, e.dxf.end]
        elif t == "LWPOLYLINE":
            got = list(e.get_points("xyb"))
            points, words = [(p[0], p[1]) for p in got], ["%.9f" % p[2] for p in got] + [str(e.closed)]
        elif t in ("ARC", "CIRCLE"):
            # The centre in world coordinates (an arc drawn clockwise has its plane upside down),
            # the radius and the angles as figures to 1e-6 like the points.
            points, words = [e.ocs().to_wcs(e.dxf.center)], [str(tuple(e.dxf.extrusion))]
            figures = [e.dxf.radius] + ([e.dxf.start_angle, e.dxf.end_angle] if t == "ARC" else [])
        elif t == "HATCH":
            words = [e.dxf.pattern_name, "%.9f" % e.dxf.pattern_angle, str(len(e.paths))]
            for path in e.paths:
                if hasattr(path, "vertices"):
                    points += [(v[0], v[1]) for v in path.vertices]
                    words += ["%.9f" % (v[2] if len(v) > 2 else 0.0) for v in path.vertices]
                else:
                    for edge in path.edges:
                        words.append(type(edge).__name__)
                        points += [getattr(edge, k) for k in ("start", "end", "center") if hasattr(edge, k)]
        elif t in ("TEXT", "MTEXT"):
            points = [e.dxf.insert]
            words = [e.text, str(e.dxf.attachment_point)] if t == "MTEXT" else [e.dxf.text, str(e.dxf.halign)]
        elif t == "INSERT":
            points, words = [e.dxf.insert], [e.dxf.name, "%.9f" % e.dxf.rotation]
        else:
            words = ["unchecked"]
        out.append((t, e.dxf.layer, tuple(words), [(p[0] - dx, p[1] - dy) for p in points], figures))
    return out
near = shapes(sys.argv[1], 0.0, 0.0)
far = shapes(sys.argv[2], *OFFSET)
problems = [] if len(near) == len(far) else ["%d objects far out, %d near the origin" % (len(far), len(near))]
# Near the origin each assembly is drawn as its band, the frame depth 0.10 centred on the wall's
# baseline, solid-hatched: the three-part one 3.00 wide about the first wall's middle, from 1.50 to
# 4.50 along it; the one without a style from 1.00 to 2.50 along the second wall, x 5.95 to 6.05
# before the turn. Turned by a: (x cos a - y sin a, x sin a + y cos a).
c, s = math.cos(ANGLE), math.sin(ANGLE)
turned = lambda x, y: (x * c - y * s, x * s + y * c)
bands = [(name, [turned(x, y) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))])
         for name, (x0, y0, x1, y1) in (("three-part", (1.5, -0.05, 4.5, 0.05)), ("unstyled", (5.95, 1.0, 6.05, 2.5)))]
# The curved wall's assembly stands on the arc as a window does: its left edge on the baseline (centre
# (3, 0.15), r 4.35, from the angle t0 = atan2(-3.15, -3) counter-clockwise) at the arc length 2.00, its
# band 2.00 along the chord towards the baseline point 4.00 along, 0.05 either side of that chord.
if len(sys.argv) > 6 and sys.argv[6]:
    t0 = math.atan2(-3.15, -3)
    on = lambda l: (3 + 4.35 * math.cos(t0 + l / 4.35), 0.15 + 4.35 * math.sin(t0 + l / 4.35))
    p0, p1 = on(2.0), on(4.0)
    ux, uy = (p1[0] - p0[0]) / math.dist(p0, p1), (p1[1] - p0[1]) / math.dist(p0, p1)
    at = lambda x, y: turned(p0[0] + x * ux - y * uy, p0[1] + x * uy + y * ux)
    bands.append(("curved wall's", [at(0, -0.05), at(2, -0.05), at(2, 0.05), at(0, 0.05)]))
for name, band in bands:
    if not any(n[0] == "HATCH" and n[2][0] == "SOLID" and len(n[3]) == 4 and
               all(any(math.dist(p, q) <= 1e-6 for q in n[3]) for p in band) for n in near):
        problems.append("no solid band of the %s assembly at %s" % (name, ["(%.6f, %.6f)" % p for p in band]))
left = list(far)
for n in near:
    match = next((f for f in left if f[:3] == n[:3] and len(f[3]) == len(n[3]) and
                  all(math.dist(p, q) <= 1e-6 for p, q in zip(n[3], f[3])) and
                  all(abs(a - b) <= 1e-6 for a, b in zip(n[4], f[4]))), None)
    if match is None:
        problems.append("no %s on %s far out at %s" % (n[0], n[1], ["(%.6f, %.6f)" % p for p in n[3][:4]]))
    else:
        left.remove(match)
problems += ["%s on %s far out only, at %s" % (f[0], f[1], ["(%.6f, %.6f)" % p for p in f[3][:4]]) for f in left]
kinds = sorted(set(n[0] for n in near))
print("\n".join(problems) if problems else "%d objects (%s) moved by the offset" % (len(near), ", ".join(kinds)))
sys.exit(1 if problems else 0)
PY
    fail "the far plan is not the near one moved: $(cat "$WORK/plan.txt")"
  # The take-offs near the origin, by hand: the three-part assembly 3.00 x 2.01 = 6.03, its
  # circumference 2 x (3.00 + 2.01) = 10.02, taken off the first wall's masonry 6.03 and
  # 6.03 x 0.25 = 1.5075, shown 1.51 (its body cut with the ply) and off the room's face of that
  # wall 6.03;
  # the one without a style 1.50 x 1.20 = 1.80, 2 x (1.50 + 1.20) = 5.40. Far out: the same
  # workbooks cell for cell.
  # With the curved wall (a fifth wall, 0.4 bulge on a 6.00 chord: r = 3 x (0.4 + 1 / 0.4) / 2
  # = 4.35 on the centre line, sweep 4 atan 0.4 = 1.522050 rad; the masonry 4.20 to 4.45, the
  # plaster 4.45 to 4.50 from the centre) its assembly 2.00 x 1.40 = 2.80, 2 x (2.00 + 1.40) =
  # 6.80 stands before the three-part style's row, and the wall's plies measure on their middle
  # arcs: masonry 4.325 x 1.522050 x 2.50 = 16.457 (x 0.25 = 4.114), plaster 4.475 x 1.522050 x
  # 2.50 = 17.028 (x 0.05 = 0.851). The assembly stands on the arc: its jambs are the planes square
  # to the chord from the baseline point 2.00 along the arc towards the one 4.00 along it, the
  # centre f = 4.35 sin(1.00 / 4.35) = 0.991215 along that chord. A face of radius R keeps the arc
  # R (asin(f / R) + asin((2.00 - f) / R)) between the jambs, so the hole takes 1.40 times that off
  # it: 2.827160 at R 4.20, 2.824124 at 4.45, 2.823579 at 4.50 (each -2.82 on its ply's row, over
  # VOB's 2.5 m2). A ply loses the integral of that over its radii, with G(a, R) = R^2 / 2
  # asin(a / R) + a / 2 sqrt(R^2 - a^2): 1.40 (G(f, R) + G(2.00 - f, R)) from 4.20 to 4.45 = 0.706399
  # of the masonry (-0.71); the 0.05 plaster counts by its area alone ("---" as its volume). The
  # assembly does not cut its wall, so no reveal lines the hole: both reveals 0.00 on each row.
  # Before, it stood on a straight line from the wall's start, off the arc, and took 0.00.
  local cells=("Bauteile Fensterelemente!L12 6.03" "Bauteile Fensterelemente!M12 10.02")
  [ -z "${curved:-}" ] || cells=("Bauteile Fensterelemente!L13 6.03" "Bauteile Fensterelemente!M13 10.02"
    "Bauteile Fensterelemente!L11 2.80" "Bauteile Fensterelemente!M11 6.80"
    "Bauteile Wände!N22 16.46" "Bauteile Wände!P22 4.11" "Bauteile Wände!N24 17.03" "Bauteile Wände!P24 0.85"
    "Bauteile Wände!H23 \"Fensterelement1\"" "Bauteile Wände!N23 -2.82" "Bauteile Wände!P23 -0.71"
    "Bauteile Wände!R23 0.00" "Bauteile Wände!S23 0.00" "Bauteile Wände!H25 \"Fensterelement1\""
    "Bauteile Wände!N25 -2.82" "Bauteile Wände!P25 \"---\"" "Bauteile Wände!R25 0.00" "Bauteile Wände!S25 0.00")
  for expected in "${cells[@]}" "Bauteile Fensterelemente!L10 1.80" "Bauteile Fensterelemente!M10 5.40" \
    "Bauteile Wände!H11 \"Fensterelement1_Dreiteilig\"" "Bauteile Wände!N11 -6.03" "Bauteile Wände!P11 -1.51"; do
    read -r book at figure <<< "$expected"
    got=$(grep -m1 "^$at = " "$WORK/near$k/Trelvo_Massen_$book""1.txt" | sed "s/^$at = //; s/ \[.*//")
    [ "$got" = "$figure" ] || fail "turned $1 degrees: $book $at is '$got', not $figure"
  done
  # The room's faces come in the order the room's outline starts: the assembly's row by its name.
  row=$(sed -n 's/^Wandflächen!G\([0-9]*\) = "Fensterelement1_Dreiteilig".*/\1/p' "$WORK/near$k/Trelvo_Massen_Räume1.txt" | head -1)
  got=$(for c in J K M; do grep -m1 "^Wandflächen!$c$row = " "$WORK/near$k/Trelvo_Massen_Räume1.txt" |
    sed "s/^[^=]*= //; s/ \[.*//"; done | paste -sd' ')
  [ "$got" = "3.00 2.01 -6.03" ] || fail "turned $1 degrees: the room's assembly row ${row:-(none)} is '$got'"
  python3 "$HERE/booktexts.py" "$WORK/near$k" "$WORK/far$k" 2> "$WORK/books.txt" ||
    fail "the far workbook differs: $(cat "$WORK/books.txt")"
  echo "turned $1 degrees at $2 / $3${curved:+ with a curved wall}: $(cat "$WORK/plan.txt"), the workbook the same"
}
# The conversion's first run in a registry says once what it does.
notice="@msgbox ok"
# Turned 30 and 120 degrees the quantity labels' leaders lie on 30 degrees from the x axis, the
# border between a text beside and above them.
pair 30 3500000 5800000
pair 120 3500000 5800000
pair 0 1000000 5400000
# A curved wall of two plies outside the room holds a third assembly: far out its faces' arcs
# were broken into splinters where the cut met the plies' outlines.
curved=1 pair 30 3500000 5800000
curved=1 pair 120 3500000 5800000
echo "window assemblies in straight and curved walls at 3,500 / 5,800 km and 1,000 / 5,400 km: plans, take-off and ply cuts as beside the origin"
