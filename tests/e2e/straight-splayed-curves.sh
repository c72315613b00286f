#!/usr/bin/env bash
# End to end: splayed half rounds and ovals in straight walls of one ply 0.50 thick, each
# wall's ply volume lost to the opening read back from the building-part workbook's "Wände"
# sheet (two decimals). The splay widens the outline on either side along the wall by c(y),
# rising from 0 where it begins to SPLAY at the face it is drawn from; a section of the convex
# outline (area A, height H) so widened is A + 2cH, so the ply loses A t + 2H int c dy:
#   through the wall (0.10): int c = 0.10 x 0.50 / 2 = 0.025; over 0.25 from the right face
#   (0.20): int c = 0.20 x 0.25 / 2 = 0.025.
#   Half round 2.00 x 2.20 (rise 1.00): A = 2.00 x 1.20 + pi / 2 = 3.970796, H 2.20:
#     V = 3.970796 x 0.50 + 2 x 2.20 x 0.025 = 2.095398.
#   Oval 1.60 x 2.00: A = pi 0.80 x 1.00 = 2.513274, H 2.00: V = 1.256637 + 0.10 = 1.356637.
# The modeler cuts the half round as 16 chords (8 sin(pi / 16) = 1.560723 for pi / 2) and the
# oval as 64: their prisms took 2.090361 and 1.354620 (2.09 / 1.35 where the curves give 2.10 /
# 1.36). Walls east, north, west and south-east, off the origin; the ply rows are told apart by
# their lengths 10 / 11 / 12 / 13.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/splays.scene" <<'SCENE'
units metres
material M
wallstyle W1 M=M
wall 10 -40 20 -40 0.5 3
wall 50 5 50 16 0.5 3
wall -30 20 -42 20 0.5 3
wall 60 -60 69.192388 -69.192388 0.5 3
openingsplay 0.1 left
openingshape arched 1
opening 1 4 0.3 2 2.2
openingshape oval
opening 2 3 0.5 1.6 2
openingsplay 0.2 right 0.25
openingshape arched 1
opening 3 5 0.3 2 2.2
openingshape oval
opening 4 6 0.5 1.6 2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/splays.scene" "$WORK/c/road/splays.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/bp.kvs" <<'KVS'
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\road\splays.dwg
QNTUIBPWORKBOOK
ZEVA_BPQUANTITIES
@close
KVS
korvex --script "$WORK/bp.kvs" --transcript "$WORK/bp.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/bp.err" \
  || fail "the workbook run failed: $(cat "$WORK/bp.err")"
book=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)
[ -s "$book" ] || fail "no building-part workbook was saved"
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the splayed curves are not taken off their straight walls"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# the ply's length and the volume its opening takes
expected = [(10.0, -2.095398), (11.0, -1.356637), (12.0, -2.095398), (13.0, -1.356637)]
bad = xlsxcells.opening_volume_misses(cells, "1. M", expected)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "splayed half rounds and ovals in straight walls: each ply loses the true curve's hole"
