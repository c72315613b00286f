#!/usr/bin/env bash
# End to end: the 2D conversion dialog with "parts to blocks" ticked writes each converted
# object's 2D parts into a block of its own, referenced where the object stood. A house off the
# origin (walls of three plies, an inner wall, windows, doors, a hip roof, a curtain wall), a hatch
# with a half circle in its loop and its pattern at 30°, and a block reference turned 30° whose
# block holds a hatch and its outline, is converted twice, without and with the option, and both
# DXFs are read back with python3-ezdxf: in the second every building part lies in a block of
# its own, one reference per block, each block holding something, and its references resolved
# draw the same lines, arcs, polylines and hatches (loops with their bulges) as the first; the
# hatch and the turned reference, no building parts, are copied as they are by both.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted plans are not checked"

mkdir -p "$WORK/c/out"
cat > "$WORK/plan.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Daemmung
material  Putz
wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025
wall    20 10   32 10   0.3 2.5
wall    32 10   32 19   0.3 2.5
wall    32 19   20 19   0.3 2.5
wall    20 19   20 10   0.3 2.5
wall    27 10   27 19   0.1 2.5
window  1  2.0 0.9  1.26 1.51
window  3  5.0 0.9  1.51 1.51
door    5  3.0 0.0  1.01 2.01
door    2  4.0 0.0  1.135 2.01
roof    2.5  30 30 30 30   19.85 9.85  32.15 9.85  32.15 19.15  19.85 19.15
curtainwall 35 10  39.2 10  2.75
hatch ANSI31 30   40 12 0  44 12 0  44 15 1  40 15 0
insert Zeichen  50 14 30   0 0 0  2 0 0  2 1.5 -0.5  0 1.5 0
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/plan.scene" "$WORK/c/out/plan.dwg" > /dev/null || fail "the scene was not built"
# The first run answers the notice about the unknown stored format; the second finds the format
# stored and the option off, and ticks it.
for run in plain blocks; do
  notice="@msgbox ok" tick=""
  [ "$run" = blocks ] && notice="" tick="click 12199; "
  cat > "$WORK/$run.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\out\\plan.dwg
${notice}
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; ${tick}set 12204 "C:\\out\\$run.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
  korvex --script "$WORK/$run.kvs" --transcript "$WORK/$run.txt" > "$WORK/$run.out" 2> "$WORK/$run.err" \
    || fail "the $run conversion failed: $(cat "$WORK/$run.err")"
  [ -s "$WORK/c/out/$run.dxf" ] || fail "no $run DXF written: $(cat "$WORK/$run.txt")"
done

"$py" - "$WORK/c/out/plain.dxf" "$WORK/c/out/blocks.dxf" > "$WORK/check.txt" 2>&1 <<'PY' || fail "$(cat "$WORK/check.txt")"
import sys, collections, ezdxf
R = lambda v: round(v, 5) + 0.0
P = lambda p: (R(p[0]), R(p[1]))

def key(e):
    t = e.dxftype()
    if t == "LINE":
        return (t, tuple(sorted([P(e.dxf.start), P(e.dxf.end)])))
    if t in ("ARC", "CIRCLE"):
        angles = (R(e.dxf.start_angle % 360), R(e.dxf.end_angle % 360)) if t == "ARC" else ()
        return (t, P(e.dxf.center), R(e.dxf.radius)) + angles
    if t == "LWPOLYLINE":
        return (t, tuple(sorted(P(p) for p in e.get_points("xy"))), e.closed)
    if t == "HATCH":
        loops = []
        for path in e.paths:
            if hasattr(path, "vertices"):
                loops.append(tuple(sorted((P(v), R(v[2])) for v in path.vertices)))
            else:
                loops.append(tuple(sorted(P(getattr(g, "start", getattr(g, "center", (0, 0)))) for g in path.edges)))
        return (t, tuple(sorted(loops)))
    return (t,)

def drawn(entities):
    out = collections.Counter()
    for e in entities:
        if e.dxftype() == "INSERT":
            out += drawn(e.virtual_entities())
        else:
            out[key(e)] += 1
    return out

plain, blocks = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
problems = []
want = drawn(plain.modelspace())
if sum(want.values()) == 0:
    problems.append("the plain conversion drew nothing")
msp = list(blocks.modelspace())
# What is copied as it is (the hatch, the reference to "Zeichen") stays outside the parts' blocks.
def copied(e):
    if e.dxftype() == "INSERT":
        return e.dxf.name == "Zeichen"
    return e.dxftype() == "HATCH" and any(P(v) == (40.0, 12.0) for p in e.paths for v in getattr(p, "vertices", []))
loose = collections.Counter(e.dxftype() for e in msp if e.dxftype() != "INSERT" and not copied(e))
if loose:
    problems.append("entities outside a block: %s" % dict(loose))
inserts = [e for e in msp if e.dxftype() == "INSERT" and not copied(e)]
names = collections.Counter(e.dxf.name for e in inserts)
problems += ["block %s referenced %d times" % (n, c) for n, c in names.items() if c != 1]
problems += ["block %s is empty" % n for n in names if len(blocks.blocks.get(n)) == 0]
got = drawn(msp)
if got != want:
    problems.append("missing with blocks: %s" % list((want - got).items())[:5])
    problems.append("added with blocks: %s" % list((got - want).items())[:5])
# The hatch and the block reference are no building parts: both conversions copy them as they
# are, outside the parts' blocks, and the reference's block comes over with its contents (it came
# over empty once). By hand: the hatch's loop (40, 12) (44, 12) (44, 15) (40, 15), the half circle
# of bulge 1 from (44, 15) to (40, 15), its pattern at 30°; the block "Zeichen" holds its hatch and
# outline, and its reference at (50, 14) turned 30° puts the corner (2, 1.5) at
# (50 + 2 cos 30° − 1.5 sin 30°, 14 + 2 sin 30° + 1.5 cos 30°) = (50.982051, 16.299038).
for name, doc in (("plain", plain), ("blocks", blocks)):
    space = list(doc.modelspace())
    hatches = [e for e in space if e.dxftype() == "HATCH" and copied(e)]
    loop = [(P(v), R(v[2])) for v in hatches[0].paths[0].vertices] if len(hatches) == 1 else []
    if loop != [((40.0, 12.0), 0.0), ((44.0, 12.0), 0.0), ((44.0, 15.0), 1.0), ((40.0, 15.0), 0.0)]:
        problems.append("%s: the hatch's loop %s" % (name, loop))
    elif R(hatches[0].dxf.pattern_angle) != 30.0:
        problems.append("%s: the hatch's pattern turned to %s" % (name, hatches[0].dxf.pattern_angle))
    refs = [e for e in space if e.dxftype() == "INSERT" and e.dxf.name == "Zeichen"]
    if len(refs) != 1 or P(refs[0].dxf.insert) != (50.0, 14.0) or R(refs[0].dxf.rotation) != 30.0:
        problems.append("%s: the reference %s" % (name, [(P(e.dxf.insert), e.dxf.rotation) for e in refs]))
        continue
    held = sorted(e.dxftype() for e in doc.blocks.get("Zeichen"))
    if held != ["HATCH", "LWPOLYLINE"]:
        problems.append("%s: the block Zeichen holds %s" % (name, held))
    corners = set()
    for e in refs[0].virtual_entities():
        if e.dxftype() == "HATCH":
            corners |= {P(v) for v in e.paths[0].vertices}
    if (50.98205, 16.29904) not in corners:
        problems.append("%s: the turned hatch's corners %s" % (name, sorted(corners)))
print("\n".join(problems) if problems else "%d references, %d entities as without blocks" % (len(inserts), sum(got.values())))
sys.exit(1 if problems else 0)
PY
echo "parts in blocks: $(cat "$WORK/check.txt")"
for run in plain blocks; do grep -o '[0-9]* Objekte umgewandelt' "$WORK/$run.txt" > "$WORK/$run.n" || true; done
cmp -s "$WORK/plain.n" "$WORK/blocks.n" || fail "the counts differ: $(cat "$WORK/plain.n") / $(cat "$WORK/blocks.n")"
[ -s "$WORK/plain.n" ] || fail "no count of converted objects: $(cat "$WORK/plain.txt")"
# One reference per converted object.
[ "$(cut -d' ' -f1 "$WORK/check.txt")" = "$(cut -d' ' -f1 "$WORK/plain.n")" ] \
  || fail "$(cat "$WORK/check.txt") for $(cat "$WORK/plain.n")"
echo "both report: $(cat "$WORK/plain.n")"
