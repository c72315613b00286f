#!/usr/bin/env bash
# End to end: the GAEB 2000 and GAEB DA XML bills of one run hold the same bill. A house of an
# L-shaped outline off the origin, (40, 20) to (52, 34) with the wing x 47..52 closed off by an
# inner wall, two windows and a door: its rooms made and stored as a user does (own-gaeb-bill.kvs,
# the rooms' points moved into the two wings), the tender dialog pressed twice in one run, GAEB
# 2000 and then DA XML. Both the room bill and the building-part bill are read back from both
# files entry by entry (billpairs.py): every category with its number and text (the sums and
# dimensions stand there), every position with its number, texts, quantity and unit.
# By hand, in the room bill (each wall face x 2.75 high): the west wing's west wall face 33.85 -
# 20.15 = 13.70 long, 37.675 m2; its south face 40.15 .. 46.9425 (the inner wall's face), 6.7925,
# 18.679; the inner wall's face 7.70 up to the face of the wall (52,28)-(47,28), 21.175; that
# wall's face west of the inner wall, 46.9425 - 46.85 = 0.0925, 0.254 (the corner of the L's two
# outer walls stays theirs: the inner wall ends on their corner point and stops at that face);
# the wing's east face 33.85 - 27.85 = 6.00, 16.500; its north face 6.70, 18.425. The east
# wing: its east wall face 27.85 - 20.15 = 7.70, 21.175 (the inner wall's face alike), its south
# and north faces 51.85 - 47.0575 = 4.7925, 13.179.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
cat > "$WORK/l.scene" <<'SCENE'
units metres
material Mauerwerk
material Putz
wallstyle Aussenwand Mauerwerk=Mauerwerk:0.275 Putz=Putz:0.025
wall 40 20  52 20  0.3 2.75
wall 52 20  52 28  0.3 2.75
wall 52 28  47 28  0.3 2.75
wall 47 28  47 34  0.3 2.75
wall 47 34  40 34  0.3 2.75
wall 40 34  40 20  0.3 2.75
wallstyle Innenwand Mauerwerk=Mauerwerk:0.115
wall 47 20  47 28  0.115 2.75
window 1  2.0 0.9  1.26 1.51
window 5  3.0 0.9  1.01 1.26
door   7  3.0 0.0  0.885 2.01
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/l.scene" "$WORK/c/road/l.dwg" > /dev/null || fail "the L-shaped house was not built"
# The newcomer's script as shipped, its two room points moved into the wings.
sed -e 's/^3,4$/43,27/; s/^8,4$/50,24/' "$SAMPLES/own-gaeb-bill.kvs" > "$WORK/own.kvs"
grep -qx '43,27' "$WORK/own.kvs" && grep -qx '50,24' "$WORK/own.kvs" || fail "own-gaeb-bill.kvs has no room points to move"
korvex --open "$WORK/c/road/l.dwg" --script "$WORK/own.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "the bills were not written: $(tail -3 "$WORK/err.txt")"
G="$WORK/c/out/Gaeb"
for f in l_btm.p81 l_btm.x81 l_rmm.p81 l_rmm.x81; do
  [ -s "$G/$f" ] || fail "no bill $f"
done
python3 "$HERE/billpairs.py" "$G/l_btm.p81" "$G/l_btm.x81" "$G/l_rmm.p81" "$G/l_rmm.x81" > "$WORK/pairs.txt" \
  2> "$WORK/pairs.err" || fail "the GAEB 2000 and DA XML bills of one run differ: $(head -5 "$WORK/pairs.err")"
PYTHONPATH="$HERE" python3 - "$G/l_rmm.x81" <<'PY' || fail "the room bill does not hold the wings' walls"
import sys
from billpairs import read_xml
bill = read_xml(sys.argv[1])
rooms = [e for e in bill if e[0] == "category" and e[2][2:] == ["Beschreibung: STANDARD"]]
assert [r[2][0] for r in rooms] == ["01", "02"], rooms
firsts = []
walls = []
for room in rooms:
    firsts.append(next(e[4] for e in bill if e[0] == "position" and e[1].startswith(room[1]) and e[2] == "Fläche"))
    walls.append(sorted((e[4] for e in bill if e[0] == "position" and e[1].startswith(room[1] + "0")
                         and e[2] == "Fläche" and e[3][:1] == ["VOB: ja"]), key=float))
# Each room's walls run from its lowest corner (the leftmost of the lowest) anticlockwise, so the
# first is the south face: 46.9425 - 40.15 = 6.7925 and 51.85 - 47.0575 = 4.7925 long, 2.75 high.
assert firsts == ["18.679", "13.179"], firsts
assert walls == [["0.254", "16.500", "18.425", "18.679", "21.175", "37.675"],
                 ["13.179", "13.179", "21.175", "21.175"]], walls
PY
# Every file the runs wrote checks (runcheck.py).
check_run "$WORK"
echo "the bills of one run agree: $(paste -sd' ' "$WORK/pairs.txt")"
