#!/usr/bin/env bash
# End to end: an attic's ceiling is its roof whether the roof is drawn in place or in a drawing
# attached as an external reference. A house off the origin, walls 0.30 on the centre lines
# (40,25) (48,25) (48,31) (40,31): the ground floor on 0.00 (walls 2.60, slab 2.60..2.80), the
# attic on 2.80 with knee walls 0.80 high under a saddle roof of 30 degrees, eaves 3.60 on the
# walls' outer faces x = 39.85 and 48.15, gables south and north. Through the reference the roof
# is drawn beside the origin (-0.15 .. 8.15 x -0.15 .. 6.15) and the reference attached at
# (40,25): only its insertion point puts the roof over the house.
#   The attic room between the walls' faces: 7.70 x 5.70 = 43.89, perimeter 2 x (7.70 + 5.70) =
#   26.80, the knee walls 26.80 x 0.80 = 21.44. The ridge runs north-south over x = 44, so the
#   room lies wholly under the two slopes: its ceiling is the roof's underside over its outline,
#   43.89 / cos 30 = 43.89 x 2 / sqrt 3 = 50.679807 (50.68 in the workbook, 50.680 in the bills).
# Before, the take-off the areas service hands on (ROOMTAKEOFF) listed no ceiling through the
# reference, while the stored room calculation took the roof.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/attic/c/out/Gaeb"
cd "$WORK/attic"
outline="39.85 24.85  48.15 24.85  48.15 31.15  39.85 31.15"
cat > house.scene <<SCENE
units metres
slab -0.2 0.2  $outline
storey 0
wall 40 25 48 25 0.3 2.6
wall 48 25 48 31 0.3 2.6
wall 48 31 40 31 0.3 2.6
wall 40 31 40 25 0.3 2.6
slab 2.6 0.2  $outline
storey 2.8
wall 40 25 48 25 0.3 0.8
wall 48 25 48 31 0.3 0.8
wall 48 31 40 31 0.3 0.8
wall 40 31 40 25 0.3 0.8
SCENE
{ cat house.scene; echo "roof 3.6 gable 30 gable 30  $outline"; } > b.scene
printf '%s\n' "units metres" "storey 2.8" "roof 3.6 gable 30 gable 30  -0.15 -0.15  8.15 -0.15  8.15 6.15  -0.15 6.15" \
  > roofs.scene
{ cat house.scene; echo "xref 40 25 0 roofs.dwg"; } > x.scene
for scene in roofs b x; do
  "$PRODUCT/Bin/kvmksample" "$scene.scene" "$scene.dwg" > /dev/null || fail "$scene.scene was not built"
done
# The attic's room, the take-off ROOMTAKEOFF lists, the room workbook and both room bills.
for at in b x; do
  {
    [ "$at" = b ] || printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" -XREF Reload roofs
    printf '%s\n' "@load ZevaAreasUi" "@load KvDemoAreasUi" ELEVATION 2.8 AREASSTART R1.01 ZEVA_AREA_ROOM 44,28 "" \
      "@load KvDemoQuantities" "@load KvDemoRoomTakeOff" ROOMTAKEOFF "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" \
      ROOMQNTWORKBOOK ZEVA_ROOMQUANTITIES "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" TENDERUISETTING Area_Eval \
      GAEBPath 'C:\out\Gaeb\'
    roomcalc
    for format in 1073 1072; do
      printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Dach\"; \
set 1040 \"EUR Euro\"; check $format; click 1074; ok }" ZEVA_GAEB_OUTPUT
    done
    echo ROOMTAKEOFF
  } > "$at.kvs"
  run "$at.kvs" "$at" "$at.dwg"
done
# ceiling OUT: the attic's ceiling side as each ROOMTAKEOFF lists it, "name surface;" per object.
ceiling() {
  awk '/^Room take-off:/ { printf "%s", (n++ ? "| " : "") } /^  kind 3 / { on = 1; next } /^  kind / { on = 0 }
    on && /^    [^ ]/ { printf "%s ", $1 } on && /surface/ { sub(/^ *surface /, ""); printf "%s; ", $0 }' "$1"
}
# Before the stored room calculation and after it (its entries carried over).
want='Dach1_Satteldach "Boden-/Deckenfläche", whole object yes, number 0; | Dach1_Satteldach "Boden-/Deckenfläche", whole object yes, number 0; '
for at in b x; do
  expect "$(ceiling "$at.out")" "$want" "the attic's ceiling side in ROOMTAKEOFF ($at)"
  expect "$(roomrows "$at/Trelvo_Massen_Räume1.xlsx" R1.01)" "R1.01 21.44 43.89 50.68 26.80;" \
    "the attic's walls, floor, ceiling and perimeter in the room workbook ($at)"
  expect "$(roombill "$at" | grep -oE 'R1\.01 [0-9. ]+' | paste -sd'|' -)" \
    "R1.01 21.440 43.890 50.680 26.800|R1.01 21.440 43.890 50.680 26.800" \
    "the attic's walls, floor, ceiling and perimeter in both room bills ($at)"
done
check_run b x c/out
echo "an attic's ceiling through a reference: its roof listed as in place, 50.680 in every file"
