#!/usr/bin/env bash
# End to end: the gross volume (BRI) of a house of two storeys under a hip roof with a one-storey
# annex under a roof of its own, turned out of the axes. The annex's lower roof stands beside the
# upper storey's volume in plan; turned, its extents meet the volume's, and the cut of the upper
# volume by the roofs failed: the form held the prism up to the ridge. Read back from the BRI form.
#   The house 10 x 8 on its centre lines, outer walls 0.30, 2.80 high, storeys on 0.00 and 3.00,
#   an annex 4 x 6 on the west side on the ground floor (its south wall goes on from the house's
#   south-west corner), a saddle roof on it (30 degrees, gables west and east, plate 2.80), a hip
#   roof (30 degrees, 0.20 thick) on the upper walls (plate 5.80); turned 30 degrees about the
#   origin and moved to (40, -25).
#   Ground floor: BGF 10.30 x 8.30 + 4.00 x 6.30 = 85.49 + 25.20 = 110.69, BRI 110.69 x 3.00 (floor
#   to floor) = 332.07.
#   Upper floor: BGF 85.49, up to the roof's upper side: 2.80 + 0.20 / cos 30 = 3.030940 at the
#   eaves, and over the hip tan 30 x W^2 (3 L - W) / 12 with L 10.30, W 8.30: 0.577350 x 68.89 x
#   22.60 / 12 = 74.907; 85.49 x 3.030940 + 74.907 = 259.115 + 74.907 = 334.022 (334.02; the prism
#   up to the ridge, 85.49 x (5.80 + 4.15 tan 30 + 0.230940 - 3.00 = 5.426951), was 463.95). The
#   building 332.07 + 334.02 = 666.09.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/annex/c/out"
cd "$WORK/annex"
place 30 40 -25 > annex.scene <<'SCENE'
units metres
slab -0.2 0.2  -4.15 -0.15  10.15 -0.15  10.15 8.15  -4.15 8.15
storey 0
wall 0 0  10 0  0.3 2.8
wall 10 0  10 8  0.3 2.8
wall 10 8  0 8  0.3 2.8
wall 0 8  0 0  0.3 2.8
wall 0 0  -4 0  0.3 2.8
wall -4 0  -4 6  0.3 2.8
wall -4 6  0 6  0.3 2.8
door 4 3.0 0.0 1.01 2.01
slab 2.8 0.2  -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
roof 2.8  30 gable 30 gable  -4.15 -0.15  -0.15 -0.15  -0.15 6.15  -4.15 6.15
storey 3.0
wall 0 0  10 0  0.3 2.8
wall 10 0  10 8  0.3 2.8
wall 10 8  0 8  0.3 2.8
wall 0 8  0 0  0.3 2.8
roof 5.8  30 30 30 30  -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
SCENE
"$PRODUCT/Bin/kvmksample" annex.scene annex.dwg > /dev/null
mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|5,4 -2,3|1-7|5,-0.15|3,6|yes|" \
  "3|1. Obergeschoss|R1.01|5,4|8-11|5,-0.15|3,6|yes|" | place 30 40 -25)
road "${rows[@]}" > annex.kvs
run annex.kvs annex annex.dwg
cells annex/DIN277_2016_BRI1.xlsx "Brutto-Rauminhalt" > bri.tsv
expect "$(after "Erdgeschoss Summe" J bri.tsv) $(after "1. Obergeschoss Summe" J bri.tsv) $(after Gesamtsumme J bri.tsv)" \
  "332.07 334.02 666.09" "the storeys' and the building's gross volume"
echo "storeys with a turned annex: BRI 332.07 + 334.02 = 666.09"
