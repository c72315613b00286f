#!/usr/bin/env bash
# End to end: the room workbook and the area forms (DIN 277 net and gross floor areas, gross
# volume, BGF form, living area) of a house far from the origin state every cell as the same
# house does near it: the same texts, byte for byte in the workbook's shared strings, and every
# number cell the same value shown with the same number format (a figure that shows 33.11 near
# the origin must not show 33.11000 3,500 km out); the building-part workbook of the same run is
# compared alike. The houses are storeys-far.sh's (three storeys, a curved wall upstairs, a saddle
# roof over the set-back top storey) and storeys-far-shapes.sh's L of three storeys, each run
# through the whole area road by the user's commands (storeys-lib.sh's wholeroad); each pair is
# drawn at the same turn, so that the rooms' dissection starts at the same side.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/forms/c/out/Gaeb"
cd "$WORK/forms"

# at NAME SCENE ROWS ANGLE DX DY: the house of SCENE and the road's rows (ROWS, as storeys-far.sh
# and storeys-far-shapes.sh give them, their figures derived there) turned ANGLE degrees and
# moved by DX, DY, through the whole road.
at() {
  place "$4" "$5" "$6" < "$HERE/$2" > "$1.scene"
  mapfile -t road < <("$3" | place "$4" "$5" "$6")
  wholeroad "$1" "$1.scene" "${road[@]}"
}
farrows() {
  printf '%s\n' "0|Erdgeschoss|R0.01|2,4 8,4|1-5|5,-0.15|2,2|yes|" "2.87|1. Obergeschoss|R1.01|3,2 3,7|6-10|5,-0.15|8,2|yes|" \
    "5.91|Dachgeschoss|R2.01|3,1.5 3,6|11-15|3,-0.15|5,5|yes|"
}
lrows() {
  printf '%s\n' "0|Erdgeschoss|R0.01|3,5 10,3|1-7|5,-0.15|3,8|yes|" "2.75|1. Obergeschoss|R1.01|2,5 8,3|8-14|5,-0.15|2,8|yes|" \
    "5.85|Dachgeschoss|R2.01|3,2 3,7|15-19|3,-0.15|3,5|yes|"
}
# sametexts NEAR FAR: fails naming each cell of NEAR's workbooks that FAR's show otherwise.
sametexts() {
  python3 "$HERE/booktexts.py" "$1" "$2" || fail "$2 does not show what $1 shows"
}

# Each house beside the origin and in surveyor's coordinates, turned 30 degrees.
for house in "storeys-road-far.scene farrows" "storeys-road-l.scene lrows"; do
  read -r scene rows <<< "$house"
  at "$rows-near" "$scene" "$rows" 30 0 0
  at "$rows-far" "$scene" "$rows" 30 3500000 5800000
  sametexts "$rows-near" "$rows-far"
done
echo "room workbook and area forms at 3,500 / 5,800 km: the same texts and shown figures as beside the origin"
