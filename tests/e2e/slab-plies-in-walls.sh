#!/usr/bin/env bash
# End to end: a wall standing in a slab of two plies, in the building-part workbook's walls sheet.
# Each slab ply the wall stands in is a row of its own under each wall ply, named after the slab,
# its style, the ply and its material, its height (and its notes) the depth it takes off, so that
# the row can be worked out again. A wall of two plies (Mauerwerk 0.24, Daemmung 0.12) 6.00 long
# and 2.60 high from (18, -3), on 0.00, in a slab from -0.10 to 0.20 of Estrich 0.05 (0.15 to
# 0.20) on Beton 0.25 (-0.10 to 0.15): the wall takes off the Estrich over 0.05 and the Beton over
# 0.15 (0.00 to 0.15), not the Beton's whole 0.25. The Beton rows said 0.05, the first ply's
# thickness.
# The workbook prints on A4, one page wide, its header on every page.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/slab-plies/c/out"
cd "$WORK/slab-plies"
cat > wall.scene <<'SCENE'
units metres
material Mauerwerk
material Daemmung
wallstyle W2 Mauerwerk=Mauerwerk:0.24 Daemmung=Daemmung:0.12
material Estrich
material Beton
slabstyle S2 Estrich=Estrich:0.05 Beton=Beton:0.25
slab -0.1 0.3  17.82 -3.18  24.18 -3.18  24.18 1.18  17.82 1.18
wall 18 -3  24 -3  0.36 2.6
SCENE
"$PRODUCT/Bin/kvmksample" wall.scene wall.dwg > /dev/null
printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" QNTUIBPWORKBOOK ZEVA_BPQUANTITIES > wall.kvs
run wall.kvs wall wall.dwg
cells wall/Trelvo_Massen_Bauteile1.xlsx "Wände" > walls.tsv
# Per slab row: wall ply, name, width, length, height, notes.
rows=$(awk -F'\t' '{ v[$1 "," $2] = $3 } $1 == "H" && $3 ~ /^Decke/ { r[++n] = $2 }
  END { for (i = 1; i <= n; ++i) { k = r[i]; printf "%s|%s|%s|%s|%s|%s\n", v["E," k], v["H," k], v["K," k], v["L," k], v["M," k], v["J," k] } }' walls.tsv)
expect "$rows" "1. Mauerwerk|Decke1_S2_Schicht1:Estrich|0.24|6.00|0.05|Abzugstiefe in der Wand 0.05
1. Mauerwerk|Decke1_S2_Schicht2:Beton|0.24|6.00|0.15|Abzugstiefe in der Wand 0.15
2. Daemmung|Decke1_S2_Schicht1:Estrich|0.12|6.00|0.05|Abzugstiefe in der Wand 0.05
2. Daemmung|Decke1_S2_Schicht2:Beton|0.12|6.00|0.15|Abzugstiefe in der Wand 0.15" "the slab's rows in the walls sheet"
a4_pages wall/Trelvo_Massen_Bauteile1.xlsx
echo "slab plies in walls: Estrich 0.05 deep, Beton 0.15 deep under both wall plies"
